/*
 * Builds the missile dialog from its own row tables and the shared guided blocks, and handles the
 * values that need more than a copy. LoadOwn fills the boxes that depend on a guidance kind, flag
 * or warhead. StoreOwn writes them back and needs the plain rows stored first, since it reads the
 * guidance kind from the record and adds bits to CapabilityFlags. The rules express such
 * dependencies as enabled controls, worked out from the current values whenever AddRules runs.
 */
#include "dialogs/MissileDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/MissileRows.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

namespace {

using weapons::MissileRecord;
using weapons::WeaponRecord;

// LoadOwn and StoreOwn use 0, 1 and 2 for these texts, so reordering them would change which
// aspect bit is stored.
constexpr std::array<std::u16string_view, 3> kTargetAspectTexts = {u"Rear 60 Aspect", u"Rear 180 Aspect",
                                                                   u"All Aspect"};

// The two macros bind a box to one bit of different words, WeaponFlags and CapabilityFlags. A
// constant passed to the wrong one still compiles but changes an unrelated bit.
#define SV2_WEAPON_FLAG(id, label, bit) CheckBox(id, label, SV2_BIT(MissileRecord, common.WeaponFlags, bit))
#define SV2_CAPABILITY(id, label, bit) CheckBox(id, label, SV2_BIT(MissileRecord, motor.CapabilityFlags, bit))

constexpr ControlSpec kMissileWeaponData[] = {
    NumberBox(kReleaseDelayBox, u"Release Delay (sec)", SV2_FIELD(MissileRecord, common.ReleaseDelay)),
    SV2_WEAPON_FLAG(kRocketPodBox, u"Rocket Pod", weapons::kFlagRocketPod),
    SV2_WEAPON_FLAG(kAirToAirBox, u"Air-to-Air", weapons::kFlagAirToAir),
    SV2_WEAPON_FLAG(kSeekerGrowlBox, u"Seeker Growl", weapons::kFlagHasGrowl),
    SV2_WEAPON_FLAG(kMissileRailBox, u"Use Missile Rail", weapons::kFlagRailLaunched),
    SV2_WEAPON_FLAG(kSpinStabilizedBox, u"Spin Stabilized", weapons::kFlagSpinStabilized),
    SV2_WEAPON_FLAG(kStabilizingFinsBox, u"Stabilizing Fins", weapons::kFlagFinStabilized),
    NumberBox(kLiftDragRatioBox, u"CL max", SV2_FIELD(MissileRecord, guided.LiftDragRatio)),
    NumberBox(kCepBox, u"C.E.P. (m)", SV2_FIELD(MissileRecord, guided.CEP)),
};

// "Guidance Data" is these tables and the shared rows in turn (see MissileTemplate).
constexpr ControlSpec kMissileGuidanceType[] = {
    ListBox(kGuidanceList, u"Guidance Type", weapons::kGuidanceTexts,
            SV2_FIELD(MissileRecord, guided.GuidanceType)),
};

constexpr ControlSpec kMissileMotorLimits[] = {
    kDurationRow,
    NumberBox(kNoiseRejectionBox, u"Noise Rejection", SV2_FIELD(MissileRecord, motor.NoiseRejection)),
    NumberBox(kCmRejectionBox, u"CM Rejection", SV2_FIELD(MissileRecord, motor.CounterCountermeasure)),
};

// "Target Aspect" names the whole CapabilityFlags word but stands for a choice among a few of its
// bits, so LoadOwn and StoreOwn translate it; a direct copy would clash with the check boxes that
// share the word.
constexpr ControlSpec kMissileCapabilities[] = {
    ByRules(ListBox(kTargetAspectList, u"Target Aspect", kTargetAspectTexts,
                    SV2_FIELD(MissileRecord, motor.CapabilityFlags))),
    SV2_CAPABILITY(kTerminalGuidanceBox, u"Terminal Guidance", weapons::kCapTerminalGuidance),
    kMidCourseRow,
    SV2_CAPABILITY(kTargetMemoryBox, u"Target Memory", weapons::kCapTargetMemory),
    SV2_CAPABILITY(kHomeOnJamBox, u"Home on Jam", weapons::kCapHomeOnJam),
    SV2_CAPABILITY(kOpticalBackupBox, u"Optical Backup", weapons::kCapOpticalBackup),
    kIffRow,
    SV2_CAPABILITY(kSeekerUncageBox, u"Seeker Uncage", weapons::kCapSeekerUncage),
    SV2_CAPABILITY(kSeekerSlaveBox, u"Seeker Slave", weapons::kCapSeekerSlave),
    kSeaSkimmingRow,
    kTerminalPopUpRow,
    kLoftedRow,
    kLoftAngleRow,
    kDescentAngleRow,
    kMaxLoftAltRow,
    ByRules(NumberBox(kMinFreqBox, u"Min Freq (Ghz)", SV2_FIELD(MissileRecord, guided.MinFreq))),
    ByRules(NumberBox(kMaxFreqBox, u"Max Freq (Ghz)", SV2_FIELD(MissileRecord, guided.MaxFreq))),
};

#undef SV2_WEAPON_FLAG
#undef SV2_CAPABILITY

const DialogTemplate& MissileTemplate() {
    // Built on the first call and then shared by all missile dialogs; being static, it outlives
    // the reference handed to EditDialog.
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Missile Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData()).Add(kMissileWeaponData);
        t.Group(u"Guidance Data", 0)
            .Add(kMissileGuidanceType)
            .Add(LaunchLimitRows())
            .Add(kMissileMotorLimits)
            .Add(SeekerAndRangeRows())
            .Add(kMissileCapabilities);
        t.Group(u"Warhead Data", 1).Add(WarheadDataGroup());
        t.Group(u"Propulsion Data", 1).Add(PropulsionDataGroup());
        t.Group(u"Optical Sight Display", 1).Add(SightDisplayBlock());
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        t.Group(u"Release Animation", 2).Add(ReleaseAnimationGroup());
        return t;
    }();
    return dialog;
}

