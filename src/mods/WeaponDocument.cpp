/*
 * Carries out the editor's commands on the workspace's weapon list and reports each result as a
 * ListChange. Commands such as Copy, Delete and Open come down to a few basic steps (insert,
 * remove, swap, move, replace the list), and these run through Apply, which tells the observers
 * before and after and numbers the new state. A successful save to the mod records the current
 * state number as the saved one. Records a step takes out are handed back in its report, and a
 * step can be given an earlier state number to restore. Close alone empties the list without
 * telling the observers.
 */
#include "mods/WeaponDocument.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/MessageBoxes.h"
#include "mods/BatchEdit.h"
#include "mods/HostText.h"
#include "mods/ModWorkspace.h"
#include "mods/WeaponCsv.h"
#include "mods/WeaponMerge.h"
#include "mods/WeaponNameIndex.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FreedMemory.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponListFile.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace sv2::mods {

namespace {

// Weapons from which closing the document hands the freed memory back (about 2 MB of records).
constexpr int kBigList = 1000;
constexpr std::u16string_view kEditorCaption = u"Sky Vane 2 Weapons Editor";
// A bare file name stands for a file in the mod's own weapons folder, as Open stores it too; files
// elsewhere are kept with their path.
constexpr std::u16string_view kDefaultFilePath = u"WeaponData.INI";
constexpr std::u16string_view kCopyPrefix = u"Copy of ";

// The folder part of a chosen file's path, as the file commands compare and remember it.
std::u16string FolderOf(std::u16string_view path) {
    std::u16string folder;
    files::GetFolderPart(path, folder);
    return folder;
}

// Takes either separator. A path without one is returned whole, and a path that ends in one gives
// an empty name.
std::u16string FileNameOf(std::u16string_view path) {
    const std::size_t sep = path.find_last_of(u"\\/");
    return std::u16string(sep == std::u16string_view::npos ? path : path.substr(sep + 1));
}

// Why a file cannot be read (a clause after its name), or nothing when it can.
std::optional<std::u16string> WhyUnreadable(std::u16string_view path) {
    // Opening the file is the whole test: it is closed again at once and nothing is read.
    platform::FileError error;
    const int fd = platform::OpenFileForReading(files::AbsolutePath(path), nullptr, &error);
    if (fd >= 0) {
        platform::CloseFile(fd);
        return std::nullopt;
    }
    return platform::Utf8ToUtf16(platform::DescribeFileError(error));
}

} // namespace

WeaponDocument::WeaponDocument(ModWorkspace& workspace, EditorSettings settings,
                               framework::WindowHandle owner)
    : m_workspace(workspace), m_settings(std::move(settings)), m_stock(workspace.stock),
      m_currentFilePath(kDefaultFilePath) {
    m_prompt.Initialize(owner, kEditorCaption);
    // -1 means that no row is selected, the only valid value for an empty list.
    m_selection = m_workspace.list.Empty() ? -1 : 0;
}

const weapons::WeaponList& WeaponDocument::List() const {
    return m_workspace.list;
}

const std::u16string& WeaponDocument::SavedGameName() const {
    return m_workspace.savedGameName;
}

const std::u16string& WeaponDocument::ModFolder() const {
    return m_workspace.modFolder;
}

const std::u16string& WeaponDocument::ModWeaponsFolder() const {
    return m_workspace.modWeaponsFolder;
}

bool WeaponDocument::HasStockWeapons() const {
    return m_workspace.stock.Count() > 0;
}

// The modified mark is set again after Initialize, so the prompt agrees with the document whatever
// Initialize does to it.
void WeaponDocument::SetOwner(framework::WindowHandle owner) {
    m_prompt.Initialize(owner, m_prompt.Title());
    m_prompt.SetModified(IsModified());
}

