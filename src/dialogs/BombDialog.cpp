#include "dialogs/BombDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <algorithm>

namespace sv2::dialogs {

namespace {

using weapons::BombRecord;
using weapons::WeaponRecord;

// Entry i of the bomb's guidance list stands for guidance code weapons::kBombGuidanceCodes[i].
constexpr std::array<std::u16string_view, 5> kBombGuidanceTexts = {u"None", u"Laser Guided", u"TV Homing",
                                                                   u"IIR Homing", u"GPS Homing"};

constexpr ControlSpec kBombWeaponData[] = {
    CheckBox(kRetardedBox, u"Retarded", SV2_BIT(BombRecord, common.WeaponFlags, weapons::kFlagRetarded)),
    ByRules(NumberBox(kDragMultiplierBox, u"Drag Area Multiplier", SV2_FIELD(BombRecord, common.DragArea))),
    CheckBox(kMissileRailBox, u"Use Missile Rail",
             SV2_BIT(BombRecord, common.WeaponFlags, weapons::kFlagRailLaunched)),
    CheckBox(kStabilizingFinsBox, u"Stabilizing Fins",
             SV2_BIT(BombRecord, common.WeaponFlags, weapons::kFlagFinStabilized)),
    NumberBox(kLiftDragRatioBox, u"Lift-Drag Ratio", SV2_FIELD(BombRecord, guided.LiftDragRatio)),
    NumberBox(kCepBox, u"C.E.P. (m)", SV2_FIELD(BombRecord, guided.CEP)),
};

constexpr ControlSpec kBombGuidanceType[] = {
    ByRules(ListBox(kGuidanceList, u"Guidance Type", kBombGuidanceTexts,
                    SV2_FIELD(BombRecord, guided.GuidanceType))),
};

// After the launch limits all three guided dialogs share.
constexpr ControlSpec kBombSeeker[] = {
    NumberBox(kMaxTurnRateBox, u"Max Turn Rate (g)", SV2_FIELD(BombRecord, guided.MaxTurnRate)),
    NumberBox(kSeekerFovBox, u"Seeker FOV (deg)", SV2_FIELD(BombRecord, guided.SeekerFOV)),
    NumberBox(kSeekerGimbleLimitBox, u"Seeker Gimble Limit", SV2_FIELD(BombRecord, guided.SeekerGimbleLimit)),
    NumberBox(kSeekerTrackRateBox, u"Seeker Track Rate (deg/sec)",
              SV2_FIELD(BombRecord, guided.SeekerTrackRate)),
    NumberBox(kSeekerRangeBox, u"Seeker Range (km)", SV2_FIELD(BombRecord, guided.SeekerRange), 1000.0f),
};

// The guidance controls that mean nothing for an unguided bomb.
constexpr ControlId kGuidedControls[] = {kAccuracyBox,          kMaxLaunchGBox,   kLaunchReliabilityBox,
                                         kMaxTurnRateBox,       kSeekerFovBox,    kSeekerTrackRateBox,
                                         kSeekerRangeBox,       kArmingTimeBox,   kLockonChanceBox,
                                         kSeekerGimbleLimitBox, kLiftDragRatioBox};

const DialogTemplate& BombTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Bomb Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData()).Add(kBombWeaponData);
        t.Group(u"Warhead Data", 0).Add(WarheadDataGroup());
        t.Group(u"Release Animation", 0).Add(ReleaseAnimationGroup());
        t.Group(u"Guidance Data", 1)
            .Add(kBombGuidanceType)
            .Add(LaunchLimitRows())
            .Add(kBombSeeker)
            .Add(SightDisplayBlock());
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        return t;
    }();
    return dialog;
}

// The list entry of a guidance code; codes a bomb cannot have show as "None".
int GuidanceEntry(std::int32_t code) {
    const auto* at = std::find(weapons::kBombGuidanceCodes.begin(), weapons::kBombGuidanceCodes.end(), code);
    return at == weapons::kBombGuidanceCodes.end()
               ? 0
               : static_cast<int>(at - weapons::kBombGuidanceCodes.begin());
}

// The guidance code of a list entry; no selection is "None".
std::int16_t GuidanceCode(int entry) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= weapons::kBombGuidanceCodes.size())
        return 0;
    return weapons::kBombGuidanceCodes[static_cast<std::size_t>(entry)];
}

// "Drag Area Multiplier" is enabled exactly while "Retarded" is checked: only a retarder has one.
Enabling RetarderRule(const DialogValues& values) {
    return Enabling().Set(kDragMultiplierBox, values.Checked(kRetardedBox));
}

// The guidance controls are enabled unless the bomb is unguided ("None"; no selection counts as
// guided, as the list's own state says nothing).
Enabling BombGuidanceRule(const DialogValues& values) {
    return Enabling().Set(kGuidedControls, values.State(kGuidanceList) != 0);
}

// The sight display concerns TV and IIR homing bombs only (entries 2 and 3).
Enabling BombSightDisplayRule(const DialogValues& values) {
    const int entry = values.State(kGuidanceList);
    return SightDisplayRule(entry == 2 || entry == 3);
}

} // namespace

BombDialog::BombDialog() : EditDialog(BombTemplate(), weapons::kTypeBomb) {}

void BombDialog::LoadOwn(const WeaponRecord& record) {
    const weapons::CommonPart& c = record.common;
    // A retarded bomb shows DragArea / CrossSectionArea (1 when it has no cross-section, where the
    // quotient means nothing, as the INI writer has it); any other bomb 0.
    const bool retarded = (c.WeaponFlags & weapons::kFlagRetarded) != 0;
    Values().ShowNumber(kDragMultiplierBox, retarded ? weapons::DragAreaMultiplier(c) : 0.0f);
    Values().SetState(kGuidanceList, GuidanceEntry(record.Guided().GuidanceType));
    LoadClusterBoxes(Values(), record);
    LoadReleaseAnimation(Values(), record);
    LoadSightDisplay(Values(), record);
}

void BombDialog::StoreOwn(WeaponRecord& record) const {
    weapons::CommonPart& c = record.common;
    // The derived step turns these into the areas: for a retarded bomb it multiplies the
    // cross-section by what it finds in DragArea.
    c.CrossSectionArea = 1.0f;
    c.DragArea = Values().Checked(kRetardedBox) ? Values().NumberToStore(kDragMultiplierBox) : 1.0f;
    const std::int16_t guidance = GuidanceCode(Values().State(kGuidanceList));
    record.Guided().GuidanceType = guidance;
    StoreClusterBoxes(Values(), record);
    StoreReleaseAnimation(Values(), record);
    StoreSightDisplay(Values(), record, guidance);
}

void BombDialog::Derive(WeaponRecord& record) const {
    weapons::DeriveBomb(record);
}

void BombDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(BombGuidanceRule(Values()))
        .Apply(ExportRule(Values()))
        .Apply(RetarderRule(Values()))
        .Apply(ClusterRule(Values()))
        .Apply(BombSightDisplayRule(Values()));
}

void BombDialog::InitialValues() {
    SetNoReleaseAnimation(Values());
}

} // namespace sv2::dialogs
