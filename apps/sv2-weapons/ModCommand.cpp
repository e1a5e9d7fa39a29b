/*
 * Prints the weapons a saved game's mod loads, and passes `save` on to RunModSave before doing any
 * parsing of its own. For `list` the words are parsed and the name is checked before any folder is
 * opened, and the workspace's mod is printed only after OpenSavedGame has succeeded. RunMod itself
 * returns 1 for a name it refuses or cannot open, and 2 for a usage mistake or a folder run that
 * is not Ok.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Options.h"

#include "FolderDialogRun.h"

#include "mods/WeaponNameSafety.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponArray.h"

#include <cstdio>

namespace sv2::cli {

namespace {

constexpr std::string_view kCommand = "sv2-weapons mod";
constexpr std::string_view kUsage =
    "usage: sv2-weapons mod list SAVED_GAME [--json] [--game-dir DIR] [--user-dir DIR]\n"
    "       sv2-weapons mod save SAVED_GAME FILE [--dry-run] [--game-dir DIR] [--user-dir DIR]\n";

int Usage() {
    return UsageError(kCommand, "", kUsage);
}

} // namespace

int RunMod(const Arguments& args) {
    if (!args.empty() && IsHelpOption(args[0]))
        return ShowHelp(kUsage);
    // Only an option in front of the subcommand is refused here: `mod --json list` fails, while
    // `mod list --json` reaches the parser below.
    if (!args.empty() && IsOption(args[0]))
        return UnknownOption(kCommand, args[0], kUsage);
    if (!args.empty() && args[0] == "save")
        return RunModSave(Arguments(args.begin() + 1, args.end()));
    if (args.empty() || args[0] != "list")
        return Usage();
    std::optional<std::string> savedGame;
    bool asJson = false;
    FolderOptions folders;
    CommandLine line(kCommand, kUsage);
    line.Positional("SAVED_GAME", savedGame, true);
    line.Flag("--json", asJson);
    line.Folders(folders);
    // A value from Parse ends the run with that exit code. Past this point the required SAVED_GAME
    // is relied on to be set, as it is dereferenced unchecked.
    if (const std::optional<int> done = line.Parse(Arguments(args.begin() + 1, args.end())))
        return *done;
    // The name is one folder below the saved-games folder, never a path.
    if (!mods::IsSafeWeaponFolderName(platform::Utf8ToUtf16(*savedGame))) {
        std::fprintf(stderr, "sv2-weapons mod: %s: not a saved-game folder name\n", savedGame->c_str());
        return 1;
    }

    FolderDialogRun run(folders.gameDir, folders.userDir);
    if (!run.Ok())
        return 2;
    mods::FolderSelection& selection = run.Selection();
    if (!selection.OpenSavedGame(platform::Utf8ToUtf16(*savedGame))) {
        std::fprintf(stderr, "sv2-weapons mod: %s\n", run.WhyNotOpened(*savedGame).c_str());
        return 1;
    }
    run.PrintLoadNotes();
    PrintWeaponArray(selection.Workspace().mod, asJson);
    return 0;
}

} // namespace sv2::cli
