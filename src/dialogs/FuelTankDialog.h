#pragma once

#include "dialogs/EditDialog.h"

#include <array>

namespace sv2::dialogs {

// "Fuel Tank Data".
inline constexpr int kTankCapacityBox = 1113;
inline constexpr int kTankAsymmetricalBox = 1259;
inline constexpr int kTankRightModelBox = 1264;
inline constexpr int kTankHidePylonBox = 1260;
inline constexpr int kTankOptionalPartBox = 1108;
// Boxes the group has that no record field stands behind.
inline constexpr int kTankEffectNameBox = 1114;
inline constexpr int kTankEffectXBox = 1246;
inline constexpr int kTankEffectYBox = 1247;
inline constexpr int kTankEffectZBox = 1248;
inline constexpr int kTankSoundNameBox = 1054;
inline constexpr std::array<int, 5> kTankUnstoredControls = {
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