// These are both codes in GuidanceType and positions in the guidance list, so inserting a text
// there would shift the numbers used below.
constexpr std::int16_t kAntiRadiation = 9;
constexpr std::int16_t kHeatSeeking = 10;

bool In(int g, int low, int high) {
    return g >= low && g <= high;
}

// What each guidance kind makes meaningful (g: the selected entry, which is the code; -1 none).
Enabling MissileGuidanceRule(const DialogValues& values) {
    const int g = values.State(kGuidanceList);
    Enabling rule;
    // Entry 9, for example, opens the general controls of the next call, the frequencies, "Target
    // Memory", sea skimming, pop-up and "Lofted", and closes air-to-air, aspect and the sight
    // display. With no entry selected (-1), g != 0 still holds, so the general controls are open.
    rule.Set(kAirToAirBox, g == 0);
    rule.Set({kAccuracyBox, kMaxLaunchGBox, kLockonChanceBox, kLaunchReliabilityBox, kMaxTurnRateBox,
              kSeekerFovBox, kSeekerGimbleLimitBox, kSeekerTrackRateBox, kSeekerRangeBox, kArmingTimeBox,
              kLiftDragRatioBox, kMinLaunchRangeBox, kMaxLaunchRangeBox, kDurationBox, kIffBox},
             g != 0);
    rule.Set({kNoiseRejectionBox, kCmRejectionBox}, In(g, 10, 13));
    rule.Set({kTargetAspectList, kSeekerUncageBox, kSeekerSlaveBox, kSeekerGrowlBox}, g == kHeatSeeking);
    rule.Set({kHomeOnJamBox, kOpticalBackupBox}, In(g, 11, 13));
    rule.Set(kTerminalGuidanceBox, g == 7);
    rule.Set({kTargetMemoryBox, kMinFreqBox, kMaxFreqBox}, g == kAntiRadiation);
    rule.Set(kSeaSkimmingBox, g == 7 || g == kAntiRadiation);
    rule.Set(kTerminalPopUpBox, In(g, 5, 7) || g == kAntiRadiation);
    rule.Set(kLoftedBox, In(g, 7, 9) || g == 13);
    rule.Apply(SightDisplayRule(g == 5 || g == 6));
    return rule;
}

// A missile that is a rocket pod's rocket has no attachment or mission data of its own: those
// controls are disabled while "Rocket Pod" is checked; otherwise the export controls follow
// "Exported". (The same rule runs on a click of "Exported".)
Enabling RocketPodAndExportRule(const DialogValues& values) {
    const bool own = !values.Checked(kRocketPodBox);
    Enabling rule;
    for (const AttachmentBox& box : kAttachmentBoxes)
        rule.Set(box.id, own);
    rule.Set({kStationCodeBox, kNationNameBox, kStartYearBox, kEndYearBox, kAvailabilityList,
              kBaseQuantityBox, kExportedBox},
             own);
    // Both conditions are needed: with "Exported" and "Rocket Pod" both checked, the export
    // controls are off. The check mark itself is not changed here, so clearing "Rocket Pod" opens
    // them again.
    rule.Set(kExportControls, own && values.Checked(kExportedBox));
    return rule;
}