// An unmodified document answers No without asking, so the caller goes on with nothing to save. An
// answer other than yes or no counts as Cancel.
SaveAnswer WeaponDocument::AskSaveChanges() {
    if (!IsModified())
        return SaveAnswer::No;
    m_prompt.SetModified(true);
    switch (m_prompt.AskSaveChanges(SavedGameName())) {
    case framework::kAnswerYes:
        return SaveAnswer::Yes;
    case framework::kAnswerNo:
        return SaveAnswer::No;
    default:
        return SaveAnswer::Cancel;
    }
}

bool WeaponDocument::HasWeaponNamed(std::u16string_view name) const {
    return std::any_of(List().begin(), List().end(), [name](const weapons::WeaponRecord* record) {
        return platform::EqualsNoCase(WeaponName(*record), name);
    });
}

// Null and an observer already registered are ignored, so each is told once per change. Observers
// must not be added or removed from inside a callback, because Apply is then looping over this
// vector.
void WeaponDocument::AddObserver(ListObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void WeaponDocument::RemoveObserver(ListObserver* observer) {
    std::erase(m_observers, observer);
}

// A row outside the list clears the selection. Observers are not told of a selection change alone.
void WeaponDocument::Select(int row) {
    m_selection = row >= 0 && row < Count() ? row : -1;
}

// With nothing selected the last row is taken; in an empty list Count() - 1 is -1, so the
// selection stays empty.
void WeaponDocument::SelectForFocus() {
    if (m_selection < 0)
        m_selection = Count() - 1;
}

// Fills in the selection and the modified mark as they are now, so it must run after the change. A
// report of no change gets the current state as both before and after.
ListChange WeaponDocument::Report(ListChange change) const {
    change.selection = m_selection;
    change.modified = IsModified();
    if (change.kind == ListChange::Kind::None)
        change.before = change.after = m_state;
    return change;
}

// The one path for announced changes. The first announcement comes while the list still holds the
// old rows, the second when list, selection, state and prompt all agree. The mutation must set
// m_selection itself, because Report reads it afterwards.
template <typename Mutation>
ListChange WeaponDocument::Apply(ListChange change, ListState restores, Mutation&& mutate) {
    change.before = m_state;
    for (ListObserver* observer : m_observers)
        observer->ListAboutToChange(change);
    mutate();
    // A restored state gets its old number back; other changes get one not used before. If state 5
    // was saved and an edit made 6, undoing with restores 5 matches the saved state again, and the
    // next edit becomes 7, not 6.
    m_state = restores != kNewState ? restores : ++m_lastState;
    change.after = m_state;
    m_prompt.SetModified(IsModified());
    ListChange report = Report(std::move(change));
    for (ListObserver* observer : m_observers)
        observer->ListChanged(report);
    return report;
}

// Adds the record at the end of the list. A null record or a name already in the list, ignoring
// case, changes nothing and is reported as not done.
ListChange WeaponDocument::New(std::unique_ptr<weapons::WeaponRecord> record) {
    if (!record)
        return Report({.done = false});
    const std::u16string name(WeaponName(*record));
    if (HasWeaponNamed(name)) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Weapon Name %s already exists!", name);
        return Report({.done = false});
    }
    weapons::WeaponList one;
    one.Append(std::move(record));
    return InsertRecords(Count(), std::move(one));
}

// The row becomes selected even when the new record equals the old one; in that case no new state
// is made and the observers hear nothing.
ListChange WeaponDocument::ReplaceRecord(int row, std::unique_ptr<weapons::WeaponRecord> record) {
    if (!record || !HasRow(row))
        return Report({.done = false});
    m_selection = row;
    if (weapons::RecordsEqual(*record, At(row)))
        return Report({});
    return SwapRecord(row, std::move(record));
}

