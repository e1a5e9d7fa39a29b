#include "mods/ModSaver.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/MessageBoxes.h"
#include "framework/SaveChangesPrompt.h"
#include "ini/IniFile.h"
#include "mods/ModWorkspace.h"
#include "mods/StockComparison.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "platform/CaseFolding.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace sv2::mods {

namespace {

std::u16string Relative(std::u16string_view folder, std::u16string_view file) {
    std::u16string out;
    files::JoinPath(file, folder, out);
    return out.empty() ? std::u16string(file) : out;
}

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string out;
    if (folder.empty() || name.empty() || !files::JoinPath(name, folder, out))
        return {};
    return out;
}

} // namespace

std::u16string WeaponIniFileName(std::u16string_view weaponName) {
    std::u16string out;
    files::ChangeExtension(weaponName, u"INI", out);
    return out;
}

std::u16string WeaponDataFileName(std::u16string_view weaponName) {
    std::u16string out(weaponName);
    out += kDataFileSuffix;
    if (out.size() > files::kMaxPath - 1)
        return {};
    return out;
}

ModSavePlan PlanModSave(const ModWorkspace& workspace) {
    ModSavePlan plan;
    std::u16string objects = Join(workspace.modFolder, u"Objects");
    plan.weaponsFolder = Join(objects, u"Weapons");
    // A mod folder that cannot be entered must not send the writes anywhere else.
    plan.usable = !plan.weaponsFolder.empty() && files::FolderExists(workspace.modFolder);
    if (!plan.usable)
        return plan;
    const std::u16string& weaponsFolder = plan.weaponsFolder;
    // What the load could not read stays as it is: its contents are unknown. So does a weapon
    // folder whose weapon could not be read for such a file.
    auto among = [](const std::vector<std::u16string>& paths, std::u16string_view path) {
        return std::any_of(paths.begin(), paths.end(),
                           [path](const std::u16string& p) { return platform::EqualsNoCase(p, path); });
    };
    auto unread = [&](std::u16string_view path) { return among(workspace.unreadPaths, path); };
    auto unreadFolder = [&](std::u16string_view folder) {
        const std::u16string folderPath = Join(weaponsFolder, folder);
        return among(workspace.unreadWeaponFolders, folderPath) ||
               unread(Join(folderPath, WeaponIniFileName(folder))) ||
               unread(Join(folderPath, WeaponDataFileName(folder)));
    };
    auto add = [&plan](SaveAction::Kind kind, std::u16string path, std::u16string shown) -> SaveAction& {
        SaveAction action;
        action.kind = kind;
        action.path = std::move(path);
        action.shown = std::move(shown);
        plan.actions.push_back(std::move(action));
        return plan.actions.back();
    };
    const bool weaponsExist = files::FolderExists(weaponsFolder) == 1;
    if (!weaponsExist) {
        if (!files::FolderExists(objects))
            add(SaveAction::Kind::MakeFolder, objects, u"Objects");
        add(SaveAction::Kind::MakeFolder, weaponsFolder, u"Objects\\Weapons");
    }

    // The names each step asks about, gathered once so that every question is one look-up.
    std::unordered_set<std::u16string> listNames;
    for (const weapons::WeaponRecord* record : workspace.list)
        listNames.insert(WeaponNameKey(WeaponName(*record)));

    // 2. Retire the folders of weapons that left the list. Every folder is entered in listing
    // order, as the load entered them, so a link to a folder already seen is passed over here
    // just as the load passed over it.
    // The weapon folders by name key, each with its name as on disk.
    std::unordered_map<std::u16string, std::u16string> folderNames;
    std::unordered_set<std::u16string> caseTwins; // the keys more than one folder's name gives
    if (weaponsExist) {
        std::u16string walked;
        files::ResolveFolder(weaponsFolder, walked);
        SubfolderWalk walk(walked);
        for (const std::u16string& folder : walk.Names()) {
            if (!IsSafeWeaponFolderName(folder))
                continue;
            if (const auto [known, added] = folderNames.emplace(WeaponNameKey(folder), folder); !added)
                caseTwins.insert(known->first);
        }
        for (const std::u16string& folder : walk.Names()) {
            std::u16string visited;
            if (!IsSafeWeaponFolderName(folder) ||
                walk.Visit(folder, &visited) != SubfolderWalk::Entry::Entered)
                continue;
            const std::u16string iniName = WeaponIniFileName(folder);
            const std::u16string folderPath = Join(weaponsFolder, folder);
            if (!listNames.contains(WeaponNameKey(folder)) && !iniName.empty() && unreadFolder(folder)) {
                plan.keptFiles.push_back(Relative(folder, iniName));
            } else if (!listNames.contains(WeaponNameKey(folder)) && !iniName.empty() &&
                       files::FileExists(files::AbsoluteIn(visited, iniName), files::kSourceDiskOnly)) {
                // Only a file on disk can be retired: a name that only a catalog holds has
                // nothing in the folder to rename.
                SaveAction& retire =
                    add(SaveAction::Kind::RetireIni, Join(folderPath, iniName), Relative(folder, iniName));
                retire.target = Join(folderPath, folder + std::u16string(kRetiredSuffix));
                retire.weaponName = folder;
            }
        }
    }

    // 4 (planned before 3, which depends on it). Which weapons get their folders written.
    const WeaponNameIndex modIndex(workspace.mod);
    // Which weapons equal stock is the shared comparison's question, as in the State column.
    const StockComparison stock(workspace.stock);
    bool keptNowhere = false;
    std::vector<int> writes;
    std::vector<std::pair<std::u16string, std::u16string>> respellings; // folder, weapon name
    int index = 0;
    for (const weapons::WeaponRecord* record : workspace.list) {
        const int at = index++;
        const std::u16string name(WeaponName(*record));
        const UnsafeNameReason unsafe = CheckWeaponFolderName(name);
        const auto folder =
            unsafe == UnsafeNameReason::None ? folderNames.find(WeaponNameKey(name)) : folderNames.end();
        const bool hasFolder = folder != folderNames.end();

        const int modAt = modIndex.Find(name);
        const weapons::WeaponRecord* modRecord = modAt >= 0 ? workspace.mod.At(modAt) : nullptr;
        const bool sameAsMod = modRecord && StockComparison::Same(*record, *modRecord);
        const bool sameAsStock = stock.StateOf(*record) == StockState::Stock;
        // The stock comparison is made while walking the mod's records of other names, that is
        // when some record stands before the first one of this name (or there is none of it).
        const bool otherNameFirst = modAt >= 0 ? modAt > 0 : workspace.mod.Count() > 0;

        const bool write = !sameAsMod && !(otherNameFirst && !hasFolder && sameAsStock);

        const bool folderKeepsIt = sameAsMod && hasFolder &&
                                   workspace.modFromFolder.size() > static_cast<std::size_t>(modAt) &&
                                   workspace.modFromFolder[static_cast<std::size_t>(modAt)];
        // A folder the load could not read is not written over either; the weapon is then kept by
        // the list file, as one that cannot have a folder is.
        const bool folderUnread = write && hasFolder && unreadFolder(folder->second);
        if (folderUnread)
            plan.keptFiles.push_back(Relative(folder->second, WeaponIniFileName(folder->second)));
        const bool writtenToFolder = write && unsafe == UnsafeNameReason::None && !folderUnread;
        if (!writtenToFolder && !folderKeepsIt && !sameAsStock)
            keptNowhere = true;
        if (write && unsafe != UnsafeNameReason::None)
            plan.skippedWeapons.push_back({name, unsafe});
        if (writtenToFolder) {
            writes.push_back(at);
            if (hasFolder && folder->second != name && !caseTwins.contains(folder->first))
                respellings.emplace_back(folder->second, name);
            if (!hasFolder) {
                add(SaveAction::Kind::MakeFolder, Join(weaponsFolder, name), name).weaponName = name;
                folderNames.emplace(WeaponNameKey(name), name);
            }
        }
    }

    // 3. The list file. It is replaced in one step rather than deleted first, so a failed write
    // leaves the mod's previous list in place.
    bool stockMissing = false;
    for (const auto& stockRecord : workspace.stock.Records()) {
        if (stockRecord && !listNames.contains(WeaponNameKey(WeaponName(*stockRecord)))) {
            stockMissing = true;
            break;
        }
    }
    plan.listFileNeeded = stockMissing || keptNowhere;
    const std::u16string listFile(weapons::kWeaponListFileName);
    if (unread(Join(weaponsFolder, listFile)))
        plan.keptFiles.push_back(listFile);
    else if (plan.listFileNeeded)
        add(SaveAction::Kind::WriteListFile, Join(weaponsFolder, listFile), listFile);
    else if (weaponsExist && files::FileExists(Join(weaponsFolder, listFile), files::kSourceDiskOnly))
        add(SaveAction::Kind::DeleteFile, Join(weaponsFolder, listFile), listFile);
    std::u16string listIni;
    files::ChangeExtension(listFile, u"ini", listIni);
    if (weaponsExist && files::FileExists(Join(weaponsFolder, listIni), files::kSourceDiskOnly))
        add(SaveAction::Kind::DeleteFile, Join(weaponsFolder, listIni), listIni);

    // 4. The weapon folders.
    for (const int at : writes) {
        const std::u16string name(WeaponName(workspace.list.At(at)));
        const std::u16string iniName = WeaponIniFileName(name);
        const std::u16string dataName = WeaponDataFileName(name);
        const std::u16string folderPath = Join(weaponsFolder, name);
        SaveAction& write = add(SaveAction::Kind::WriteWeapon, Join(folderPath, iniName),
                                Relative(name, iniName.empty() ? name : iniName));
        write.target = Join(folderPath, dataName);
        write.weaponName = name;
        write.weapon = at;
    }

    // 5. The folders respelt, last: every step before them names them as they are spelt now.
    for (const auto& [folder, name] : respellings) {
        SaveAction& respell = add(SaveAction::Kind::RenameFolder, Join(weaponsFolder, folder), folder);
        respell.target = Join(weaponsFolder, name);
        respell.weaponName = name;
    }
    return plan;
}

} // namespace sv2::mods
