#pragma once

#include "weapons/WeaponRecord.h"

#include <array>
#include <string>
#include <string_view>

namespace sv2::weapons {

// The four columns of the main window's weapon list, shared by the window and the command line.

enum class ColumnAlignment { Left, Centre };

struct WeaponColumn {
    std::u16string_view heading;
    ColumnAlignment alignment;
    int width; // pixels at 100%
};

inline constexpr int kWeaponColumnCount = 4;
inline constexpr std::array<WeaponColumn, kWeaponColumnCount> kWeaponColumns = {{
    {u"Weapon Type", ColumnAlignment::Left, 155},
    {u"Data Type", ColumnAlignment::Centre, 80},
    {u"Station Class", ColumnAlignment::Centre, 80},
    {u"Weight (kg)", ColumnAlignment::Centre, 80},
}};

// The text of one cell: 0 the TypeName, 1 the type's name (empty for an unknown code), 2 the
// station-class column ("[RP]", a rack type, a station class, or one space), 3 Mass as "%.0f".
// Any other column is empty.
std::u16string WeaponColumnText(const WeaponRecord& record, int column);

} // namespace sv2::weapons
