#pragma once

#include "dialogs/EditDialog.h"

#include <cstddef>

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls, and the fire effect beside it.
inline constexpr int kPodMissileRailBox = 1102;
inline constexpr int kFireEffectNameBox = 1049;
inline constexpr int kFireEffectTimeBox = 1061;

// "Rocket Data" and the cover nodes.
inline constexpr int kRocketNameBox = 1091;
inline constexpr int kNumRocketsBox = 1093;
inline constexpr int kRateOfFireBox = 1094;
inline constexpr int kFrontCoverNodeBox = 1047;
inline constexpr int kRearCoverNodeBox = 1045;

// Under "Rocket Positions".
inline constexpr int kShowRocketsBox = 1106;
inline constexpr int kMirrorOffsetsBox = 1107;
inline constexpr int kPodOptionalPartBox = 1108;
inline constexpr int kPodFuelCapacityBox = 1113;

// "Rocket Positions": one row of x, y, z boxes per rocket the pod can hold.
inline constexpr int kRocketRows = 32;
inline constexpr int kRocketGridColumns = 4;

// The box of axis (0 x, 1 y, 2 z) in row (1..32). The ids run three per row in row order, except
// that row 1 is 1104, 1116, 1117: the ids between hold other controls.
constexpr int RocketPositionBox(int row, int axis) {
    if (row == 1)
        return axis == 0 ? 1104 : 1115 + axis;
    return 1112 + 3 * row + axis;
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
