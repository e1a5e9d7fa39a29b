#pragma once

#include "framework/Handles.h"
#include "mods/WeaponNameSafety.h"

#include <functional>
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
    // One line per failure, naming the file or folder and the reason ("Unable to create
    // Gun\Gun.INI for writing! (No space left on device)").
    std::vector<std::u16string> failures;
    // A commit that failed and could not be undone either: its journal stays, and the next
    // opening of the saved game finishes or undoes it.
    bool unsettled = false;
    std::vector<std::u16string> keptFiles; // unread at load, so left as they were

    [[nodiscard]] bool Succeeded() const {
        return weaponsFolderReady && failedFiles.empty() && keptFiles.empty();
    }
};

// The folder name of a weapon's main INI file: the name with its extension replaced by "INI"
// (Mk.82 -> Mk.INI); and the name of its data file ("Mk.82_data.INI"). Empty when too long.
std::u16string WeaponIniFileName(std::u16string_view weaponName);
std::u16string WeaponDataFileName(std::u16string_view weaponName);

// One step of a save, in the order a save takes them. Paths are internal paths; `shown` is the
// same path relative to the mod's weapons folder, as messages name it.
struct SaveAction {
    enum class Kind {
        MakeFolder,    // path: a folder to create (Objects, Weapons, a weapon's folder)
        RetireIni,     // path: a weapon folder's INI file, renamed to target (an older one replaced)
        WriteListFile, // path: WeaponData.dat holding the whole list
        DeleteFile,    // path: a list file the save removes
        WriteWeapon,   // path: the weapon's main INI file, target: its data file; weapon: list index
        RenameFolder,  // path: a weapon folder, target: the same folder spelt as its weapon now is
    };
    Kind kind = Kind::MakeFolder;
    std::u16string path;
    std::u16string target;
    std::u16string shown;
    std::u16string weaponName; // RetireIni: the folder; WriteWeapon, RenameFolder: the weapon
    int weapon = -1;
};

// Everything a save will do, worked out from the list, the mod as loaded, the stock weapons and
// what is on disk, without changing anything. The dry run prints it; the save carries it out, so
// the two cannot disagree.
struct ModSavePlan {
    bool usable = false;          // the mod folder can be entered
    std::u16string weaponsFolder; // internal path of Objects\Weapons
    bool listFileNeeded = false;
    std::vector<SaveAction> actions;
    std::vector<SaveOutcome::Skipped> skippedWeapons;
    // Files the save would have deleted, retired or replaced but leaves alone because the load
    // could not read them, or a file they name (relative to the weapons folder).
    std::vector<std::u16string> keptFiles;
};

// The plan of saving the workspace's list into its mod folder:
//   1. the mod folder's Objects\Weapons folder, made when missing;
//   2. the INI file of every weapon folder whose weapon is no longer in the list is retired
//      ("%s_deleted.BAK"; an older one of that name is replaced); the folder stays;
//   3. the weapon list file WeaponData.dat holds the whole list when some stock weapon is missing
//      from the list, and also when the list holds a weapon that would otherwise be kept nowhere
//      on disk (one the mod had only in its own list file, or one that cannot have a folder);
//      otherwise it is deleted. WeaponData.ini is always deleted;
//   4. every weapon that differs from the mod's weapon of its name (or, having no folder and no
//      namesake at the start of the mod's list, from the stock weapon of its name) gets its folder,
//      its main INI file (the file's other sections kept, section WeaponData first, ObjectFullName
//      and ObjectDataFile set) and its data file;
//   5. a weapon written into a folder whose name differs from the weapon's in case only (a weapon
//      renamed that way) gives the folder its spelling, since the load names each weapon after its
//      folder; not when other folders' names differ from it in case only (the rename could meet
//      one of them).
// A weapon whose name cannot be a folder name is never used as a path (skippedWeapons). What the
// load could not read (its files, and weapon folders whose weapon it could not read) is neither
// retired nor written over (keptFiles); a weapon whose folder is such is kept by the list file.
// The current directory is left as it was.
ModSavePlan PlanModSave(const ModWorkspace& workspace);

// The stage a save is in, for a progress display.
enum class SaveStage {
    Writing,    // the new files are written into the staging folder
    Committing, // they are put into place, all at once or not at all
};

// Told (done, total, stage) before each step of a save's plan is written, done counting the steps
// already taken, then once before the commit (done == total - 1), and once more with done == total
// when the save ends, however it ends, so that a progress display always closes. There is no
// cancelling: what a save does is settled by its commit, which is over in a moment.
using SaveProgress = std::function<void(int done, int total, SaveStage stage)>;

// Carries the plan out, all or nothing (see SaveJournal.h): first, without changing anything, it
// works out every file's contents and checks that each target may be written and that the disk
// has room for them all; then it writes them into the staging folder and commits them. Afterwards
// the mod is either exactly the plan's new mod or exactly as it was. Skipped weapons are named in
// one message box; failures, each with its reason, in one error box ("ERROR!") that says the mod
// was left as it was, and the modified flag then stays set; otherwise it is cleared.
SaveOutcome ExecuteModSave(const ModSavePlan& plan, ModWorkspace& workspace,
                           framework::SaveChangesPrompt& prompt, framework::WindowHandle owner = nullptr,
                           const SaveProgress& progress = {});

// PlanModSave, then ExecuteModSave.
SaveOutcome SaveToModFolder(ModWorkspace& workspace, framework::SaveChangesPrompt& prompt,
                            framework::WindowHandle owner = nullptr, const SaveProgress& progress = {});

} // namespace sv2::mods
