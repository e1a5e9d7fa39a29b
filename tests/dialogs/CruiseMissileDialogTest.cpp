// The cruise missile dialog, case by case from its description: a missile without a guidance list,
// with a cruise profile, a decoy flag and an ECM strength.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/CruiseMissileDialog.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/ValueTransfer.h"
#include "ini/IniFile.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"

#include <memory>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The record as a weapon INI section and read back: what a list INI file gives for it.
std::unique_ptr<WeaponRecord> ReadBackFromIni(const WeaponRecord& record) {
    // The section is written from a copy, so the record handed in stays as the run left it and can
    // still be compared with what is read back.
    std::unique_ptr<WeaponRecord> copy = CopyRecord(record);
    sv2::ini::IniFile doc;
    doc.Open(u"cruise.ini", 0, 1);
    // The suffix 001 and the index 1 given to ReadWeapon below name the same section, so the two
    // have to change together. A failed write gives null, which the caller must test before using
    // the result.
    if (!WriteWeaponSection(doc, u"WeaponData001", *copy))
        return nullptr;
    return ReadWeapon(doc, 1);
}

// Uses EXPECT rather than ASSERT, so one wrong control does not hide the ones after it in the
// list. The id in the message says which control failed.
void ExpectEnabled(const Run& run, std::initializer_list<ControlId> ids, bool enabled) {
    for (const ControlId id : ids)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// A row holds the test's name, an optional change to the record made before the dialog opens, the
// actions as "label=value" words, and the checks on the finished run. A null change means the
// invented record is used as it comes. A new case needs only a new row.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithTheRecordsValues",
     nullptr,
     {},
     [](const Run& run) {
         // The record holds 2.7, and the box shows whole numbers, so 2 appears here. The negative
         // case below turns -2.7 into -2 rather than -3, which tells truncation from rounding
         // down.
         EXPECT_EQ(run.Shown(kEcmStrengthBox), u"2") << "truncated toward zero";
         // The record keeps this distance in metres and the box shows kilometres, a factor of
         // 1000. Typing 20 is therefore stored as 20000 further down.
         EXPECT_EQ(run.Shown(kStartDescentRangeBox), u"15.4321") << "kilometres";
         EXPECT_EQ(run.Shown(kMinimumAltBox), u"30.48") << "metres";
         EXPECT_EQ(run.Dialog().Template().Find(kStartDescentRangeBox)->label, u"Start Descent Range (km)");
         // Find gives null for a control the template does not hold.
         EXPECT_EQ(run.Dialog().Template().Find(kGuidanceList), nullptr) << "no guidance list";
         EXPECT_EQ(run.Dialog().Template().Find(kTrackingGateList), nullptr) << "no sight display";
     }},
    {"ANegativeStrengthTruncatesTowardZero",
     [](WeaponRecord& r) { r.cruiseMissile.cruise.JammerStrength = -2.7f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kEcmStrengthBox), u"-2"); }},
    {"AHugeStrengthShowsTheLargestInteger",
     [](WeaponRecord& r) { r.cruiseMissile.cruise.JammerStrength = 1e20f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kEcmStrengthBox), u"2147483647"); }},

    // ---- enabling ----
    {"LoftedEnablesTheLoftAndTheStartOfDescent",
     nullptr,
     {"Lofted=1"},
     [](const Run& run) {
         ExpectEnabled(run, {kLoftAngleBox, kDescentAngleBox, kMaxLoftAltBox, kStartDescentRangeBox}, true);
     }},
    {"WithoutLoftTheyAreDisabledButMinimumAltIsNot",
     nullptr,
     {},
     [](const Run& run) {
         // With no actions at all these four boxes are off, so the invented record opens unlofted.
         // The case above needs its "Lofted=1" for the same reason.
         ExpectEnabled(run, {kLoftAngleBox, kDescentAngleBox, kMaxLoftAltBox, kStartDescentRangeBox}, false);
         ExpectEnabled(run, {kMinimumAltBox, kAccuracyBox, kSeaSkimmingBox, kIsDecoyBox, kCepBox}, true);
     }},
    {"SustainerExportAndClusterRules",
     nullptr,
     {"Sustainer Motor=0", "Exported=0", "Warhead Type=12"},
     [](const Run& run) {
         // Two switches turned off disable their boxes, while the list entry at index 12 enables
         // the bomblet boxes. The three rules are independent, so one run can check them together.
         ExpectEnabled(run, {kSustainerAccelBox, kExportStartBox}, false);
         ExpectEnabled(run, {kBombletsBox, kDispersionBox}, true);
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         // These are values that a changed cruise missile loses on OK, as the next case shows.
         // Keeping them here proves that OK without a change skips that rewriting.
         r.Guided().GuidanceType = 10;
         r.Motor().CounterCountermeasure = 0.5f;
         r.Guided().EODisplayFlags = kEoInfrared;
     },
     {},
     [](const Run& run) { EXPECT_TRUE(run.Unchanged()); }},
    {"AnyChangeStoresInertialGuidanceAndClearsTheMissileOnlyFields",
     [](WeaponRecord& r) {
         r.Guided().GuidanceType = 10;
         r.Motor().CounterCountermeasure = 0.5f;
         r.Motor().NoiseRejection = 0.5f;
         r.Guided().EODisplayFlags = kEoInfrared;
     },
     {"Mass (kg)=900"},
     [](const Run& run) {
         // The change was to the mass alone, yet guidance goes from 10 to 7 and the three other
         // fields go to zero. The rewriting depends on there being a change, not on which control
         // changed.
         EXPECT_EQ(run.after->Guided().GuidanceType, 7);
         EXPECT_EQ(run.after->Motor().CounterCountermeasure, 0.0f);
         EXPECT_EQ(run.after->Motor().NoiseRejection, 0.0f);
         EXPECT_EQ(run.after->Guided().EODisplayFlags, 0u);
         EXPECT_EQ(run.after->common.StationClass, kStationASM);
         EXPECT_EQ(run.after->common.WeaponDataType, kTypeCruiseMissile);
     }},
    {"AfterOkOnlyTheDerivedStepsFlagsAreSet",
     [](WeaponRecord& r) { r.common.WeaponFlags |= kFlagFinStabilized | kFlagSpinStabilized; },
     {"Mass (kg)=900"},
     [](const Run& run) {
         // The whole flag word is compared, so any leftover bit fails the case, including the spin
         // bit set before opening.
         EXPECT_EQ(run.after->common.WeaponFlags, kFlagGroundAttack | kFlagFinStabilized)
             << "a cruise missile is always fin-stabilized, never spin-stabilized";
     }},
    {"AnEditedCruiseMissileKeepsItsFinsAsItsIniReadsBack",
     [](WeaponRecord& r) {
         // Sizes that the INI's six decimals carry exactly, so the derived values can match exactly.
         r.common.Diameter = 0.5f;
         r.common.Length = 2.75f;
         // Recomputes the derived values for the new sizes before the dialog opens. Otherwise the
         // record would start with values that belong to its old diameter and length.
         DeriveValues(r);
     },
     {"Mass (kg)=900"},
     [](const Run& run) {
         // Without fins at the start, the later check that they were kept would prove nothing.
         ASSERT_NE(run.before->common.WeaponFlags & kFlagFinStabilized, 0u) << "opened with fins";
         const CommonPart& c = run.after->common;
         EXPECT_NE(c.WeaponFlags & kFlagFinStabilized, 0u);
         EXPECT_EQ(c.StabilityFactor, c.DragArea * -2.9f) << "the fin-stabilized stability";
         const std::unique_ptr<WeaponRecord> read = ReadBackFromIni(*run.after);
         ASSERT_TRUE(read);
         // Exact equality, floats included: the edit must store the same derived values that a
         // reader of the INI section computes for itself.
         EXPECT_EQ(c.WeaponFlags, read->common.WeaponFlags);
         EXPECT_EQ(c.StationClass, read->common.StationClass);
         EXPECT_EQ(c.DragArea, read->common.DragArea);
         EXPECT_EQ(c.StabilityFactor, read->common.StabilityFactor);
         EXPECT_EQ(c.DampingFactor, read->common.DampingFactor);
     }},
    {"AnUntouchedStrengthKeepsItsFraction",
     nullptr,
     {"Mass (kg)=900"},
     [](const Run& run) { EXPECT_EQ(run.after->cruiseMissile.cruise.JammerStrength, 2.7f); }},
    {"ATypedStrengthIsStoredAsItsInteger",
     nullptr,
     {"ECM Strength=3"},
     [](const Run& run) { EXPECT_EQ(run.after->cruiseMissile.cruise.JammerStrength, 3.0f); }},
    {"TheStartOfDescentIsStoredInMetres",
     nullptr,
     {"Lofted=1", "Start Descent Range (km)=20"},
     [](const Run& run) { EXPECT_EQ(run.after->cruiseMissile.cruise.StartDecentRange, 20000.0f); }},
    {"ClearingLoftedZeroesTheLoftButKeepsDescentRangeAndMinimumAlt",
     [](WeaponRecord& r) {
         // Loft has to be on at first, because the start of descent typed below belongs to a box
         // that is enabled only while lofted. Clearing "Lofted" therefore comes last in the
         // actions.
         r.Motor().CapabilityFlags |= kCapLoftedProfile;
         r.Motor().LoftAngle = 25.0f;
         r.Motor().DescentAngle = 15.0f;
         r.Motor().MaxLoftAltitude = 8000.0f;
     },
     {"Start Descent Range (km)=12", "Minimum Alt (m)=45", "Lofted=0"},
     [](const Run& run) {
         const MotorPart& m = run.after->Motor();
         EXPECT_EQ(m.LoftAngle, 0.0f);
         EXPECT_EQ(m.DescentAngle, 0.0f);
         EXPECT_EQ(m.MaxLoftAltitude, 0.0f);
         // The value typed before loft was cleared survives, 12 km becoming 12000 m. The minimum
         // altitude is in metres on both sides, so 45 stays 45.
         EXPECT_EQ(run.after->cruiseMissile.cruise.StartDecentRange, 12000.0f);
         EXPECT_EQ(run.after->cruiseMissile.cruise.MinimumAltitude, 45.0f);
     }},
    {"IsDecoyIsStored",
     nullptr,
     {"Is Decoy=1"},
     [](const Run& run) { EXPECT_EQ(run.after->cruiseMissile.cruise.IsDecoy, 1); }},
    {"CapabilityFlagsAreRebuiltFromTheBoxes",
     [](WeaponRecord& r) { r.Motor().CapabilityFlags |= kCapHomeOnJam | kCapAspectAll; },
     {"Sea-skimming=1", "IFF Interrogator=0"},
     [](const Run& run) { EXPECT_EQ(run.after->Motor().CapabilityFlags, kCapSeaSkimming | kCapSustainer); }},
    {"ALaunchReliabilityBeyond16BitsIsRefused",
     nullptr,
     {"Launch Reliability=65536"},
     [](const Run& run) {
         // 65536 needs 17 bits and would wrap to 0 in a 16-bit field, so the transfer must refuse
         // it instead of storing it.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kLaunchReliabilityBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AStrengthThatIsNoIntegerIsRefused",
     nullptr,
     {"ECM Strength=2.5"},
     [](const Run& run) {
         // The field is a float, but its box takes whole numbers, so 2.5 is refused. The error is
         // the plain integer one, without the 16-bit range.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger, kEcmStrengthBox}));
     }},
};

class CruiseMissileDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(CruiseMissileDialogTest, Case) {
    RunCase(kTypeCruiseMissile, GetParam());
}

// CaseName supplies the test names from the rows. GoogleTest needs them unique and made of
// letters, digits or underscores, which binds the first entry of a new row.
INSTANTIATE_TEST_SUITE_P(CruiseMissile, CruiseMissileDialogTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
