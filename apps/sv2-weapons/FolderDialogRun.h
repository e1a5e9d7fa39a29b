#pragma once

#include "files/FileManager.h"
#include "framework/ServiceStartup.h"
#include "framework/UserBaseFolder.h"
#include "mods/FolderSelection.h"
#include "platform/HostPaths.h"

#include <optional>
#include <string>

namespace sv2::cli {

// The game and per-user folders of the folder dialog, with the services running for as long as
// this object lives. --game-dir stands in for SV2_GAME_DIR and --user-dir for SV2_USER_DIR.
class FolderDialogRun final {
public:
    FolderDialogRun(const std::optional<std::string>& gameDir, const std::optional<std::string>& userDir)
        : m_upper{&files::fmgFileManagerClass::Instance(), nullptr, nullptr} {
        framework::StartServices(m_upper);
        mods::GameFolderSources sources = mods::GameFolderSources::FromEnvironment();
        if (gameDir)
            sources.gameDirSetting = *gameDir;
        const std::u16string userFolder =
            userDir ? platform::ToInternalPath(*userDir) : framework::ResolveUserBaseFolder();
        m_selection.Start(userFolder, sources);
    }
    ~FolderDialogRun() {
        m_selection.Finish();
        framework::StopServices(m_upper);
    }
    FolderDialogRun(const FolderDialogRun&) = delete;
    FolderDialogRun& operator=(const FolderDialogRun&) = delete;

    mods::FolderSelection& Selection() { return m_selection; }

private:
    framework::UpperServices m_upper;
    mods::FolderSelection m_selection;
};

} // namespace sv2::cli
