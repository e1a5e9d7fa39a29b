#pragma once

#include "mods/ModSaver.h"

#include <string>
#include <vector>

namespace sv2::mods {

// One line of a save plan as the save preview lists it: what happens to which file (relative to
// the mod's weapons folder, with this machine's separators), for which weapon.
struct SavePlanLine {
    enum class What { MakeFolder, Write, Retire, Delete, Keep, Skip, Rename };
    What what = What::Write;
    std::u16string file;
    std::u16string weapon;
};

// "Create folder", "Write", "Retire to _deleted.BAK", "Delete", "Keep (unread at load)",
// "Skip (name cannot be a folder)", "Rename folder as its weapon".
std::u16string_view SavePlanWhatText(SavePlanLine::What what);

// Every step of the plan in the order the save takes them, then the files it keeps because the
// load could not read them, then the weapons it cannot write to folders.
std::vector<SavePlanLine> DescribeSavePlan(const ModSavePlan& plan);

} // namespace sv2::mods
