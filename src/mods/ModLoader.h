#pragma once

#include <functional>
#include <string>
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

// Loads the weapons the game would see for a mod into workspace.mod. savedGameFolder is the
// saved-game folder (an absolute internal path), `directory` its Options.ini's Mods/Directory (may
// be empty).
//   1. the mod's root is ModRootFolder (SavedGameListing.h);
//   2. without Objects\Weapons there: the stock weapons;
//   3. else the mod's own WeaponData.dat (disk only) when it reads completely, else the stock
//      weapons (an unreadable list file is discarded);
//   4. then every weapon folder, in listing order, whose weapon reads: it replaces the first entry
//      of its name in place (the folder's spelling of the name wins), or is appended.
// Afterwards workspace.modFolder and workspace.modWeaponsFolder name the mod's root and its
// Objects\Weapons folder. The load changes no current directory.
//
// The weapon folders are read on `threads` threads (0: DefaultLoadThreads, 1: the calling thread
// alone); whatever the number, the records, their order, the skipped folders and every note come
// out as one thread reading the folders in listing order gives them.
//
// progress, when given, is told (done, total) on the calling thread before each weapon folder, in
// listing order, and once more at the end; it may return false to cancel: the load then stops
// with the mod array empty and returns false. Loading writes nothing, so a cancelled load leaves
// the disk as it was.
using LoadProgress = std::function<bool(int done, int total)>;
bool LoadModWeapons(ModWorkspace& workspace, std::u16string_view savedGameFolder,
                    std::u16string_view directory, const LoadProgress& progress = {}, unsigned threads = 0);

} // namespace sv2::mods
