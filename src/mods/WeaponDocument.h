#pragma once

#include "framework/Handles.h"
#include "framework/SaveChangesPrompt.h"
#include "mods/EditorSettings.h"
#include "mods/ModSaver.h"
#include "mods/StockComparison.h"
#include "weapons/WeaponList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv2::mods {

struct BatchEditPlan;
struct CsvImportPlan;
struct ModWorkspace;

// Names what the list holds: every change gives the list a new state, and a change that puts an
// earlier content back (an undo step) names that content's state again. The list differs from what
// was last loaded or saved exactly when its state is not the saved state.
using ListState = std::uint64_t;
// Passed where a change makes a new content (every command the user gives).
inline constexpr ListState kNewState = 0;

// What one command did to the list: the window turns it into row signals, an undo stack into an
// undo step. Rows are list indices; the list and its rows always change together.
struct ListChange {
    enum class Kind {
        None,     // the list is as it was (the flag or the selection may still have changed)
        Inserted, // rows first .. first+count-1 are new
        Removed,  // rows first .. first+count-1 (as they were numbered before) are gone
        Moved,    // row first now stands at row to
        Changed,  // rows first .. first+count-1 hold other values
        Reset,    // the whole list was replaced
    };
    Kind kind = Kind::None;
    int first = -1;
    int count = 0;
    int to = -1;
    int selection = -1;    // the selected row afterwards, -1 for none
    bool modified = false; // the modified flag afterwards
    bool done = true;      // false when the command was refused or failed (its message was shown)
    ListState before = 0;  // the list's state before and after the change (equal for kind None)
    ListState after = 0;
    // The records the change took out of the list, in row order: the removed rows, the replaced
    // row's old record, or the whole previous list of a reset. An undo step keeps them to put back.
    weapons::WeaponList taken{};
};

// Told around every change of the list, so that a view keeps its rows in step: ListAboutToChange
// while the list is still as it was (rows numbered as before), ListChanged once it has changed and
// the selection and the flag are updated. A change of kind None is not announced.
class ListObserver {
public:
    virtual ~ListObserver() = default;
    virtual void ListAboutToChange(const ListChange& change) = 0;
    virtual void ListChanged(const ListChange& change) = 0;
};

// The user's answer to "Save changes to %s?", asked by the caller before a command that would
// drop unsaved changes. With nothing modified the caller passes No without asking.
enum class SaveAnswer { Yes, No, Cancel };

// The weapons of one editing run and every command on them, without a window. The document is the
// one place that changes the list: the main window, an undo stack and the command line all call
// these commands, and each reports what it changed.
//
// It works on the workspace the folder dialog loaded (stock weapons, the mod as loaded, the list
// being edited, the mod's folders) and keeps the selection, the modified flag (its own: whether
// the list's state is the one last loaded or saved; the save-changes prompt only mirrors it),
// CurrentFilePath and the editor settings' three remembered folders. Messages (error boxes,
// caption "ERROR!") go through the installed user prompts; questions are the caller's.
//
// Commands take the rows they act on. The selection is the row the window shows selected; the
// commands move it where the Parts say, but never read it.
class WeaponDocument final {
public:
    // The list is shown with row 0 selected; the flag starts cleared.
    WeaponDocument(ModWorkspace& workspace, EditorSettings settings, framework::WindowHandle owner = nullptr);
    WeaponDocument(const WeaponDocument&) = delete;
    WeaponDocument& operator=(const WeaponDocument&) = delete;

    [[nodiscard]] const weapons::WeaponList& List() const;
    [[nodiscard]] int Count() const { return List().Count(); }
    [[nodiscard]] const weapons::WeaponRecord& At(int row) const { return List().At(row); }
    [[nodiscard]] int Selection() const { return m_selection; }
    [[nodiscard]] bool IsModified() const { return m_state != m_savedState; }
    [[nodiscard]] ListState State() const { return m_state; }
    [[nodiscard]] ListState SavedState() const { return m_savedState; }
    // True when dropping the list now would lose changes, so the caller must ask first.
    [[nodiscard]] bool NeedsSaveQuestion() const { return IsModified(); }
    [[nodiscard]] const std::u16string& SavedGameName() const;
    [[nodiscard]] const std::u16string& ModFolder() const;
    [[nodiscard]] const std::u16string& ModWeaponsFolder() const;
    [[nodiscard]] const std::u16string& CurrentFilePath() const { return m_currentFilePath; }
    [[nodiscard]] const EditorSettings& Settings() const { return m_settings; }
    [[nodiscard]] bool HasStockWeapons() const;
    // The question before unsaved changes are dropped; its flag follows the document's.
    [[nodiscard]] const framework::SaveChangesPrompt& Prompt() const { return m_prompt; }
    // "Save changes to %s?" with the saved game's name when modified; No without asking otherwise.
    [[nodiscard]] SaveAnswer AskSaveChanges();
    // The window that owns the document's message boxes and questions.
    void SetOwner(framework::WindowHandle owner);
    // The one comparison with the stock weapons (State column, filter, diff, save plan).
    [[nodiscard]] const StockComparison& Stock() const { return m_stock; }
    [[nodiscard]] StockState StateOf(int row) const { return m_stock.StateOf(At(row)); }
    // The observers (the table models), told in the order they were added. Not owned; each
    // removes itself before it goes.
    void AddObserver(ListObserver* observer);
    void RemoveObserver(ListObserver* observer);
    // Told the steps of every save into the mod folder, also of one that a Yes to the save-changes
    // question runs; empty for none.
    void SetSaveProgress(SaveProgress progress) { m_saveProgress = std::move(progress); }
    [[nodiscard]] const SaveProgress& SaveProgressReport() const { return m_saveProgress; }
    // True when some weapon of the list has this name, ignoring case.
    [[nodiscard]] bool HasWeaponNamed(std::u16string_view name) const;

