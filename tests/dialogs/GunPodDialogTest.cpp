// The gun pod dialog, case by case: the gun's data, shell ejection and its rule, the flags every
// gun pod gets, and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/GunPodDialog.h"
#include "dialogs/ValueTransfer.h"

#include <string>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The invented gun pod, ejecting its shells.
void Pod(WeaponRecord& r) {
    // Fills the gun pod's part on top of InventedWeapon. Several components have more digits than
    // a box shows, so a value stored back from its text would be noticed.
    GunPodRecord& p = r.gunPod;
    SetFieldText(p.GunTypeName, u"Harrow 30mm");
    p.MaxRounds = 350;
    p.MuzzlePosition = {0.0f, -0.2345678f, 2.5f};
    p.AimDirection = {0.0f, -0.0348995f, 0.9993908f};
    p.LightPosition = {0.1f, -0.3f, 2.4f};
    p.EjectShells = 1;
    p.EjectPosition = {0.15f, -0.25f, 0.5f};
    p.EjectVelocity = {2.0f, -1.0f, 0.0f};
    r.common.WeaponFlags = kFlagOptionalPart;
    // Repeats the derived step, since InventedWeapon ran it before these fields were set.
    DeriveValues(r);
}

// The same pod, its ejection turned off with the values still in the record.
void NoEjection(WeaponRecord& r) {
    // Has to come first, because Pod sets EjectShells to 1. The position and velocity it sets stay
    // nonzero, which lets the cases tell a hidden value from a lost one.
    Pod(r);
    r.gunPod.EjectShells = 0;
}

