#include "CommandLine.h"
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

// What the plan does, a line a step, each file named by its host path as it is found now.
std::string PlanText(const mods::ModSavePlan& plan) {
    std::string text;
    for (const mods::SaveAction& action : plan.actions) {
        switch (action.kind) {
        case mods::SaveAction::Kind::MakeFolder:
            text += "make folder " + Host(action.path) + "\n";
            break;
        case mods::SaveAction::Kind::RetireIni:
            text += "retire " + Host(action.path) + " -> " + Host(action.target) + "\n";
            break;
        case mods::SaveAction::Kind::WriteListFile:
            text += "write " + Host(action.path) + "\n";
            break;
        case mods::SaveAction::Kind::DeleteFile:
            text += "delete " + Host(action.path) + "\n";
            break;
        case mods::SaveAction::Kind::WriteWeapon:
            text += "write " + Host(action.path) + "\nwrite " + Host(action.target) + "\n";
            break;
        case mods::SaveAction::Kind::RenameFolder:
            // The new name as the save gives it: on disk it would still find the old folder.
            text += "rename " + Host(action.path) + " -> " + Host(plan.weaponsFolder) + "/" +
                    platform::Utf16ToUtf8(action.weaponName) + "\n";
            break;
        }
    }
    // Files the load could not read are kept as they are; the list says so, so that a dry run
    // shows everything the save leaves alone on purpose.
    for (const std::u16string& kept : plan.keptFiles)
        text += "keep " + Host(plan.weaponsFolder + u"\\" + kept) +
                ": it could not be read when the mod was loaded\n";
    for (const mods::SaveOutcome::Skipped& skipped : plan.skippedWeapons)
        text += "skip " + platform::Utf16ToUtf8(skipped.name) + ": " +
                platform::Utf16ToUtf8(mods::DescribeUnsafeName(skipped.reason)) + "\n";
    return text;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(), what.c_str());
    return 1;
}

} // namespace

int RunModSave(const Arguments& args) {
    std::optional<std::string> savedGameWord, fileWord;
    bool dryRun = false;
    FolderOptions folders;
    CommandLine line(kCommand, kUsage);
    line.Positional("SAVED_GAME", savedGameWord, true);
    line.Positional("FILE", fileWord, true);
    line.Flag("--dry-run", dryRun);
    line.Folders(folders);
    if (const std::optional<int> done = line.Parse(args))
        return *done;
    const std::string& savedGame = *savedGameWord;
    const std::string& fileHost = *fileWord;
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
    FolderDialogRun run(folders.gameDir, folders.userDir);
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
    // Worked out before the save: a folder the save renames would otherwise lend its new name to
    // the files the plan writes in it under the old one.
    const std::string text = PlanText(plan);
    if (dryRun) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::SaveOutcome outcome = mods::ExecuteModSave(plan, workspace, prompt);
    std::fputs(text.c_str(), stdout);
    return outcome.Succeeded() ? 0 : 1;
}

} // namespace sv2::cli
