#pragma once

#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"

#include <string>
#include <vector>

namespace sv2::mods {

// The weapons of one editing run and where they live. The folder dialog fills the stock array
// once; loading a mod fills the mod array (the weapons as loaded, what a save compares against)
// and the list (the weapons being edited); saving writes the list into the mod folder.
struct ModWorkspace {
    weapons::WeaponArray stock; // the game's stock weapons (StockWeaponArray)
    weapons::WeaponArray mod;   // the mod's weapons as loaded (ModWeaponArray)
    // One flag per record of `mod`: true when the record was read from a weapon folder, false
    // when it came from the mod's own list file or from the stock copy. A save uses it to tell
    // whether an unchanged weapon is kept on disk by its folder.
    std::vector<bool> modFromFolder;
    weapons::WeaponList list; // the weapons being edited (WeaponList)

    // Weapon folders the load passed over, each with why ("skipped folder NAME: REASON"), for the
    // command line's standard error and the window's status bar.
    struct SkippedFolder {
        std::u16string name;
        std::u16string reason;
    };
    std::vector<SkippedFolder> skippedFolders;
    // What else the load has to tell: files it found but could not read, and choices it made
    // between folders whose names differ only in case. One sentence each, naming the file.
    std::vector<std::u16string> loadWarnings;
    // Files the load found but could not read (no permission, an I/O error, not a regular file).
    // Their contents are unknown, so a save never deletes, retires or replaces them.
    std::vector<std::u16string> unreadPaths;
    // Weapon folders (internal paths) whose weapon did not load because a file it needs, its main
    // file, its data file or an include, could not be read (it is in unreadPaths). Their weapons
    // are unknown rather than gone, so a save keeps each folder as it is instead of retiring it.
    std::vector<std::u16string> unreadWeaponFolders;
    // What the opening found of an interrupted save and did about it (finished or undone it), in
    // one line; empty when there was none.
    std::u16string recoveryNote;

    std::u16string savedGameName;    // the chosen saved-game folder's name
    std::u16string modFolder;        // the mod's root folder (internal path)
    std::u16string modWeaponsFolder; // its Objects\Weapons folder (internal path)
};

// Appends a copy of every mod record, in order, to the list (the list is not emptied first).
// A copy that cannot be made is left out.
void CopyModToList(ModWorkspace& workspace);

} // namespace sv2::mods
