#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

inline constexpr ControlId kStoreTypeList{IdSpace::Store, 1218};

// "ECM Data" (jammers, store types 0 to 2).
inline constexpr ControlId kJammingStrengthBox{IdSpace::Store, 1229};
inline constexpr ControlId kStoreMinFreqBox{IdSpace::Store, 1243};
inline constexpr ControlId kStoreMaxFreqBox{IdSpace::Store, 1244};
inline constexpr ControlId kCanJamCwBox{IdSpace::Store, 1011};
inline constexpr ControlId kInterfereRwrBox{IdSpace::Store, 1012};

// "Decoy Dispenser Data" (store type 3).
inline constexpr ControlId kNumChaffBox{IdSpace::Store, 1230};
inline constexpr ControlId kNumFlaresBox{IdSpace::Store, 1231};
inline constexpr ControlId kDecoyEjectXBox{IdSpace::Store, 1232};
inline constexpr ControlId kDecoyEjectYBox{IdSpace::Store, 1233};
inline constexpr ControlId kDecoyEjectZBox{IdSpace::Store, 1234};
inline constexpr ControlId kDecoyVelocityXBox{IdSpace::Store, 1235};
inline constexpr ControlId kDecoyVelocityYBox{IdSpace::Store, 1236};
inline constexpr ControlId kDecoyVelocityZBox{IdSpace::Store, 1237};

// The sensor pod group (store types 4 to 7; the seeker controls 4 and 5 only).
inline constexpr ControlId kCameraXBox{IdSpace::Store, 1238};
inline constexpr ControlId kCameraYBox{IdSpace::Store, 1239};
inline constexpr ControlId kCameraZBox{IdSpace::Store, 1240};
inline constexpr ControlId kCameraYawBox{IdSpace::Store, 1260};
inline constexpr ControlId kCameraPitchBox{IdSpace::Store, 1261};
inline constexpr ControlId kCameraRollBox{IdSpace::Store, 1262};
inline constexpr ControlId kCameraFovBox{IdSpace::Store, 1241};
inline constexpr ControlId kSightTextureBox{IdSpace::Store, 1001};
inline constexpr ControlId kStoreBypassTvFilterBox{IdSpace::Store, 1004};
inline constexpr ControlId kIrImageBox{IdSpace::Store, 1008};
inline constexpr ControlId kDualFovBox{IdSpace::Store, 1010};
inline constexpr ControlId kSearchFovBox{IdSpace::Store, 1242};
inline constexpr ControlId kSearchTextureBox{IdSpace::Store, 1265};
inline constexpr ControlId kStoreTrackingGateList{IdSpace::Store, 1079};
inline constexpr ControlId kStoreGimbleAngleList{IdSpace::Store, 1081};
inline constexpr ControlId kStoreSeekerGimbleLimitBox{IdSpace::Store, 1249};
inline constexpr ControlId kStoreSeekerRangeBox{IdSpace::Store, 1026};
inline constexpr ControlId kSeekerNodeBox{IdSpace::Store, 1003};

// The controls each kind of store uses, as the enabling rules group them.
inline constexpr std::array<ControlId, 5> kJammerControls = {
    kJammingStrengthBox, kStoreMinFreqBox, kStoreMaxFreqBox, kCanJamCwBox, kInterfereRwrBox};
inline constexpr std::array<ControlId, 8> kDispenserControls = {
    kNumChaffBox,    kNumFlaresBox,      kDecoyEjectXBox,    kDecoyEjectYBox,
    kDecoyEjectZBox, kDecoyVelocityXBox, kDecoyVelocityYBox, kDecoyVelocityZBox};
inline constexpr std::array<ControlId, 10> kSensorControls = {
    kCameraFovBox, kCameraXBox,     kCameraYBox,    kCameraZBox,
    kCameraYawBox, kCameraPitchBox, kCameraRollBox, kStoreBypassTvFilterBox,
    kIrImageBox,   kSightTextureBox};
inline constexpr std::array<ControlId, 6> kSeekerControls = {
    kStoreTrackingGateList, kStoreGimbleAngleList, kStoreSeekerGimbleLimitBox,
    kStoreSeekerRangeBox,   kSeekerNodeBox,        kDualFovBox};
inline constexpr std::array<ControlId, 2> kSearchControls = {kSearchFovBox, kSearchTextureBox};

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
