// The weapons rack dialog, case by case: the rack type list and the fuel box of the rack that
// carries fuel, the attachment angles in degrees over radians in the record, the clamped count,
// asymmetry, and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/ValueTransfer.h"
#include "dialogs/WeaponsRackDialog.h"

#include <numbers>
#include <string>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The float nearest to pi/2. It stands for a right angle in the record, and its box must show
// exactly 90.
constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);

// Rows count from 1 here, while the record's arrays count from 0: Box(6, AttachmentColumn::X)
// shows AttachmentPosition[5].x.
ControlId Box(int row, AttachmentColumn column) {
    return AttachmentGridBox(row, column);
}

// The invented rack: a triple ejector rack for three bombs, with a fuel capacity and a right-hand
// model left in the record, and angles that are and are not whole hundredths of a degree.
void Rack(WeaponRecord& r) {
    RackRecord& k = r.rack;
    // The class is a single bit and the type list holds the bit's position: 8 is 1 << 3 and opens
    // as entry 3, 64 is entry 6 and 128 is entry 7.
    r.common.StationClass = 8; // "TER"
    k.NumWeapons = 3;
    k.LoadLimit = 454.0f;
    k.LengthLimit = 3.5f;
    k.DiameterLimit = 0.45f;
    k.Asymmetrical = 0;
    // Filled although Asymmetrical is 0, so the cases can tell the text the box shows, which is
    // empty, from the text the record still holds.
    SetFieldText(k.RightModelName, u"harrow_rack_r");
    for (int i = 0; i < kAttachmentRows; ++i) {
        const float f = static_cast<float>(i);
        // X runs from -0.5 in the first row to 0.75 in the sixth, so a box wired to the wrong row
        // shows a different number. Z has more digits than a box shows: the last row's 1 - 5 *
        // 0.1234567 appears as 0.382716.
        k.AttachmentPosition[i] = {0.25f * f - 0.5f, -0.3f, 1.0f - 0.1234567f * f};
        k.AttachmentAngle[i] = {0.0f, 0.0f, 0.0f};
    }
    // In degrees these are 90, about 28.648 and about -14.324. The last two lose digits in their
    // boxes, which lets later cases detect an angle that was needlessly converted back from its
    // shown text.
    k.AttachmentAngle[0] = {kHalfPi, 0.5f, -0.25f}; // pitch, yaw, roll
    // Set although this rack type carries no fuel: the box must show 0 for it, and FuelRack()
    // relies on the 300 being there once it changes the type.
    k.MaxFuelAmount = 300.0f;
    r.common.WeaponFlags = kFlagAttachAtZero;
    DeriveValues(r);
}

// The same rack as a "BFT (BOMB+Fuel)".
void FuelRack(WeaponRecord& r) {
    Rack(r);
    r.common.StationClass = 64;
    // Derived again because Rack() derived its values while the class was still 8.
    DeriveValues(r);
}

