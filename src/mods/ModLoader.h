#pragma once

#include <functional>
#include <string_view>

namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::mods {

struct ModWorkspace;

// The index of the first record whose TypeName equals name ignoring case (an empty name equals
// only an empty name), or -1.
int FindWeaponByName(std::u16string_view name, const weapons::WeaponArray& array);

// Replaces the mod array by a copy of every stock record, in order, with room reserved for
// extraRoom more records. A copy that cannot be made is left out. No record is from a folder.
void CopyStockToMod(ModWorkspace& workspace, int extraRoom);

// Loads the weapons the game would see for a mod into workspace.mod. The current directory must be
// the saved-game folder; `directory` is its Options.ini's Mods/Directory (may be empty).
//   1. the mod's root is the Directory subfolder when it is safe and can be entered, else the
//      saved-game folder;
//   2. without Objects\Weapons there: the stock weapons;
//   3. else the mod's own WeaponData.dat (disk only) when it reads completely, else the stock
//      weapons (an unreadable list file is discarded);
//   4. then every weapon folder, in listing order, whose weapon reads: it replaces the first entry
//      of its name in place (the folder's spelling of the name wins), or is appended.
// Afterwards the current directory is the mod's root, and workspace.modFolder and
// workspace.modWeaponsFolder name it and its Objects\Weapons folder.
//
// progress, when given, is told (done, total) after each weapon folder and may return false to
// cancel: the load then stops with the mod array empty and returns false. Loading writes nothing,
// so a cancelled load leaves the disk as it was.
using LoadProgress = std::function<bool(int done, int total)>;
bool LoadModWeapons(ModWorkspace& workspace, std::u16string_view directory,
                    const LoadProgress& progress = {});

} // namespace sv2::mods
