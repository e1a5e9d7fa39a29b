#pragma once

#include "dialogs/BombDialog.h"
#include "dialogs/EditDialog.h"

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls (1037 "CL max" and 1027 "C.E.P. (m)" as in the bomb's).
inline constexpr ControlId kReleaseDelayBox{IdSpace::Guided, 1034};
inline constexpr ControlId kRocketPodBox{IdSpace::Guided, 1030};
inline constexpr ControlId kAirToAirBox{IdSpace::Guided, 1035};
inline constexpr ControlId kSeekerGrowlBox{IdSpace::Guided, 1092};
inline constexpr ControlId kSpinStabilizedBox{IdSpace::Guided, 1063};

// "Guidance Data" beyond the bomb's ids.
inline constexpr ControlId kDurationBox{IdSpace::Guided, 1028};
inline constexpr ControlId kNoiseRejectionBox{IdSpace::Guided, 1023};
inline constexpr ControlId kCmRejectionBox{IdSpace::Guided, 1022};
inline constexpr ControlId kTargetAspectList{IdSpace::Guided, 1085};
inline constexpr ControlId kTerminalGuidanceBox{IdSpace::Guided, 1068};
inline constexpr ControlId kMidCourseBox{IdSpace::Guided, 1067};
inline constexpr ControlId kTargetMemoryBox{IdSpace::Guided, 1064};
inline constexpr ControlId kHomeOnJamBox{IdSpace::Guided, 1065};
inline constexpr ControlId kOpticalBackupBox{IdSpace::Guided, 1066};
inline constexpr ControlId kIffBox{IdSpace::Guided, 1083};
inline constexpr ControlId kSeekerUncageBox{IdSpace::Guided, 1086};
inline constexpr ControlId kSeekerSlaveBox{IdSpace::Guided, 1087};
inline constexpr ControlId kSeaSkimmingBox{IdSpace::Guided, 1105};
inline constexpr ControlId kTerminalPopUpBox{IdSpace::Guided, 1111};
inline constexpr ControlId kMinFreqBox{IdSpace::Guided, 1031};
inline constexpr ControlId kMaxFreqBox{IdSpace::Guided, 1033};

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
