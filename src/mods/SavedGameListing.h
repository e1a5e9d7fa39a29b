#pragma once

#include "mods/ModWorkspace.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::ini {
class IniFile;
}
namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::mods {

// Which saved-game folders hold mods for this game, and how many weapons each would show.

inline constexpr std::u16string_view kOptionsFileName = u"Options.ini";
inline constexpr std::u16string_view kModsSection = u"Mods";
inline constexpr std::u16string_view kModsEnabledKey = u"ModsEnabled";
inline constexpr std::u16string_view kEditorsKey = u"Editors";
inline constexpr std::u16string_view kDirectoryKey = u"Directory";
inline constexpr std::u16string_view kMergedTitlesSection = u"MergedTitles";
// The editor name a saved game's Options.ini must give when it names one.
inline constexpr std::u16string_view kEditorName = u"Skyvane2";
// The titles of MergedTitles that count for this game; only their presence is looked at.
inline constexpr std::u16string_view kMergedTitles[] = {u"Skyvane2", u"Skyvane2 Monsoon",
                                                        u"Skyvane2 Frontier", u"Skyvane2 Levant"};

// The listing rule of one saved game's Options.ini:
//   - Mods/ModsEnabled must read true (the default);
//   - Mods/Editors, when present, decides alone: it must equal "Skyvane2" ignoring case;
//   - without it, the folder is listed when there is no MergedTitles section, or when that section
//     has at least one of the four titles.
bool ListsForThisEditor(ini::IniFile& options);

// Mods/Directory of an Options.ini (default empty), at most 259 characters.
std::u16string ReadModDirectory(ini::IniFile& options);

// The mod's root folder of a saved game: the Directory subfolder (Options.ini's Mods/Directory,
// taken below savedGameFolder) when it is a safe subfolder path (see ModDirectory.h) that can be
// entered, otherwise the saved-game folder itself; as files::ResolveFolder gives it (absolute, the
// disk's spelling). Empty when neither is a folder.
std::u16string ModRootFolder(std::u16string_view savedGameFolder, std::u16string_view directory);

// A weapon count not counted yet (see ListSavedGames), or whose counting was stopped.
inline constexpr int kNotCounted = -1;

// The number of weapons a mod would show, counted in modRoot (a mod's root folder, an absolute
// internal path): the mod's own WeaponData.dat (disk only) or else the stock list, plus every
// weapon folder whose weapon reads and is not in that list. The folders are read on `threads`
// threads as LoadModWeapons reads them (0: DefaultLoadThreads); the count is the same for any
// number. No current directory changes. A save of the mod that was killed is settled first (see
// SaveJournal.h); recoveryNote, when given, receives what was done. When stop is requested the
// walk over the weapon folders ends after the folders under way and the count is kNotCounted: a
// window that closes while a large mod is counted need not wait for the whole count.
int CountModWeapons(std::u16string_view modRoot, const weapons::WeaponArray& stock, unsigned threads = 0,
                    std::u16string* recoveryNote = nullptr, std::stop_token stop = {});

// One row of the folder dialog.
struct SavedGameRow {
    std::u16string folderName;
    int weaponCount = 0;    // kNotCounted until counted
    std::u16string modRoot; // the mod's root folder, where its weapons are counted
};

// The rows of the folder dialog, in the order the folder listing gives the saved-game folders:
// every subfolder of savedGamesRoot that can be entered and has an Options.ini (disk or catalog)
// that lists it for this editor, each with CountModWeapons of its mod root. A folder without such
// an Options.ini is no mod of this game and is left out silently; one the listing cannot look
// into (a name the game cannot use, a path over the path limit, a broken link, no permission, a
// link to a saved game listed already) is added to skipped, when given, with why, in listing
// order. No current directory changes. Without countWeapons every count is kNotCounted, for
// counting later (CountModWeapons of the row's modRoot): the list can then be shown at once.
// Interrupted saves that the counting settled are added to recovered, when given: the saved game's
// folder name with the line that tells what was done.
std::vector<SavedGameRow> ListSavedGames(std::u16string_view savedGamesRoot,
                                         const weapons::WeaponArray& stock,
                                         std::vector<ModWorkspace::SkippedFolder>* skipped = nullptr,
                                         bool countWeapons = true,
                                         std::vector<ModWorkspace::SkippedFolder>* recovered = nullptr);

} // namespace sv2::mods
