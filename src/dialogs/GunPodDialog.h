/*
 * Declares the control IDs and the dialog class for editing a gun pod. The IDs tie the control
 * tables to the code that reads and sets single boxes. LoadOwn and StoreOwn deal only with the
 * shell eject values, which count while "Eject Shells" is checked, and AddRules enables their
 * boxes by the same check mark.
 */
#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

// "Gun Data".
inline constexpr ControlId kGunNameBox{IdSpace::GunPod, 1095};
inline constexpr ControlId kAmmoBox{IdSpace::GunPod, 1098};
inline constexpr ControlId kMuzzleXBox{IdSpace::GunPod, 1211};
inline constexpr ControlId kMuzzleYBox{IdSpace::GunPod, 1212};
inline constexpr ControlId kMuzzleZBox{IdSpace::GunPod, 1213};
inline constexpr ControlId kAimXBox{IdSpace::GunPod, 1110};
inline constexpr ControlId kAimYBox{IdSpace::GunPod, 1214};
inline constexpr ControlId kAimZBox{IdSpace::GunPod, 1215};
inline constexpr ControlId kLightXBox{IdSpace::GunPod, 1223};
inline constexpr ControlId kLightYBox{IdSpace::GunPod, 1224};
inline constexpr ControlId kLightZBox{IdSpace::GunPod, 1225};
inline constexpr ControlId kEjectShellsBox{IdSpace::GunPod, 1101};
// The number 1108 is also used in the fuel tank's ID space; the IdSpace member keeps the two
// controls apart.
inline constexpr ControlId kEjectXBox{IdSpace::GunPod, 1108};
inline constexpr ControlId kEjectYBox{IdSpace::GunPod, 1216};
inline constexpr ControlId kEjectZBox{IdSpace::GunPod, 1217};
inline constexpr ControlId kEjectVelocityXBox{IdSpace::GunPod, 1112};
inline constexpr ControlId kEjectVelocityYBox{IdSpace::GunPod, 1219};
inline constexpr ControlId kEjectVelocityZBox{IdSpace::GunPod, 1221};
// These boxes are enabled as one group. LoadOwn and StoreOwn name them singly, so a box added here
// needs a line in both.
inline constexpr std::array<ControlId, 6> kShellEjectControls = {
    kEjectXBox, kEjectYBox, kEjectZBox, kEjectVelocityXBox, kEjectVelocityYBox, kEjectVelocityZBox};

// Under "Gun Data".
inline constexpr ControlId kGunOptionalPartBox{IdSpace::GunPod, 1111};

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
