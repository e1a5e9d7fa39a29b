#pragma once

#include "dialogs/EditDialog.h"

#include <array>
#include <cstdint>

namespace sv2::dialogs {

// "Rack Type".
inline constexpr ControlId kRackTypeList{IdSpace::Rack, 1218};
inline constexpr ControlId kNumWeaponsBox{IdSpace::Rack, 1220};
inline constexpr ControlId kLoadLimitBox{IdSpace::Rack, 1222};
inline constexpr ControlId kLengthLimitBox{IdSpace::Rack, 1243};
inline constexpr ControlId kDiameterLimitBox{IdSpace::Rack, 1244};
inline constexpr ControlId kRackFuelCapacityBox{IdSpace::Rack, 1113};

// At the foot of the dialog.
inline constexpr ControlId kRackAsymmetricalBox{IdSpace::Rack, 1259};
inline constexpr ControlId kRackRightModelBox{IdSpace::Rack, 1264};
inline constexpr ControlId kAttachAtCenterBox{IdSpace::Rack, 1260};
inline constexpr ControlId kRackHidePylonBox{IdSpace::Rack, 1261};

// "Attachment Positions and Angles": one row per attachment point, its position (x, y, z) and its
// angle (yaw, pitch, roll) in degrees.
inline constexpr int kAttachmentRows = 6;
enum class AttachmentColumn : int { X, Y, Z, Yaw, Pitch, Roll };
// The box of a column in row (1..6): positions 1104, 1116, 1117 in row 1 and on from 1118 three
// per row; angles from 1138 three per row.
constexpr ControlId AttachmentGridBox(int row, AttachmentColumn column) {
    const int c = static_cast<int>(column);
    const int number = c >= 3     ? 1138 + 3 * (row - 1) + (c - 3)
                       : row == 1 ? (c == 0 ? 1104 : 1115 + c)
                                  : 1112 + 3 * row + c;
    return {IdSpace::Rack, static_cast<std::uint16_t>(number)};
}

// The rack type entry that carries fuel: "BFT (BOMB+Fuel)".
inline constexpr int kFuelRackEntry = 6;

// Degrees as the angle boxes show a record's radians: rounded half away from zero to 0.01, each
// step in single precision with the factor 57.29578, so a rack shows the degrees it always has.
float AngleBoxDegrees(float radians);
// Radians of a typed angle box.
float AngleBoxRadians(float degrees);

// The weapons rack (type 6): the rack type, how many weapons it carries and their limits, where
// each is attached and at which angle, and a fuel capacity for the rack type that carries fuel.
class WeaponsRackDialog final : public EditDialog {
public:
    WeaponsRackDialog();

private:
    void LoadOwn(const weapons::WeaponRecord& record) override;
    void StoreOwn(weapons::WeaponRecord& record) const override;
    void Derive(weapons::WeaponRecord& record) const override;
    void AddRules(Enabling& enabled) const override;
};

} // namespace sv2::dialogs
