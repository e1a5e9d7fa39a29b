/*
 * Lists saved games on standard output, one per line as folder name, tab and weapon count. Skipped
 * and recovered saved games are reported on standard error first, so a script reading the output
 * sees only rows. Neither kind of report changes the exit code.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Options.h"

#include "FolderDialogRun.h"

#include "platform/TextEncoding.h"

#include <cstdio>

namespace sv2::cli {

namespace {

constexpr std::string_view kCommand = "sv2-weapons saved-games";
constexpr std::string_view kUsage = "usage: sv2-weapons saved-games [--game-dir DIR] [--user-dir DIR]\n";

} // namespace

int RunSavedGames(const Arguments& args) {
    FolderOptions folders;
    CommandLine line(kCommand, kUsage);
    line.Folders(folders);
    if (const std::optional<int> done = line.Parse(args))
        return *done;
    FolderDialogRun run(folders.gameDir, folders.userDir, true);
    if (!run.Ok())
        return 2;
    for (const auto& skipped : run.Selection().SkippedSavedGames())
        std::fprintf(stderr, "sv2-weapons: skipped saved game %s: %s\n",
                     platform::Utf16ToUtf8(skipped.name).c_str(),
                     platform::Utf16ToUtf8(skipped.reason).c_str());
    for (const auto& recovered : run.Selection().RecoveredSavedGames())
        std::fprintf(stderr, "sv2-weapons: %s\n", platform::Utf16ToUtf8(recovered.reason).c_str());
    // With no rows nothing is printed and the run still succeeds, so a caller has to tell an empty
    // list by the missing output, not by the exit code.
    for (const mods::SavedGameRow& row : run.Selection().Rows())
        std::printf("%s\t%d\n", platform::Utf16ToUtf8(row.folderName).c_str(), row.weaponCount);
    return 0;
}

} // namespace sv2::cli