// Unlike ReplaceRecord it does not compare the records, so an equal one also counts as a change.
// The old record goes back to the caller in taken, which is attached only after the observers have
// had their report.
ListChange WeaponDocument::SwapRecord(int row, std::unique_ptr<weapons::WeaponRecord> record,
                                      ListState restores) {
    if (!record || !HasRow(row))
        return Report({.done = false});
    ListChange change{.kind = ListChange::Kind::Changed, .first = row, .count = 1};
    weapons::WeaponList taken;
    ListChange report = Apply(std::move(change), restores, [&] {
        taken.Append(m_workspace.list.Replace(row, std::move(record)));
        m_selection = row;
    });
    taken.ClearCursor();
    report.taken = std::move(taken);
    return report;
}

// Each row that really differs becomes a change of its own, with its own state. Null records,
// missing rows and equal records are passed over. Replacing shifts no rows, so the row numbers
// stay right from start to end.
std::vector<ListChange>
WeaponDocument::ReplaceRecords(std::vector<std::pair<int, std::unique_ptr<weapons::WeaponRecord>>> records) {
    const int selection = m_selection;
    std::vector<ListChange> changes;
    changes.reserve(records.size());
    for (auto& [row, record] : records) {
        if (!record || !HasRow(row) || weapons::RecordsEqual(*record, At(row)))
            continue;
        ListChange change = SwapRecord(row, std::move(record));
        // SwapRecord selected the changed row; the user's selection is put back, in the report as
        // well.
        m_selection = selection;
        change.selection = selection;
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<ListChange> WeaponDocument::ApplyBatchEdit(BatchEditPlan plan) {
    if (!plan.Ok())
        return {};
    return ReplaceRecords(std::move(plan.replaced));
}

// Does the work of the free function of the same name, but through Apply, so the observers hear of
// it and the old records come back in the reports. Rows are replaced first, while the planned
// numbers fit the list.
std::vector<ListChange> WeaponDocument::ApplyCsvImport(CsvImportPlan plan) {
    if (!plan.Ok())
        return {};
    const int selection = m_selection;
    std::vector<ListChange> changes = ReplaceRecords(std::move(plan.replaced));
    weapons::WeaponList added;
    added.Reserve(static_cast<int>(plan.added.size()));
    for (auto& record : plan.added) {
        if (record)
            added.Insert(added.Count(), std::move(record));
    }
    // The new weapons go in as one change, however many there are. The selection then returns to
    // where it was before the import.
    if (!added.Empty()) {
        ListChange change = InsertRecords(Count(), std::move(added));
        m_selection = selection;
        change.selection = selection;
        changes.push_back(std::move(change));
    }
    return changes;
}

// The whole table is built in memory before the file is touched. A failure is shown to the user
// here, so the caller needs only the result.
bool WeaponDocument::ExportCsv(std::u16string_view path) const {
    const std::string text = ExportWeaponsCsv(List());
    platform::FileError error;
    if (platform::WriteFileAtomically(files::AbsolutePath(path),
                                      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                      &error))
        return true;
    const std::u16string shown = HostText(path);
    std::u16string reason;
    // The system's reason is added only when there is one; otherwise the sentence stands alone.
    if (error)
        reason = u"\n" + shown + u" " + platform::Utf8ToUtf16(platform::DescribeFileError(error));
    framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to create %s for writing!%s", shown,
                              reason);
    return false;
}

// Returns the bytes as they are in the file; PlanCsvImport drops a byte order mark and checks the
// encoding. Nothing is returned once the user has been warned, while an empty file gives an empty
// string.
std::optional<std::string> WeaponDocument::ReadCsv(std::u16string_view path) const {
    platform::FileError error;
    const std::optional<std::vector<std::uint8_t>> bytes =
        platform::ReadWholeFile(files::AbsolutePath(path), &error);
    if (bytes)
        return std::string(bytes->begin(), bytes->end());
    const std::u16string shown = HostText(path);
    framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to open %s for reading!\n%s %s",
                              shown, shown, platform::Utf8ToUtf16(platform::DescribeFileError(error)));
    return std::nullopt;
}

