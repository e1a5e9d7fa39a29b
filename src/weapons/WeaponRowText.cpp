/*
 * Turns one field of a weapon record into cell text, with the type and station-class words taken
 * from the weapon tables.
 */
#include "weapons/WeaponRowText.h"

#include "weapons/WeaponTables.h"

#include <algorithm>
#include <cstdio>

namespace sv2::weapons {

std::u16string WeaponColumnText(const WeaponRecord& record, int column) {
    switch (column) {
    case 0:
        return std::u16string(FieldText(record.common.TypeName));
    case 1:
        return std::u16string(WeaponTypeText(record.common.WeaponDataType));
    case 2:
        return std::u16string(StationClassColumnText(record));
    case 3: {
        // "%.0f" prints no decimal separator, so the process locale cannot change it.
        char text[64];
        const int n = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(record.common.Mass));
        // snprintf returns the full length needed, or a negative value on error: cap it at the 63
        // characters stored, and leave the cell empty on error.
        return std::u16string(text, text + (n > 0 ? std::min<int>(n, sizeof text - 1) : 0));
    }
    default:
        return {};
    }
}

} // namespace sv2::weapons
