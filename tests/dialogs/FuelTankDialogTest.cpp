// The fuel tank dialog, case by case: capacity, asymmetry and its rule, the boxes without a field,
// the mission data a tank does not have, and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/FuelTankDialog.h"
#include "dialogs/ValueTransfer.h"
#include "weapons/WeaponList.h"

#include <string>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The invented tank: symmetrical, with a right-hand model left in the record from an earlier
// asymmetrical life, and the mission data InventedWeapon gives every type.
void Tank(WeaponRecord& r) {
    // Runs on top of InventedWeapon, which has already filled the common part; only what the tank
    // cases depend on is set here.
    FuelTankRecord& t = r.fuelTank;
    t.MaxFuelAmount = 1234.5678f;
    t.Asymmetrical = 0;
    SetFieldText(t.RightModelName, u"harrow_tank_r");
    // Assigned, not added, so that exactly one of the dialog's two flag boxes opens checked.
    r.common.WeaponFlags = kFlagHideStationPylon;
    // InventedWeapon derived its values before these changes, so they are derived again to open a
    // consistent record.
    DeriveValues(r);
}

void AsymmetricalTank(WeaponRecord& r) {
    // Has to come first, because Tank sets Asymmetrical back to 0.
    Tank(r);
    r.fuelTank.Asymmetrical = 1;
}

