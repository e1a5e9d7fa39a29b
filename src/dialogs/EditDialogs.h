#pragma once

// The edit dialog of each weapon type, and the type choice of "New Weapon".

#include "dialogs/EditDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sv2::dialogs {

// The dialog of a type code; none for a type whose dialog is not available (yet) and for a code
// outside 0..7.
std::unique_ptr<EditDialog> MakeEditDialog(std::int32_t type);

// ---- "New Weapon Dialog": one radio button per type, "Bomb" chosen at every opening ----
inline constexpr std::u16string_view kNewWeaponCaption = u"New Weapon Dialog";
inline constexpr std::u16string_view kNewWeaponGroup = u"Weapon Data Type";
inline constexpr int kNewWeaponOkButton = 1015;

struct WeaponTypeChoice {
    int radioId;
    std::int32_t type;
    std::u16string_view text;
};
// In the order the group shows them: the guided types in the first column, the others in the second.
inline constexpr std::array<WeaponTypeChoice, 8> kWeaponTypeChoices = {{
    {1027, 0, u"Bomb"},
    {1029, 1, u"Missile"},
    {1032, 7, u"Cruise Missile"},
    {1030, 2, u"Rocket Pod"},
    {1031, 3, u"Gun Pod"},
    {1035, 5, u"Fuel Tank"},
    {1037, 6, u"Weapons Rack"},
    {1033, 4, u"Misc. Store"},
}};
inline constexpr std::int32_t kDefaultNewWeaponType = 0;

// The choice of a type code; none outside 0..7.
const WeaponTypeChoice* FindWeaponTypeChoice(std::int32_t type);

// The edit dialog of a new weapon of the type, with the values it starts from (no record loaded);
// none when the type has no dialog.
std::unique_ptr<EditDialog> MakeNewWeaponDialog(std::int32_t type);

} // namespace sv2::dialogs