// Each case gives a name, a function that fills the record, the edits made before OK, and the
// checks on the outcome. An edit is written as "label=value", or as "control number=value" for the
// grid boxes. In the checks, run.before and run.after are the record on either side of OK.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithTheRacksValues",
     Rack,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kRackTypeList), 3) << "TER";
         EXPECT_EQ(run.Shown(kNumWeaponsBox), u"3");
         EXPECT_EQ(run.Shown(kLoadLimitBox), u"454");
         EXPECT_EQ(run.Shown(kLengthLimitBox), u"3.5");
         EXPECT_EQ(run.Shown(kDiameterLimitBox), u"0.45");
         EXPECT_EQ(run.State(kRackAsymmetricalBox), 0);
         EXPECT_EQ(run.Shown(kRackRightModelBox), u"");
         EXPECT_EQ(run.State(kAttachAtCenterBox), 1);
         EXPECT_EQ(run.State(kRackHidePylonBox), 0);
         EXPECT_EQ(run.Shown(Box(1, AttachmentColumn::X)), u"-0.5");
         EXPECT_EQ(run.Shown(Box(6, AttachmentColumn::Z)), u"0.382716");
     }},
    {"AnglesShowInDegreesRoundedToHundredths",
     [](WeaponRecord& r) {
         Rack(r);
         // About -0.0046 degrees, which rounds to zero hundredths from below. Without care for the
         // sign the box would read "-0".
         r.rack.AttachmentAngle[2].x = -0.00008f;
     },
     {},
     [](const Run& run) {
         // The grid puts yaw before pitch, but the record keeps pitch in x and yaw in y. The three
         // different values expose a swap.
         EXPECT_EQ(run.Shown(Box(1, AttachmentColumn::Pitch)), u"90") << "the angle's x";
         EXPECT_EQ(run.Shown(Box(1, AttachmentColumn::Yaw)), u"28.65") << "the angle's y";
         EXPECT_EQ(run.Shown(Box(1, AttachmentColumn::Roll)), u"-14.32") << "the angle's z";
         EXPECT_EQ(run.Shown(Box(2, AttachmentColumn::Yaw)), u"0");
         EXPECT_EQ(run.Shown(Box(3, AttachmentColumn::Pitch)), u"0") << "not -0";
     }},
    {"ATypeWithoutFuelShowsNoCapacityAndDisablesTheBox",
     Rack,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kRackFuelCapacityBox), u"0");
         EXPECT_FALSE(run.enabled.IsEnabled(kRackFuelCapacityBox));
         EXPECT_FALSE(run.enabled.IsEnabled(kRackRightModelBox));
     }},
    {"TheFuelRackShowsItsCapacity",
     FuelRack,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kRackTypeList), kFuelRackEntry);
         EXPECT_EQ(run.Shown(kRackFuelCapacityBox), u"300");
         EXPECT_TRUE(run.enabled.IsEnabled(kRackFuelCapacityBox));
     }},
    {"ARackTypeOutsideTheListOpensAsTheFirstEntry",
     [](WeaponRecord& r) {
         Rack(r);
         // Zero has no bit set and so matches no list entry.
         r.common.StationClass = 0;
     },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kRackTypeList), 0); }},
    {"AnAsymmetricalRackShowsItsRightModel",
     [](WeaponRecord& r) {
         Rack(r);
         r.rack.Asymmetrical = 1;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kRackRightModelBox), u"harrow_rack_r");
         EXPECT_TRUE(run.enabled.IsEnabled(kRackRightModelBox));
     }},
    {"RowsBeyondTheCountAreShownAndEnabled",
     [](WeaponRecord& r) {
         Rack(r);
         r.rack.NumWeapons = 1;
     },
     {},
     [](const Run& run) {
         // 0.25 * 5 - 0.5. The count of 1 neither hides nor disables the sixth row.
         EXPECT_EQ(run.Shown(Box(6, AttachmentColumn::X)), u"0.75");
         EXPECT_TRUE(run.enabled.IsEnabled(Box(6, AttachmentColumn::Roll)));
     }},

    // ---- enabling ----
    {"SwitchingToTheFuelRackEnablesTheCapacityAtOnce",
     Rack,
     {"Rack Type=6"},
     [](const Run& run) { EXPECT_TRUE(run.enabled.IsEnabled(kRackFuelCapacityBox)); }},
    {"CheckingAsymmetricalEnablesTheRightModel",
     Rack,
     {"Asymmetrical=1", "Exported=0"},
     [](const Run& run) {
         EXPECT_TRUE(run.enabled.IsEnabled(kRackRightModelBox));
         for (const ControlId id : kExportControls)
             EXPECT_FALSE(run.enabled.IsEnabled(id)) << id;
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         // Each value set below is one that a real store would alter, as other cases show: 9 typed
         // as a count becomes 6, the fuel becomes 0, and 0.123456 radians would come back from its
         // shown 7.07 degrees as about 0.123395. OK without an edit must therefore leave the
         // record alone rather than rebuild it from the boxes.
         Rack(r);
         // A count beyond six, a fuel capacity on a rack type without fuel, angles off the
         // hundredths, stale derived classes, flags without a box.
         r.rack.NumWeapons = 9;
         r.rack.AttachmentAngle[3] = {0.123456f, -2.5f, 3.0f};
         r.rack.CarriedClasses = 0xFFFFu;
         r.common.WeaponFlags |= kFlagOptionalPart;
     },
     {},
     [](const Run& run) {
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AnglesLeftAsShownKeepTheirExactRadians",
     Rack,
     {"Mass (kg)=60"},
     [](const Run& run) {
         // The changed mass makes OK store the record, yet angles nobody edited must not pass
         // through their rounded text: 0.5 radians shows as 28.65 and would return as 0.500037.
         // The comparison is exact for that reason.
         for (int i = 0; i < kAttachmentRows; ++i)
             EXPECT_EQ(run.after->rack.AttachmentAngle[i], run.before->rack.AttachmentAngle[i]) << i;
         EXPECT_EQ(run.after->common.Mass, 60.0f);
     }},
    {"TypedAnglesAreStoredInRadiansInTheirComponents",
     Rack,
     {"1141=28.65", "1142=90", "1143=-14.32"},
     [](const Run& run) {
         // Three numbers make up a row's angles, in the order yaw, pitch, roll. 1141 to 1143 are
         // the second row, hence index 1, and the yaw typed first lands in y.
         const Vector3& a = run.after->rack.AttachmentAngle[1];
         EXPECT_NEAR(a.y, 0.500037f, 1e-6f) << "yaw";
         EXPECT_NEAR(a.x, kHalfPi, 1e-6f) << "pitch";
         EXPECT_NEAR(a.z, -0.249931f, 1e-6f) << "roll";
         // The first row shows the same three texts as were typed into the second, but keeps its
         // unrounded radians because its own boxes were not edited.
         EXPECT_EQ(run.after->rack.AttachmentAngle[0], run.before->rack.AttachmentAngle[0]);
     }},
    {"TheLastRowsAnglesAreItsOwn",
     Rack,
     {"1153=45", "1154=-30", "1155=180"},
     [](const Run& run) {
         const Vector3& a = run.after->rack.AttachmentAngle[5];
         // 0.017453292 is pi / 180.
         EXPECT_FLOAT_EQ(a.y, 45.0f * 0.017453292f);
         EXPECT_FLOAT_EQ(a.x, -30.0f * 0.017453292f);
         EXPECT_FLOAT_EQ(a.z, 180.0f * 0.017453292f);
     }},
    {"PositionsAreStoredAsTyped",
     Rack,
     {"1104=0.1", "1131=-2.25"},
     [](const Run& run) {
         // Positions have no unit conversion, so exact equality is right here, unlike for the
         // typed angles.
         EXPECT_EQ(run.after->rack.AttachmentPosition[0].x, 0.1f);
         EXPECT_EQ(run.after->rack.AttachmentPosition[5].y, -2.25f);
         EXPECT_EQ(run.after->rack.AttachmentPosition[5].x, run.before->rack.AttachmentPosition[5].x);
     }},
    {"ATypedCountAbove6IsStoredAs6",
     Rack,
     {"Num Weapons=9"},
     [](const Run& run) { EXPECT_EQ(run.after->rack.NumWeapons, 6); }},
    {"ATypedNegativeCountIsStoredAs0",
     Rack,
     {"Num Weapons=-1"},
     [](const Run& run) { EXPECT_EQ(run.after->rack.NumWeapons, 0); }},
    {"ACountLeftAsItOpenedStaysAsItWas",
     [](WeaponRecord& r) {
         Rack(r);
         // The limit of 6 applies to a count the user typed. This 9 came with the record, and
         // editing another box must not cut it down.
         r.rack.NumWeapons = 9;
     },
     {"Load Limit, each (kg)=500"},
     [](const Run& run) {
         EXPECT_EQ(run.after->rack.NumWeapons, 9);
         EXPECT_EQ(run.after->rack.LoadLimit, 500.0f);
     }},
    {"ARackTypeWithoutFuelStoresNoCapacity",
     Rack,
     {"Length Limit (m)=4"},
     [](const Run& run) {
         // Editing the length limit alone is enough to drop the record's 300, since storing any
         // change also settles the capacity by rack type.
         EXPECT_EQ(run.after->rack.MaxFuelAmount, 0.0f);
         EXPECT_EQ(run.after->common.StationClass, 8u);
         EXPECT_EQ(run.after->rack.CarriedClasses, kStationBOMB | kStationLGB);
     }},
    {"TheFuelRackKeepsAnUntouchedCapacity",
     FuelRack,
     {"Length Limit (m)=4"},
     [](const Run& run) { EXPECT_EQ(run.after->rack.MaxFuelAmount, 300.0f); }},
    {"SwitchingToTheFuelRackStoresTheTypedCapacity",
     Rack,
     {"Rack Type=6", "Fuel Capacity (kg)=450"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.StationClass, 64u);
         EXPECT_EQ(run.after->rack.CarriedClasses, kStationBOMB);
         // The typed 450 replaces the 300 that the record held, unseen, while its type had no
         // fuel.
         EXPECT_EQ(run.after->rack.MaxFuelAmount, 450.0f);
     }},
    {"LeavingTheFuelRackDropsTheCapacity",
     FuelRack,
     {"Rack Type=7"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.StationClass, 128u);
         EXPECT_EQ(run.after->rack.CarriedClasses, kStationWGR | kStationLGR);
         EXPECT_EQ(run.after->rack.MaxFuelAmount, 0.0f);
     }},
    {"ARackTypeOutsideTheListIsStoredAsTheFirstOnceAnythingChanged",
     [](WeaponRecord& r) {
         Rack(r);
         r.common.StationClass = 0;
         // Cleared as well, so the classes expected below can only come from the store, which
         // derives them from the first entry's class, 1.
         r.rack.CarriedClasses = 0;
     },
     {"Diameter Limit (m)=0.5"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.StationClass, 1u);
         EXPECT_EQ(run.after->rack.CarriedClasses, kStationBOMB | kStationLGB);
     }},
    {"ClearingAsymmetricalKeepsTheOldRightModel",
     [](WeaponRecord& r) {
         Rack(r);
         r.rack.Asymmetrical = 1;
     },
     {"Asymmetrical=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->rack.Asymmetrical, 0);
         // Clearing the check box changes the flag alone; the name stays in the record although
         // its box no longer applies.
         EXPECT_EQ(FieldText(run.after->rack.RightModelName), u"harrow_rack_r");
     }},
    {"CheckingAsymmetricalStoresTheTypedModel",
     Rack,
     {"Asymmetrical=1", "Right 3D Model Name=harrow_rack_right"},
     [](const Run& run) {
         EXPECT_EQ(run.after->rack.Asymmetrical, 1);
         EXPECT_EQ(FieldText(run.after->rack.RightModelName), u"harrow_rack_right");
     }},
    {"TheTwoBoxesRebuildWeaponFlags",
     [](WeaponRecord& r) {
         Rack(r);
         r.common.WeaponFlags |= kFlagOptionalPart;
     },
     {"Attach at Rack Center=0", "Hide Station Pylon Node=1"},
     [](const Run& run) { EXPECT_EQ(run.after->common.WeaponFlags, kFlagHideStationPylon); }},

    // ---- OK refused ----
    {"NotANumberInAnAngleIsRefused",
     Rack,
     {"1140=left", "Num Weapons=2"},
     [](const Run& run) {
         // The error carries the message and the box at fault, here the first row's roll. The
         // valid count of 2 entered alongside must not reach the record: a refused OK stores
         // nothing.
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, {IdSpace::Rack, 1140}}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AnExportYearBeyond16BitsIsRefused",
     Rack,
     {"Export Start=99999"},
     [](const Run& run) {
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kExportStartBox}));
     }},
};

class WeaponsRackDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(WeaponsRackDialogTest, Case) {
    RunCase(kTypeRack, GetParam());
}

// CaseName supplies each test's suffix. GoogleTest needs these to be unique and made of letters,
// digits and underscores, which limits what a new case may be called.
INSTANTIATE_TEST_SUITE_P(WeaponsRack, WeaponsRackDialogTest, ::testing::ValuesIn(kCases), CaseName);

// The grid names its six columns, yaw before pitch as the angle boxes run, and holds six rows.
TEST(WeaponsRackDialogShapeTest, TheGridHasItsColumnHeadsAndSixRows) {
    WeaponsRackDialog dialog;
    const DialogGroup* grid = nullptr;
    for (const DialogGroup& group : dialog.Template().Groups()) {
        if (group.title == u"Attachment Positions and Angles")
            grid = &group;
    }
    // The group is found by its title, so a changed title ends the test here instead of
    // dereferencing null below.
    ASSERT_NE(grid, nullptr);
    const std::vector<std::u16string_view> heads(grid->columnHeads.begin(), grid->columnHeads.end());
    EXPECT_EQ(heads, (std::vector<std::u16string_view>{u"X", u"Y", u"Z", u"Yaw", u"Pitch", u"Roll"}));
    // Six rows of six, stored row by row: index 6 is the X box of row 2 and index 35 the roll box
    // of row 6.
    EXPECT_EQ(grid->controls.size(), 36u);
    EXPECT_EQ(grid->controls[6]->rowLabel, u"2");
    EXPECT_EQ(grid->controls[6]->id, (ControlId{IdSpace::Rack, 1118}));
    EXPECT_EQ(grid->controls[35]->id, (ControlId{IdSpace::Rack, 1155}));
}