// Puts in a copy, so the stock record stays with the stock list. A weapon without a stock
// counterpart is left as it is.
ListChange WeaponDocument::RevertToStock(int row) {
    if (!HasRow(row))
        return Report({});
    const weapons::WeaponRecord* stock = m_stock.StockOf(At(row));
    if (!stock)
        return Report({});
    return ReplaceRecord(row, weapons::CopyRecord(*stock));
}

// row may equal Count(), which appends. Inserting nothing counts as done, while a row outside the
// list does not. Three records put in at row 2 end up in rows 2, 3 and 4, in their own order, with
// row 2 selected.
ListChange WeaponDocument::InsertRecords(int row, weapons::WeaponList records, ListState restores) {
    if (records.Empty() || row < 0 || row > Count())
        return Report({.done = records.Empty()});
    const int count = records.Count();
    return Apply({.kind = ListChange::Kind::Inserted, .first = row, .count = count}, restores, [&] {
        // Taken from the back, each an O(1) step, then put in order; appending stays linear.
        std::vector<std::unique_ptr<weapons::WeaponRecord>> ordered(static_cast<std::size_t>(count));
        for (int i = count - 1; i >= 0; --i)
            ordered[static_cast<std::size_t>(i)] = records.Take(i);
        m_workspace.list.Reserve(Count() + count);
        for (int i = 0; i < count; ++i)
            m_workspace.list.Insert(row + i, std::move(ordered[static_cast<std::size_t>(i)]));
        m_selection = row;
    });
}

// The range must lie wholly inside the list, or nothing is removed. The records come back in taken
// in their list order, ready to be inserted again at row.
ListChange WeaponDocument::RemoveRecords(int row, int count, ListState restores) {
    if (count <= 0 || !HasRow(row) || row + count > Count())
        return Report({});
    ListChange change{.kind = ListChange::Kind::Removed, .first = row, .count = count};
    weapons::WeaponList taken;
    ListChange report = Apply(std::move(change), restores, [&] {
        // From the back of the range: a run at the end of the list is taken without shifting.
        std::vector<std::unique_ptr<weapons::WeaponRecord>> ordered(static_cast<std::size_t>(count));
        for (int i = count - 1; i >= 0; --i)
            ordered[static_cast<std::size_t>(i)] = m_workspace.list.Take(row + i);
        taken.Reserve(count);
        for (auto& record : ordered)
            taken.Insert(taken.Count(), std::move(record));
        // The row that moved up into the gap is selected, or the last one: removing rows 3 and 4
        // of five leaves three rows, so row 2 is selected. An emptied list gives -1.
        m_selection = std::min(row, Count() - 1);
    });
    report.taken = std::move(taken);
    return report;
}

// to is the row the record has after the move, and it is selected there. A move onto itself makes
// no new state.
ListChange WeaponDocument::MoveRecord(int from, int to, ListState restores) {
    if (!HasRow(from) || !HasRow(to) || from == to)
        return Report({});
    return Apply({.kind = ListChange::Kind::Moved, .first = from, .count = 1, .to = to}, restores, [&] {
        m_workspace.list.Move(from, to);
        m_selection = to;
    });
}

// Swaps in a whole list and hands the old one back in taken, so the caller can restore it. Select
// runs after the exchange, so the selection is checked against the new list.
ListChange WeaponDocument::ReplaceList(weapons::WeaponList list, int selection, ListState restores) {
    weapons::WeaponList taken;
    ListChange report = Apply({.kind = ListChange::Kind::Reset}, restores, [&] {
        taken = std::exchange(m_workspace.list, std::move(list));
        Select(selection);
    });
    report.taken = std::move(taken);
    return report;
}

ListChange WeaponDocument::Copy(int row) {
    if (!HasRow(row))
        return Report({});
    auto copy = weapons::CopyRecord(At(row));
    if (!copy)
        return Report({.done = false});
    // The prefix takes 8 of the 63 characters, so a name longer than 55 loses its end.
    std::u16string name(kCopyPrefix);
    name += WeaponName(*copy);
    // SetFieldText cuts the name to the field's 63 characters.
    weapons::SetFieldText(copy->common.TypeName, name);
    weapons::WeaponList one;
    one.Append(std::move(copy));
    return InsertRecords(Count(), std::move(one));
}