// "Mid-course Correction" only refines terminal guidance.
Enabling MidCourseRule(const DialogValues& values) {
    return Enabling().Set(kMidCourseBox, values.Checked(kTerminalGuidanceBox));
}

// The loft values are those of a lofted profile.
Enabling LoftRule(const DialogValues& values) {
    return Enabling().Set({kLoftAngleBox, kDescentAngleBox, kMaxLoftAltBox}, values.Checked(kLoftedBox));
}

} // namespace

MissileDialog::MissileDialog() : EditDialog(MissileTemplate(), weapons::kTypeMissile) {}

void MissileDialog::LoadOwn(const WeaponRecord& record) {
    const weapons::GuidedPart& g = record.Guided();
    const weapons::MotorPart& m = record.Motor();
    LoadLoft(Values(), record);
    // All-aspect is tested first, so it wins if a record has both bits. With neither, the list
    // shows "Rear 60 Aspect", whether or not that bit is set.
    int aspect = 0;
    if ((m.CapabilityFlags & weapons::kCapAspectAll) != 0)
        aspect = 2;
    else if ((m.CapabilityFlags & weapons::kCapAspectRear180) != 0)
        aspect = 1;
    Values().SetState(kTargetAspectList, aspect);
    if (g.GuidanceType == kAntiRadiation) {
        Values().ShowNumber(kMinFreqBox, g.MinFreq);
        Values().ShowNumber(kMaxFreqBox, g.MaxFreq);
    }
    LoadSustainer(Values(), record);
    LoadClusterBoxes(Values(), record);
    LoadReleaseAnimation(Values(), record);
    LoadSightDisplay(Values(), record);
}

void MissileDialog::StoreOwn(WeaponRecord& record) const {
    weapons::GuidedPart& g = record.Guided();
    weapons::MotorPart& m = record.Motor();
    // GuidanceType and the capability boxes are already stored (table copies).
    const std::int16_t guidance = g.GuidanceType;
    StoreLoft(Values(), record);
    if (guidance == kHeatSeeking) {
        const int aspect = Values().State(kTargetAspectList);
        // Or-ing keeps the capability bits the check boxes have already stored; an assignment
        // would wipe them. Any entry other than 1 or 2 counts as rear 60.
        m.CapabilityFlags |= aspect == 1   ? weapons::kCapAspectRear180
                             : aspect == 2 ? weapons::kCapAspectAll
                                           : weapons::kCapAspectRear60;
    }
    // For other guidance kinds this method leaves both frequency fields as they are, and LoadOwn
    // does not show them.
    if (guidance == kAntiRadiation) {
        g.MinFreq = Values().NumberToStore(kMinFreqBox);
        g.MaxFreq = Values().NumberToStore(kMaxFreqBox);
    }
    StoreSustainer(Values(), record);
    StoreClusterBoxes(Values(), record);
    StoreReleaseAnimation(Values(), record);
    // This is the newly stored guidance, so a missile changed from 6 to 5 loses the infrared bit,
    // and one changed to 9 gets EODisplayFlags 0.
    StoreSightDisplay(Values(), record, guidance);
}

// DeriveMissile is given only the record, so whatever it needs from the controls must already be
// stored there.
void MissileDialog::Derive(WeaponRecord& record) const {
    weapons::DeriveMissile(record);
}

// "C.E.P. (m)" gets a rule that is always true, because MissileGuidanceRule leaves it out: it
// stays open for every guidance kind, 0 included.
void MissileDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(RocketPodAndExportRule(Values()))
        .Apply(MissileGuidanceRule(Values()))
        .Apply(SustainerRule(Values()))
        .Apply(ClusterRule(Values()))
        .Apply(LoftRule(Values()))
        .Apply(Enabling().Set(kCepBox, true))
        .Apply(MidCourseRule(Values()));
}

// The -1 makes StoreReleaseAnimation write no animation, with time and delay 0, unless a positive
// ID is typed.
void MissileDialog::InitialValues() {
    SetNoReleaseAnimation(Values());
}

} // namespace sv2::dialogs
