#pragma once

#include "framework/Handles.h"
#include "mods/WeaponNameSafety.h"

#include <string>
#include <vector>

namespace sv2::framework {
class SaveChangesPrompt;
}

namespace sv2::mods {

struct ModWorkspace;

// The caption of the editor's error boxes.
inline constexpr std::u16string_view kErrorCaption = u"ERROR!";
// Why a mod is not saved without the game's stock weapons: a save writes every weapon that differs
// from stock, so against an empty stock list it would rewrite the mod as if every weapon were new.
inline constexpr std::u16string_view kNoStockMessage =
    u"The game's stock weapons could not be read, so the mod cannot be saved: a save compares every "
    u"weapon with them. Check that the game is installed (or set SV2_GAME_DIR) and start the editor again.";
// The suffix of a retired weapon INI file ("%s_deleted.BAK" of the folder's name).
inline constexpr std::u16string_view kRetiredSuffix = u"_deleted.BAK";
// The suffix of a weapon's data file ("%s_data.INI" of its full name).
inline constexpr std::u16string_view kDataFileSuffix = u"_data.INI";

// What a save did, for the caller and for tests.
struct SaveOutcome {
    struct Skipped {
        std::u16string name;
        UnsafeNameReason reason = UnsafeNameReason::None;
    };
    bool weaponsFolderReady = false; // Objects\Weapons was found or made and entered
    bool listFileNeeded = false;     // a full WeaponData.dat had to be written
    bool listFileWritten = false;
    std::vector<std::u16string> writtenWeapons; // weapons written to their folders, in list order
    std::vector<std::u16string> retiredFolders; // folders whose INI file was retired
    std::vector<Skipped> skippedWeapons;        // changed weapons whose names cannot be folders
    std::vector<std::u16string> failedFiles;    // what could not be written, relative to Weapons

    [[nodiscard]] bool Succeeded() const { return weaponsFolderReady && failedFiles.empty(); }
};

// The folder name of a weapon's main INI file: the name with its extension replaced by "INI"
// (Mk.82 -> Mk.INI); and the name of its data file ("Mk.82_data.INI"). Empty when too long.
std::u16string WeaponIniFileName(std::u16string_view weaponName);
std::u16string WeaponDataFileName(std::u16string_view weaponName);

// Saves the list into the mod folder (workspace.modFolder), writing only what the mod needs:
//   1. enter the mod folder and its Objects\Weapons folder, making them when missing;
//   2. retire the INI file of every weapon folder whose weapon is no longer in the list
//      ("%s_deleted.BAK"; an older one of that name is replaced); the folder stays;
//   3. the weapon list file WeaponData.dat holds the whole list when some stock weapon is missing
//      from the list, and also when the list holds a weapon that would otherwise be kept nowhere
//      on disk (one the mod had only in its own list file, or one that cannot have a folder);
//      otherwise it is deleted. WeaponData.ini is always deleted;
//   4. every weapon that differs from the mod's weapon of its name (or, having no folder and no
//      namesake at the start of the mod's list, from the stock weapon of its name) gets its folder,
//      its main INI file (the file's other sections kept, section WeaponData first, ObjectFullName
//      and ObjectDataFile set) and its data file.
// Every file is written beside its target and renamed into place. A weapon whose name cannot be a
// folder name is never used as a path; such weapons are named in one message box. Files that could
// not be written are named in one error box ("ERROR!"), and the modified flag then stays set;
// otherwise it is cleared. The current directory ends in the weapons folder when it was entered.
SaveOutcome SaveToModFolder(ModWorkspace& workspace, framework::SaveChangesPrompt& prompt,
                            framework::WindowHandle owner = nullptr);

} // namespace sv2::mods
