// The rocket pod dialog, case by case: the pod's own controls, the 32 rocket positions whatever
// NumRockets says, the clamped count, the fuel capacity and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/RocketPodDialog.h"
#include "dialogs/ValueTransfer.h"
#include "platform/TextEncoding.h"

#include <string>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The invented pod: every position different, a count well below 32, two of the four flags.
void Pod(WeaponRecord& r) {
    RocketPodRecord& p = r.rocketPod;
    SetFieldText(p.RocketTypeName, u"Harrow FFAR");
    p.NumRockets = 19;
    // More digits than a box shows (12.3457), so a store that read the text back would change the
    // field and be noticed.
    p.ROF = 12.345678f;
    SetFieldText(p.FrontCoverNodeName, u"cover_front");
    SetFieldText(p.RearCoverNodeName, u"cover_rear");
    // Fills the whole array, not just the first 19 entries. Entry 0 is {0.1234567, 0, 1}, entry 1
    // is {0.1334567, -0.25, 2} and entry 31 has z = 32, so a mixed-up row or axis shows a wrong
    // number.
    for (int i = 0; i < kRocketRows; ++i)
        p.RocketPosition[i] = {0.1234567f + 0.01f * static_cast<float>(i), -0.25f * static_cast<float>(i),
                               1.0f + static_cast<float>(i)};
    SetFieldText(p.FireEffectName, u"harrow_flash");
    p.FireEffectTime = 0.3333333f;
    p.MaxFuelAmount = 0.0f;
    // Assigned rather than ORed, so the starting flags are known exactly; cases that need more
    // bits add them after calling Pod.
    r.common.WeaponFlags = kFlagRailLaunched | kFlagShowRockets;
    // Has to come last, because it works from the fields above: the fire interval from ROF, the
    // station class from the fuel amount. A case that changes one of these afterwards must derive
    // again or accept stale values.
    DeriveValues(r);
}

