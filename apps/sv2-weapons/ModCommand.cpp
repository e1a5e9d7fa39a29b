#include "Commands.h"

#include "FolderDialogRun.h"

#include "mods/WeaponNameSafety.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponArray.h"

#include <cstdio>

namespace sv2::cli {

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sv2-weapons mod list SAVED_GAME [--json] [--game-dir DIR] [--user-dir DIR]\n");
    return 2;
}

} // namespace

int RunMod(const Arguments& args) {
    if (args.empty() || args[0] != "list")
        return Usage();
    std::optional<std::string> gameDir, userDir, savedGame;
    bool asJson = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json")
            asJson = true;
        else if (args[i] == "--game-dir" && i + 1 < args.size())
            gameDir = args[++i];
        else if (args[i] == "--user-dir" && i + 1 < args.size())
            userDir = args[++i];
        else if (!args[i].empty() && args[i][0] != '-' && !savedGame)
            savedGame = args[i];
        else
            return Usage();
    }
    if (!savedGame)
        return Usage();
    // The name is one folder below the saved-games folder, never a path.
    if (!mods::IsSafeWeaponFolderName(platform::Utf8ToUtf16(*savedGame))) {
        std::fprintf(stderr, "sv2-weapons mod: %s: not a saved-game folder name\n", savedGame->c_str());
        return 1;
    }

    FolderDialogRun run(gameDir, userDir);
    mods::FolderSelection& selection = run.Selection();
    if (!selection.OpenSavedGame(platform::Utf8ToUtf16(*savedGame))) {
        std::fprintf(stderr, "sv2-weapons mod: %s: no such saved game in %s\n", savedGame->c_str(),
                     platform::Utf16ToUtf8(selection.SavedGamesRoot()).c_str());
        return 1;
    }
    PrintWeaponArray(selection.Workspace().mod, asJson);
    return 0;
}

} // namespace sv2::cli
