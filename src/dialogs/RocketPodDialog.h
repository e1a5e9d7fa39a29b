#pragma once

#include "dialogs/EditDialog.h"

#include <cstddef>

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls, and the fire effect beside it.
inline constexpr ControlId kPodMissileRailBox{IdSpace::RocketPod, 1102};
inline constexpr ControlId kFireEffectNameBox{IdSpace::RocketPod, 1049};
inline constexpr ControlId kFireEffectTimeBox{IdSpace::RocketPod, 1061};

// "Rocket Data" and the cover nodes.
inline constexpr ControlId kRocketNameBox{IdSpace::RocketPod, 1091};
inline constexpr ControlId kNumRocketsBox{IdSpace::RocketPod, 1093};
inline constexpr ControlId kRateOfFireBox{IdSpace::RocketPod, 1094};
inline constexpr ControlId kFrontCoverNodeBox{IdSpace::RocketPod, 1047};
inline constexpr ControlId kRearCoverNodeBox{IdSpace::RocketPod, 1045};

// Under "Rocket Positions".
inline constexpr ControlId kShowRocketsBox{IdSpace::RocketPod, 1106};
inline constexpr ControlId kMirrorOffsetsBox{IdSpace::RocketPod, 1107};
inline constexpr ControlId kPodOptionalPartBox{IdSpace::RocketPod, 1108};
inline constexpr ControlId kPodFuelCapacityBox{IdSpace::RocketPod, 1113};

// "Rocket Positions": one row of x, y, z boxes per rocket the pod can hold.
inline constexpr int kRocketRows = 32;
inline constexpr int kRocketGridColumns = 4;

// The box of axis (0 x, 1 y, 2 z) in row (1..32). The ids run three per row in row order, except
// that row 1 is 1104, 1116, 1117: the ids between hold other controls.
constexpr ControlId RocketPositionBox(int row, int axis) {
    const int number = row == 1 ? (axis == 0 ? 1104 : 1115 + axis) : 1112 + 3 * row + axis;
    return {IdSpace::RocketPod, static_cast<std::uint16_t>(number)};
}

// The rocket pod (type 2): the rocket it fires, how many and how fast, its cover nodes and fire
// effect, the positions of all 32 rockets, and a fuel capacity for a pod that also carries fuel.
class RocketPodDialog final : public EditDialog {
public:
    RocketPodDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
};

} // namespace sv2::dialogs
