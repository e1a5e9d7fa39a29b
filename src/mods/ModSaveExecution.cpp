/*
 * Carries out a planned mod save so that it takes effect as a whole or leaves the old files in
 * place. SaveRun goes through Prepare, Stage and Commit in that order: the plan's actions become
 * file bytes in memory and a list of journal steps, the bytes are written to a staging folder
 * inside the weapons folder, and the journal steps then move them into place. Each stage relies on
 * what the one before it collected in the members. ExecuteModSave drives the run, reports
 * progress, and shows the message boxes once the outcome is settled.
 */
#include "mods/ModSaver.h"

#include "files/FolderUtils.h"
#include "framework/MessageBoxes.h"
#include "framework/SaveChangesPrompt.h"
#include "ini/IniFile.h"
#include "mods/ModWorkspace.h"
#include "mods/SaveJournal.h"
#include "mods/WeaponNameIndex.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace sv2::mods {

namespace {

constexpr std::u16string_view kWeaponDataSection = u"WeaponData";
constexpr std::u16string_view kObjectFullNameKey = u"ObjectFullName";
constexpr std::u16string_view kObjectDataFileKey = u"ObjectDataFile";
// A message box holds at most 1023 characters; lists of names stop well before that.
constexpr std::size_t kMessageBudget = 900;
// What a file takes on the disk is counted in whole blocks of this size.
constexpr std::uint64_t kBlock = 4096;

// Names shown in a box lose their control characters, so a name cannot fake lines of the message.
std::u16string Printable(std::u16string_view text) {
    std::u16string out(text);
    // Replaced one for one, so the length stays the same: "A", newline, "B" becomes "A?B".
    for (char16_t& c : out) {
        if (c < 0x20 || c == 0x7F)
            c = u'?';
    }
    return out;
}

// Joins lines until the budget is spent; the rest is summed up as "... and N more."
std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    std::size_t shown = 0;
    for (const std::u16string& line : lines) {
        // The 1 is for the newline. Lines of 400, 400 and 200 characters: the first two make 801,
        // and the third would make 1002, so the loop stops there. It stops at the first line that
        // does not fit, even if a later one would, so that the count below is simply the tail of
        // the list.
        if (text.size() + line.size() + 1 > kMessageBudget)
            break;
        if (!text.empty())
            text += u'\n';
        text += line;
        ++shown;
    }
    // The closing line is not charged to the budget; the gap between 900 and the box's 1023
    // characters leaves room for it.
    if (shown < lines.size()) {
        text += u"\n... and ";
        const std::string more = std::to_string(lines.size() - shown);
        text.append(more.begin(), more.end());
        text += u" more.";
    }
    return text;
}

void ReportSkipped(const SaveOutcome& outcome, framework::WindowHandle owner) {
    if (outcome.skippedWeapons.empty())
        return;
    std::vector<std::u16string> lines;
    // listFileWritten is set only after a commit that went through, so a failed save gets the
    // wording that promises nothing about WeaponData.dat.
    lines.emplace_back(outcome.listFileWritten
                           ? u"These weapons were not saved to weapon folders because their names cannot be "
                             u"folder names; they are kept in WeaponData.dat:"
                           : u"These weapons were not saved to weapon folders because their names cannot be "
                             u"folder names:");
    for (const SaveOutcome::Skipped& s : outcome.skippedWeapons) {
        std::u16string line(u"\"");
        line.append(Printable(s.name)).append(u"\": ").append(DescribeUnsafeName(s.reason));
        lines.push_back(std::move(line));
    }
    framework::ShowWarningBox(owner, kErrorCaption, u"%s", JoinLines(lines));
}

void ReportKept(const SaveOutcome& outcome, framework::WindowHandle owner) {
    if (outcome.keptFiles.empty())
        return;
    std::vector<std::u16string> lines;
    lines.emplace_back(
        u"These files, or files they name, could not be read when the mod was loaded, so the save "
        u"left them as they are; make them readable, reopen the mod and save again:");
    for (const std::u16string& file : outcome.keptFiles)
        lines.push_back(Printable(file));
    framework::ShowWarningBox(owner, kErrorCaption, u"%s", JoinLines(lines));
}

