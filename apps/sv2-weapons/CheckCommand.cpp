/*
 * Checks a weapon list against the problem rules and prints what it finds, as text lines or as one
 * JSON array. RunCheck takes the list from a file or from a saved game's mod and hands it to
 * Report, which is the same for both sources. The exit code separates the outcomes: 0 and 1 come
 * from Report and tell whether errors were found, while 2 means the check could not be run.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FolderDialogRun.h"
#include "Options.h"

#include "mods/ProblemChecker.h"
#include "mods/WeaponNameIndex.h"
#include "mods/WeaponNameSafety.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponListInput.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace sv2::cli {

namespace {

constexpr std::string_view kCommand = "sv2-weapons check";
constexpr std::string_view kUsage =
    "usage: sv2-weapons check FILE|--mod NAME [--json] [--game-dir DIR] [--user-dir DIR]\n"
    "  checks the weapons of FILE (a weapon list file or list INI) or of saved game NAME's mod\n"
    "  against the problem rules and prints each problem; exit 0 with no errors (warnings may be\n"
    "  present), 1 with at least one error, 2 for a mistake on the command line or unreadable input.\n";

// Returns 2 rather than 1, so that a script can tell unreadable input from a list that has errors.
int Unreadable(const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(), what.c_str());
    return 2;
}

// CheckAll goes over the whole list first; the problems of each row and the error count are then
// read from that same checker. Warnings are printed but do not affect the exit code.
int Report(const weapons::WeaponList& list, bool asJson) {
    mods::ProblemChecker checker;
    checker.CheckAll(list);
    // ordered_json keeps the keys in the order they are inserted, weapon first; the plain json
    // type would sort them by name.
    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (int row = 0; row < list.Count(); ++row) {
        const std::string weapon = platform::Utf16ToUtf8(mods::WeaponName(list.At(row)));
        for (const mods::Problem& p : checker.ProblemsOf(list, row)) {
            const mods::ProblemRule& rule = mods::RuleOf(p.rule);
            const std::string message = platform::Utf16ToUtf8(p.message);
            const std::string_view severity = mods::SeverityName(rule.severity);
            if (asJson) {
                problems.push_back({{"weapon", weapon},
                                    {"rule", rule.id},
                                    {"severity", severity},
                                    {"field", p.field},
                                    {"message", message}});
            } else {
                std::printf("%s: %.*s: %.*s (%s): %s\n", weapon.c_str(), static_cast<int>(severity.size()),
                            severity.data(), static_cast<int>(rule.id.size()), rule.id.data(),
                            p.field.c_str(), message.c_str());
            }
        }
    }
    // By default dump throws on invalid UTF-8; the replace handler puts a replacement character
    // there instead. A list without problems still prints an empty array, so the output remains
    // valid JSON.
    if (asJson)
        std::printf("%s\n", problems.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return checker.ErrorCount() > 0 ? 1 : 0;
}

} // namespace

int RunCheck(const Arguments& args) {
    std::optional<std::string> file, mod;
    bool asJson = false;
    FolderOptions folders;
    CommandLine line(kCommand, kUsage);
    // Not required by the parser, because --mod may stand in its place; the test after parsing
    // demands exactly one of the two.
    line.Positional("FILE", file, false);
    line.Value("--mod", "a saved game's name", mod);
    line.Flag("--json", asJson);
    line.Folders(folders);
    if (const std::optional<int> done = line.Parse(args))
        return *done;
    // The two are equal when both are given or both are absent, and either case is a mistake.
    if (file.has_value() == mod.has_value())
        return UsageError(kCommand, "expects either FILE or --mod NAME", kUsage);

    if (file) {
        weapons::WeaponList list;
        const weapons::ListInputResult input =
            weapons::LoadWeaponListInput(platform::ToInternalPath(*file), list);
        // Warnings are printed before the result is tested, so they show up even when the load
        // fails.
        for (const std::string& warning : input.warnings)
            std::fprintf(stderr, "sv2-weapons check: %s: warning: %s\n", file->c_str(), warning.c_str());
        if (!input.ok)
            return Unreadable(*file + ": " + input.error);
        return Report(list, asJson);
    }
    // The name is one folder below the saved-games folder, never a path.
    if (!mods::IsSafeWeaponFolderName(platform::Utf8ToUtf16(*mod)))
        return Unreadable(*mod + ": not a saved-game folder name");
    // Reached just for --mod: the FILE branch has already returned, so there the folder options
    // are accepted but have no effect.
    FolderDialogRun run(folders.gameDir, folders.userDir);
    if (!run.Ok())
        return 2;
    mods::FolderSelection& selection = run.Selection();
    if (!selection.OpenSavedGame(platform::Utf8ToUtf16(*mod)))
        return Unreadable(run.WhyNotOpened(*mod));
    run.PrintLoadNotes();
    return Report(selection.Workspace().list, asJson);
}

} // namespace sv2::cli
