// The missile dialog, case by case from its description: opening, the guidance-dependent enabling
// and the other rules, and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/MissileDialog.h"
#include "dialogs/ValueTransfer.h"

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The controls enabled for any guidance but "None".
constexpr ControlId kGuidedControls[] = {
    kAccuracyBox,      kMaxLaunchGBox,        kLockonChanceBox,    kLaunchReliabilityBox, kMaxTurnRateBox,
    kSeekerFovBox,     kSeekerGimbleLimitBox, kSeekerTrackRateBox, kSeekerRangeBox,       kArmingTimeBox,
    kLiftDragRatioBox, kMinLaunchRangeBox,    kMaxLaunchRangeBox,  kDurationBox,          kIffBox};

// Takes a braced list, so a case can name just the controls its rule touches. EXPECT rather than
// ASSERT lets the loop run to the end, and the printed id tells which control broke the rule.
void ExpectEnabled(const Run& run, std::initializer_list<ControlId> ids, bool enabled) {
    for (const ControlId id : ids)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// The expected state is the same for the whole table: false for guidance 0, true for the heat
// seeker (10) and also for a guidance the list doesn't know, because having nothing selected is
// not the same as "None".
void ExpectGuidedControls(const Run& run, bool enabled) {
    for (const ControlId id : kGuidedControls)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// An entry holds the test's name, a change made to the record before the dialog opens (nullptr
// keeps the shared sample record), the edits as "label=value", and the checks on the finished run.
// An empty edit list tests opening alone, or OK with nothing touched.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithTheRecordsValues",
     nullptr,
     {},
     [](const Run& run) {
         // The sample record has guidance 13, so a case that neither sets nor edits the guidance
         // runs under the radar homing rules.
         EXPECT_EQ(run.State(kGuidanceList), 13);
         EXPECT_EQ(run.Shown(kMinLaunchRangeBox), u"1.23457");
         // Launch ranges are shown in kilometres but held in metres, and numbers are shown to six
         // significant digits, not six decimals: compare 45.6789 here with -0.123457 below.
         EXPECT_EQ(run.Shown(kMaxLaunchRangeBox), u"45.6789");
         EXPECT_EQ(run.Shown(kBoosterYBox), u"-0.123457");
         EXPECT_EQ(run.State(kSustainerMotorBox), 1);
         EXPECT_EQ(run.Shown(kSustainerDurationBox), u"30.303");
         EXPECT_EQ(run.Shown(kSustainerEffectBox), u"sus_fx");
         EXPECT_EQ(run.State(kIffBox), 1);
         // The record does hold frequencies: AnAntiRadiationMissileShowsItsFrequencies changes
         // nothing but the guidance and sees 8.5. Under guidance 13 the box opens at 0 instead.
         EXPECT_EQ(run.Shown(kMinFreqBox), u"0") << "only an anti-radiation missile shows its frequencies";
     }},
    {"AllAspectOpensAsAllAspect",
     [](WeaponRecord& r) {
         r.Guided().GuidanceType = 10;
         // Two aspect bits are set at once to fix their precedence: the all-aspect bit wins and
         // selects entry 2, where the rear-180 bit alone stands for entry 1.
         r.Motor().CapabilityFlags = kCapAspectAll | kCapAspectRear180;
     },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kTargetAspectList), 2); }},
    {"NoAspectBitOpensAsRear60",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 10; },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kTargetAspectList), 0); }},
    {"ASeekerRangeOf8000Shows8",
     [](WeaponRecord& r) { r.Guided().SeekerRange = 8000.0f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kSeekerRangeBox), u"8"); }},
    {"AnAntiRadiationMissileShowsItsFrequencies",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 9; },
     {},
     [](const Run& run) {
         // The setup changes only the guidance type, so 8.5 and 12.25 come from the sample record,
         // where they stay hidden under other guidance.
         EXPECT_EQ(run.Shown(kMinFreqBox), u"8.5");
         EXPECT_EQ(run.Shown(kMaxFreqBox), u"12.25");
     }},
    {"WithoutASustainerItsValuesOpenEmpty",
     [](WeaponRecord& r) { r.Motor().CapabilityFlags &= ~kCapSustainer; },
     {},
     [](const Run& run) {
         // Only the flag was cleared. The record still holds 30.303 and "sus_fx", as the first
         // case shows, but the boxes open at 0 and empty.
         EXPECT_EQ(run.Shown(kSustainerDurationBox), u"0");
         EXPECT_EQ(run.Shown(kSustainerEffectBox), u"");
         EXPECT_EQ(run.Shown(kSustainerZBox), u"-1.61803") << "the position is shown all the same";
         // Showing a value and enabling its box are separate rules: the position keeps its text
         // here and is still disabled.
         ExpectEnabled(run, {kSustainerDurationBox, kSustainerZBox}, false);
     }},
    {"LoftValuesOpenOnlyWhenLofted",
     [](WeaponRecord& r) { r.Motor().LoftAngle = 30.0f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kLoftAngleBox), u"0"); }},
    {"ALoftedMissileShowsItsLoft",
     [](WeaponRecord& r) {
         // The flag is what makes the loft visible. The case before sets the same angle of 30
         // without it and sees 0.
         r.Motor().CapabilityFlags |= kCapLoftedProfile;
         r.Motor().LoftAngle = 30.0f;
         r.Motor().MaxLoftAltitude = 12000.0f;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kLoftAngleBox), u"30");
         // The altitude is shown as stored, 12000 for 12000, unlike the ranges, which are divided
         // by 1000.
         EXPECT_EQ(run.Shown(kMaxLoftAltBox), u"12000");
         ExpectEnabled(run, {kLoftAngleBox, kDescentAngleBox, kMaxLoftAltBox}, true);
     }},
    {"AnUnknownGuidanceSelectsNothing",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 20; },
     {},
     [](const Run& run) {
         // No list entry stands for 20, so the selection is -1. The case pins down what the
         // enabling rules make of that.
         EXPECT_EQ(run.State(kGuidanceList), -1);
         ExpectEnabled(run, {kAirToAirBox}, false);
         // The guided controls are switched off by "None" alone, so -1 leaves them enabled, while
         // Air To Air, checked above, stays disabled.
         ExpectGuidedControls(run, true);
         // These boxes each need particular guidance types, and -1 matches none of them.
         ExpectEnabled(run,
                       {kNoiseRejectionBox, kTargetAspectList, kHomeOnJamBox, kTerminalGuidanceBox,
                        kTargetMemoryBox, kSeaSkimmingBox, kTerminalPopUpBox, kLoftedBox, kTrackingGateList},
                       false);
     }},

    // ---- enabling by guidance ----
    {"NoneEnablesAirToAirAndDisablesTheGuidedControls",
     nullptr,
     {"Guidance Type=0"},
     [](const Run& run) {
         // Air To Air runs opposite to the guided controls: it is open to the user here and
         // disabled for the heat seeker, where the flag is derived from the guidance instead.
         ExpectEnabled(run, {kAirToAirBox, kCepBox}, true);
         ExpectGuidedControls(run, false);
     }},
    {"HeatSeekingEnablesItsOwnControls",
     nullptr,
     {"Guidance Type=10"},
     [](const Run& run) {
         ExpectEnabled(run,
                       {kTargetAspectList, kSeekerUncageBox, kSeekerSlaveBox, kSeekerGrowlBox,
                        kNoiseRejectionBox, kCmRejectionBox},
                       true);
         // The disabled list matters as much as the enabled one: it catches a rule that has been
         // widened to one guidance type too many.
         ExpectEnabled(
             run, {kAirToAirBox, kHomeOnJamBox, kOpticalBackupBox, kLoftedBox, kTerminalGuidanceBox}, false);
         ExpectGuidedControls(run, true);
     }},
    {"RadarHomingEnablesHomeOnJamAndLoft",
     nullptr,
     {"Guidance Type=13"},
     [](const Run& run) {
         ExpectEnabled(run, {kHomeOnJamBox, kOpticalBackupBox, kLoftedBox, kNoiseRejectionBox}, true);
         // Target Aspect belongs to heat seeking, so going from 10 to 13 disables it. The stored
         // aspect bits follow the same rule in ChangingHeatSeekingToRadarDropsTheAspectBits.
         ExpectEnabled(run, {kTargetAspectList, kTargetMemoryBox, kSeaSkimmingBox, kTerminalPopUpBox}, false);
     }},
    {"InertialHomingEnablesTerminalGuidanceSeaSkimmingPopUpAndLoft",
     nullptr,
     {"Guidance Type=7"},
     [](const Run& run) {
         ExpectEnabled(run, {kTerminalGuidanceBox, kSeaSkimmingBox, kTerminalPopUpBox, kLoftedBox}, true);
         // Target Memory is off here and on for guidance 9, while Terminal Guidance is the other
         // way round. The two cases together keep the pair from being swapped.
         ExpectEnabled(run, {kTargetMemoryBox, kMinFreqBox, kNoiseRejectionBox, kTrackingGateList}, false);
     }},
    {"AntiRadiationEnablesTargetMemoryAndFrequencies",
     nullptr,
     {"Guidance Type=9"},
     [](const Run& run) {
         ExpectEnabled(
             run,
             {kTargetMemoryBox, kMinFreqBox, kMaxFreqBox, kSeaSkimmingBox, kTerminalPopUpBox, kLoftedBox},
             true);
         ExpectEnabled(run, {kTerminalGuidanceBox, kHomeOnJamBox}, false);
     }},
    {"TvHomingEnablesTheSightDisplayAndPopUp",
     nullptr,
     {"Guidance Type=5"},
     [](const Run& run) {
         ExpectEnabled(run, {kTrackingGateList, kGimbleAngleList, kBypassTvFilterBox, kTerminalPopUpBox},
                       true);
         // Pop-up does not bring sea skimming or loft with it: guidance 5 enables the first and
         // leaves the other two disabled, whereas 7 and 9 enable all three.
         ExpectEnabled(run, {kLoftedBox, kSeaSkimmingBox}, false);
     }},
    {"MidCourseFollowsTerminalGuidance",
     nullptr,
     {"Guidance Type=7", "Terminal Guidance=1"},
     [](const Run& run) { ExpectEnabled(run, {kMidCourseBox}, true); }},
    {"MidCourseIsDisabledWithoutTerminalGuidance",
     nullptr,
     {},
     [](const Run& run) { ExpectEnabled(run, {kMidCourseBox}, false); }},
    {"RocketPodDisablesAttachmentAndMissionData",
     nullptr,
     {"Rocket Pod=1"},
     [](const Run& run) {
         // Walking the attachment table instead of naming boxes means that a box added to the
         // table is covered here without editing the case.
         for (const AttachmentBox& box : kAttachmentBoxes)
             EXPECT_FALSE(run.enabled.IsEnabled(box.id)) << box.id;
         ExpectEnabled(run,
                       {kStationCodeBox, kNationNameBox, kStartYearBox, kEndYearBox, kAvailabilityList,
                        kBaseQuantityBox, kExportedBox, kExportStartBox, kExportEndBox,
                        kExportAvailabilityList},
                       false);
         // Mass and Guidance Type must stay usable, which shows that the pod flag disables chosen
         // groups and not the whole dialog.
         ExpectEnabled(run, {kMassBox, kGuidanceList}, true);
     }},
    {"WithoutRocketPodTheExportControlsFollowExported",
     nullptr,
     {"Exported=0"},
     [](const Run& run) {
         ExpectEnabled(run, {kExportStartBox, kExportEndBox, kExportAvailabilityList}, false);
         // The Exported box itself has to stay enabled, or the user could not tick it again to get
         // the three dependent controls back.
         ExpectEnabled(run, {kExportedBox, kNatoBox, kStationCodeBox}, true);
     }},
    {"ClearingSustainerDisablesItsControls",
     nullptr,
     {"Sustainer Motor=0"},
     [](const Run& run) {
         for (const ControlId id : kSustainerControls)
             EXPECT_FALSE(run.enabled.IsEnabled(id)) << id;
         // Booster position and in-flight effect are not part of the sustainer, so clearing its
         // box must leave them alone.
         ExpectEnabled(run, {kBoosterXBox, kInFlightEffectBox}, true);
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         // Each line sets something that a real store would change: 20 would become -1, the
         // rear-60 bit would go because the guidance is not heat seeking, the loft angle would be
         // zeroed without its flag, and the optional-part flag would follow its box. Byte equality
         // therefore shows that OK with no edits does not rewrite the record.
         r.Guided().GuidanceType = 20;
         r.Motor().CapabilityFlags |= kCapAspectRear60 | 0x1000u;
         r.Motor().LoftAngle = 12.0f;
         r.common.WeaponFlags |= kFlagOptionalPart;
     },
     {},
     [](const Run& run) { EXPECT_TRUE(run.Unchanged()); }},
    {"BoxesLeftAsShownKeepTheirExactFields",
     nullptr,
     {"CL max=2"},
     [](const Run& run) {
         const MotorPart& before = run.before->Motor();
         const MotorPart& after = run.after->Motor();
         // One edit forces a real store, so the comparisons below are not met merely because
         // nothing was written.
         EXPECT_EQ(run.after->Guided().LiftDragRatio, 2.0f);
         EXPECT_EQ(after.MinLaunchRange, before.MinLaunchRange);
         EXPECT_EQ(after.MaxLaunchRange, before.MaxLaunchRange);
         // The comparison is exact on purpose. The y box shows -0.123457, and reading that text
         // back would lose any further digits of the field, so a box left as shown must not be
         // parsed into the record.
         EXPECT_EQ(after.BoosterPosition, before.BoosterPosition);
         EXPECT_EQ(after.SustainerDuration, before.SustainerDuration);
         EXPECT_EQ(after.Duration, before.Duration);
     }},
    {"ChangingHeatSeekingToRadarDropsTheAspectBits",
     [](WeaponRecord& r) {
         r.Guided().GuidanceType = 10;
         r.Motor().CapabilityFlags = kCapAspectAll;
     },
     {"Guidance Type=13"},
     [](const Run& run) {
         EXPECT_EQ(run.after->Guided().GuidanceType, 13);
         // The mask limits the check to the three aspect bits, since other capability flags such
         // as the sustainer's may be set as well.
         EXPECT_EQ(
             run.after->Motor().CapabilityFlags & (kCapAspectRear60 | kCapAspectRear180 | kCapAspectAll), 0u);
     }},
    {"AHeatSeekerWithoutAspectIsStoredRear60",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 10; },
     {"Mass (kg)=90"},
     [](const Run& run) {
         // The record had no aspect bit and the dialog opened on entry 0. The unrelated mass edit
         // causes a store, which writes the shown default as the rear-60 bit.
         EXPECT_EQ(run.after->Motor().CapabilityFlags &
                       (kCapAspectRear60 | kCapAspectRear180 | kCapAspectAll),
                   kCapAspectRear60);
     }},
    {"TheChosenAspectIsStored",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 10; },
     {"Target Aspect=1"},
     [](const Run& run) {
         EXPECT_EQ(run.after->Motor().CapabilityFlags &
                       (kCapAspectRear60 | kCapAspectRear180 | kCapAspectAll),
                   kCapAspectRear180);
     }},
    {"ATypedRangeIsStoredInMetres",
     nullptr,
     {"Seeker Range (km)=12.5", "Max Launch Range (km)=60"},
     [](const Run& run) {
         // The typed kilometres are multiplied by 1000: 12.5 becomes 12500 and 60 becomes 60000.
         EXPECT_EQ(run.after->Guided().SeekerRange, 12500.0f);
         EXPECT_EQ(run.after->Motor().MaxLaunchRange, 60000.0f);
     }},
    {"ClearingSustainerKeepsItsValuesInTheRecord",
     nullptr,
     {"Sustainer Accel (g)=9", "Sustainer Motor=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->Motor().CapabilityFlags & kCapSustainer, 0u);
         // The typed 9 is dropped because the sustainer is off when OK stores. The old
         // acceleration and effect name survive, although the boxes of a missile without a
         // sustainer open empty.
         EXPECT_EQ(run.after->Motor().SustainerAccel, run.before->Motor().SustainerAccel);
         EXPECT_EQ(FieldText(run.after->Motor().SustainerEffectName), u"sus_fx");
     }},
    {"ASustainerStoresItsValues",
     nullptr,
     {"Sustainer Accel (g)=9", "Sustainer Sound Name=roar"},
     [](const Run& run) {
         EXPECT_EQ(run.after->Motor().SustainerAccel, 9.0f);
         EXPECT_EQ(FieldText(run.after->Motor().SustainerSoundName), u"roar");
         EXPECT_NE(run.after->Motor().CapabilityFlags & kCapSustainer, 0u);
     }},
    {"ClearingLoftedZeroesTheLoft",
     [](WeaponRecord& r) {
         r.Motor().CapabilityFlags |= kCapLoftedProfile;
         r.Motor().LoftAngle = 30.0f;
         r.Motor().DescentAngle = 20.0f;
         r.Motor().MaxLoftAltitude = 9000.0f;
     },
     {"Lofted=0"},
     [](const Run& run) {
         // Loft is treated differently from the sustainer: clearing its box sets the three fields
         // to 0, so 30, 20 and 9000 are lost and not kept behind a cleared flag.
         EXPECT_EQ(run.after->Motor().LoftAngle, 0.0f);
         EXPECT_EQ(run.after->Motor().DescentAngle, 0.0f);
         EXPECT_EQ(run.after->Motor().MaxLoftAltitude, 0.0f);
         EXPECT_EQ(run.after->Motor().CapabilityFlags & kCapLoftedProfile, 0u);
     }},
    {"NoneStillStoresTheDisabledGuidanceValues",
     nullptr,
     {"Accuracy=60", "Guidance Type=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->Guided().GuidanceType, 0);
         // Being disabled does not stop a box from being stored. Accuracy is greyed out under
         // "None", yet the typed 60 still reaches the record.
         EXPECT_EQ(run.after->Guided().Accuracy, 60);
         EXPECT_EQ(run.after->Guided().SeekerRange, run.before->Guided().SeekerRange);
     }},
    {"OnlyAnAntiRadiationMissileStoresFrequencies",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 9; },
     {"Min Freq (Ghz)=2", "Guidance Type=8"},
     [](const Run& run) {
         // The guidance at the time of OK decides. The 2 typed under guidance 9 is discarded once
         // 8 is chosen, and the record keeps its earlier 8.5.
         EXPECT_EQ(run.after->Guided().MinFreq, 8.5f);
         EXPECT_EQ(run.after->Guided().MaxFreq, 12.25f);
     }},
    {"AnAntiRadiationMissileStoresTypedFrequencies",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 9; },
     {"Min Freq (Ghz)=2"},
     [](const Run& run) { EXPECT_EQ(run.after->Guided().MinFreq, 2.0f); }},
    {"RocketPodValuesAreStoredAsShown",
     nullptr,
     {"Start Year=1980", "Rocket Pod=1"},
     [](const Run& run) {
         EXPECT_NE(run.after->common.WeaponFlags & kFlagRocketPod, 0u);
         // Rocket Pod disables the Start Year box, but the 1980 in it is stored all the same.
         EXPECT_EQ(run.after->common.StartYear, 1980);
         EXPECT_EQ(run.after->common.AttachmentType, run.before->common.AttachmentType);
     }},
    {"NoGuidanceSelectedIsStoredAsMinus1",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 20; },
     {"Mass (kg)=80"},
     [](const Run& run) { EXPECT_EQ(run.after->Guided().GuidanceType, -1); }},
    {"WeaponFlagsComeFromTheBoxesAndTheDerivedStep",
     [](WeaponRecord& r) { r.common.WeaponFlags |= kFlagOptionalPart | kFlagSpinStabilized; },
     {"Spin Stabilized=0", "Stabilizing Fins=1", "Guidance Type=10", "Seeker Growl=1"},
     [](const Run& run) {
         // Equality over the whole word also proves what is gone: the optional-part and spin bits
         // set beforehand. Fins and growl come from the edits, while the air-to-air bit follows
         // from guidance 10, as does the station class below.
         EXPECT_EQ(run.after->common.WeaponFlags, kFlagFinStabilized | kFlagHasGrowl | kFlagAirToAir);
         EXPECT_EQ(run.after->common.StationClass, kStationIRM);
     }},
    {"AQuantityBeyond16BitsIsRefused",
     nullptr,
     {"Lock-on Chance=99999"},
     [](const Run& run) {
         // 99999 is above the 16-bit maximum of 32767. The error carries both the message and the
         // control at fault, and the record must come through untouched.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kLockonChanceBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
};

class MissileDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(MissileDialogTest, Case) {
    RunCase(kTypeMissile, GetParam());
}

// CaseName supplies the test names. GoogleTest requires them to be unique within the suite and
// made of letters, digits and underscores, so name new cases accordingly.
INSTANTIATE_TEST_SUITE_P(Missile, MissileDialogTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