void ReportFailures(const SaveOutcome& outcome, framework::WindowHandle owner) {
    if (outcome.failures.empty())
        return;
    std::u16string text = JoinLines(outcome.failures);
    // Added after the lines are joined, so that it is not counted among those cut off as "... and
    // N more." Which ending applies depends on whether Commit could undo its steps.
    text += outcome.unsettled
                ? u"\nThe save could be neither finished nor undone; it is finished or undone the next "
                  u"time this saved game is opened. The list keeps your changes."
                : u"\nThe mod folder was left as it was; the list keeps your changes, not yet saved.";
    framework::ShowWarningBox(owner, kErrorCaption, u"%s", text);
}

std::u16string Widen(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

// Starts with a space and brings its own brackets, so it can be put straight behind a finished
// sentence.
std::u16string Reason(const platform::FileError& error) {
    return u" (" + Widen(platform::FileErrorReason(error)) + u")";
}

// "12 KB", "3.4 MB", "1.2 GB": enough to compare two amounts at a glance.
std::u16string Amount(std::uint64_t bytes) {
    // Below 1 MB the amount is rounded up to whole KB, so 1 byte shows as "1 KB" and 12288 bytes
    // as "12 KB"; from 1 MB on it is rounded to one decimal.
    char text[32];
    if (bytes < (std::uint64_t{1} << 20))
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 1023) / 1024));
    else if (bytes < (std::uint64_t{1} << 30))
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    else
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1 << 30));
    return Widen(text);
}

std::u16string Number(std::size_t n) {
    return Widen(std::to_string(n));
}

// One save carried out: everything worked out first, then staged, then committed.
class SaveRun final {
public:
    // The plan, workspace and outcome are held by reference and must outlive the run. When the
    // weapons folder has no host path, m_weaponsHost stays empty and OnDisk falls back to cutting
    // the path as text.
    SaveRun(const ModSavePlan& plan, ModWorkspace& workspace, SaveOutcome& outcome)
        : m_plan(plan), m_workspace(workspace), m_outcome(outcome), m_weapons(plan.weaponsFolder) {
        if (const auto host = platform::ToHostPath(m_weapons))
            m_weaponsHost = *host;
    }

    // Works out every new file and every rename, and checks what can be checked before writing:
    // that no folder stands where a file goes, that no file to be replaced is read-only, and
    // that the disk has room. Changes nothing.
    bool Prepare() {
        // Goes on after a failed action, so that one message lists all the files in the way. The
        // space check comes last and only without failures, because only then does m_bytes count
        // everything.
        for (std::size_t i = 0; i < m_plan.actions.size(); ++i)
            PrepareAction(static_cast<int>(i), m_plan.actions[i]);
        return m_outcome.failures.empty() && CheckSpace();
    }

