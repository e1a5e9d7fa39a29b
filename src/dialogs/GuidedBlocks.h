#pragma once

// The blocks the bomb, missile and cruise missile dialogs share: "Warhead Data", "Release
// Animation" and the sight display (bomb and missile), with their load and store steps and rules,
// and the propulsion data and loft boxes of the missile and the cruise missile.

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
inline constexpr int kWarheadList = 1077;
inline constexpr int kExplosiveMassBox = 1056;
inline constexpr int kFuzingDistanceBox = 1040;
inline constexpr int kEffectClassBox = 1103;
inline constexpr int kBombletsBox = 1057;
inline constexpr int kDispersionBox = 1042;

// ---- "Release Animation" ----
inline constexpr int kAnimationIdBox = 1226;
inline constexpr int kAnimationTimeBox = 1107;
inline constexpr int kAnimationDelayBox = 1109;

// ---- sight display ----
inline constexpr int kTrackingGateList = 1079;
inline constexpr int kGimbleAngleList = 1081;
inline constexpr int kBypassTvFilterBox = 1004;
inline constexpr std::array<int, 3> kSightDisplayControls = {kTrackingGateList, kGimbleAngleList,
                                                             kBypassTvFilterBox};

// ---- propulsion (missile, cruise missile) ----
inline constexpr int kBoosterStartBox = 1041;
inline constexpr int kBoosterDurationBox = 1043;
inline constexpr int kBoosterAccelBox = 1046;
inline constexpr int kBoosterEffectBox = 1048;
inline constexpr int kBoosterSoundBox = 1050;
inline constexpr int kBoosterXBox = 1088;
inline constexpr int kBoosterYBox = 1089;
inline constexpr int kBoosterZBox = 1090;
inline constexpr int kBoosterNodeBox = 1055;
inline constexpr int kSustainerMotorBox = 1074;
inline constexpr int kSustainerDurationBox = 1069;
inline constexpr int kSustainerAccelBox = 1070;
inline constexpr int kSustainerEffectBox = 1071;
inline constexpr int kSustainerSoundBox = 1072;
inline constexpr int kSustainerXBox = 1097;
inline constexpr int kSustainerYBox = 1099;
inline constexpr int kSustainerZBox = 1100;
inline constexpr int kInFlightEffectBox = 1052;
inline constexpr int kInFlightSoundBox = 1053;
inline constexpr std::array<int, 7> kSustainerControls = {
    kSustainerDurationBox, kSustainerAccelBox, kSustainerEffectBox, kSustainerSoundBox,
    kSustainerXBox,        kSustainerYBox,     kSustainerZBox};

// ---- loft (missile, cruise missile) ----
inline constexpr int kLoftedBox = 1244;
inline constexpr int kLoftAngleBox = 1263;
inline constexpr int kDescentAngleBox = 1246;
inline constexpr int kMaxLoftAltBox = 1245;

std::span<const ControlSpec> WarheadDataGroup();
std::span<const ControlSpec> ReleaseAnimationGroup();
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
