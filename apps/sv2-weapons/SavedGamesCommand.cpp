#include "Commands.h"

#include "FolderDialogRun.h"

#include "platform/TextEncoding.h"

#include <cstdio>

namespace sv2::cli {

namespace {

int Usage() {
    std::fprintf(stderr, "usage: sv2-weapons saved-games [--game-dir DIR] [--user-dir DIR]\n");
    return 2;
}

} // namespace

int RunSavedGames(const Arguments& args) {
    std::optional<std::string> gameDir, userDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--game-dir" && i + 1 < args.size())
            gameDir = args[++i];
        else if (args[i] == "--user-dir" && i + 1 < args.size())
            userDir = args[++i];
        else
            return Usage();
    }
    FolderDialogRun run(gameDir, userDir);
    for (const mods::SavedGameRow& row : run.Selection().Rows())
        std::printf("%s\t%d\n", platform::Utf16ToUtf8(row.folderName).c_str(), row.weaponCount);
    return 0;
}

} // namespace sv2::cli