    // Makes the weapons folder when it is missing and writes every new file into the staging
    // folder, flushed. On failure everything made is removed again.
    bool Stage(const std::function<void(int)>& report) {
        // These folders are made for real, not staged, because the staging folder itself goes
        // inside the weapons folder. They are made in the plan's order, so a parent has to come
        // before its child.
        for (const SaveAction* make : m_makeFolders) {
            platform::FileError error;
            if (!platform::CreateFolder(make->path, &error) && !platform::FolderExists(make->path)) {
                // Without Objects\Weapons nothing else can be written.
                m_outcome.weaponsFolderReady = false;
                // Named before FailStaging is called, which would otherwise put the staging folder
                // down as what failed.
                m_outcome.failedFiles.emplace_back(u"Objects\\Weapons");
                return FailStaging(u"Unable to create the folder " + make->shown + u"!" + Reason(error));
            }
            m_created.push_back(make->path);
        }
        if (platform::PathExists(m_weapons + u"\\" + std::u16string(kSaveJournalFile))) {
            // Its staging folder is what finishes or undoes it: left exactly as it is.
            m_outcome.failedFiles.emplace_back(kSaveJournalFile);
            m_outcome.failures.emplace_back(
                u"An earlier save of this mod could be neither finished nor undone; "
                u"open the saved game again to settle it before saving.");
            // Returns directly rather than through FailStaging, which would remove the staging
            // folder that the waiting journal still needs.
            return false;
        }
        // Without a journal, a leftover staging folder belongs to no save that could still be
        // finished. It has to go because the staged names start from 1 in each run and would meet
        // the old ones.
        if (!RemoveSaveStaging(m_weapons))
            return FailStaging(u"Unable to remove the folder " + std::u16string(kSaveStagingFolder) +
                               u" of an earlier save!");
        platform::FileError error;
        if (!platform::CreateFolder(StagingPath(m_weapons), &error))
            return FailStaging(u"Unable to create the folder " + std::u16string(kSaveStagingFolder) + u"!" +
                               Reason(error));
        // The folders come before the files, since the staged path of a new weapon's file leads
        // through its folder.
        for (const auto& [key, folder] : m_newFolders) {
            if (!platform::CreateFolder(StagingPath(m_weapons, folder.staged), &error))
                return FailStaging(u"Unable to create the folder " + folder.shown + u"!" + Reason(error));
        }
        int lastAction = -1;
        for (const StagedFile& file : m_files) {
            // A weapon has two staged files with the same action index; comparing with the last
            // one reports the action once.
            if (file.action != lastAction && report)
                report(lastAction = file.action);
            if (!platform::WriteNewFile(StagingPath(m_weapons, file.staged), file.bytes, &error)) {
                m_outcome.failedFiles.push_back(file.shown);
                return FailStaging(u"Unable to create " + file.shown + u" for writing!" + Reason(error));
            }
        }
        // Flushing a file does not by itself secure its entry in the folder. The folders are
        // synced from the inside out, first the new weapon folders, then staging, then the weapons
        // folder, so that the names are on the disk before Commit relies on them.
        for (const auto& [key, folder] : m_newFolders) {
            if (!platform::SyncFolder(StagingPath(m_weapons, folder.staged), &error))
                return FailStaging(u"Unable to create the folder " + folder.shown + u"!" + Reason(error));
        }
        if (!platform::SyncFolder(StagingPath(m_weapons), &error) || !platform::SyncFolder(m_weapons, &error))
            return FailStaging(u"Unable to create the folder " + std::u16string(kSaveStagingFolder) + u"!" +
                               Reason(error));
        return true;
    }

    // Puts everything into place at once.
    bool Commit() {
        const CommitResult result = CommitSaveJournal(m_weapons, m_steps);
        if (result.done) {
            // The staging folder now holds the old files that were taken out, so it may be removed
            // only once the commit is done.
            RemoveSaveStaging(m_weapons);
            return true;
        }
        const int step = result.failure.step;
        // The step number leads to the message stored for that step. A number outside the list
        // means that no step is to blame, and the failure is put down to the journal file.
        if (step >= 0 && static_cast<std::size_t>(step) < m_stepTexts.size()) {
            m_outcome.failedFiles.push_back(m_stepShown[static_cast<std::size_t>(step)]);
            m_outcome.failures.push_back(m_stepTexts[static_cast<std::size_t>(step)] +
                                         Reason(result.failure.error));
        } else {
            m_outcome.failedFiles.emplace_back(kSaveJournalFile);
            m_outcome.failures.push_back(u"Unable to create " + std::u16string(kSaveJournalFile) +
                                         u" for writing!" + Reason(result.failure.error));
        }
        // Only an undone commit may be cleaned up. Otherwise the staging folder and the folders
        // made for this save stay, because settling the save later needs them.
        if (result.undone) {
            RemoveSaveStaging(m_weapons);
            RemoveCreatedFolders();
        } else {
            m_outcome.unsettled = true;
        }
        return false;
    }

private:
    // The bytes are worked out in Prepare and held in memory until Stage writes them. action is
    // the index in the plan's actions, used for progress.
    struct StagedFile {
        int action = -1;
        std::u16string staged; // relative to the staging folder
        std::u16string shown;
        std::vector<std::uint8_t> bytes;
    };
    // A weapon folder that does not exist yet. It is filled in staging and goes live in a single
    // step, so its files have no steps of their own.
    struct NewFolder {
        std::u16string staged;
        std::u16string shown;
    };