// The conversion alone: a record angle in radians and the degrees its box shows.
struct AngleCase {
    float radians;
    float degrees;
};

TEST(WeaponsRackAngleTest, DegreesAreRoundedHalfAwayFromZeroToHundredths) {
    // The values near zero sit on either side of half a hundredth: 0.0001 radians is about 0.0057
    // degrees and becomes 0.01, while 0.00008 is about 0.0046 and becomes 0. Negative angles
    // mirror the positive ones.
    const AngleCase cases[] = {
        {kHalfPi, 90.0f},     {0.5f, 28.65f},         {-0.25f, -14.32f},  {0.0f, 0.0f},
        {-kHalfPi, -90.0f},   {0.0001f, 0.01f},       {-0.0001f, -0.01f}, {0.00008f, 0.0f},
        {3.1415927f, 180.0f}, {-3.1415927f, -180.0f}, {1.0f, 57.3f},
    };
    for (const AngleCase& c : cases) {
        EXPECT_FLOAT_EQ(AngleBoxDegrees(c.radians), c.degrees) << c.radians;
    }
}

TEST(WeaponsRackAngleTest, AWholeHundredthComesBackAsTheSameDegrees) {
    // This keeps a typed angle stable over store and reopening: 28.65 is stored as about 0.500037
    // radians, which must show as 28.65 again.
    for (const float degrees : {90.0f, 28.65f, -14.32f, 0.01f, 179.99f, -45.5f})
        EXPECT_FLOAT_EQ(AngleBoxDegrees(AngleBoxRadians(degrees)), degrees) << degrees;
}

} // namespace