ListChange WeaponDocument::Delete(int row) {
    return RemoveRecords(row, 1);
}

// Negative steps count as 0 and the move stops at the top: from row 2, 5 steps lead to row 0. A
// weapon already there stays, and no change is recorded.
ListChange WeaponDocument::MoveUp(int row, int steps) {
    if (!HasRow(row))
        return Report({});
    return MoveRecord(row, std::max(0, row - std::max(steps, 0)));
}

ListChange WeaponDocument::MoveDown(int row, int steps) {
    if (!HasRow(row))
        return Report({});
    // The same limits at the other end: in a list of 6, row 4 moved by 3 steps stops at row 5.
    return MoveRecord(row, std::min(Count() - 1, row + std::max(steps, 0)));
}

// Returns true when the caller may throw the list away. With Yes that depends on the save, so a
// failed save keeps the unsaved work.
bool WeaponDocument::SettleUnsavedChanges(SaveAnswer answer) {
    switch (answer) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Yes:
        return SaveToMod().Succeeded();
    }
    return false;
}

ListChange WeaponDocument::DeleteAll(SaveAnswer answer) {
    // A cancelled command counts as done, since the user chose it; a save that failed does not.
    if (!SettleUnsavedChanges(answer))
        return Report({.done = answer == SaveAnswer::Cancel});
    return ReplaceList({}, -1);
}

// Replaces the list without asking about unsaved changes, so the caller must settle those first.
// The file is tested before the remembered path, the folder or the list is touched.
ListChange WeaponDocument::Open(std::u16string_view path) {
    if (path.empty())
        return Report({});
    // A file that cannot be read at all must not empty the list: the user would lose it for a
    // typing error. A readable file without weapons gives the empty list, as always.
    if (const auto why = WhyUnreadable(path)) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to open %s for reading!\n%s %s",
                                  HostText(path), HostText(path), *why);
        return Report({.done = false});
    }
    const std::u16string folder = FolderOf(path);
    // For the mod's own folder only the file name is remembered, and the folder offered for
    // opening stays as it was.
    if (platform::EqualsNoCase(folder, ModWeaponsFolder()))
        m_currentFilePath = FileNameOf(path);
    else {
        m_currentFilePath = std::u16string(path.substr(0, files::kMaxPath - 1));
        m_settings.openDirectory = folder;
    }
    weapons::WeaponList list;
    weapons::ReadWeaponList(list, path);
    const int selection = list.Empty() ? -1 : 0;
    return ReplaceList(std::move(list), selection);
}

// Writes the list without changing it. m_savedState is left alone, so saving here does not mark
// the document as saved.
ListChange WeaponDocument::SaveAs(std::u16string_view path) {
    if (path.empty())
        return Report({});
    std::u16string target(path.substr(0, files::kMaxPath - 1));
    const std::u16string folder = FolderOf(path);
    if (platform::EqualsNoCase(folder, ModWeaponsFolder())) {
        // Into the mod's own weapons folder the two files are always the mod's list files,
        // whatever name was typed.
        m_currentFilePath = kDefaultFilePath;
        // Cleared first, so that a join that yields nothing leaves an empty target, which the test
        // below treats as a failure.
        target.clear();
        files::JoinPath(kDefaultFilePath, ModWeaponsFolder(), target);
    } else {
        m_currentFilePath = target;
        m_settings.saveAsDirectory = folder;
    }
    platform::FileError error;
    // With an empty target nothing is written and error stays unset, so the warning shows
    // m_currentFilePath and no reason.
    if (target.empty() || !weapons::WriteWeaponList(target, m_workspace.list, weapons::kWriteBoth, &error)) {
        // The path as the user can find it, and why, below the usual sentence.
        const std::u16string shown = target.empty() ? m_currentFilePath : HostText(target);
        std::u16string reason;
        if (error)
            reason = u"\n" + shown + u" " + platform::Utf8ToUtf16(platform::DescribeFileError(error));
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"Unable to create %s for writing!%s",
                                  shown, reason);
        return Report({.done = false});
    }
    return Report({});
}