    // The path relative to the weapons folder, spelt as on disk where it exists.
    std::u16string OnDisk(const std::u16string& path) const {
        // With a weapons folder at /m/Weapons, the host path /m/Weapons/Ab/x.ini gives Ab\x.ini.
        // The test for '/' right after the prefix keeps out a neighbour such as /m/Weapons2/x.ini,
        // which starts with the same characters.
        if (const auto host = platform::ToHostPath(path);
            host && !m_weaponsHost.empty() && host->size() > m_weaponsHost.size() &&
            host->compare(0, m_weaponsHost.size(), m_weaponsHost) == 0 &&
            (*host)[m_weaponsHost.size()] == '/') {
            std::u16string rel = Widen(host->substr(m_weaponsHost.size() + 1));
            for (char16_t& c : rel) {
                if (c == u'/')
                    c = u'\\';
            }
            return rel;
        }
        // Here the prefix is cut off by its length alone, so path has to lie below the weapons
        // folder. One too short for that comes back whole.
        return path.size() > m_weapons.size() + 1 ? path.substr(m_weapons.size() + 1) : path;
    }

    // Relative to the weapons folder, as the journal steps are, whereas StagedFile::staged is
    // relative to the staging folder.
    std::u16string Staged(std::u16string_view name) const {
        return std::u16string(kSaveStagingFolder) + u"\\" + std::u16string(name);
    }

    // The three lists must keep the same length and order, because Commit uses the number of a
    // failed step as an index into the texts. Steps should be added only through here.
    void AddStep(JournalStep::Kind kind, std::u16string from, std::u16string to, std::u16string text,
                 std::u16string shown) {
        m_steps.push_back({kind, std::move(from), std::move(to)});
        m_stepTexts.push_back(std::move(text));
        m_stepShown.push_back(std::move(shown));
    }

    // The file at path (shown as shown) is taken out of the mod when it exists.
    void TakeOut(const std::u16string& path, const std::u16string& shown, std::u16string text) {
        // A missing file adds no step, so a file written for the first time gets just its PutIn.
        if (!platform::PathExists(path))
            return;
        // The file is moved into staging under an "o" name instead of being deleted, so it still
        // exists until the staging folder is removed.
        AddStep(JournalStep::Kind::TakeOut, OnDisk(path), Staged(u"o" + Number(++m_names)), std::move(text),
                shown);
    }

    // Only records the problem; the caller has to leave its action itself. One recorded failure is
    // enough for Prepare to return false, so nothing gets staged.
    void Fail(const std::u16string& shown, std::u16string line) {
        m_outcome.failedFiles.push_back(shown);
        m_outcome.failures.push_back(std::move(line));
    }

    // A new file for path: staged, with the file it replaces taken out first.
    void AddFile(int action, const std::u16string& path, const std::u16string& shown,
                 std::vector<std::uint8_t> bytes, const NewFolder* folder, const std::u16string& fileName) {
        // Rounded up to whole blocks, plus one block on top for each file: 5000 bytes take 2
        // blocks and 1 more, 12288 bytes in all. An empty file still counts 4096.
        m_bytes += (bytes.size() + kBlock - 1) / kBlock * kBlock + kBlock;
        // Nothing live can be in the way inside a new folder, so neither the check nor a step is
        // needed; the folder's own PutIn brings the file along.
        if (folder != nullptr) {
            m_files.push_back({action, folder->staged + u"\\" + fileName, shown, std::move(bytes)});
            return;
        }
        if (const platform::FileError why = platform::CheckReplaceable(path)) {
            Fail(shown, u"Unable to create " + shown + u" for writing!" + Reason(why));
            return;
        }
        // For the first file of a run that replaces another, this gives f1 and TakeOut gives o2.
        // The steps are then: live file to o2, f1 to the live name. The other way round, the name
        // would still be taken.
        const std::u16string staged = u"f" + Number(++m_names);
        m_files.push_back({action, staged, shown, std::move(bytes)});
        const std::u16string live = OnDisk(path);
        TakeOut(path, shown, u"Unable to replace " + shown + u"!");
        AddStep(JournalStep::Kind::PutIn, Staged(staged), live,
                u"Unable to create " + shown + u" for writing!", shown);
    }

