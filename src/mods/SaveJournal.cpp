#include "mods/SaveJournal.h"

#include "mods/HostText.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <set>
#include <string>

namespace sv2::mods {

namespace {

constexpr std::string_view kJournalHeader = "sv2-weapons save journal 1";
// The journal's last resting place once every rename is made: inside the staging folder, which
// tells a later opening that the save got to its end.
constexpr std::u16string_view kDoneMarker = u"done";
// The journal while it is being written.
constexpr std::u16string_view kJournalDraft = u"journal";

std::u16string Join(std::u16string_view folder, std::u16string_view relative) {
    std::u16string out(folder);
    if (!out.empty() && out.back() != u'\\')
        out += u'\\';
    out += relative;
    return out;
}

std::u16string ParentOf(std::u16string_view path) {
    const std::size_t sep = path.find_last_of(u'\\');
    return std::u16string(sep == std::u16string_view::npos ? std::u16string_view() : path.substr(0, sep));
}

// Whether a step was made, told by the names the step moves between (see SaveJournal.h).
bool StepMade(std::u16string_view folder, const JournalStep& step) {
    if (step.kind == JournalStep::Kind::Respell) {
        // Both spellings lead to the folder; only the listing shows the one it bears.
        const auto entries = platform::ListFolder(folder);
        return entries &&
               std::any_of(entries->begin(), entries->end(),
                           [&](const platform::FolderEntry& entry) { return entry.name == step.to; });
    }
    if (step.kind == JournalStep::Kind::TakeOut)
        return platform::PathExists(Join(folder, step.to));
    return !platform::PathExists(Join(folder, step.from));
}

bool MakeStep(std::u16string_view folder, const JournalStep& step, platform::FileError& error) {
    return platform::RenameFile(Join(folder, step.from), Join(folder, step.to), &error);
}

bool UndoStep(std::u16string_view folder, const JournalStep& step, platform::FileError& error) {
    return platform::RenameFile(Join(folder, step.to), Join(folder, step.from), &error);
}

// Undoes the steps before `end` that were made, last first. True when all are undone.
bool UndoSteps(std::u16string_view folder, const std::vector<JournalStep>& steps, std::size_t end,
               JournalFailure& failure) {
    for (std::size_t i = end; i-- > 0;) {
        if (!StepMade(folder, steps[i]))
            continue;
        platform::FileError error;
        if (!UndoStep(folder, steps[i], error)) {
            failure = {static_cast<int>(i), error};
            return false;
        }
    }
    return true;
}

// Flushes every folder the steps changed, so that no rename is still in memory only once the
// journal is gone. A flush that fails leaves the renames made; it is not a reason to undo them.
// Beyond a few folders one flush of the whole file system is much cheaper than one per folder
// (each folder's flush waits for its own commit of the file system's log).
void SyncChangedFolders(std::u16string_view folder, const std::vector<JournalStep>& steps) {
    constexpr std::size_t kFoldersFlushedOneByOne = 8;
    std::set<std::u16string> folders{std::u16string(folder), StagingPath(folder)};
    for (const JournalStep& step : steps) {
        for (const std::u16string* path : {&step.from, &step.to}) {
            const std::u16string parent = ParentOf(Join(folder, *path));
            if (!parent.empty())
                folders.insert(parent);
        }
    }
    if (folders.size() > kFoldersFlushedOneByOne && platform::SyncFileSystem(folder))
        return;
    for (const std::u16string& changed : folders)
        platform::SyncFolder(changed);
}

// The steps are made in order and undone in reverse order, so those made are always the first
// ones: the first step not made is found by halving, with a handful of looks at the disk.
std::size_t FirstStepNotMade(std::u16string_view folder, const std::vector<JournalStep>& steps) {
    std::size_t low = 0;
    std::size_t high = steps.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (StepMade(folder, steps[middle]))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Makes the steps from `first` on (the first one not yet made); when one fails, undoes all made.
CommitResult CarryOut(std::u16string_view folder, const std::vector<JournalStep>& steps, std::size_t first) {
    CommitResult result;
    for (std::size_t i = first; i < steps.size(); ++i) {
        platform::FileError error;
        if (!MakeStep(folder, steps[i], error)) {
            result.failure = {static_cast<int>(i), error};
            JournalFailure undoFailure;
            if (UndoSteps(folder, steps, i, undoFailure)) {
                platform::SyncFolder(folder);
                result.undone = true;
            }
            return result;
        }
    }
    result.done = true;
    return result;
}

// Ends a journal whose renames are all made or all undone: with `done`, it goes into the staging
// folder as the mark of a finished save; otherwise it is removed.
void RetireJournal(std::u16string_view folder, bool done) {
    const std::u16string journal = Join(folder, kSaveJournalFile);
    if (!done || !platform::RenameFile(journal, StagingPath(folder, kDoneMarker)))
        platform::DeleteFile(journal);
    platform::SyncFolder(folder);
}

bool StaysInFolder(std::u16string_view path) {
    if (path.empty() || path.find_first_of(u":/") != std::u16string_view::npos)
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const std::u16string_view part = path.substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..")
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

std::string Utf8(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

} // namespace

bool IsSaveBookkeepingName(std::u16string_view name) {
    return platform::EqualsNoCase(name, kSaveStagingFolder) || platform::EqualsNoCase(name, kSaveJournalFile);
}

std::u16string StagingPath(std::u16string_view weaponsFolder, std::u16string_view name) {
    std::u16string path = Join(weaponsFolder, kSaveStagingFolder);
    return name.empty() ? path : Join(path, name);
}

std::vector<std::uint8_t> EncodeJournal(const std::vector<JournalStep>& steps) {
    std::string text(kJournalHeader);
    text += '\n';
    for (const JournalStep& step : steps) {
        text += static_cast<char>(step.kind);
        text += '\t';
        text += Utf8(step.from);
        text += '\t';
        text += Utf8(step.to);
        text += '\n';
    }
    // The count closes the journal, so a journal cut short is never taken for a whole one.
    text += "end " + std::to_string(steps.size()) + "\n";
    return {text.begin(), text.end()};
}

std::optional<std::vector<JournalStep>> ParseJournal(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<JournalStep> steps;
    std::size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line != kJournalHeader)
                return std::nullopt;
            header = false;
            continue;
        }
        if (line.starts_with("end ")) {
            if (at != text.size() || line.substr(4) != std::to_string(steps.size()))
                return std::nullopt;
            return steps;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab1 != 1 || tab2 == std::string_view::npos)
            return std::nullopt;
        JournalStep step;
        switch (line[0]) {
        case 'T':
            step.kind = JournalStep::Kind::TakeOut;
            break;
        case 'P':
            step.kind = JournalStep::Kind::PutIn;
            break;
        case 'R':
            step.kind = JournalStep::Kind::Retire;
            break;
        case 'C':
            step.kind = JournalStep::Kind::Respell;
            break;
        default:
            return std::nullopt;
        }
        step.from = platform::Utf8ToUtf16(line.substr(tab1 + 1, tab2 - tab1 - 1));
        step.to = platform::Utf8ToUtf16(line.substr(tab2 + 1));
        // A step never leaves the weapons folder: a relative path whose every component is a
        // name ("Mk..82" is one; "..", "." and an empty component are not).
        for (const std::u16string* path : {&step.from, &step.to}) {
            if (!StaysInFolder(*path))
                return std::nullopt;
        }
        // A respelling renames one weapon folder in case only.
        if (step.kind == JournalStep::Kind::Respell &&
            (step.from.find(u'\\') != std::u16string::npos || !platform::EqualsNoCase(step.from, step.to)))
            return std::nullopt;
        steps.push_back(std::move(step));
    }
    return std::nullopt;
}

CommitResult CommitSaveJournal(std::u16string_view weaponsFolder, const std::vector<JournalStep>& steps) {
    CommitResult result;
    const std::u16string journal = Join(weaponsFolder, kSaveJournalFile);
    // Written whole in the staging folder first, then renamed into place: a journal exists
    // complete or not at all, and a half-written one lies where the staging folder's removal
    // takes it away.
    const std::u16string draft = StagingPath(weaponsFolder, kJournalDraft);
    platform::FileError error;
    if (!platform::WriteNewFile(draft, EncodeJournal(steps), &error) ||
        !platform::RenameFile(draft, journal, &error) || !platform::SyncFolder(weaponsFolder, &error)) {
        // Not begun: whatever stands at the journal's place is no journal of this save's.
        if (platform::PathExists(journal) && !platform::PathExists(draft))
            platform::DeleteFile(journal);
        result.failure = {-1, error};
        result.undone = true;
        return result;
    }
    // A fresh journal has no step made yet: looking at the disk would only cost time.
    result = CarryOut(weaponsFolder, steps, 0);
    if (result.done) {
        SyncChangedFolders(weaponsFolder, steps);
        RetireJournal(weaponsFolder, true);
    } else if (result.undone) {
        RetireJournal(weaponsFolder, false);
    }
    return result;
}

RecoveryResult RecoverInterruptedSave(std::u16string_view weaponsFolder) {
    RecoveryResult result;
    if (weaponsFolder.empty())
        return result;
    const std::u16string journal = Join(weaponsFolder, kSaveJournalFile);
    const std::u16string staging = StagingPath(weaponsFolder);
    const bool hasJournal = platform::PathExists(journal);
    if (!hasJournal && !platform::PathExists(staging))
        return result;
    const std::u16string where = HostText(weaponsFolder);
    if (hasJournal) {
        platform::FileError error;
        const auto bytes = platform::ReadWholeFile(journal, &error);
        const auto steps = bytes ? ParseJournal(*bytes) : std::nullopt;
        if (!steps) {
            result.kind = RecoveryResult::Kind::Failed;
            result.message = u"the save journal " + HostText(journal) + u" " +
                             platform::Utf8ToUtf16(bytes ? std::string("is damaged")
                                                         : platform::DescribeFileError(error)) +
                             u"; an interrupted save of " + where +
                             u" could be neither finished nor undone, and the journal was left in place";
            return result;
        }
        const CommitResult carried = CarryOut(weaponsFolder, *steps, FirstStepNotMade(weaponsFolder, *steps));
        if (carried.done) {
            SyncChangedFolders(weaponsFolder, *steps);
            RetireJournal(weaponsFolder, true);
            result.kind = RecoveryResult::Kind::Finished;
        } else if (carried.undone) {
            RetireJournal(weaponsFolder, false);
            result.kind = RecoveryResult::Kind::RolledBack;
        } else {
            result.kind = RecoveryResult::Kind::Failed;
            result.message = u"an interrupted save of " + where + u" could be neither finished nor undone (" +
                             platform::Utf8ToUtf16(platform::FileErrorReason(carried.failure.error)) +
                             u"); its journal was left in place for the next opening";
            return result;
        }
    } else {
        result.kind = platform::PathExists(StagingPath(weaponsFolder, kDoneMarker))
                          ? RecoveryResult::Kind::Finished
                          : RecoveryResult::Kind::RolledBack;
    }
    RemoveSaveStaging(weaponsFolder);
    result.message =
        result.kind == RecoveryResult::Kind::Finished
            ? u"an interrupted save of " + where + u" was finished"
            : u"an interrupted save of " + where + u" was undone; the mod is as it was before it";
    return result;
}

bool RemoveSaveStaging(std::u16string_view weaponsFolder) {
    const std::u16string staging = StagingPath(weaponsFolder);
    const auto entries = platform::ListFolder(staging);
    if (!entries)
        return !platform::PathExists(staging);
    for (const platform::FolderEntry& entry : *entries) {
        const std::u16string path = Join(staging, entry.name);
        if (entry.isFolder) {
            // A staged weapon folder holds files only.
            if (const auto inner = platform::ListFolder(path)) {
                for (const platform::FolderEntry& file : *inner)
                    platform::DeleteFile(Join(path, file.name));
            }
            platform::RemoveFolder(path);
        } else {
            platform::DeleteFile(path);
        }
    }
    return platform::RemoveFolder(staging);
}

} // namespace sv2::mods
