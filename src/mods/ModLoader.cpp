#include "mods/ModLoader.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "mods/HostText.h"
#include "mods/ModWorkspace.h"
#include "mods/OrderedWork.h"
#include "mods/SaveJournal.h"
#include "mods/SavedGameListing.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "mods/WeaponNameSafety.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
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

namespace {

// Records a file that is there but cannot be read, with why; true when it is such a file. A file
// that is simply missing is no news.
bool NoteUnreadable(ModWorkspace& workspace, const std::u16string& path) {
    if (path.empty())
        return false;
    platform::FileError error;
    const int fd = platform::OpenFileForReading(files::AbsolutePath(path), nullptr, &error);
    if (fd >= 0) {
        platform::CloseFile(fd);
        return false;
    }
    if (error.NotFound())
        return false;
    workspace.unreadPaths.push_back(path);
    workspace.loadWarnings.push_back(HostText(path) + u" " +
                                     platform::Utf8ToUtf16(platform::DescribeFileError(error)));
    return true;
}

// A folder that exists but cannot be entered hides the mod's weapons; say so.
void NoteUnenterable(ModWorkspace& workspace, const std::u16string& path) {
    if (path.empty() || files::FolderExists(path) || !platform::GetFolderIdentity(path))
        return;
    workspace.unreadPaths.push_back(path);
    workspace.loadWarnings.push_back(
        HostText(path) + u" cannot be entered (no permission); the mod's own weapons in it were not read");
}

// What reading a weapon folder had to leave out: its warnings, and the files it could not read as
// paths (the reader names them relative to the weapon folder, where it ran). A folder whose weapon
// did not load for such a file holds a weapon nobody has seen; it is noted so that a save keeps it.
void NoteFolderReading(ModWorkspace& workspace, std::u16string_view folder,
                       const weapons::IniReadNotes& notes, bool loaded) {
    workspace.loadWarnings.insert(workspace.loadWarnings.end(), notes.warnings.begin(), notes.warnings.end());
    if (!loaded && !notes.missingDataFile.empty())
        workspace.skippedFolders.push_back(
            {std::u16string(folder), u"its data file " + notes.missingDataFile + u" is missing"});
    if (notes.unreadFiles.empty())
        return;
    std::u16string folderPath;
    files::JoinPath(folder, workspace.modWeaponsFolder, folderPath);
    for (const std::u16string& file : notes.unreadFiles) {
        std::u16string path;
        if (files::ResolvePath(folderPath, file, path))
            workspace.unreadPaths.push_back(std::move(path));
    }
    if (!loaded && !folderPath.empty())
        workspace.unreadWeaponFolders.push_back(std::move(folderPath));
}

// Mods made on Windows may hold both "Weapons" and "weapons"; only one of them is read.
void WarnAboutCaseTwins(ModWorkspace& workspace, const std::u16string& folder, std::u16string_view name) {
    const auto entries = platform::ListFolder(folder);
    if (!entries)
        return;
    std::vector<std::u16string> twins;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.isFolder && platform::EqualsNoCase(entry.name, name))
            twins.push_back(entry.name);
    }
    if (twins.size() < 2)
        return;
    std::u16string path;
    files::JoinPath(name, folder, path);
    std::u16string text = u"folders ";
    for (std::size_t i = 0; i < twins.size(); ++i)
        text += (i == 0 ? u"" : u", ") + twins[i];
    text += u" in " + HostText(folder) + u" differ only in case; only " +
            HostText(path).substr(HostText(folder).size() + 1) + u" is read";
    workspace.loadWarnings.push_back(std::move(text));
}

} // namespace

namespace {

// One weapon folder of a load, as the parallel steps fill it in listing order.
struct FolderSlot {
    bool bookkeeping = false; // the save's staging folder: never a weapon
    UnsafeNameReason unsafe = UnsafeNameReason::None;
    SubfolderWalk::Probe probe;
    SubfolderWalk::Entry entry = SubfolderWalk::Entry::CannotEnter;
    std::unique_ptr<weapons::WeaponRecord> record;
    weapons::IniReadNotes notes;
};

} // namespace