    void PrepareAction(int index, const SaveAction& action) {
        // Steps are added in the order of the plan's actions. The MakeFolder of a new weapon must
        // come before its WriteWeapon, which otherwise does not find the folder and treats it as
        // one already on disk.
        switch (action.kind) {
        case SaveAction::Kind::MakeFolder:
            // An empty weapon name marks a folder above the weapon folders, which Stage makes
            // directly. A folder with a weapon name is staged and put in by a journal step.
            if (action.weaponName.empty()) {
                m_makeFolders.push_back(&action);
            } else {
                NewFolder folder{u"d" + Number(++m_names), action.shown};
                m_bytes += kBlock;
                AddStep(JournalStep::Kind::PutIn, Staged(folder.staged), OnDisk(action.path),
                        u"Unable to create the folder " + action.shown + u"!", action.shown);
                // Moved into the map last, because the step above still reads folder.staged.
                m_newFolders.emplace(WeaponNameKey(action.weaponName), std::move(folder));
            }
            break;
        case SaveAction::Kind::RetireIni: {
            const std::u16string retired = action.target.substr(action.target.find_last_of(u'\\') + 1);
            const std::u16string retiredShown = action.weaponName + u"\\" + retired;
            // Only a folder standing at the target stops the action here. An older retired file is
            // no obstacle, since it is taken out first to free the name.
            if (const platform::FileError why = platform::CheckReplaceable(action.target);
                why && why.code == EISDIR) {
                Fail(action.shown,
                     u"Unable to retire " + action.shown + u" as " + retiredShown + u"!" + Reason(why));
                break;
            }
            TakeOut(action.target, retiredShown, u"Unable to replace " + retiredShown + u"!");
            AddStep(JournalStep::Kind::Retire, OnDisk(action.path), OnDisk(action.target),
                    u"Unable to retire " + action.shown + u" as " + retiredShown + u"!", action.shown);
            break;
        }
        case SaveAction::Kind::WriteListFile: {
            std::vector<std::uint8_t> bytes = weapons::SerializeWeaponList(m_workspace.list);
            // No bytes count as a failure, so an empty list file is never staged in place of a
            // full one.
            if (bytes.empty()) {
                Fail(action.shown, u"Unable to create " + action.shown + u" for writing!");
                break;
            }
            AddFile(index, action.path, action.shown, std::move(bytes), nullptr, {});
            break;
        }
        case SaveAction::Kind::DeleteFile:
            // Deleting is a move into staging too; the file is really gone only when the staging
            // folder is removed after the commit.
            TakeOut(action.path, action.shown, u"Unable to delete " + action.shown + u"!");
            break;
        case SaveAction::Kind::WriteWeapon:
            PrepareWeapon(index, action);
            break;
        case SaveAction::Kind::RenameFolder:
            // To the name as written: on disk, the new spelling leads to the old folder.
            AddStep(JournalStep::Kind::Respell, OnDisk(action.path), action.weaponName,
                    u"Unable to rename the folder " + action.shown + u" to " + action.weaponName + u"!",
                    action.shown);
            break;
        }
    }

