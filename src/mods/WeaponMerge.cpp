/*
 * Filters by a single set of case-folded name keys, seeded from the target list and extended with
 * each weapon taken.
 */
#include "mods/WeaponMerge.h"

#include "mods/WeaponNameIndex.h"

#include <unordered_set>

namespace sv2::mods {

std::vector<std::unique_ptr<weapons::WeaponRecord>> TakeNewWeapons(const weapons::WeaponList& into,
                                                                   weapons::WeaponList& from) {
    std::unordered_set<std::u16string> names;
    // Sized for the case where no name repeats, so filling the set needs no rehash.
    names.reserve(static_cast<std::size_t>(into.Count() + from.Count()));
    for (const weapons::WeaponRecord* record : into)
        names.insert(WeaponNameKey(WeaponName(*record)));
    std::vector<std::unique_ptr<weapons::WeaponRecord>> fresh;
    // With "Axe" in into and "axe", "Bow", "bow" in from, only "Bow" is taken.
    for (int i = 0; i < from.Count(); ++i) {
        // The record itself changes hands; from is freed below, null entries and all.
        if (names.insert(WeaponNameKey(WeaponName(from.At(i)))).second)
            fresh.push_back(from.Replace(i, nullptr));
    }
    from.Free();
    return fresh;
}

} // namespace sv2::mods
