/*
 * Locates the game's folder, mounts its stock catalog and reads the stock weapons from it.
 * FindGameFolder tries its sources in a fixed order and works through the current directory, so
 * each step starts from where the last one ended. ReadStockWeapons needs the mounted catalog, and
 * UnmountGameCatalog removes it by the same name. The saved-games helpers build the per-user
 * folder's path and, on request, create the folder.
 */
#include "mods/GameFolders.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/ApplicationShell.h"
#include "framework/ServicePointers.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/WineRegistry.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponListFile.h"

#include <cstdio>
#include <cstdlib>

namespace sv2::mods {

std::u16string StockCatalogName() {
    char name[32];
    // "%03d" pads 1 to "001", which with the extension gives "ObjectData001.CAT".
    std::snprintf(name, sizeof name, "%s%03d", "ObjectData", 1);
    std::u16string out(name, name + std::char_traits<char>::length(name));
    files::AppendExtension(files::kMaxPath, out, u"CAT");
    return out;
}

std::u16string SavedGamesRootFor(std::u16string_view userFolder) {
    std::u16string root;
    if (userFolder.empty() || !files::JoinPath(kMakerFolder, userFolder, root))
        return {};
    return root;
}

// The path is returned even when MakeFolder fails; an empty result means only that it could not be
// built.
std::u16string EnsureSavedGamesRoot(std::u16string_view userFolder) {
    std::u16string root = SavedGamesRootFor(userFolder);
    if (!root.empty() && !files::FolderExists(root))
        files::MakeFolder(root);
    return root;
}

GameFolderSources GameFolderSources::FromEnvironment() {
    GameFolderSources sources;
    if (framework::gApplicationShell)
        sources.startFolder = std::u16string(framework::gApplicationShell->GetStartFolder());
    if (sources.startFolder.empty())
        sources.startFolder = platform::GetProcessFolder();
    if (const char* dir = std::getenv(kGameFolderVariable); dir && *dir)
        sources.gameDirSetting = std::string(dir);
    if (const auto prefix = platform::GetWinePrefix(); prefix && !prefix->empty())
        sources.registryHiveFile = *prefix + "/system.reg";
    return sources;
}

std::optional<std::u16string> ReadRegisteredGameFolder(const std::string& registryHiveFile) {
    const auto hive = platform::WineRegistry::LoadFile(registryHiveFile);
    if (!hive)
        return std::nullopt;
    const auto path = hive->ReadStringAnyView(kGameRegistryKey, kGameRegistryValue);
    if (!path)
        return std::nullopt;
    // The value names a file in the game's folder; only its folder part is used. A value without
    // one names no folder at all.
    std::u16string folder;
    if (!files::GetFolderPart(*path, folder, files::kMaxPath) || folder.empty())
        return std::nullopt;
    return folder;
}

GameFolderResult FindGameFolder(const GameFolderSources& sources) {
    GameFolderResult result;
    files::ChangeFolder(sources.startFolder);

    // Tells whether a source worked: a setting whose folder cannot be entered falls through to the
    // registry, and that in turn to the fallback.
    bool entered = false;
    if (sources.gameDirSetting) {
        const std::u16string folder = platform::ToInternalPath(*sources.gameDirSetting);
        if (files::ChangeFolder(folder)) {
            entered = true;
            result.source = GameFolderResult::Source::Setting;
        }
    }
    if (!entered && sources.registryHiveFile) {
        if (const auto folder = ReadRegisteredGameFolder(*sources.registryHiveFile);
            folder && files::ChangeFolder(*folder)) {
            entered = true;
            result.source = GameFolderResult::Source::Registry;
        }
    }
    if (!entered) {
        // The start folder's parent by its path, not by "..": when the start folder was reached
        // through a link, ".." would lead beside the link's target instead.
        result.source = GameFolderResult::Source::BesideStartFolder;
        // "C:\Tools\Editor\" is cut to "C:\Tools\Editor", whose folder part is "C:\Tools".
        // Stopping at three characters keeps a drive root such as "C:\" whole.
        std::u16string trimmed = sources.startFolder;
        while (trimmed.size() > 3 && trimmed.back() == u'\\')
            trimmed.pop_back();
        std::u16string parent;
        if (files::GetFolderPart(trimmed, parent) && !parent.empty()) {
            // For "C:\Editor" the folder part can be "C:", which names the drive's current folder
            // rather than its root, so the backslash is put back.
            if (parent.size() == 2 && parent[1] == u':')
                parent += u'\\';
            files::ChangeFolder(parent);
        }
        files::ChangeFolder(kFallbackGameFolder);
    }
    // Taken before entering Objects, so it holds the folder searched even when Objects is not
    // there.
    files::GetCurrentFolder(result.gameFolder);

    if (files::ChangeFolder(u"Objects")) {
        result.objectsEntered = true;
        // The catalog is mounted by its bare name, so the Objects folder has to be the current one
        // by now.
        if (framework::gFileManager)
            result.catalogMounted = framework::gFileManager->MountCatalog(StockCatalogName(), 1) == 1;
    }
    return result;
}

void UnmountGameCatalog() {
    if (framework::gFileManager)
        framework::gFileManager->UnmountCatalog(StockCatalogName());
}

int ReadStockWeapons(weapons::WeaponArray& stock) {
    return weapons::ReadWeaponListFile(files::kSourceCatalogsOnly, stock, 0);
}

} // namespace sv2::mods
