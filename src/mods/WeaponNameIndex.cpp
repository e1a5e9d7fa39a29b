/*
 * Looks up array positions by weapon name; storing and finding share WeaponNameKey, so both fold
 * case alike.
 */
#include "mods/WeaponNameIndex.h"

#include "platform/CaseFolding.h"
#include "weapons/WeaponArray.h"

namespace sv2::mods {

std::u16string WeaponNameKey(std::u16string_view name) {
    return platform::FoldCaseKey(name);
}

WeaponNameIndex::WeaponNameIndex(const weapons::WeaponArray& array) {
    m_first.reserve(static_cast<std::size_t>(array.Count()));
    int index = 0;
    for (const auto& record : array.Records()) {
        if (record)
            Add(WeaponName(*record), index);
        // Null records are counted too, so stored indices stay true array positions.
        ++index;
    }
}

int WeaponNameIndex::Find(std::u16string_view name) const {
    const auto it = m_first.find(WeaponNameKey(name));
    return it == m_first.end() ? -1 : it->second;
}

void WeaponNameIndex::Add(std::u16string_view name, int index) {
    // emplace leaves an existing key alone, so the first index added for a name wins.
    m_first.emplace(WeaponNameKey(name), index);
}

} // namespace sv2::mods