const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithThePodsValues",
     Pod,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kRocketNameBox), u"Harrow FFAR");
         EXPECT_EQ(run.Shown(kNumRocketsBox), u"19");
         EXPECT_EQ(run.Shown(kRateOfFireBox), u"12.3457");
         EXPECT_EQ(run.Shown(kFrontCoverNodeBox), u"cover_front");
         EXPECT_EQ(run.Shown(kRearCoverNodeBox), u"cover_rear");
         EXPECT_EQ(run.Shown(kFireEffectNameBox), u"harrow_flash");
         EXPECT_EQ(run.Shown(kFireEffectTimeBox), u"0.333333");
         EXPECT_EQ(run.Shown(kPodFuelCapacityBox), u"0");
         EXPECT_EQ(run.State(kPodMissileRailBox), 1);
         EXPECT_EQ(run.State(kShowRocketsBox), 1);
         EXPECT_EQ(run.State(kMirrorOffsetsBox), 0);
         EXPECT_EQ(run.State(kPodOptionalPartBox), 0);
         EXPECT_EQ(run.Shown({IdSpace::RocketPod, 1104}), u"0.123457") << "row 1's x box";
         // The ids jump after row 1. From row 2 on they run in threes, 1118 + 3 * (row - 2) for x,
         // so row 20 starts at 1172 and row 32 ends at 1210.
         EXPECT_EQ(run.Shown({IdSpace::RocketPod, 1118}), u"0.133457") << "row 2 starts at 1118";
         EXPECT_EQ(run.Shown({IdSpace::RocketPod, 1210}), u"32") << "row 32's z box";
     }},
    {"AllThirtyTwoRowsShowWhateverNumRockets",
     [](WeaponRecord& r) {
         Pod(r);
         r.rocketPod.NumRockets = 4;
     },
     {},
     [](const Run& run) {
         for (int row = 1; row <= kRocketRows; ++row) {
             // Rows count from 1 and array entries from 0, hence row - 1.
             const Vector3& p = run.before->rocketPod.RocketPosition[row - 1];
             EXPECT_EQ(run.Shown(RocketPositionBox(row, 0)), FormatNumber(p.x)) << "row " << row;
             EXPECT_EQ(run.Shown(RocketPositionBox(row, 1)), FormatNumber(p.y)) << "row " << row;
             EXPECT_EQ(run.Shown(RocketPositionBox(row, 2)), FormatNumber(p.z)) << "row " << row;
             // With a count of 4, rows 5 to 32 must still be editable: the count limits neither
             // what is shown nor what is enabled.
             for (int axis = 0; axis < 3; ++axis)
                 EXPECT_TRUE(run.enabled.IsEnabled(RocketPositionBox(row, axis))) << "row " << row;
         }
     }},
    {"ACountBeyond32OpensAsStored",
     [](WeaponRecord& r) {
         Pod(r);
         // The limit of 32 is not applied on opening, so the user sees the stored 40.
         r.rocketPod.NumRockets = 40;
     },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kNumRocketsBox), u"40"); }},

    // ---- enabling ----
    {"OnlyTheExportRuleDisablesAnything",
     Pod,
     {"Exported=0", "Num. Rockets=0", "Fuel Capacity (kg)=0"},
     [](const Run& run) {
         for (const ControlSpec* spec : run.dialog->Template().Controls()) {
             const bool exportControl = spec->id == kExportStartBox || spec->id == kExportEndBox ||
                                        spec->id == kExportAvailabilityList;
             // Goes through the whole template, so a new control that gets disabled by a count or
             // fuel capacity of 0 fails here. The three export controls are the sole exceptions.
             EXPECT_EQ(run.enabled.IsEnabled(spec->id), !exportControl) << spec->id;
         }
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         Pod(r);
         // What a rewrite would change: a count beyond 32, flags without a box, stale derived values
         // and run-time slots, a seven-digit float.
         r.rocketPod.NumRockets = 40;
         r.common.WeaponFlags |= kFlagHideStationPylon | kFlagAirToAir;
         // Disagrees with the rate of fire, which would give about 0.081, so running the derived
         // step would show up as a changed byte.
         r.rocketPod.FireInterval = 7.0f;
         r.rocketPod.RocketTypeHandle = 1234;
         // Contradicts the fuel amount of 0, from which the derived step would make kStationRP.
         r.common.StationClass = kStationRFT;
         // With six significant digits the text stands for 1234570, so parsing it back would alter
         // the float.
         r.rocketPod.RocketPosition[31].x = 1234567.0f;
     },
     {},
     [](const Run& run) {
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"ATypedCountAbove32IsStoredAs32",
     Pod,
     {"Num. Rockets=40"},
     [](const Run& run) { EXPECT_EQ(run.after->rocketPod.NumRockets, 32); }},
    {"ATypedNegativeCountIsStoredAs0",
     Pod,
     {"Num. Rockets=-3"},
     [](const Run& run) { EXPECT_EQ(run.after->rocketPod.NumRockets, 0); }},
    {"ATypedCountInsideTheRangeIsStoredAsTyped",
     Pod,
     {"Num. Rockets=31"},
     [](const Run& run) { EXPECT_EQ(run.after->rocketPod.NumRockets, 31); }},
    {"ACountLeftAsItOpenedStaysAsItWas",
     [](WeaponRecord& r) {
         Pod(r);
         r.rocketPod.NumRockets = 40;
     },
     {"Mass (kg)=100"},
     [](const Run& run) {
         // The mass edit causes a store, yet 40 stays, because the clamp applies to a count the
         // user has changed. Typing 40 over the 19 of the basic pod gives 32.
         EXPECT_EQ(run.after->rocketPod.NumRockets, 40);
         EXPECT_EQ(run.after->common.Mass, 100.0f);
     }},
    {"APositionTypedIntoRow2LandsInEntry1",
     Pod,
     {"1118=1.5", "1119=-2", "1120=3.25"},
     [](const Run& run) {
         EXPECT_EQ(run.after->rocketPod.RocketPosition[1], (Vector3{1.5f, -2.0f, 3.25f}));
         // The neighbouring entries are compared to catch an off-by-one between row and entry.
         EXPECT_EQ(run.after->rocketPod.RocketPosition[0], run.before->rocketPod.RocketPosition[0]);
         EXPECT_EQ(run.after->rocketPod.RocketPosition[2], run.before->rocketPod.RocketPosition[2]);
     }},
    {"Row1sXBoxIs1104",
     Pod,
     {"1104=9"},
     [](const Run& run) { EXPECT_EQ(run.after->rocketPod.RocketPosition[0].x, 9.0f); }},
    {"RowsBeyondTheCountAreStoredAndTheRestKeptExactly",
     [](WeaponRecord& r) {
         Pod(r);
         r.rocketPod.NumRockets = 4;
     },
     {"1172=7", "1173=8", "1174=9"},
     [](const Run& run) {
         const RocketPodRecord& after = run.after->rocketPod;
         // 1172 is 1118 + 3 * 18, the x box of row 20, which is entry 19. It lies well beyond the
         // count of 4 and is stored nevertheless.
         EXPECT_EQ(after.RocketPosition[19], (Vector3{7.0f, 8.0f, 9.0f})) << "row 20";
         EXPECT_EQ(after.NumRockets, 4);
         for (int i = 0; i < kRocketRows; ++i) {
             if (i != 19) {
                 // Exact equality, although the boxes show rounded text: rows that were not typed
                 // into keep their original floats even when another row is stored.
                 EXPECT_EQ(after.RocketPosition[i], run.before->rocketPod.RocketPosition[i]) << "entry " << i;
             }
         }
     }},
    {"TheFourBoxesRebuildWeaponFlags",
     [](WeaponRecord& r) {
         Pod(r);
         r.common.WeaponFlags |= kFlagHideStationPylon | kFlagAirToAir;
     },
     {"Use Missile Rail=0", "Mirror Offsets=1", "Optional Part of Airframe=1"},
     [](const Run& run) {
         // The flags are rebuilt, not patched. Rail goes with its cleared box, Show Rockets stays
         // because its box opened ticked, and mirror and optional part are added. The pylon and
         // air-to-air bits have no box here and vanish, and ground attack comes from the derived
         // step.
         EXPECT_EQ(run.after->common.WeaponFlags,
                   kFlagShowRockets | kFlagMirrorOffset | kFlagOptionalPart | kFlagGroundAttack);
     }},
    {"APositiveFuelCapacityMakesAFuelCarryingPod",
     Pod,
     {"Fuel Capacity (kg)=250"},
     [](const Run& run) {
         EXPECT_EQ(run.after->rocketPod.MaxFuelAmount, 250.0f);
         EXPECT_EQ(run.after->common.StationClass, kStationRFT);
     }},
    {"AFuelCapacityOf0KeepsAPlainRocketPod",
     [](WeaponRecord& r) {
         Pod(r);
         r.rocketPod.MaxFuelAmount = 100.0f;
         // Pod already derived its values with no fuel, so without this second call the record
         // would start as kStationRP and the change to be tested would not take place.
         DeriveValues(r);
     },
     {"Fuel Capacity (kg)=0"},
     [](const Run& run) {
         // Confirms the starting point, so that the kStationRP below is a real change caused by
         // typing 0.
         EXPECT_EQ(run.before->common.StationClass, kStationRFT);
         EXPECT_EQ(run.after->rocketPod.MaxFuelAmount, 0.0f);
         EXPECT_EQ(run.after->common.StationClass, kStationRP);
     }},
    {"TheDerivedStepFollowsTheRateOfFire",
     [](WeaponRecord& r) {
         Pod(r);
         r.rocketPod.FireEffectHandle = 5;
     },
     {"ROF (rds/sec)=8"},
     [](const Run& run) {
         const RocketPodRecord& p = run.after->rocketPod;
         EXPECT_EQ(p.ROF, 8.0f);
         // 1 / 8 is exact in binary, which makes a plain equality check on the float valid.
         EXPECT_EQ(p.FireInterval, 0.125f);
         // The derived step also resets the effect handle, here from the planted 5 to -1.
         EXPECT_EQ(p.FireEffectHandle, -1);
         EXPECT_EQ(p.common.WeaponDataType, kTypeRocketPod);
     }},
    {"TextsAreCutToTheirFields",
     Pod,
     {"Rocket Name=" + std::string(70, 'R'), "Fire Effect Name=flash2"},
     [](const Run& run) {
         // 70 letters are cut to 63 without the dialog refusing them.
         EXPECT_EQ(FieldText(run.after->rocketPod.RocketTypeName), std::u16string(63, u'R'));
         EXPECT_EQ(FieldText(run.after->rocketPod.FireEffectName), u"flash2");
         EXPECT_EQ(FieldText(run.after->rocketPod.FrontCoverNodeName), u"cover_front");
     }},

    // ---- OK refused ----
    {"NotANumberInAPositionIsRefused",
     Pod,
     {"1210=abc", "Rocket Name=Changed"},
     [](const Run& run) {
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, {IdSpace::RocketPod, 1210}}));
         // The name edit was valid on its own. That it is missing from the record shows that a
         // refusal stores nothing, not even the good values.
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AYearBeyond16BitsIsRefused",
     Pod,
     {"End Year=32768"},
     [](const Run& run) {
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kEndYearBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"TheCountIsA32BitBox",
     Pod,
     {"Num. Rockets=40000"},
     [](const Run& run) {
         // 40000 would not fit in 16 bits, and End Year refuses 32768 for that reason. The count
         // is read as 32 bits, accepted, and then clamped to 32.
         EXPECT_FALSE(run.refused);
         EXPECT_EQ(run.after->rocketPod.NumRockets, 32);
     }},
};

class RocketPodDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(RocketPodDialogTest, Case) {
    RunCase(kTypeRocketPod, GetParam());
}

INSTANTIATE_TEST_SUITE_P(RocketPod, RocketPodDialogTest, ::testing::ValuesIn(kCases), CaseName);

// Four columns of eight rows hold all 32 rows, titled "1" to "32" in order.
TEST(RocketPodDialogShapeTest, TheGridHoldsEveryRow) {
    RocketPodDialog dialog;
    const DialogGroup* grid = nullptr;
    for (const DialogGroup& group : dialog.Template().Groups()) {
        if (group.title == u"Rocket Positions")
            grid = &group;
    }
    // An assertion that ends the test, since the lines below would otherwise dereference a null
    // pointer.
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->gridColumns, 4);
    // Three boxes for each of 32 rows make 96. This must hold before the loop indexes into the
    // vector, so it too ends the test on failure.
    ASSERT_EQ(grid->controls.size(), 3u * kRocketRows);
    for (int row = 1; row <= kRocketRows; ++row) {
        // The row's number sits on its x box, the first of each three: row 2 reads controls[3] and
        // row 32 reads controls[93].
        EXPECT_EQ(grid->controls[static_cast<std::size_t>(3 * (row - 1))]->rowLabel,
                  sv2::platform::Utf8ToUtf16(std::to_string(row)));
    }
}

// Stores an untouched new dialog into a new record, so the defaults alone must be acceptable input
// and give a pod with no rockets and no fuel-tank station class.
TEST(RocketPodDialogShapeTest, ANewPodStoresAPlainRocketPod) {
    std::unique_ptr<EditDialog> dialog = MakeNewWeaponDialog(kTypeRocketPod);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Caption(), u"Edit Rocket Pod Data");
    std::unique_ptr<WeaponRecord> record = NewRecord(kTypeRocketPod);
    // StoreToRecord returns an error only when it refuses, so an empty result means the record was
    // stored.
    ASSERT_FALSE(dialog->StoreToRecord(*record));
    EXPECT_EQ(record->common.WeaponDataType, kTypeRocketPod);
    EXPECT_EQ(record->common.StationClass, kStationRP);
    EXPECT_EQ(record->rocketPod.NumRockets, 0);
}

} // namespace