// The eject boxes are enabled or disabled together, so one expected state serves for the whole
// set, and the id in the message tells which box differs.
void ExpectEjectBoxes(const Run& run, bool enabled) {
    for (const ControlId id : kShellEjectControls)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// Run through RunCase like the tank's table. An action names its control by label or, for a box
// without one, by number.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithThePodsValues",
     Pod,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kGunNameBox), u"Harrow 30mm");
         EXPECT_EQ(run.Shown(kAmmoBox), u"350");
         // Six significant digits: -0.2345678 is shown as -0.234568, and 0.9993908 in the next
         // check as 0.999391.
         EXPECT_EQ(run.Shown(kMuzzleYBox), u"-0.234568");
         EXPECT_EQ(run.Shown(kAimZBox), u"0.999391");
         EXPECT_EQ(run.Shown(kLightXBox), u"0.1");
         EXPECT_EQ(run.State(kEjectShellsBox), 1);
         EXPECT_EQ(run.Shown(kEjectXBox), u"0.15");
         EXPECT_EQ(run.Shown(kEjectVelocityXBox), u"2");
         EXPECT_EQ(run.State(kGunOptionalPartBox), 1);
         ExpectEjectBoxes(run, true);
     }},
    {"APodThatEjectsNothingShowsTheEjectBoxesAt0AndDisabled",
     NoEjection,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kEjectShellsBox), 0);
         // The record still holds values such as 0.15 and 2, so the zeros come from the dialog's
         // rule and not from the fields.
         for (const ControlId id : kShellEjectControls)
             EXPECT_EQ(run.Shown(id), u"0") << "control " << id;
         ExpectEjectBoxes(run, false);
     }},

    // ---- enabling ----
    {"CheckingEjectShellsEnablesTheSixBoxes",
     NoEjection,
     {"Eject Shells=1"},
     [](const Run& run) { ExpectEjectBoxes(run, true); }},
    {"ClearingEjectShellsDisablesThem",
     Pod,
     {"Eject Shells=0"},
     [](const Run& run) { ExpectEjectBoxes(run, false); }},
    {"ExportControlsFollowExported",
     Pod,
     {"Exported=0"},
     [](const Run& run) {
         for (const ControlId id : kExportControls)
             EXPECT_FALSE(run.enabled.IsEnabled(id)) << id;
         // The Exported box is not one of the controls it governs; otherwise clearing it could not
         // be undone.
         EXPECT_TRUE(run.enabled.IsEnabled(kExportedBox));
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         NoEjection(r);
         r.common.WeaponFlags = kFlagHideStationPylon; // without the derived bits
         // The derived step would reset this delay to 0 and the handle below to -1. Both must
         // survive, so an OK without an edit must not run that step.
         r.common.ReleaseDelay = 0.5f;
         r.gunPod.GunTypeHandle = 77;
         // Seven digits, to show that a large count comes through whole.
         r.gunPod.MaxRounds = 1234567;
     },
     {},
     [](const Run& run) {
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"ClearingEjectShellsKeepsTheEjectFields",
     Pod,
     {"Eject Shells=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->gunPod.EjectShells, 0);
         // Compared with the record as it was before OK: clearing the box changes the switch
         // alone, not the values behind it.
         EXPECT_EQ(run.after->gunPod.EjectPosition, run.before->gunPod.EjectPosition);
         EXPECT_EQ(run.after->gunPod.EjectVelocity, run.before->gunPod.EjectVelocity);
     }},
    {"CheckingEjectShellsStoresTheBoxes",
     NoEjection,
     {"Eject Shells=1", "1108=0.5", "1216=-0.5", "1221=3"},
     [](const Run& run) {
         EXPECT_EQ(run.after->gunPod.EjectShells, 1);
         // The boxes opened at 0 because ejection was off, and what they show is what gets stored.
         // So z becomes 0 and not the 0.5 still in the record, and the velocity below likewise
         // loses its old 2 and -1.
         EXPECT_EQ(run.after->gunPod.EjectPosition, (Vector3{0.5f, -0.5f, 0.0f}));
         EXPECT_EQ(run.after->gunPod.EjectVelocity, (Vector3{0.0f, 0.0f, 3.0f}));
     }},
    {"EjectBoxesLeftAsShownKeepTheirExactFields",
     [](WeaponRecord& r) {
         Pod(r);
         // More digits than the box shows, so the field keeps its value only if an untouched box
         // is not read back.
         r.gunPod.EjectVelocity.y = -1.23456789f;
     },
     {"Ammo=500"},
     [](const Run& run) {
         EXPECT_EQ(run.after->gunPod.MaxRounds, 500);
         // The edit to Ammo makes OK store the record, yet vectors whose boxes were left alone
         // must stay exactly equal.
         EXPECT_EQ(run.after->gunPod.EjectVelocity, run.before->gunPod.EjectVelocity);
         EXPECT_EQ(run.after->gunPod.AimDirection, run.before->gunPod.AimDirection);
     }},
    {"TheVectorsAreStoredComponentByComponent",
     Pod,
     {"1211=1", "1212=2", "1213=3", "1110=0.25", "1214=0.5", "1215=-1", "1223=-4", "1224=5", "1225=6"},
     [](const Run& run) {
         // The nine values differ from one another, so two swapped components or vectors would
         // show up.
         EXPECT_EQ(run.after->gunPod.MuzzlePosition, (Vector3{1.0f, 2.0f, 3.0f}));
         EXPECT_EQ(run.after->gunPod.AimDirection, (Vector3{0.25f, 0.5f, -1.0f}));
         EXPECT_EQ(run.after->gunPod.LightPosition, (Vector3{-4.0f, 5.0f, 6.0f}));
     }},
    {"EveryGunPodIsAirToAirAndGroundAttack",
     [](WeaponRecord& r) {
         Pod(r);
         // Neither flag may survive: the two gun pod flags are set whatever the record held, and
         // the rest are dropped.
         r.common.WeaponFlags |= kFlagHideStationPylon | kFlagRailLaunched;
     },
     {"Optional Part of Airframe=0"},
     [](const Run& run) { EXPECT_EQ(run.after->common.WeaponFlags, kFlagAirToAir | kFlagGroundAttack); }},
    {"OptionalPartAddsItsBit",
     NoEjection,
     {"Gun Name=Harrow 20mm"},
     [](const Run& run) {
         EXPECT_EQ(FieldText(run.after->gunPod.GunTypeName), u"Harrow 20mm");
         // The optional part bit comes from Pod and its box is left checked, so it joins the two
         // fixed flags even though the edit was to another control.
         EXPECT_EQ(run.after->common.WeaponFlags, kFlagOptionalPart | kFlagAirToAir | kFlagGroundAttack);
     }},
    {"TheDerivedStepMakesItAGunPod",
     [](WeaponRecord& r) {
         Pod(r);
         // These three wrong values are planted after Pod has derived its own, so the checks below
         // can pass only if OK derives again.
         r.common.ReleaseDelay = 0.5f;
         r.common.StationClass = kStationBOMB;
         r.gunPod.GunTypeHandle = 9;
     },
     {"Mass (kg)=150"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.StationClass, kStationGP);
         EXPECT_EQ(run.after->common.ReleaseDelay, 0.0f);
         EXPECT_EQ(run.after->common.WeaponDataType, kTypeGunPod);
         // The handle goes back to -1 even though the edit did not touch the gun's name.
         EXPECT_EQ(run.after->gunPod.GunTypeHandle, -1);
     }},
    {"AmmoTakesAny32BitInteger",
     Pod,
     {"Ammo=40000"},
     [](const Run& run) { EXPECT_EQ(run.after->gunPod.MaxRounds, 40000); }},

    // ---- OK refused ----
    {"AmmoMustBeAnInteger",
     Pod,
     {"Ammo=1.5"},
     [](const Run& run) {
         // A fraction is refused as a whole and not cut down to 1.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger, kAmmoBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"ABaseQuantityBeyond16BitsIsRefused",
     Pod,
     {"Base Quantity=-32769"},
     [](const Run& run) {
         // One below the lowest 16-bit value, -32768. The message differs from the one for text
         // that is no integer at all.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kBaseQuantityBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"NotANumberInAnEjectBoxIsRefused",
     Pod,
     {"1219=fast"},
     [](const Run& run) {
         // Pod ejects its shells, so this box is enabled and takes any text; the number is checked
         // only at OK.
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, kEjectVelocityYBox}));
     }},
};

// Empty, since RunCase builds all that a case needs. The type of its own keeps these cases in a
// suite apart from the other dialogs'.
class GunPodDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(GunPodDialogTest, Case) {
    RunCase(kTypeGunPod, GetParam());
}

INSTANTIATE_TEST_SUITE_P(GunPod, GunPodDialogTest, ::testing::ValuesIn(kCases), CaseName);

// A disabled eject box takes nothing, as its window would not.
TEST(GunPodDialogActionTest, ADisabledEjectBoxRefusesTyping) {
    // Built without RunCase, which would report the refused action as a failure.
    std::unique_ptr<WeaponRecord> record = InventedWeapon(kTypeGunPod);
    NoEjection(*record);
    GunPodDialog dialog;
    dialog.LoadFromRecord(*record);
    // The same box takes a number in the case above that applies "Eject Shells=1" first, so the
    // refusal depends on the current enabled state and not on the control itself.
    EXPECT_EQ(ApplyAction(dialog, {"1108", "1"}).status, kScriptUsage);
}

} // namespace
