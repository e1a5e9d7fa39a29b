#include "mods/SavedGameListing.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/StringUtils.h"
#include "ini/IniFile.h"
#include "mods/ModDirectory.h"
#include "mods/SaveJournal.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "mods/WeaponNameSafety.h"
#include "platform/CaseFolding.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"

namespace sv2::mods {

bool ListsForThisEditor(ini::IniFile& options) {
    if (!options.GetBool(kModsSection, kModsEnabledKey, 1))
        return false;
    if (options.HasKey(kModsSection, kEditorsKey)) {
        std::u16string editors = options.GetString(kModsSection, kEditorsKey);
        if (editors.size() > files::kMaxPath - 1)
            editors.resize(files::kMaxPath - 1);
        return platform::EqualsNoCase(editors, kEditorName);
    }
    if (!options.HasSection(kMergedTitlesSection))
        return true;
    for (std::u16string_view title : kMergedTitles) {
        if (options.HasKey(kMergedTitlesSection, title))
            return true;
    }
    return false;
}

std::u16string ReadModDirectory(ini::IniFile& options) {
    std::u16string directory = options.GetString(kModsSection, kDirectoryKey, u"");
    if (directory.size() > files::kMaxPath - 1)
        directory.resize(files::kMaxPath - 1);
    return directory;
}

bool EnterModRoot(std::u16string_view directory) {
    if (directory.empty() || !IsSafeModSubfolder(directory))
        return false;
    return files::ChangeFolder(directory) == 1;
}

int CountModWeapons(const weapons::WeaponArray& stock, std::u16string* recoveryNote) {
    int count = stock.Count();
    files::PushFolder();
    if (!files::ChangeFolder(u"Objects") || !files::ChangeFolder(u"Weapons")) {
        files::PopFolder();
        return count;
    }
    // A save that was killed is settled first, so that the count is that of one mod.
    std::u16string weaponsFolder;
    files::GetCurrentFolder(weaponsFolder);
    std::u16string note = RecoverInterruptedSave(weaponsFolder).message;
    if (recoveryNote != nullptr)
        *recoveryNote = std::move(note);
    weapons::WeaponArray modList;
    const bool ownList = files::FileExists(weapons::kWeaponListFileName, files::kSourceDiskOnly) == 1;
    if (ownList) {
        weapons::ReadWeaponListFile(files::kSourceDiskOnly, modList, 0);
        count = modList.Count();
    }
    // Names already counted: the base list, and every new folder weapon so far (two folders whose
    // names differ only in case load as one weapon).
    WeaponNameIndex counted(ownList ? modList : stock);
    SubfolderWalk walk;
    for (const std::u16string& folder : walk.Names()) {
        if (!IsSafeWeaponFolderName(folder) || !walk.Enter(folder))
            continue;
        if (const auto record = weapons::ReadWeaponFolder(folder)) {
            const std::u16string_view name = WeaponName(*record);
            if (!counted.Contains(name)) {
                ++count;
                counted.Add(name, count);
            }
        }
        walk.Leave();
    }
    files::PopFolder();
    return count;
}

std::vector<SavedGameRow> ListSavedGames(std::u16string_view savedGamesRoot,
                                         const weapons::WeaponArray& stock,
                                         std::vector<ModWorkspace::SkippedFolder>* skipped,
                                         std::vector<ModWorkspace::SkippedFolder>* recovered) {
    std::vector<SavedGameRow> rows;
    if (!files::ChangeFolder(savedGamesRoot))
        return rows;
    auto skip = [skipped](const std::u16string& folder, std::u16string reason) {
        if (skipped != nullptr)
            skipped->push_back({folder, std::move(reason)});
    };
    SubfolderWalk walk;
    for (const std::u16string& folder : walk.Names()) {
        if (const UnsafeNameReason unsafe = CheckWeaponFolderName(folder); unsafe != UnsafeNameReason::None) {
            skip(folder, std::u16string(DescribeUnsafeName(unsafe)));
            continue;
        }
        if (const SubfolderWalk::Entry entry = walk.EnterWithReason(folder);
            entry != SubfolderWalk::Entry::Entered) {
            skip(folder, DescribeNotEntered(entry));
            continue;
        }
        if (files::FileExists(kOptionsFileName, files::kSourceDiskThenCatalogs)) {
            ini::IniFile options;
            options.Open(kOptionsFileName);
            if (ListsForThisEditor(options)) {
                SavedGameRow row;
                row.folderName = folder;
                EnterModRoot(ReadModDirectory(options));
                std::u16string note;
                row.weaponCount = CountModWeapons(stock, &note);
                if (!note.empty() && recovered != nullptr)
                    recovered->push_back({folder, std::move(note)});
                rows.push_back(std::move(row));
            }
            options.Close();
        }
        walk.Leave();
    }
    return rows;
}

} // namespace sv2::mods