    void PrepareWeapon(int index, const SaveAction& action) {
        if (action.path.empty() || action.target.empty()) {
            Fail(action.shown, u"Unable to create " + action.shown + u" for writing! (The name is too long)");
            return;
        }
        // action.weapon is an index into the list, so the list must not change between planning
        // the save and carrying it out.
        const weapons::WeaponRecord& record = m_workspace.list.At(action.weapon);
        // Found only when this save makes the folder; a null newFolder means that the weapon's
        // folder is already there and its files are replaced one by one.
        const auto folder = m_newFolders.find(WeaponNameKey(action.weaponName));
        const NewFolder* newFolder = folder != m_newFolders.end() ? &folder->second : nullptr;
        const std::u16string folderShown = action.shown.substr(0, action.shown.find_last_of(u'\\'));
        const std::u16string iniName = action.path.substr(action.path.find_last_of(u'\\') + 1);
        const std::u16string dataName = WeaponDataFileName(action.weaponName);
        const std::u16string dataShown = folderShown + u"\\" + dataName;

        // The main file keeps every other section and key of the file there now.
        ini::IniFile main;
        if (newFolder == nullptr)
            main.Open(action.path);
        else
            main.Open(action.path, 0, 1);
        main.SetString(kWeaponDataSection, kObjectFullNameKey, weapons::FieldText(record.common.FullName));
        // The main file refers to the data file by its bare name, so this must be the same name
        // under which the data file is staged below.
        main.SetString(kWeaponDataSection, kObjectDataFileKey, dataName);
        main.MoveSectionToFront(kWeaponDataSection);
        AddFile(index, action.path, action.shown, main.SavedBytes(), newFolder, iniName);
        main.Close();

        weapons::WeaponList one;
        // If no record ends up in the list, data stays without a value, and the check below
        // handles that like a failed conversion.
        one.Append(weapons::CopyRecord(record));
        std::optional<std::vector<std::uint8_t>> data;
        if (!one.Empty())
            data = weapons::WeaponIniFileBytes(one);
        if (!data) {
            // The main file has already been added by now, but the failure keeps Prepare from
            // succeeding, so it is not written without its data file.
            Fail(dataShown, u"Unable to create " + dataShown + u" for writing!");
            return;
        }
        AddFile(index, action.target, dataShown, std::move(*data), newFolder, dataName);
    }

    // For a save of a single 5000-byte list file, m_bytes is 12288; with 3 more blocks the need is
    // 24576 bytes, shown as "24 KB".
    bool CheckSpace() {
        // The staging folder and the journal.
        const std::uint64_t need = m_bytes + 3 * kBlock;
        // Before the first save the weapons folder may not exist yet, as Stage makes it only
        // later; the mod's root is asked instead.
        const std::u16string where = platform::FolderExists(m_weapons) ? m_weapons : m_workspace.modFolder;
        const std::optional<std::uint64_t> free = platform::FreeSpace(where);
        // When the free space cannot be told, the save goes ahead, and a disk that fills up shows
        // as a failed write in Stage.
        if (!free || *free >= need)
            return true;
        // No file is named here, so ExecuteModSave enters Objects\Weapons as what failed.
        m_outcome.failures.push_back(
            u"There is not enough free space on the disk to save the mod: the save needs " + Amount(need) +
            u", and " + Amount(*free) + u" is free.");
        return false;
    }

    // Always returns false, so that a caller can report, clean up and leave in one statement.
    bool FailStaging(std::u16string line) {
        m_outcome.failures.push_back(std::move(line));
        if (m_outcome.failedFiles.empty())
            m_outcome.failedFiles.emplace_back(kSaveStagingFolder);
        // Staging goes first because it lies inside the weapons folder, which may be among the
        // folders removed next.
        RemoveSaveStaging(m_weapons);
        RemoveCreatedFolders();
        return false;
    }

    void RemoveCreatedFolders() {
        // Backwards, so that a folder inside another is removed before the one that holds it.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            platform::RemoveFolder(*it);
        m_created.clear();
    }

    const ModSavePlan& m_plan;
    ModWorkspace& m_workspace;
    SaveOutcome& m_outcome;
    std::u16string m_weapons;
    std::string m_weaponsHost;
    // Points into the plan's actions, so the plan must not change during the run.
    std::vector<const SaveAction*> m_makeFolders;
    std::vector<std::u16string> m_created;
    // Keyed by WeaponNameKey, both when a folder is entered and when PrepareWeapon looks it up.
    std::unordered_map<std::u16string, NewFolder> m_newFolders;
    std::vector<StagedFile> m_files;
    std::vector<JournalStep> m_steps;
    std::vector<std::u16string> m_stepTexts;
    std::vector<std::u16string> m_stepShown;
    std::uint64_t m_bytes = 0;
    // One counter serves the "d", "f" and "o" names, so a number is used once in a run.
    std::size_t m_names = 0;
};

} // namespace

