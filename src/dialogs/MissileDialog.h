#pragma once

#include "dialogs/BombDialog.h"
#include "dialogs/EditDialog.h"

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls (1037 "CL max" and 1027 "C.E.P. (m)" as in the bomb's).
inline constexpr int kReleaseDelayBox = 1034;
inline constexpr int kRocketPodBox = 1030;
inline constexpr int kAirToAirBox = 1035;
inline constexpr int kSeekerGrowlBox = 1092;
inline constexpr int kSpinStabilizedBox = 1063;

// "Guidance Data" beyond the bomb's ids.
inline constexpr int kDurationBox = 1028;
inline constexpr int kNoiseRejectionBox = 1023;
inline constexpr int kCmRejectionBox = 1022;
inline constexpr int kMinLaunchRangeBox = 1078;
inline constexpr int kMaxLaunchRangeBox = 1080;
inline constexpr int kTargetAspectList = 1085;
inline constexpr int kTerminalGuidanceBox = 1068;
inline constexpr int kMidCourseBox = 1067;
inline constexpr int kTargetMemoryBox = 1064;
inline constexpr int kHomeOnJamBox = 1065;
inline constexpr int kOpticalBackupBox = 1066;
inline constexpr int kIffBox = 1083;
inline constexpr int kSeekerUncageBox = 1086;
inline constexpr int kSeekerSlaveBox = 1087;
inline constexpr int kSeaSkimmingBox = 1105;
inline constexpr int kTerminalPopUpBox = 1111;
inline constexpr int kMinFreqBox = 1031;
inline constexpr int kMaxFreqBox = 1033;

// The missile (type 1): guidance of every kind, capability flags and propulsion. Most of its
// controls are enabled only for the guidance kinds they matter to.
class MissileDialog final : public EditDialog {
public:
    MissileDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
    void InitialValues() override;
};

} // namespace sv2::dialogs