bool LoadModWeapons(ModWorkspace& workspace, std::u16string_view savedGameFolder,
                    std::u16string_view directory, const LoadProgress& progress, unsigned threads) {
    if (threads == 0)
        threads = DefaultLoadThreads();
    workspace.modFolder = ModRootFolder(savedGameFolder, directory);
    workspace.modWeaponsFolder.clear();
    std::u16string objects;
    // Without a root there is nothing to read: "Objects" alone would be taken in whatever the
    // current directory is.
    if (!workspace.modFolder.empty() && files::JoinPath(u"Objects", workspace.modFolder, objects))
        files::JoinPath(u"Weapons", objects, workspace.modWeaponsFolder);

    workspace.skippedFolders.clear();
    workspace.loadWarnings.clear();
    workspace.unreadPaths.clear();
    workspace.unreadWeaponFolders.clear();
    // A save that was killed is settled before anything is read, so the load sees one mod.
    workspace.recoveryNote = RecoverInterruptedSave(workspace.modWeaponsFolder).message;
    WarnAboutCaseTwins(workspace, workspace.modFolder, u"Objects");
    WarnAboutCaseTwins(workspace, objects, u"Weapons");

    std::u16string weaponsFolder;
    if (objects.empty() || !files::FolderExists(objects) ||
        !files::ResolveFolder(workspace.modWeaponsFolder, weaponsFolder)) {
        NoteUnenterable(workspace, objects);
        NoteUnenterable(workspace, workspace.modWeaponsFolder);
        CopyStockToMod(workspace, 0);
        return true;
    }
    SubfolderWalk walk(weaponsFolder);
    const int extraRoom = static_cast<int>(walk.Names().size());
    std::u16string listFile;
    files::JoinPath(weapons::kWeaponListFileName, workspace.modWeaponsFolder, listFile);
    if (NoteUnreadable(workspace, listFile)) {
        // Its weapons are unknown: the stock list stands in, as for a damaged file.
        CopyStockToMod(workspace, extraRoom);
    } else if (files::FileExists(listFile, files::kSourceDiskOnly)) {
        workspace.mod.Free();
        if (weapons::ReadWeaponListFile(files::kSourceDiskOnly, workspace.mod, extraRoom, weaponsFolder))
            workspace.modFromFolder.assign(static_cast<std::size_t>(workspace.mod.Count()), false);
        else
            CopyStockToMod(workspace, extraRoom);
    } else {
        CopyStockToMod(workspace, extraRoom);
    }

    // The folders are looked at and read on several threads, and their results merged here in
    // listing order, exactly as one thread walking them would: first each folder is looked at
    // (which ones lead to the same folder depends on the order), then the folders to read are
    // read.
    const std::vector<std::u16string>& names = walk.Names();
    std::vector<FolderSlot> slots(names.size());
    RunInOrder(
        names.size(), threads,
        [&](std::size_t i) {
            slots[i].bookkeeping = IsSaveBookkeepingName(names[i]);
            if (slots[i].bookkeeping)
                return;
            slots[i].unsafe = CheckWeaponFolderName(names[i]);
            if (slots[i].unsafe == UnsafeNameReason::None)
                slots[i].probe = walk.ProbeSubfolder(names[i]);
        },
        [&](std::size_t i) {
            if (!slots[i].bookkeeping && slots[i].unsafe == UnsafeNameReason::None)
                slots[i].entry = walk.Admit(slots[i].probe);
            return true;
        });

    WeaponNameIndex index(workspace.mod);
    const int total = static_cast<int>(names.size());
    const bool finished = RunInOrder(
        names.size(), threads,
        [&](std::size_t i) {
            FolderSlot& slot = slots[i];
            if (!slot.bookkeeping && slot.unsafe == UnsafeNameReason::None &&
                slot.entry == SubfolderWalk::Entry::Entered) {
                const platform::ReadingBelow below(walk.HeldFolder());
                slot.record = weapons::ReadWeaponFolder(slot.probe.path, names[i], &slot.notes);
            }
        },
        [&](std::size_t i) {
            if (progress && !progress(static_cast<int>(i), total))
                return false;
            FolderSlot slot = std::move(slots[i]);
            const std::u16string& folder = names[i];
            if (slot.bookkeeping)
                return true;
            if (slot.unsafe != UnsafeNameReason::None) {
                workspace.skippedFolders.push_back({folder, std::u16string(DescribeUnsafeName(slot.unsafe))});
                return true;
            }
            if (slot.entry != SubfolderWalk::Entry::Entered) {
                workspace.skippedFolders.push_back({folder, DescribeNotEntered(slot.entry)});
                return true;
            }
            NoteFolderReading(workspace, folder, slot.notes, slot.record != nullptr);
            if (slot.record) {
                const std::u16string name(WeaponName(*slot.record));
                const int at = index.Find(name);
                if (at >= 0) {
                    workspace.mod.Replace(at, std::move(slot.record));
                    workspace.modFromFolder[static_cast<std::size_t>(at)] = true;
                } else if (workspace.mod.Append(slot.record)) {
                    index.Add(name, workspace.mod.Count() - 1);
                    workspace.modFromFolder.push_back(true);
                } else {
                    // The array is full (it holds at most 32,768 weapons): the weapon is not
                    // shown, so a save must keep its folder rather than retire it as deleted.
                    std::u16string folderPath;
                    files::JoinPath(folder, workspace.modWeaponsFolder, folderPath);
                    workspace.loadWarnings.push_back(u"weapon folder " + folder +
                                                     u" was not loaded: the mod holds more weapons than "
                                                     u"the editor can list; a save leaves it as it is");
                    if (!folderPath.empty())
                        workspace.unreadWeaponFolders.push_back(std::move(folderPath));
                }
            }
            return true;
        });
    if (!finished) {
        workspace.mod.Free();
        workspace.modFromFolder.clear();
        return false;
    }
    if (progress)
        progress(total, total);
    return true;
}

} // namespace sv2::mods
