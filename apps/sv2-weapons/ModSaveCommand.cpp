#include "Commands.h"
#include "FolderDialogRun.h"
#include "Options.h"
#include "StderrPrompts.h"

#include "framework/SaveChangesPrompt.h"
#include "framework/ScriptedUserPrompts.h"
#include "mods/ModSaver.h"
#include "mods/WeaponNameSafety.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponListInput.h"

#include <cstdio>
#include <optional>
#include <string>

namespace sv2::cli {
namespace {

constexpr std::string_view kCommand = "sv2-weapons mod save";
constexpr std::string_view kUsage =
    "usage: sv2-weapons mod save SAVED_GAME FILE [--dry-run] [--game-dir DIR] [--user-dir DIR]\n"
    "  saves FILE's weapons (a weapon list file or list INI) as the mod of SAVED_GAME, writing only\n"
    "  what differs from the mod as it is and from the stock weapons; --dry-run changes nothing and\n"
    "  prints every file the save would write, retire or delete, and every file it keeps.\n";

std::string Host(const std::u16string& internal) {
    if (const auto host = platform::ToHostPath(internal))
        return *host;
    return platform::Utf16ToUtf8(internal);
}

void PrintPlan(const mods::ModSavePlan& plan) {
    for (const mods::SaveAction& action : plan.actions) {
        switch (action.kind) {
        case mods::SaveAction::Kind::MakeFolder:
            std::printf("make folder %s\n", Host(action.path).c_str());
            break;
        case mods::SaveAction::Kind::RetireIni:
            std::printf("retire %s -> %s\n", Host(action.path).c_str(), Host(action.target).c_str());
            break;
        case mods::SaveAction::Kind::WriteListFile:
            std::printf("write %s\n", Host(action.path).c_str());
            break;
        case mods::SaveAction::Kind::DeleteFile:
            std::printf("delete %s\n", Host(action.path).c_str());
            break;
        case mods::SaveAction::Kind::WriteWeapon:
            std::printf("write %s\nwrite %s\n", Host(action.path).c_str(), Host(action.target).c_str());
            break;
        }
    }
    // Files the load could not read are kept as they are; the list says so, so that a dry run
    // shows everything the save leaves alone on purpose.
    for (const std::u16string& kept : plan.keptFiles)
        std::printf("keep %s: it could not be read when the mod was loaded\n",
                    Host(plan.weaponsFolder + u"\\" + kept).c_str());
    for (const mods::SaveOutcome::Skipped& skipped : plan.skippedWeapons)
        std::printf("skip %s: %s\n", platform::Utf16ToUtf8(skipped.name).c_str(),
                    platform::Utf16ToUtf8(mods::DescribeUnsafeName(skipped.reason)).c_str());
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(), what.c_str());
    return 1;
}

} // namespace

int RunModSave(const Arguments& args) {
    std::optional<std::string> gameDir, userDir;
    std::vector<std::string> words;
    bool dryRun = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (IsHelpOption(args[i]))
            return ShowHelp(kUsage);
        if (args[i] == "--dry-run")
            dryRun = true;
        else if (args[i] == "--game-dir" && i + 1 < args.size())
            gameDir = args[++i];
        else if (args[i] == "--user-dir" && i + 1 < args.size())
            userDir = args[++i];
        else if (IsOption(args[i]))
            return UnknownOption(kCommand, args[i], kUsage);
        else
            words.push_back(args[i]);
    }
    if (words.size() != 2)
        return UsageError(kCommand, "expects a saved game and a weapon file", kUsage);
    const std::string& savedGame = words[0];
    const std::string& fileHost = words[1];
    // The name is one folder below the saved-games folder, never a path.
    if (!mods::IsSafeWeaponFolderName(platform::Utf8ToUtf16(savedGame)))
        return Fail(savedGame + ": not a saved-game folder name");

    // The weapons to save are read before anything else, so a bad file changes nothing.
    weapons::WeaponList list;
    const weapons::ListInputResult input =
        weapons::LoadWeaponListInput(platform::ToInternalPath(fileHost), list);
    if (!input.ok)
        return Fail(fileHost + ": " + input.error);

    StderrPrompts prompts;
    framework::ScopedUserPrompts scoped(&prompts);
    FolderDialogRun run(gameDir, userDir);
    if (!run.Ok())
        return 2;
    mods::FolderSelection& selection = run.Selection();
    if (selection.Workspace().stock.Count() == 0)
        return Fail(platform::Utf16ToUtf8(mods::kNoStockMessage));
    if (!selection.OpenSavedGame(platform::Utf8ToUtf16(savedGame)))
        return Fail(run.WhyNotOpened(savedGame));

    run.PrintLoadNotes();
    mods::ModWorkspace& workspace = selection.Workspace();
    workspace.list = std::move(list);
    const mods::ModSavePlan plan = mods::PlanModSave(workspace);
    if (dryRun) {
        PrintPlan(plan);
        return 0;
    }
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::SaveOutcome outcome = mods::ExecuteModSave(plan, workspace, prompt);
    PrintPlan(plan);
    return outcome.Succeeded() ? 0 : 1;
}

} // namespace sv2::cli
