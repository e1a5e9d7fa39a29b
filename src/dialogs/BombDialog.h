#pragma once

#include "dialogs/EditDialog.h"

namespace sv2::dialogs {

// "Weapon Data" beyond the common controls.
inline constexpr int kRetardedBox = 1075;
inline constexpr int kDragMultiplierBox = 1227;
inline constexpr int kMissileRailBox = 1102;
inline constexpr int kStabilizingFinsBox = 1062;
inline constexpr int kLiftDragRatioBox = 1037;
inline constexpr int kCepBox = 1027;

// "Guidance Data" (the missile and cruise missile dialogs use the same ids for the same values).
inline constexpr int kGuidanceList = 1076;
inline constexpr int kAccuracyBox = 1021;
inline constexpr int kMaxLaunchGBox = 1024;
inline constexpr int kLaunchReliabilityBox = 1051;
inline constexpr int kLockonChanceBox = 1115;
inline constexpr int kArmingTimeBox = 1082;
inline constexpr int kMaxTurnRateBox = 1039;
inline constexpr int kSeekerFovBox = 1073;
inline constexpr int kSeekerGimbleLimitBox = 1249;
inline constexpr int kSeekerTrackRateBox = 1025;
inline constexpr int kSeekerRangeBox = 1026;

// The bomb (type 0): a retarder, and guidance limited to what a bomb can have. Its guidance list
// shows the codes 0, 4, 5, 6 and 8; any other code opens as "None" and is stored as 0.
class BombDialog final : public EditDialog {
public:
    BombDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
    void InitialValues() override;
};

} // namespace sv2::dialogs
