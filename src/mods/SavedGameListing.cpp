/*
 * Finds the saved games that hold a mod for this editor and counts the weapons each would show.
 * ListSavedGames walks the saved-games folder, reads each Options.ini, applies the listing rule
 * and resolves the mod root, which CountModWeapons takes either at once or in a later call.
 * Counting is not purely a read: it first settles an interrupted save, which can change the mod on
 * disk. It then takes the weapon folders in two passes that share one slot per folder, the first
 * deciding which are entered and the second reading them.
 */
#include "mods/SavedGameListing.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "ini/IniFile.h"
#include "mods/ModDirectory.h"
#include "mods/OrderedWork.h"
#include "mods/SaveJournal.h"
#include "mods/SubfolderWalk.h"
#include "mods/WeaponNameIndex.h"
#include "mods/WeaponNameSafety.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"

namespace sv2::mods {

bool ListsForThisEditor(ini::IniFile& options) {
    if (!options.GetBool(kModsSection, kModsEnabledKey, 1))
        return false;
    if (options.HasKey(kModsSection, kEditorsKey)) {
        std::u16string editors = options.GetString(kModsSection, kEditorsKey);
        // The cut cannot turn another value into a match, since a text this long stays far longer
        // than the editor's name.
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
    // Cut before it is returned, so that ModRootFolder tests and resolves the same text.
    if (directory.size() > files::kMaxPath - 1)
        directory.resize(files::kMaxPath - 1);
    return directory;
}

std::u16string ModRootFolder(std::u16string_view savedGameFolder, std::u16string_view directory) {
    std::u16string root;
    // The safety test comes before the path is built, so a Directory that fails it is never looked
    // up on the disk.
    if (!directory.empty() && IsSafeModSubfolder(directory) &&
        files::ResolveFolder(files::AbsoluteIn(savedGameFolder, directory), root))
        return root;
    files::ResolveFolder(savedGameFolder, root);
    return root;
}

namespace {

// One weapon folder of a count, filled in by the parallel steps.
struct CountSlot {
    bool safe = false;
    SubfolderWalk::Probe probe;
    // Set in the first pass and read in the second, which therefore must not start before the
    // first has ended.
    bool entered = false;
    std::unique_ptr<weapons::WeaponRecord> record;
};

} // namespace

int CountModWeapons(std::u16string_view modRoot, const weapons::WeaponArray& stock, unsigned threads,
                    std::u16string* recoveryNote, std::stop_token stop) {
    if (threads == 0)
        threads = DefaultLoadThreads();
    // The stock count is also the answer for a mod without an Objects\Weapons folder; that early
    // return leaves recoveryNote untouched.
    int count = stock.Count();
    std::u16string objects;
    std::u16string weaponsPath;
    std::u16string weaponsFolder;
    if (modRoot.empty() || !files::JoinPath(u"Objects", modRoot, objects) || !files::FolderExists(objects) ||
        !files::JoinPath(u"Weapons", objects, weaponsPath) ||
        !files::ResolveFolder(weaponsPath, weaponsFolder))
        return count;
    // A save that was killed is settled first, so that the count is that of one mod.
    std::u16string note = RecoverInterruptedSave(weaponsFolder).message;
    // Assigned even when empty, so a text left from an earlier call does not survive.
    if (recoveryNote != nullptr)
        *recoveryNote = std::move(note);
    weapons::WeaponArray modList;
    std::u16string listFile;
    files::JoinPath(weapons::kWeaponListFileName, weaponsFolder, listFile);
    const bool ownList = files::FileExists(listFile, files::kSourceDiskOnly) == 1;
    if (ownList) {
        weapons::ReadWeaponListFile(files::kSourceDiskOnly, modList, 0, weaponsFolder);
        // The mod's own list replaces the stock count and is not added to it: with 300 stock
        // weapons, 12 in the list and 2 new folder weapons, the result is 14.
        count = modList.Count();
    }
    // Names already counted: the base list, and every new folder weapon so far (two folders whose
    // names differ only in case load as one weapon).
    WeaponNameIndex counted(ownList ? modList : stock);
    SubfolderWalk walk(weaponsFolder);
    const std::vector<std::u16string>& names = walk.Names();
    // Sized once before the passes, so each callback can work on the slot of its own index without
    // moving the others.
    std::vector<CountSlot> slots(names.size());
    const bool probed = RunInOrder(
        names.size(), threads,
        [&](std::size_t i) {
            slots[i].safe = IsSafeWeaponFolderName(names[i]);
            if (slots[i].safe)
                slots[i].probe = walk.ProbeSubfolder(names[i]);
        },
        [&](std::size_t i) {
            // The safe flag is tested first because an unsafe name was never probed, and its empty
            // probe must not reach Admit.
            slots[i].entered = slots[i].safe && walk.Admit(slots[i].probe) == SubfolderWalk::Entry::Entered;
            return !stop.stop_requested();
        });
    if (!probed)
        return kNotCounted;
    const bool read = RunInOrder(
        names.size(), threads,
        [&](std::size_t i) {
            if (slots[i].entered) {
                // Set up for each folder on its own and kept until the read below has ended.
                const platform::ReadingBelow below(walk.HeldFolder());
                slots[i].record = weapons::PeekWeaponFolder(slots[i].probe.path, names[i]);
            }
        },
        [&](std::size_t i) {
            // Taken out of the slot so that the record is freed at the end of this step, not held
            // until all folders are counted. The name below points into it and must not be used
            // later.
            const std::unique_ptr<weapons::WeaponRecord> record = std::move(slots[i].record);
            if (record) {
                const std::u16string_view name = WeaponName(*record);
                // The name compared is the one in the record, not the folder's. The count is
                // raised before the name is added, so after 12 weapons a new one is entered with
                // 13.
                if (!counted.Contains(name)) {
                    ++count;
                    counted.Add(name, count);
                }
            }
            return !stop.stop_requested();
        });
    // A stopped pass gives up its partial count, which would look like a real one.
    return read ? count : kNotCounted;
}

std::vector<SavedGameRow> ListSavedGames(std::u16string_view savedGamesRoot,
                                         const weapons::WeaponArray& stock,
                                         std::vector<ModWorkspace::SkippedFolder>* skipped, bool countWeapons,
                                         std::vector<ModWorkspace::SkippedFolder>* recovered) {
    std::vector<SavedGameRow> rows;
    std::u16string root;
    // A root that cannot be resolved gives an empty list, with nothing added to skipped.
    if (!files::ResolveFolder(savedGamesRoot, root))
        return rows;
    auto skip = [skipped](const std::u16string& folder, std::u16string reason) {
        if (skipped != nullptr)
            skipped->push_back({folder, std::move(reason)});
    };
    SubfolderWalk walk(root);
    for (const std::u16string& folder : walk.Names()) {
        // Tested before the visit, so an unusable name is reported with its own reason and never
        // entered.
        if (const UnsafeNameReason unsafe = CheckWeaponFolderName(folder); unsafe != UnsafeNameReason::None) {
            skip(folder, std::u16string(DescribeUnsafeName(unsafe)));
            continue;
        }
        std::u16string path;
        if (const SubfolderWalk::Entry entry = walk.Visit(folder, &path);
            entry != SubfolderWalk::Entry::Entered) {
            skip(folder, DescribeNotEntered(entry));
            continue;
        }
        // A new object for each folder, so no settings carry over from the previous saved game.
        // Its folder is set before Open, which is given only the bare file name.
        ini::IniFile options;
        options.SetFolder(path);
        // The disk is asked by full path but the catalogs by bare name, so an Options.ini found
        // there lets every folder through to the listing rule.
        if (files::FileExists(files::AbsoluteIn(path, kOptionsFileName), files::kSourceDiskOnly) ||
            files::FileExists(kOptionsFileName, files::kSourceCatalogsOnly)) {
            options.Open(kOptionsFileName);
            if (ListsForThisEditor(options)) {
                SavedGameRow row;
                row.folderName = folder;
                row.modRoot = ModRootFolder(path, ReadModDirectory(options));
                std::u16string note;
                // Without counting, no interrupted save is settled here either, and the note stays
                // empty.
                row.weaponCount = countWeapons ? CountModWeapons(row.modRoot, stock, 0, &note) : kNotCounted;
                if (!note.empty() && recovered != nullptr)
                    recovered->push_back({folder, std::move(note)});
                rows.push_back(std::move(row));
            }
            options.Close();
        }
    }
    return rows;
}

} // namespace sv2::mods
