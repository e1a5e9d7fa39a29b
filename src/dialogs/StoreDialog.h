#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

inline constexpr int kStoreTypeList = 1218;

// "ECM Data" (jammers, store types 0 to 2).
inline constexpr int kJammingStrengthBox = 1229;
inline constexpr int kStoreMinFreqBox = 1243;
inline constexpr int kStoreMaxFreqBox = 1244;
inline constexpr int kCanJamCwBox = 1011;
inline constexpr int kInterfereRwrBox = 1012;

// "Decoy Dispenser Data" (store type 3).
inline constexpr int kNumChaffBox = 1230;
inline constexpr int kNumFlaresBox = 1231;
inline constexpr int kDecoyEjectXBox = 1232;
inline constexpr int kDecoyEjectYBox = 1233;
inline constexpr int kDecoyEjectZBox = 1234;
inline constexpr int kDecoyVelocityXBox = 1235;
inline constexpr int kDecoyVelocityYBox = 1236;
inline constexpr int kDecoyVelocityZBox = 1237;

// The sensor pod group (store types 4 to 7; the seeker controls 4 and 5 only).
inline constexpr int kCameraXBox = 1238;
inline constexpr int kCameraYBox = 1239;
inline constexpr int kCameraZBox = 1240;
inline constexpr int kCameraYawBox = 1260;
inline constexpr int kCameraPitchBox = 1261;
inline constexpr int kCameraRollBox = 1262;
inline constexpr int kCameraFovBox = 1241;
inline constexpr int kSightTextureBox = 1001;
inline constexpr int kStoreBypassTvFilterBox = 1004;
inline constexpr int kIrImageBox = 1008;
inline constexpr int kDualFovBox = 1010;
inline constexpr int kSearchFovBox = 1242;
inline constexpr int kSearchTextureBox = 1265;
inline constexpr int kStoreTrackingGateList = 1079;
inline constexpr int kStoreGimbleAngleList = 1081;
inline constexpr int kStoreSeekerGimbleLimitBox = 1249;
inline constexpr int kStoreSeekerRangeBox = 1026;
inline constexpr int kSeekerNodeBox = 1003;

// The controls each kind of store uses, as the enabling rules group them.
inline constexpr std::array<int, 5> kJammerControls = {kJammingStrengthBox, kStoreMinFreqBox,
                                                       kStoreMaxFreqBox, kCanJamCwBox, kInterfereRwrBox};
inline constexpr std::array<int, 8> kDispenserControls = {
    kNumChaffBox,    kNumFlaresBox,      kDecoyEjectXBox,    kDecoyEjectYBox,
    kDecoyEjectZBox, kDecoyVelocityXBox, kDecoyVelocityYBox, kDecoyVelocityZBox};
inline constexpr std::array<int, 10> kSensorControls = {
    kCameraFovBox, kCameraXBox,     kCameraYBox,    kCameraZBox,
    kCameraYawBox, kCameraPitchBox, kCameraRollBox, kStoreBypassTvFilterBox,
    kIrImageBox,   kSightTextureBox};
inline constexpr std::array<int, 6> kSeekerControls = {
    kStoreTrackingGateList, kStoreGimbleAngleList, kStoreSeekerGimbleLimitBox,
    kStoreSeekerRangeBox,   kSeekerNodeBox,        kDualFovBox};
inline constexpr std::array<int, 2> kSearchControls = {kSearchFovBox, kSearchTextureBox};

// The misc. store (type 4): a jammer, a decoy dispenser or a sensor pod. The "Store Type" list
// chooses which, and only the data of the chosen kind is active and stored; the other kinds' fields
// keep their record values.
class StoreDialog final : public EditDialog {
public:
    StoreDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
    void InitialValues() override;
};

} // namespace sv2::dialogs