SaveOutcome ExecuteModSave(const ModSavePlan& plan, ModWorkspace& workspace,
                           framework::SaveChangesPrompt& prompt, framework::WindowHandle owner,
                           const SaveProgress& progress) {
    const int actions = static_cast<int>(plan.actions.size());
    // The extra unit stands for the commit. With 3 actions the total is 4: 0 at the start, 1 and 2
    // while writing, 3 when the commit begins and 4 at the end.
    const int total = actions + 1;
    // The end is reported on every way out, before any message box, so that no progress display
    // stands over an error box.
    const auto finish = [&] {
        if (progress)
            progress(total, total, SaveStage::Committing);
    };
    SaveOutcome outcome;
    outcome.listFileNeeded = plan.listFileNeeded;
    outcome.skippedWeapons = plan.skippedWeapons;
    outcome.keptFiles = plan.keptFiles;
    if (!plan.usable) {
        finish();
        outcome.failedFiles.push_back(u"Objects\\Weapons");
        outcome.failures.push_back(
            u"Unable to create Objects\\Weapons for writing! (The mod folder cannot be entered)");
        ReportFailures(outcome, owner);
        return outcome;
    }
    // Taken as ready from here on; Stage takes it back when a folder cannot be made.
    outcome.weaponsFolderReady = true;
    if (progress)
        progress(0, total, SaveStage::Writing);
    SaveRun run(plan, workspace, outcome);
    // Kept across the calls of report, so a value is not told twice and one that was passed over
    // is made up for. It starts at 1 because 0 has just been told.
    int reported = 1;
    const auto report = [&](int action) {
        // Steps without a file of their own (folders, retirements) are passed on the way.
        for (; progress && reported <= action; ++reported)
            progress(reported, total, SaveStage::Writing);
    };
    bool ok = run.Prepare();
    // A plan without actions ends here as a success, with no staging folder or journal made.
    if (ok && !plan.actions.empty()) {
        ok = run.Stage(report);
        if (ok) {
            report(actions - 1);
            if (progress)
                progress(actions, total, SaveStage::Committing);
            ok = run.Commit();
        }
    }
    if (ok) {
        // Filled in only after the commit, since until then nothing from the plan counts as saved.
        for (const SaveAction& action : plan.actions) {
            if (action.kind == SaveAction::Kind::RetireIni)
                outcome.retiredFolders.push_back(action.weaponName);
            else if (action.kind == SaveAction::Kind::WriteListFile)
                outcome.listFileWritten = true;
            else if (action.kind == SaveAction::Kind::WriteWeapon)
                outcome.writtenWeapons.push_back(action.weaponName);
        }
    } else if (outcome.failedFiles.empty()) {
        outcome.failedFiles.emplace_back(u"Objects\\Weapons");
    }
    finish();

    // Has to come after the loop above, because its wording depends on listFileWritten.
    ReportSkipped(outcome, owner);
    ReportKept(outcome, owner);
    ReportFailures(outcome, owner);
    // After a save that did not succeed the modified mark stays, as the changes are not on the
    // disk yet.
    if (outcome.Succeeded())
        prompt.SetModified(false);
    return outcome;
}

SaveOutcome SaveToModFolder(ModWorkspace& workspace, framework::SaveChangesPrompt& prompt,
                            framework::WindowHandle owner, const SaveProgress& progress) {
    // Planning right before the save keeps the weapon indices in the plan in step with the list.
    // The temporary plan lives until the call returns, which is as long as SaveRun refers to it.
    return ExecuteModSave(PlanModSave(workspace), workspace, prompt, owner, progress);
}

} // namespace sv2::mods
