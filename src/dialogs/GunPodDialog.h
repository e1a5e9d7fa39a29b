#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

// "Gun Data".
inline constexpr int kGunNameBox = 1095;
inline constexpr int kAmmoBox = 1098;
inline constexpr int kMuzzleXBox = 1211;
inline constexpr int kMuzzleYBox = 1212;
inline constexpr int kMuzzleZBox = 1213;
inline constexpr int kAimXBox = 1110;
inline constexpr int kAimYBox = 1214;
inline constexpr int kAimZBox = 1215;
inline constexpr int kLightXBox = 1223;
inline constexpr int kLightYBox = 1224;
inline constexpr int kLightZBox = 1225;
inline constexpr int kEjectShellsBox = 1101;
inline constexpr int kEjectXBox = 1108;
inline constexpr int kEjectYBox = 1216;
inline constexpr int kEjectZBox = 1217;
inline constexpr int kEjectVelocityXBox = 1112;
inline constexpr int kEjectVelocityYBox = 1219;
inline constexpr int kEjectVelocityZBox = 1221;
inline constexpr std::array<int, 6> kShellEjectControls = {
    kEjectXBox, kEjectYBox, kEjectZBox, kEjectVelocityXBox, kEjectVelocityYBox, kEjectVelocityZBox};

// Under "Gun Data".
inline constexpr int kGunOptionalPartBox = 1111;

// The gun pod (type 3): the gun, its ammunition, and where its muzzle, aim, light and ejected
// shells are.
class GunPodDialog final : public EditDialog {
public:
    GunPodDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
};

} // namespace sv2::dialogs
