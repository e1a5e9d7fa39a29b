#include "mods/ModLoader.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "mods/ModWorkspace.h"
#include "mods/SavedGameListing.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "mods/WeaponNameSafety.h"
#include "platform/CaseFolding.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"

namespace sv2::mods {

int FindWeaponByName(std::u16string_view name, const weapons::WeaponArray& array) {
    for (int i = 0; i < array.Count(); ++i) {
        const weapons::WeaponRecord* record = array.At(i);
        if (record && platform::EqualsNoCase(WeaponName(*record), name))
            return i;
    }
    return -1;
}

void CopyStockToMod(ModWorkspace& workspace, int extraRoom) {
    workspace.mod.Free();
    workspace.mod.Reserve(workspace.stock.Count() + extraRoom);
    for (const auto& record : workspace.stock.Records()) {
        if (!record)
            continue;
        auto copy = weapons::CopyRecord(*record);
        if (copy)
            workspace.mod.Append(copy);
    }
    workspace.modFromFolder.assign(static_cast<std::size_t>(workspace.mod.Count()), false);
}

void LoadModWeapons(ModWorkspace& workspace, std::u16string_view directory) {
    EnterModRoot(directory);
    files::GetCurrentFolder(workspace.modFolder);
    workspace.modWeaponsFolder.clear();
    std::u16string objects;
    if (files::JoinPath(u"Objects", workspace.modFolder, objects))
        files::JoinPath(u"Weapons", objects, workspace.modWeaponsFolder);

    files::PushFolder();
    if (!files::ChangeFolder(u"Objects") || !files::ChangeFolder(u"Weapons")) {
        CopyStockToMod(workspace, 0);
        files::PopFolder();
        return;
    }
    SubfolderWalk walk;
    const int extraRoom = static_cast<int>(walk.Names().size());
    if (files::FileExists(weapons::kWeaponListFileName, files::kSourceDiskOnly)) {
        workspace.mod.Free();
        if (weapons::ReadWeaponListFile(files::kSourceDiskOnly, workspace.mod, extraRoom))
            workspace.modFromFolder.assign(static_cast<std::size_t>(workspace.mod.Count()), false);
        else
            CopyStockToMod(workspace, extraRoom);
    } else {
        CopyStockToMod(workspace, extraRoom);
    }

    WeaponNameIndex index(workspace.mod);
    workspace.skippedFolders.clear();
    for (const std::u16string& folder : walk.Names()) {
        if (const UnsafeNameReason unsafe = CheckWeaponFolderName(folder); unsafe != UnsafeNameReason::None) {
            workspace.skippedFolders.push_back({folder, std::u16string(DescribeUnsafeName(unsafe))});
            continue;
        }
        switch (walk.EnterWithReason(folder)) {
        case SubfolderWalk::Entry::Entered:
            break;
        case SubfolderWalk::Entry::CannotEnter:
            workspace.skippedFolders.push_back(
                {folder, u"cannot be entered (a broken link, a link loop or no permission)"});
            continue;
        case SubfolderWalk::Entry::SeenAlready:
            workspace.skippedFolders.push_back({folder, u"leads to a folder that was read already"});
            continue;
        }
        if (auto record = weapons::ReadWeaponFolder(folder)) {
            const std::u16string name(WeaponName(*record));
            const int at = index.Find(name);
            if (at >= 0) {
                workspace.mod.Replace(at, std::move(record));
                workspace.modFromFolder[static_cast<std::size_t>(at)] = true;
            } else if (workspace.mod.Append(record)) {
                index.Add(name, workspace.mod.Count() - 1);
                workspace.modFromFolder.push_back(true);
            }
        }
        walk.Leave();
    }
    files::PopFolder();
}

} // namespace sv2::mods
