/*
 * Holds the control tables and the special load, store and enable steps that the guided weapon
 * dialogs share. A dialog adds the tables to its template through the span functions, calls the
 * Load functions to show a record and the Store functions to write it back. The rows marked
 * ByRules are the ones these functions serve, because they depend on another control or need
 * converting. The Store functions take their condition from the controls or the caller, not from
 * the old record.
 */
#include "dialogs/GuidedBlocks.h"

#include "dialogs/DialogValues.h"
#include "dialogs/SightDisplay.h"
#include "weapons/RecordLayouts.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <cmath>

namespace sv2::dialogs {

namespace {

using weapons::BombRecord;
using weapons::MissileRecord;
using weapons::WeaponRecord;

// The guided block sits at the same offset in bombs, missiles and cruise missiles, the motor block
// at the same offset in missiles and cruise missiles (RecordLayouts.h checks both).
constexpr ControlSpec kWarheadData[] = {
    ListBox(kWarheadList, u"Warhead Type", weapons::kWarheadTexts, SV2_FIELD(BombRecord, guided.WarheadType)),
    NumberBox(kExplosiveMassBox, u"Explosive Mass (kg)", SV2_FIELD(BombRecord, guided.Explosives)),
    NumberBox(kFuzingDistanceBox, u"Fuzing Distance (m)", SV2_FIELD(BombRecord, guided.FusingDistance)),
    TextBox(kEffectClassBox, u"Effect Class Name", SV2_FIELD(BombRecord, common.EffectClassName)),
    ByRules(IntegerBox(kBombletsBox, u"Bomblets", SV2_FIELD(BombRecord, guided.ClusterBomblets))),
    ByRules(NumberBox(kDispersionBox, u"Dispersion", SV2_FIELD(BombRecord, guided.ClusterDispersion))),
};

// The three rows are left to LoadReleaseAnimation and StoreReleaseAnimation because the ID is
// shown one higher than it is stored. A direct copy would show animation 0 as 0, which the store
// step reads as none.
constexpr ControlSpec kReleaseAnimation[] = {
    ByRules(DigitsOnly(IntegerBox(kAnimationIdBox, u"ID", SV2_FIELD(BombRecord, guided.ReleaseAnimationID)))),
    ByRules(NumberBox(kAnimationTimeBox, u"Time (sec)", SV2_FIELD(BombRecord, guided.ReleaseAnimationTime))),
    ByRules(
        NumberBox(kAnimationDelayBox, u"Delay (sec)", SV2_FIELD(BombRecord, guided.ReleaseAnimationDelay))),
};

// These offsets are taken from BombRecord but also used on missiles, so the rows may name only
// fields of the guided part; a field of the bomb's own would land on other data in a missile.
constexpr ControlSpec kLaunchLimits[] = {
    IntegerBox(kAccuracyBox, u"Accuracy", SV2_FIELD(BombRecord, guided.Accuracy)),
    NumberBox(kMaxLaunchGBox, u"Max Launch G", SV2_FIELD(BombRecord, guided.MaxLaunchG)),
    IntegerBox(kLaunchReliabilityBox, u"Launch Reliability", SV2_FIELD(BombRecord, guided.LaunchReliability)),
    IntegerBox(kLockonChanceBox, u"Lock-on Chance", SV2_FIELD(BombRecord, guided.LockonChance)),
    NumberBox(kArmingTimeBox, u"Arming Time (sec)", SV2_FIELD(BombRecord, guided.ArmingTime)),
};

// MissileRecord is the base here because the two launch ranges lie in the motor part. The rows
// labelled in km carry the factor 1000 between box and field: a SeekerRange of 18500 is shown as
// 18.5.
constexpr ControlSpec kSeekerAndRanges[] = {
    NumberBox(kMaxTurnRateBox, u"Max Turn Rate (g)", SV2_FIELD(MissileRecord, guided.MaxTurnRate)),
    NumberBox(kSeekerFovBox, u"Seeker FOV", SV2_FIELD(MissileRecord, guided.SeekerFOV)),
    NumberBox(kSeekerGimbleLimitBox, u"Seeker Gimble Limit",
              SV2_FIELD(MissileRecord, guided.SeekerGimbleLimit)),
    NumberBox(kSeekerTrackRateBox, u"Seeker Track Rate", SV2_FIELD(MissileRecord, guided.SeekerTrackRate)),
    NumberBox(kSeekerRangeBox, u"Seeker Range (km)", SV2_FIELD(MissileRecord, guided.SeekerRange), 1000.0f),
    NumberBox(kMinLaunchRangeBox, u"Min Launch Range (km)", SV2_FIELD(MissileRecord, motor.MinLaunchRange),
              1000.0f),
    NumberBox(kMaxLaunchRangeBox, u"Max Launch Range (km)", SV2_FIELD(MissileRecord, motor.MaxLaunchRange),
              1000.0f),
};

// All three controls are views of the one EODisplayFlags word. The lists hold an entry number, not
// the word, so LoadSightDisplay and StoreSightDisplay translate between entries and bits.
constexpr ControlSpec kSightDisplay[] = {
    ByRules(ListBox(kTrackingGateList, kTrackingGateLabel, kTrackingGateTexts,
                    SV2_FIELD(BombRecord, guided.EODisplayFlags))),
    ByRules(ListBox(kGimbleAngleList, kGimbleAngleLabel, kGimbleAngleTexts,
                    SV2_FIELD(BombRecord, guided.EODisplayFlags))),
    ByRules(CheckBox(kBypassTvFilterBox, kBypassTvFilterLabel,
                     SV2_BIT(BombRecord, guided.EODisplayFlags, weapons::kEoBypassTvFilter))),
};

// The sustainer's duration, acceleration, effect and sound go through LoadSustainer and
// StoreSustainer. Its position boxes are plain rows those functions do not touch, though
// SustainerRule enables and disables them with the rest.
constexpr ControlSpec kPropulsionData[] = {
    NumberBox(kBoosterStartBox, u"Booster Start (sec)", SV2_FIELD(MissileRecord, motor.BoosterStart)),
    NumberBox(kBoosterDurationBox, u"Booster Duration (sec)",
              SV2_FIELD(MissileRecord, motor.BoosterDuration)),
    NumberBox(kBoosterAccelBox, u"Booster Accel (g)", SV2_FIELD(MissileRecord, motor.BoosterAccel)),
    TextBox(kBoosterEffectBox, u"Booster Effect Name", SV2_FIELD(MissileRecord, motor.BoosterEffectName)),
    TextBox(kBoosterSoundBox, u"Booster Sound Name", SV2_FIELD(MissileRecord, motor.BoosterSoundName)),
    StartsRow(NumberBox(kBoosterXBox, {}, SV2_FIELD(MissileRecord, motor.BoosterPosition.x)),
              u"Booster Effect Position (x, y, z)"),
    NumberBox(kBoosterYBox, {}, SV2_FIELD(MissileRecord, motor.BoosterPosition.y)),
    NumberBox(kBoosterZBox, {}, SV2_FIELD(MissileRecord, motor.BoosterPosition.z)),
    TextBox(kBoosterNodeBox, u"Booster Node Name", SV2_FIELD(MissileRecord, motor.BoosterNodeName)),
    CheckBox(kSustainerMotorBox, u"Sustainer Motor",
             SV2_BIT(MissileRecord, motor.CapabilityFlags, weapons::kCapSustainer)),
    ByRules(NumberBox(kSustainerDurationBox, u"Sustainer Duration (sec)",
                      SV2_FIELD(MissileRecord, motor.SustainerDuration))),
    ByRules(NumberBox(kSustainerAccelBox, u"Sustainer Accel (g)",
                      SV2_FIELD(MissileRecord, motor.SustainerAccel))),
    ByRules(TextBox(kSustainerEffectBox, u"Sustainer Effect Name",
                    SV2_FIELD(MissileRecord, motor.SustainerEffectName))),
    ByRules(TextBox(kSustainerSoundBox, u"Sustainer Sound Name",
                    SV2_FIELD(MissileRecord, motor.SustainerSoundName))),
    StartsRow(NumberBox(kSustainerXBox, {}, SV2_FIELD(MissileRecord, motor.SustainerPosition.x)),
              u"Sustainer Effect Position (x, y, z)"),
    NumberBox(kSustainerYBox, {}, SV2_FIELD(MissileRecord, motor.SustainerPosition.y)),
    NumberBox(kSustainerZBox, {}, SV2_FIELD(MissileRecord, motor.SustainerPosition.z)),
    TextBox(kInFlightEffectBox, u"InFlight Effect Name", SV2_FIELD(MissileRecord, motor.InFlightEffectName)),
    TextBox(kInFlightSoundBox, u"InFlight Sound Name", SV2_FIELD(MissileRecord, motor.InFlightSoundName)),
};

// Serves the record's code when loading and the caller's when storing. MissileGuidanceRule writes
// the same test out for its list entry, so a change of these codes has to be made in both places.
bool IsTvOrIir(std::int32_t guidance) {
    return guidance == 5 || guidance == 6;
}

} // namespace

std::span<const ControlSpec> WarheadDataGroup() {
    return kWarheadData;
}

std::span<const ControlSpec> ReleaseAnimationGroup() {
    return kReleaseAnimation;
}

std::span<const ControlSpec> LaunchLimitRows() {
    return kLaunchLimits;
}

std::span<const ControlSpec> SeekerAndRangeRows() {
    return kSeekerAndRanges;
}

std::span<const ControlSpec> SightDisplayBlock() {
    return kSightDisplay;
}

std::span<const ControlSpec> PropulsionDataGroup() {
    return kPropulsionData;
}

void LoadClusterBoxes(DialogValues& values, const WeaponRecord& record) {
    const weapons::GuidedPart& g = record.Guided();
    if (!weapons::IsClusterWarhead(g.WarheadType))
        return;
    values.ShowInteger(kBombletsBox, g.ClusterBomblets);
    values.ShowNumber(kDispersionBox, g.ClusterDispersion);
}

// Asks the warhead list, not the record, so the result does not depend on WarheadType being stored
// first. This works because the list entry number is the warhead code.
void StoreClusterBoxes(const DialogValues& values, WeaponRecord& record) {
    weapons::GuidedPart& g = record.Guided();
    if (weapons::IsClusterWarhead(values.State(kWarheadList))) {
        g.ClusterBomblets = values.IntegerToStore(kBombletsBox);
        g.ClusterDispersion = values.NumberToStore(kDispersionBox);
    } else {
        g.ClusterBomblets = 0;
        g.ClusterDispersion = 0.0f;
    }
}

// Makes the same test as StoreClusterBoxes, so the boxes are open exactly when their contents will
// be stored.
Enabling ClusterRule(const DialogValues& values) {
    return Enabling().Set({kBombletsBox, kDispersionBox},
                          weapons::IsClusterWarhead(values.State(kWarheadList)));
}

void LoadReleaseAnimation(DialogValues& values, const WeaponRecord& record) {
    const weapons::GuidedPart& g = record.Guided();
    // The unshifted ID goes along as the exact value behind the box, and StoreReleaseAnimation
    // gets it back through Kept if the box is not edited. A double holds every 32-bit integer
    // exactly.
    const double id = g.ReleaseAnimationID;
    // Any negative ID is shown as -1, but the kept value stays: a record with -5 that is stored
    // unedited still has -5, with time and delay set to 0.
    if (g.ReleaseAnimationID < 0) {
        values.ShowInteger(kAnimationIdBox, -1, id);
        return;
    }
    // An ID of 4 appears as 5. The cast to 64 bits comes before the addition, so the largest
    // 32-bit ID does not overflow.
    values.ShowInteger(kAnimationIdBox, static_cast<std::int64_t>(g.ReleaseAnimationID) + 1, id);
    values.ShowNumber(kAnimationTimeBox, g.ReleaseAnimationTime);
    values.ShowNumber(kAnimationDelayBox, g.ReleaseAnimationDelay);
}

void StoreReleaseAnimation(const DialogValues& values, WeaponRecord& record) {
    weapons::GuidedPart& g = record.Guided();
    // An ID box left as it was keeps the record's ID exactly; a typed ID n is stored as n - 1.
    std::int32_t id;
    if (const std::optional<double> kept = values.Kept(kAnimationIdBox))
        id = static_cast<std::int32_t>(*kept);
    else
        id = values.Integer(kAnimationIdBox) <= 0 ? -1 : values.Integer(kAnimationIdBox) - 1;
    // Typed 5 gives 4, typed 1 gives 0, and typed 0 gives -1. The sign of the result then decides
    // about time and delay.
    g.ReleaseAnimationID = id;
    if (id < 0) {
        g.ReleaseAnimationTime = 0.0f;
        g.ReleaseAnimationDelay = 0.0f;
    } else {
        g.ReleaseAnimationTime = values.NumberToStore(kAnimationTimeBox);
        g.ReleaseAnimationDelay = values.NumberToStore(kAnimationDelayBox);
    }
}

void SetNoReleaseAnimation(DialogValues& values) {
    values.ShowInteger(kAnimationIdBox, -1);
}

void LoadSightDisplay(DialogValues& values, const WeaponRecord& record) {
    const weapons::GuidedPart& g = record.Guided();
    // Entry 0 is set before the guidance test so that the early return leaves both lists with a
    // selection; the check box is not touched on that path.
    values.SetState(kTrackingGateList, 0);
    values.SetState(kGimbleAngleList, 0);
    if (!IsTvOrIir(g.GuidanceType))
        return;
    const std::uint32_t flags = g.EODisplayFlags;
    values.SetState(kTrackingGateList, TrackingGateEntry(flags));
    values.SetState(kGimbleAngleList, GimbleAngleEntry(flags));
    values.SetState(kBypassTvFilterBox, (flags & weapons::kEoBypassTvFilter) != 0 ? 1 : 0);
}

void StoreSightDisplay(const DialogValues& values, WeaponRecord& record, std::int16_t guidance) {
    // The word is rebuilt from 0, not merged into the old one, so a gate or angle changed in the
    // lists leaves no old bit behind. Only bits set below survive a store.
    std::uint32_t flags = 0;
    if (IsTvOrIir(guidance)) {
        flags |= TrackingGateBits(values.State(kTrackingGateList));
        flags |= GimbleAngleBits(values.State(kGimbleAngleList));
        if (values.Checked(kBypassTvFilterBox))
            flags |= weapons::kEoBypassTvFilter;
        // The infrared bit has no control in this block; it follows from guidance code 6 alone, so
        // changing from IIR to TV drops it.
        if (guidance == 6)
            flags |= weapons::kEoInfrared;
    }
    record.Guided().EODisplayFlags = flags;
}

Enabling SightDisplayRule(bool tvOrIir) {
    return Enabling().Set(kSightDisplayControls, tvOrIir);
}

void LoadSustainer(DialogValues& values, const WeaponRecord& record) {
    const weapons::MotorPart& m = record.Motor();
    if ((m.CapabilityFlags & weapons::kCapSustainer) == 0)
        return;
    values.ShowNumber(kSustainerDurationBox, m.SustainerDuration);
    values.ShowNumber(kSustainerAccelBox, m.SustainerAccel);
    values.ShowText(kSustainerEffectBox, weapons::FieldText(m.SustainerEffectName));
    values.ShowText(kSustainerSoundBox, weapons::FieldText(m.SustainerSoundName));
}

// Unlike StoreLoft and StoreClusterBoxes, which write 0, this leaves the fields alone while the
// box is clear, so a sustainer switched off and on again in two edits gets its four values back.
void StoreSustainer(const DialogValues& values, WeaponRecord& record) {
    if (!values.Checked(kSustainerMotorBox))
        return;
    weapons::MotorPart& m = record.Motor();
    m.SustainerDuration = values.NumberToStore(kSustainerDurationBox);
    m.SustainerAccel = values.NumberToStore(kSustainerAccelBox);
    weapons::SetFieldText(m.SustainerEffectName, values.Text(kSustainerEffectBox));
    weapons::SetFieldText(m.SustainerSoundName, values.Text(kSustainerSoundBox));
}

Enabling SustainerRule(const DialogValues& values) {
    return Enabling().Set(kSustainerControls, values.Checked(kSustainerMotorBox));
}

void LoadLoft(DialogValues& values, const WeaponRecord& record) {
    const weapons::MotorPart& m = record.Motor();
    if ((m.CapabilityFlags & weapons::kCapLoftedProfile) == 0)
        return;
    values.ShowNumber(kLoftAngleBox, m.LoftAngle);
    values.ShowNumber(kDescentAngleBox, m.DescentAngle);
    values.ShowNumber(kMaxLoftAltBox, m.MaxLoftAltitude);
}

// Writes the three fields on both paths, so no value outlives the profile: a stored LoftAngle of
// 30 becomes 0 once "Lofted" is cleared.
void StoreLoft(const DialogValues& values, WeaponRecord& record) {
    weapons::MotorPart& m = record.Motor();
    const bool lofted = values.Checked(kLoftedBox);
    m.LoftAngle = lofted ? values.NumberToStore(kLoftAngleBox) : 0.0f;
    m.DescentAngle = lofted ? values.NumberToStore(kDescentAngleBox) : 0.0f;
    m.MaxLoftAltitude = lofted ? values.NumberToStore(kMaxLoftAltBox) : 0.0f;
}

} // namespace sv2::dialogs
