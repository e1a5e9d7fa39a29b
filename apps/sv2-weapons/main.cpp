/*
 * Runs the subcommand named by the first word and returns its exit code. The table is the single
 * source for both dispatch and the usage text, so a row added there is found and listed at once.
 * Help that was asked for goes to standard output with code 0; a missing or unknown command prints
 * the same text on standard error with code 2.
 */
#include "Commands.h"
#include "Options.h"

#include <cstdio>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    int (*run)(const sv2::cli::Arguments&);
    std::string_view usage;
};

// PrintUsage indents only the start of each usage text, so a second line inside one, as in the
// `mod` row, has to carry its own two spaces.
constexpr Command kCommands[] = {
    {"catalog", sv2::cli::RunCatalog,
     "catalog list|extract|build ...   read, unpack or write catalog archives"},
    {"dump", sv2::cli::RunDump, "dump FILE [--json]               list the weapons of a weapon list file"},
    {"convert", sv2::cli::RunConvert, "convert IN OUT [--both]          weapon list file <-> list INI file"},
    {"merge", sv2::cli::RunMerge,
     "merge BASE FROM... [-o OUT]      add the weapons of FROM whose names are new"},
    {"dialog", sv2::cli::RunDialog, "dialog show|edit|new FILE ...    run a weapon's edit dialog"},
    {"diff", sv2::cli::RunDiff,
     "diff FILE [--stock F] [--game-dir D] [--json]   changes against the stock weapons"},
    {"saved-games", sv2::cli::RunSavedGames,
     "saved-games [--game-dir D] [--user-dir D]       saved games with mods: name, weapon count"},
    {"mod", sv2::cli::RunMod,
     "mod list NAME [--json] [--game-dir D] [--user-dir D]   the weapons a saved game's mod loads\n"
     "  mod save NAME FILE [--dry-run] [--game-dir D] [--user-dir D]   save FILE's weapons as the mod"},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: sv2-weapons COMMAND [ARGS...]\n\ncommands:\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    // Names match exactly, case included. The command gets the words after its own name; argc is
    // at least 2 here, so `sv2-weapons mod` passes an empty list.
    for (const Command& c : kCommands) {
        if (c.name == name)
            return c.run(sv2::cli::Arguments(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "sv2-weapons: unknown %s '%s'\n", sv2::cli::IsOption(name) ? "option" : "command",
                 argv[1]);
    PrintUsage(stderr);
    return 2;
}