    // Selection. Select takes -1 for none; a row outside the list selects nothing. The list gaining
    // the focus keeps a selection, or else selects the last row.
    void Select(int row);
    void SelectForFocus();

    // The list commands. Those that work on one weapon take its row and do nothing for a row
    // outside the list (-1 for none).
    // New weapon: refused with "Weapon Name %s already exists!" when the name is taken; otherwise
    // appended and selected.
    ListChange New(std::unique_ptr<weapons::WeaponRecord> record);
    // The result of an edit dialog for a row. A record equal byte for byte to the row's one changes
    // nothing, so opening a weapon and pressing OK leaves the document unmodified.
    ListChange ReplaceRecord(int row, std::unique_ptr<weapons::WeaponRecord> record);
    ListChange Copy(int row);
    ListChange Delete(int row);
    // steps 1 or 10: each step moves one row and stops at the ends on its own.
    ListChange MoveUp(int row, int steps);
    ListChange MoveDown(int row, int steps);
    // The row's weapon becomes an exact copy of the stock weapon of its name; nothing for a weapon
    // without one or equal to it already.
    ListChange RevertToStock(int row);

    // Several rows take new records at once: one change per row, in the order given, each
    // announced as that row's change, so views and checks follow row by row. A record equal byte
    // for byte to its row's, or for a row outside the list, changes nothing and is left out. The
    // selection stays where it was.
    std::vector<ListChange>
    ReplaceRecords(std::vector<std::pair<int, std::unique_ptr<weapons::WeaponRecord>>> records);
    // A planned batch edit or CSV import carried out (nothing for a refused plan or one with bad
    // cells): the changed rows as ReplaceRecords, then the import's new weapons appended in one
    // change. The selection stays.
    std::vector<ListChange> ApplyBatchEdit(BatchEditPlan plan);
    std::vector<ListChange> ApplyCsvImport(CsvImportPlan plan);
    // Writes the list as a CSV table (mods/WeaponCsv); false, after saying why, when the file
    // cannot be written (an old file stays as it was).
    bool ExportCsv(std::u16string_view path) const;
    // The text of a CSV file to plan an import from; nothing, after saying why, when the file
    // cannot be read.
    [[nodiscard]] std::optional<std::string> ReadCsv(std::u16string_view path) const;

    // The changes an undo step makes, each the inverse of a command's change; `restores` names the
    // state the list had with this content (kNewState for a new one). Records are put at row and
    // selected; Remove selects as Delete does; Move selects the row at `to`; ReplaceList selects
    // `selection`.
    ListChange InsertRecords(int row, weapons::WeaponList records, ListState restores = kNewState);
    ListChange RemoveRecords(int row, int count, ListState restores = kNewState);
    ListChange MoveRecord(int from, int to, ListState restores = kNewState);
    ListChange SwapRecord(int row, std::unique_ptr<weapons::WeaponRecord> record,
                          ListState restores = kNewState);
    ListChange ReplaceList(weapons::WeaponList list, int selection, ListState restores = kNewState);

    // Before a command that drops the list (Delete All, Open, Close): Yes saves to the mod and goes
    // on only when that save succeeded; No goes on; Cancel stops.
    bool SettleUnsavedChanges(SaveAnswer answer);
    ListChange DeleteAll(SaveAnswer answer);

    // The file commands, given the path the chooser returned (an internal path).
    // Open: the list becomes the weapons of a weapon list INI (empty when it holds none). A file
    // that cannot be read leaves the list and the flag as they were and says so.
    ListChange Open(std::u16string_view path);
    // Writes the list as a list file and a list INI side by side; the flag is not changed.
    ListChange SaveAs(std::u16string_view path);
    // Appends the weapons of a list INI whose names are not in the list yet.
    ListChange ImportMerge(std::u16string_view path);
    // The list becomes a copy of the stock weapons.
    ListChange RestoreDefault();
    // Saves into the mod folder. Refused, with a message, when the stock weapons are missing: a
    // save compares against them, and without them it would rewrite the mod as if every weapon
    // were new.
    SaveOutcome SaveToMod();
    // What SaveToMod would do now, and carrying out such a plan (made since the last change): the
    // save preview shows the plan and its Save button saves exactly it.
    [[nodiscard]] ModSavePlan PlanSave() const;
    SaveOutcome SaveToMod(const ModSavePlan& plan);

    // The end of the editing run: after SettleUnsavedChanges said go on, the settings are written
    // and the list is freed. False when the window must stay open.
    bool Close(SaveAnswer answer);

private:
    ListChange Report(ListChange change) const;
    // Announces the change, lets change the list (and the selection), gives the list its new state
    // (`restores`, or a new one), announces the result and returns it.
    template <typename Mutation> ListChange Apply(ListChange change, ListState restores, Mutation&& mutate);
    [[nodiscard]] bool HasRow(int row) const { return row >= 0 && row < Count(); }

    ModWorkspace& m_workspace;
    EditorSettings m_settings;
    StockComparison m_stock;
    ListState m_state = 1;
    ListState m_savedState = 1;
    ListState m_lastState = 1;
    framework::SaveChangesPrompt m_prompt;
    std::u16string m_currentFilePath;
    int m_selection = -1;
    std::vector<ListObserver*> m_observers;
    SaveProgress m_saveProgress;
};

} // namespace sv2::mods
