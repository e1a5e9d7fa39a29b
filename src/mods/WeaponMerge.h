#pragma once

#include "weapons/WeaponList.h"

#include <memory>
#include <vector>

namespace sv2::mods {

// The import/merge rule: the weapons of `from`, in order, whose names (ignoring case) are neither
// in `into` nor earlier in `from`; a name already present keeps the weapon already there. They are
// taken out of `from`, which is then freed, and handed back for the caller to append.
std::vector<std::unique_ptr<weapons::WeaponRecord>> TakeNewWeapons(const weapons::WeaponList& into,
                                                                   weapons::WeaponList& from);

} // namespace sv2::mods
