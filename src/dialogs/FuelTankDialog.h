#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

// "Fuel Tank Data".
inline constexpr ControlId kTankCapacityBox{IdSpace::FuelTank, 1113};
inline constexpr ControlId kTankAsymmetricalBox{IdSpace::FuelTank, 1259};
inline constexpr ControlId kTankRightModelBox{IdSpace::FuelTank, 1264};
inline constexpr ControlId kTankHidePylonBox{IdSpace::FuelTank, 1260};
inline constexpr ControlId kTankOptionalPartBox{IdSpace::FuelTank, 1108};
// Boxes the group has that no record field stands behind.
inline constexpr ControlId kTankEffectNameBox{IdSpace::FuelTank, 1114};
inline constexpr ControlId kTankEffectXBox{IdSpace::FuelTank, 1246};
inline constexpr ControlId kTankEffectYBox{IdSpace::FuelTank, 1247};
inline constexpr ControlId kTankEffectZBox{IdSpace::FuelTank, 1248};
inline constexpr ControlId kTankSoundNameBox{IdSpace::FuelTank, 1054};
inline constexpr std::array<ControlId, 5> kTankUnstoredControls = {
    kTankEffectNameBox, kTankEffectXBox, kTankEffectYBox, kTankEffectZBox, kTankSoundNameBox};

// The external fuel tank (type 5): the common controls and the tank's own data, without attachment
// types, station code or mission data, which storing a tank clears.
class FuelTankDialog final : public EditDialog {
public:
    FuelTankDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
};

} // namespace sv2::dialogs
