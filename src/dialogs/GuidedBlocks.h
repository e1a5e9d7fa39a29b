#pragma once

// The blocks the bomb, missile and cruise missile dialogs share: "Warhead Data", "Release
// Animation", the launch limit rows of "Guidance Data" and the sight display (bomb and missile),
// with their load and store steps and rules, and the seeker and range rows, propulsion data and
// loft boxes of the missile and the cruise missile.

#include "dialogs/DialogTemplate.h"
#include "dialogs/Enabling.h"

#include <array>
#include <cstdint>
#include <span>

namespace sv2::weapons {
union WeaponRecord;
}

namespace sv2::dialogs {

class DialogValues;

// ---- "Warhead Data" ----
inline constexpr ControlId kWarheadList{IdSpace::Guided, 1077};
inline constexpr ControlId kExplosiveMassBox{IdSpace::Guided, 1056};
inline constexpr ControlId kFuzingDistanceBox{IdSpace::Guided, 1040};
inline constexpr ControlId kEffectClassBox{IdSpace::Guided, 1103};
inline constexpr ControlId kBombletsBox{IdSpace::Guided, 1057};
inline constexpr ControlId kDispersionBox{IdSpace::Guided, 1042};

// ---- "Guidance Data" (the bomb's guidance list and the missile's own boxes are in their headers) ----
// All three dialogs:
inline constexpr ControlId kAccuracyBox{IdSpace::Guided, 1021};
inline constexpr ControlId kMaxLaunchGBox{IdSpace::Guided, 1024};
inline constexpr ControlId kLaunchReliabilityBox{IdSpace::Guided, 1051};
inline constexpr ControlId kLockonChanceBox{IdSpace::Guided, 1115};
inline constexpr ControlId kArmingTimeBox{IdSpace::Guided, 1082};
inline constexpr ControlId kMaxTurnRateBox{IdSpace::Guided, 1039};
inline constexpr ControlId kSeekerFovBox{IdSpace::Guided, 1073};
inline constexpr ControlId kSeekerGimbleLimitBox{IdSpace::Guided, 1249};
inline constexpr ControlId kSeekerTrackRateBox{IdSpace::Guided, 1025};
inline constexpr ControlId kSeekerRangeBox{IdSpace::Guided, 1026};
// The missile and the cruise missile:
inline constexpr ControlId kMinLaunchRangeBox{IdSpace::Guided, 1078};
inline constexpr ControlId kMaxLaunchRangeBox{IdSpace::Guided, 1080};

// ---- "Release Animation" ----
inline constexpr ControlId kAnimationIdBox{IdSpace::Guided, 1226};
inline constexpr ControlId kAnimationTimeBox{IdSpace::Guided, 1107};
inline constexpr ControlId kAnimationDelayBox{IdSpace::Guided, 1109};

// ---- sight display ----
inline constexpr ControlId kTrackingGateList{IdSpace::Guided, 1079};
inline constexpr ControlId kGimbleAngleList{IdSpace::Guided, 1081};
inline constexpr ControlId kBypassTvFilterBox{IdSpace::Guided, 1004};
inline constexpr std::array<ControlId, 3> kSightDisplayControls = {kTrackingGateList, kGimbleAngleList,
                                                                   kBypassTvFilterBox};

// ---- propulsion (missile, cruise missile) ----
inline constexpr ControlId kBoosterStartBox{IdSpace::Guided, 1041};
inline constexpr ControlId kBoosterDurationBox{IdSpace::Guided, 1043};
inline constexpr ControlId kBoosterAccelBox{IdSpace::Guided, 1046};
inline constexpr ControlId kBoosterEffectBox{IdSpace::Guided, 1048};
inline constexpr ControlId kBoosterSoundBox{IdSpace::Guided, 1050};
inline constexpr ControlId kBoosterXBox{IdSpace::Guided, 1088};
inline constexpr ControlId kBoosterYBox{IdSpace::Guided, 1089};
inline constexpr ControlId kBoosterZBox{IdSpace::Guided, 1090};
inline constexpr ControlId kBoosterNodeBox{IdSpace::Guided, 1055};
inline constexpr ControlId kSustainerMotorBox{IdSpace::Guided, 1074};
inline constexpr ControlId kSustainerDurationBox{IdSpace::Guided, 1069};
inline constexpr ControlId kSustainerAccelBox{IdSpace::Guided, 1070};
inline constexpr ControlId kSustainerEffectBox{IdSpace::Guided, 1071};
inline constexpr ControlId kSustainerSoundBox{IdSpace::Guided, 1072};
inline constexpr ControlId kSustainerXBox{IdSpace::Guided, 1097};
inline constexpr ControlId kSustainerYBox{IdSpace::Guided, 1099};
inline constexpr ControlId kSustainerZBox{IdSpace::Guided, 1100};
inline constexpr ControlId kInFlightEffectBox{IdSpace::Guided, 1052};
inline constexpr ControlId kInFlightSoundBox{IdSpace::Guided, 1053};
inline constexpr std::array<ControlId, 7> kSustainerControls = {
    kSustainerDurationBox, kSustainerAccelBox, kSustainerEffectBox, kSustainerSoundBox,
    kSustainerXBox,        kSustainerYBox,     kSustainerZBox};

// ---- loft (missile, cruise missile) ----
inline constexpr ControlId kLoftedBox{IdSpace::Guided, 1244};
inline constexpr ControlId kLoftAngleBox{IdSpace::Guided, 1263};
inline constexpr ControlId kDescentAngleBox{IdSpace::Guided, 1246};
inline constexpr ControlId kMaxLoftAltBox{IdSpace::Guided, 1245};

std::span<const ControlSpec> WarheadDataGroup();
std::span<const ControlSpec> ReleaseAnimationGroup();
// "Accuracy" to "Arming Time (sec)", as all three dialogs show them.
std::span<const ControlSpec> LaunchLimitRows();
// "Max Turn Rate (g)" to "Max Launch Range (km)", as the missile and cruise missile show them (the
// bomb's seeker rows name their units and it has no launch ranges).
std::span<const ControlSpec> SeekerAndRangeRows();
std::span<const ControlSpec> SightDisplayBlock();
std::span<const ControlSpec> PropulsionDataGroup();

// Warhead: "Bomblets" and "Dispersion" show and store the cluster fields only for a cluster
// warhead; any other warhead stores 0 in both.
void LoadClusterBoxes(DialogValues& values, const weapons::WeaponRecord& record);
void StoreClusterBoxes(const DialogValues& values, weapons::WeaponRecord& record);
// "Bomblets" and "Dispersion" are enabled exactly while a cluster warhead is selected.
Enabling ClusterRule(const DialogValues& values);

// Release animation: the ID box shows the zero-based ReleaseAnimationID one-based, -1 for none
// (time and delay then keep 0); an ID of 0 or less stores none with time and delay 0.
void LoadReleaseAnimation(DialogValues& values, const weapons::WeaponRecord& record);
void StoreReleaseAnimation(const DialogValues& values, weapons::WeaponRecord& record);
// A new weapon's dialog starts with ID -1: no release animation.
void SetNoReleaseAnimation(DialogValues& values);

// Sight display: shown and stored only for TV and IIR homing (guidance codes 5 and 6); otherwise
// the lists show "None" and EODisplayFlags is stored as 0. IIR homing adds the seeker-image bit.
void LoadSightDisplay(DialogValues& values, const weapons::WeaponRecord& record);
void StoreSightDisplay(const DialogValues& values, weapons::WeaponRecord& record, std::int16_t guidance);
// The three sight display controls are enabled exactly while tvOrIir.
Enabling SightDisplayRule(bool tvOrIir);

// Sustainer: its four values are shown and stored only while "Sustainer Motor" is checked; with it
// clear the record keeps its sustainer values.
void LoadSustainer(DialogValues& values, const weapons::WeaponRecord& record);
void StoreSustainer(const DialogValues& values, weapons::WeaponRecord& record);
// The sustainer controls are enabled exactly while "Sustainer Motor" is checked.
Enabling SustainerRule(const DialogValues& values);

// Loft: the three loft values are shown only for a lofted profile; with "Lofted" clear they are
// stored as 0.
void LoadLoft(DialogValues& values, const weapons::WeaponRecord& record);
void StoreLoft(const DialogValues& values, weapons::WeaponRecord& record);

} // namespace sv2::dialogs