// Each entry gives a name, the changes to the record, the actions and the checks, and RunCase
// takes them in that order. With an empty action list the record goes straight from loading to OK.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithTheTanksValues",
     Tank,
     {},
     [](const Run& run) {
         // Shown with six significant digits: 1234.5678 becomes 1234.57.
         EXPECT_EQ(run.Shown(kTankCapacityBox), u"1234.57");
         EXPECT_EQ(run.State(kTankAsymmetricalBox), 0);
         EXPECT_EQ(run.Shown(kTankRightModelBox), u"") << "shown only for an asymmetrical tank";
         EXPECT_FALSE(run.enabled.IsEnabled(kTankRightModelBox));
         EXPECT_EQ(run.State(kTankHidePylonBox), 1);
         EXPECT_EQ(run.State(kTankOptionalPartBox), 0);
     }},
    {"AnAsymmetricalTankShowsItsRightModel",
     AsymmetricalTank,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kTankRightModelBox), u"harrow_tank_r");
         EXPECT_TRUE(run.enabled.IsEnabled(kTankRightModelBox));
     }},
    {"TheBoxesWithoutAFieldOpenEmptyAndDisabled",
     Tank,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kTankEffectNameBox), u"");
         // A number box without a field opens at 0, while the text boxes around it open empty.
         EXPECT_EQ(run.Shown(kTankEffectXBox), u"0");
         EXPECT_EQ(run.Shown(kTankSoundNameBox), u"");
         for (const ControlId id : kTankUnstoredControls)
             EXPECT_FALSE(run.enabled.IsEnabled(id)) << id;
     }},

    // ---- enabling ----
    {"CheckingAsymmetricalEnablesTheRightModel",
     Tank,
     {"Asymmetrical=1"},
     [](const Run& run) { EXPECT_TRUE(run.enabled.IsEnabled(kTankRightModelBox)); }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         // Mission data and attachments a tank does not have, which only an edit clears.
         AsymmetricalTank(r);
         // The rail flag and the foreign station class are values an edit would replace, so they
         // survive only if OK does no rebuilding when nothing was changed.
         r.common.WeaponFlags |= kFlagRailLaunched;
         r.common.StationClass = kStationRP;
         // Seven digits, one more than the box shows, so writing the shown text back would change
         // the field.
         r.fuelTank.MaxFuelAmount = 1234567.0f;
     },
     {},
     [](const Run& run) {
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"CheckingAsymmetricalAndTypingANameStoresBoth",
     Tank,
     {"Asymmetrical=1", "Right 3D Model Name=harrow_tank_right"},
     [](const Run& run) {
         // The box is checked first in the action list because the right model box is disabled
         // until then.
         EXPECT_EQ(run.after->fuelTank.Asymmetrical, 1);
         EXPECT_EQ(FieldText(run.after->fuelTank.RightModelName), u"harrow_tank_right");
     }},
    {"ClearingAsymmetricalKeepsTheOldRightModel",
     AsymmetricalTank,
     {"Asymmetrical=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->fuelTank.Asymmetrical, 0);
         // The name stays in the record although the dialog no longer offers it, so checking the
         // box again later can bring it back.
         EXPECT_EQ(FieldText(run.after->fuelTank.RightModelName), u"harrow_tank_r");
     }},
    {"TheFirstEditClearsMissionDataAndAttachments",
     Tank,
     {"Capacity (kg)=800"},
     [](const Run& run) {
         // Only the capacity was typed, yet the fields below, all filled by InventedWeapon, are
         // cleared. TypeName at the end shows that the clearing stops at mission data and
         // attachments.
         const CommonPart& c = run.after->common;
         EXPECT_EQ(run.after->fuelTank.MaxFuelAmount, 800.0f);
         EXPECT_EQ(c.AttachmentType, 0u);
         EXPECT_EQ(FieldText(c.NationName), u"");
         EXPECT_EQ(FieldText(c.SpecificStationCode), u"");
         EXPECT_EQ(c.Exported, 0);
         EXPECT_EQ(c.BaseQuantity, 0);
         EXPECT_EQ(c.StartYear, 0);
         EXPECT_EQ(c.EndYear, 0);
         EXPECT_EQ(c.ExportStartYear, 0);
         EXPECT_EQ(c.ExportEndYear, 0);
         EXPECT_EQ(c.Availability, 0);
         EXPECT_EQ(c.ExportAvailability, 0);
         EXPECT_EQ(FieldText(c.TypeName), u"Harrow Test Store");
     }},
    {"TheTwoBoxesRebuildWeaponFlags",
     [](WeaponRecord& r) {
         Tank(r);
         // Flags that this dialog has no box for. The flags are built anew from the two boxes, so
         // these vanish and exactly kFlagOptionalPart is left.
         r.common.WeaponFlags |= kFlagRailLaunched | kFlagAttachAtZero;
     },
     {"Hide Station Pylon=0", "Optional Part of Airframe=1"},
     [](const Run& run) { EXPECT_EQ(run.after->common.WeaponFlags, kFlagOptionalPart); }},
    {"TheDerivedStepMakesItAFuelTank",
     [](WeaponRecord& r) {
         Tank(r);
         // Planted after Tank has derived its values, so the right class afterwards can only come
         // from the step at OK.
         r.common.StationClass = kStationRP;
     },
     {"Diameter (m)=0.5"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.WeaponDataType, kTypeFuelTank);
         EXPECT_EQ(run.after->common.StationClass, kStationFT);
         // The area of a circle from its diameter, pi/4 * d * d: 0.7853982 * 0.25 is about
         // 0.19635.
         EXPECT_FLOAT_EQ(run.after->common.CrossSectionArea, 0.5f * 0.7853982f * 0.5f);
     }},
    {"ACapacityLeftAsShownKeepsItsExactValue",
     Tank,
     {"Full Name=Harrow drop tank"},
     [](const Run& run) {
         // Exact equality on purpose. The edit to the name makes OK store the record, but the
         // untouched capacity must not be read back from its text as 1234.57.
         EXPECT_EQ(run.after->fuelTank.MaxFuelAmount, 1234.5678f);
         EXPECT_EQ(FieldText(run.after->common.FullName), u"Harrow drop tank");
     }},

    // ---- OK refused ----
    {"NotANumberIsRefused",
     Tank,
     {"Capacity (kg)=full"},
     [](const Run& run) {
         // The refusal names both the message and the control at fault. An OK that went through
         // would leave the optional empty and fail here too.
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, kTankCapacityBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
};

class FuelTankDialogTest : public ::testing::TestWithParam<DialogCase> {};

// A failed case is reported under the name in its table entry, through CaseName.
TEST_P(FuelTankDialogTest, Case) {
    RunCase(kTypeFuelTank, GetParam());
}

INSTANTIATE_TEST_SUITE_P(FuelTank, FuelTankDialogTest, ::testing::ValuesIn(kCases), CaseName);

// A tank has no attachment types, station code or mission data to show.
TEST(FuelTankDialogShapeTest, HasOnlyTheWeaponAndTankData) {
    FuelTankDialog dialog;
    EXPECT_EQ(dialog.Template().Groups().size(), 2u);
    for (const ControlId id : {kNatoBox, kStationCodeBox, kNationNameBox, kExportedBox, kAvailabilityList})
        EXPECT_EQ(dialog.Template().Find(id), nullptr) << id;
}

// What is typed into a box without a field would be lost: the boxes take nothing.
TEST(FuelTankDialogActionTest, TheBoxesWithoutAFieldRefuseTyping) {
    // Set up by hand, because RunCase demands that every action succeeds and here each must be
    // refused.
    std::unique_ptr<WeaponRecord> record = InventedWeapon(kTypeFuelTank);
    Tank(*record);
    FuelTankDialog dialog;
    dialog.LoadFromRecord(*record);
    // Boxes without a label of their own are addressed by control number.
    for (const char* target : {"Effect Name", "1246", "1247", "1248", "Sound Name"})
        EXPECT_EQ(ApplyAction(dialog, {target, "x"}).status, kScriptUsage) << target;
}

// A new tank's record ends as a fuel tank whatever the dialog showed.
TEST(FuelTankDialogActionTest, ANewTankIsAFuelTank) {
    WeaponList list;
    const std::string actions[] = {"Type=Harrow Tank", "Capacity (kg)=600"};
    ASSERT_TRUE(NewWeapon(list, "Fuel Tank", actions).Ok());
    // Fatal, since At(0) below needs an entry.
    ASSERT_EQ(list.Count(), 1);
    const WeaponRecord& tank = list.At(0);
    EXPECT_EQ(tank.common.WeaponDataType, kTypeFuelTank);
    // No action sets the station class; it follows from the type the weapon was created with.
    EXPECT_EQ(tank.common.StationClass, kStationFT);
    EXPECT_EQ(tank.fuelTank.MaxFuelAmount, 600.0f);
}

} // namespace
