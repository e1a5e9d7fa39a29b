#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::mods {

// Where the game is installed and where its players keep their saved games.

// Environment variable naming the game's install folder (a host path); it takes the place of the
// registry entry on machines without one.
inline constexpr const char* kGameFolderVariable = "SV2_GAME_DIR";
// The install path the game's installer records: HKLM key and value.
inline constexpr std::u16string_view kGameRegistryKey = u"SOFTWARE\\Keldrake\\Sky Vane 2";
inline constexpr std::u16string_view kGameRegistryValue = u"Path";
// The folder beside the start folder that is tried when nothing names the game's folder.
inline constexpr std::u16string_view kFallbackGameFolder = u"Sky Vane 2";
// The per-user folder of the game's maker, holding one subfolder per saved game.
inline constexpr std::u16string_view kMakerFolder = u"Keldrake";

// The stock catalog's file name, built as the game builds it: "ObjectData" numbered 1, "CAT".
std::u16string StockCatalogName();

// The per-user base folder (the shell's user folder 2) joined with "Keldrake"; empty when the
// joined path would not fit a path buffer.
std::u16string SavedGamesRootFor(std::u16string_view userFolder);
// The same, created when it does not exist (one level; the base folder exists).
std::u16string EnsureSavedGamesRoot(std::u16string_view userFolder);

// What FindGameFolder consults, gathered up front so that callers and tests can choose.
struct GameFolderSources {
    std::u16string startFolder;                  // internal path; the fallback is taken from here
    std::optional<std::string> gameDirSetting;   // host path from SV2_GAME_DIR, when set
    std::optional<std::string> registryHiveFile; // host path of the Wine prefix's system.reg

    // The start folder of the application shell (the current directory when there is none),
    // SV2_GAME_DIR when set and not empty, and <Wine prefix>/system.reg when there is a prefix.
    static GameFolderSources FromEnvironment();
};

struct GameFolderResult {
    enum class Source { Setting, Registry, BesideStartFolder };
    Source source = Source::BesideStartFolder;
    std::u16string gameFolder; // the folder that was searched for "Objects" (internal path)
    bool objectsEntered = false;
    bool catalogMounted = false;
};

// The game's install path as the registry records it: the folder part of the hive's "Path" value
// (the 32-bit view first, then the native one); nullopt when the hive, the key or the value is
// missing or the value has no folder part.
std::optional<std::u16string> ReadRegisteredGameFolder(const std::string& registryHiveFile);

// Finds the game's folder and mounts its stock catalog:
//   1. enter the start folder;
//   2. enter the folder SV2_GAME_DIR names, when it is set and can be entered;
//   3. else the registered install path's folder, when there is one and it can be entered;
//   4. else enter ".." and then "Sky Vane 2", each allowed to fail;
//   5. enter "Objects"; when that worked, mount ObjectData001.CAT with priority 1.
// Nothing is reported. The current directory ends in the Objects folder when it was found.
GameFolderResult FindGameFolder(const GameFolderSources& sources);

// Removes the stock catalog from the file manager, by file name.
void UnmountGameCatalog();

// Reads WeaponData.dat from the mounted catalogs only (never from disk) into the stock array. A
// file that cannot be opened leaves the array empty; what a failed read kept stays. The reader's
// result: 1 when the whole file was read.
int ReadStockWeapons(weapons::WeaponArray& stock);

} // namespace sv2::mods