// Adds the weapons TakeNewWeapons picks from the file to the end of the list as one change. The
// folder is remembered even when the read then fails, and a failed read leaves the list as it was.
ListChange WeaponDocument::ImportMerge(std::u16string_view path) {
    if (path.empty())
        return Report({});
    const std::u16string folder = FolderOf(path);
    if (!platform::EqualsNoCase(folder, ModWeaponsFolder()))
        m_settings.importDirectory = folder;
    weapons::WeaponList imported;
    if (!weapons::ReadWeaponList(imported, path))
        return Report({});
    // The rows are announced before they are added, so the new weapons are picked out first. A
    // file whose weapons are all in the list already changes nothing.
    std::vector<std::unique_ptr<weapons::WeaponRecord>> fresh = TakeNewWeapons(List(), imported);
    if (fresh.empty())
        return Report({});
    weapons::WeaponList added;
    added.Reserve(static_cast<int>(fresh.size()));
    for (auto& record : fresh)
        added.Insert(added.Count(), std::move(record));
    const int selection = m_selection;
    ListChange change = InsertRecords(Count(), std::move(added));
    // Importing keeps the selection where it was.
    m_selection = selection;
    // InsertRecords reported the first new row as selected, so the report is corrected along with
    // the document.
    change.selection = selection;
    return change;
}

// Fills the list with copies, so later edits do not reach the stock records. The edited list comes
// back in the report, and no row is selected.
ListChange WeaponDocument::RestoreDefault() {
    weapons::WeaponList list;
    list.Reserve(m_workspace.stock.Count());
    for (const auto& record : m_workspace.stock.Records()) {
        if (record)
            list.Insert(list.Count(), weapons::CopyRecord(*record));
    }
    return ReplaceList(std::move(list), -1);
}

// The stock is checked before PlanSave, so no plan is made without it. The overload checks again
// for callers that bring their own plan.
SaveOutcome WeaponDocument::SaveToMod() {
    if (!HasStockWeapons()) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"%s", std::u16string(kNoStockMessage));
        return {};
    }
    return SaveToMod(PlanSave());
}

ModSavePlan WeaponDocument::PlanSave() const {
    return PlanModSave(m_workspace);
}

// The plan must come from the list as it stands now, because success marks the current state as
// saved. After a failure the saved state stays as it was, and the document keeps its modified
// mark.
SaveOutcome WeaponDocument::SaveToMod(const ModSavePlan& plan) {
    if (!HasStockWeapons()) {
        framework::ShowWarningBox(m_prompt.Owner(), kErrorCaption, u"%s", std::u16string(kNoStockMessage));
        return {};
    }
    SaveOutcome outcome = ExecuteModSave(plan, m_workspace, m_prompt, m_prompt.Owner(), m_saveProgress);
    if (outcome.Succeeded())
        m_savedState = m_state;
    m_prompt.SetModified(IsModified());
    return outcome;
}

// False means the document stays open, with list and settings untouched by the closing itself. The
// settings are written only once the unsaved changes are settled.
bool WeaponDocument::Close(SaveAnswer answer) {
    if (!SettleUnsavedChanges(answer))
        return false;
    WriteEditorSettings(m_settings);
    // Counted before the list is emptied, when Count() would be 0.
    const bool big = Count() >= kBigList;
    // Freed without announcing: the window is going.
    m_workspace.list = weapons::WeaponList();
    m_selection = -1;
    // The editing run is over: what a big list held goes back to the system instead of staying
    // with the process until it ends.
    if (big)
        platform::ReturnFreedMemory();
    return true;
}

} // namespace sv2::mods
