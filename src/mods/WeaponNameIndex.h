#pragma once

#include "weapons/WeaponRecord.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::mods {

// Weapon names compare ignoring case with the program's one case table; this key folds a name the
// same way, so equal keys mean equal names.
std::u16string WeaponNameKey(std::u16string_view name);

inline std::u16string_view WeaponName(const weapons::WeaponRecord& record) {
    return weapons::FieldText(record.common.TypeName);
}

// Maps each weapon name (folded) to the index of the first record that carries it, so look-ups by
// name over thousands of weapons stay constant-time.
class WeaponNameIndex final {
public:
    WeaponNameIndex() = default;
    explicit WeaponNameIndex(const weapons::WeaponArray& array);

    // The first index recorded for the name, -1 when none.
    [[nodiscard]] int Find(std::u16string_view name) const;
    [[nodiscard]] bool Contains(std::u16string_view name) const { return Find(name) >= 0; }
    // Records index for the name unless the name already has one (the first record wins).
    void Add(std::u16string_view name, int index);

private:
    std::unordered_map<std::u16string, int> m_first;
};

} // namespace sv2::mods
