#pragma once

#include "files/FileManager.h"
#include "files/StringUtils.h"
#include "framework/ServiceStartup.h"
#include "framework/UserBaseFolder.h"
#include "mods/FolderSelection.h"
#include "mods/HostText.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace sv2::cli {

// The game and per-user folders of the folder dialog, with the services running for as long as
// this object lives. --game-dir stands in for SV2_GAME_DIR and --user-dir for SV2_USER_DIR.
//
// A setting that names no folder is an error (Ok() false, the message on standard error): falling
// back would quietly list other saved games, or compare a mod against no stock weapons at all.
// With no game found at all, one warning says so. Nothing is created: the commands only read.
// Only with countWeapons is every saved game's mod counted (and a killed save of it settled); the
// other commands open at most one saved game, which its load settles.
class FolderDialogRun final {
public:
    FolderDialogRun(const std::optional<std::string>& gameDir, const std::optional<std::string>& userDir,
                    bool countWeapons = false)
        : m_upper{&files::fmgFileManagerClass::Instance(), nullptr, nullptr} {
        const std::optional<std::string> game = Setting(gameDir, "--game-dir", mods::kGameFolderVariable);
        const std::optional<std::string> user =
            Setting(userDir, "--user-dir", framework::kUserFolderVariable);
        if (!m_ok)
            return;
        framework::StartServices(m_upper);
        m_started = true;
        mods::GameFolderSources sources = mods::GameFolderSources::FromEnvironment();
        sources.gameDirSetting = game;
        const std::u16string userFolder =
            user ? platform::ToInternalPath(*user) : framework::ResolveUserBaseFolder(false);
        m_selection.Start(userFolder, sources, countWeapons);
        if (m_selection.Workspace().stock.Count() == 0)
            std::fprintf(stderr, "sv2-weapons: warning: no stock weapons were found (is the game installed? "
                                 "SV2_GAME_DIR or --game-dir names its folder); every mod is counted and "
                                 "compared against an empty stock list\n");
    }
    ~FolderDialogRun() {
        if (!m_started)
            return;
        m_selection.Finish();
        framework::StopServices(m_upper);
    }
    FolderDialogRun(const FolderDialogRun&) = delete;
    FolderDialogRun& operator=(const FolderDialogRun&) = delete;

    // False when a setting named no folder; the command then ends with exit code 2.
    [[nodiscard]] bool Ok() const { return m_ok; }
    mods::FolderSelection& Selection() { return m_selection; }

    // What the load of the opened mod passed over or could not read, one line each.
    void PrintLoadNotes() {
        const mods::ModWorkspace& workspace = m_selection.Workspace();
        if (!workspace.recoveryNote.empty())
            std::fprintf(stderr, "sv2-weapons: %s\n", platform::Utf16ToUtf8(workspace.recoveryNote).c_str());
        for (const auto& skipped : workspace.skippedFolders)
            std::fprintf(stderr, "sv2-weapons: skipped folder %s: %s\n",
                         platform::Utf16ToUtf8(skipped.name).c_str(),
                         platform::Utf16ToUtf8(skipped.reason).c_str());
        for (const std::u16string& warning : workspace.loadWarnings)
            std::fprintf(stderr, "sv2-weapons: warning: %s\n", platform::Utf16ToUtf8(warning).c_str());
    }

    // Why OpenSavedGame(name) failed, as the end of a message.
    std::string WhyNotOpened(const std::string& name) {
        const std::u16string& root = m_selection.SavedGamesRoot();
        const std::string where = platform::Utf16ToUtf8(mods::HostText(root));
        if (root.size() + 1 + platform::Utf8ToUtf16(name).size() >= files::kMaxPath)
            return "the path of saved game " + name + " in " + where + " is longer than the " +
                   std::to_string(files::kMaxPath - 1) + "-character path limit";
        return name + ": no such saved game in " + where;
    }

private:
    // The option's value, else the environment variable's when set and not empty; it must name a
    // folder.
    std::optional<std::string> Setting(const std::optional<std::string>& option, const char* optionName,
                                       const char* variable) {
        std::optional<std::string> value = option;
        const char* name = optionName;
        if (!value) {
            if (const char* text = std::getenv(variable); text && *text) {
                value = std::string(text);
                name = variable;
            }
        }
        if (value && !platform::FolderExists(platform::ToInternalPath(*value))) {
            std::fprintf(stderr, "sv2-weapons: %s names %s, which is not a folder that can be entered\n",
                         name, value->c_str());
            m_ok = false;
        }
        return value;
    }

    framework::UpperServices m_upper;
    mods::FolderSelection m_selection;
    bool m_ok = true;
    bool m_started = false;
};

} // namespace sv2::cli
