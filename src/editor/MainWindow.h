#pragma once

#include "editor/WeaponFilter.h"
#include "mods/WeaponDocument.h"
#include "toolkit/WeaponTableModel.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QPushButton;
class QTableView;
class QUndoStack;

namespace sv2::editor {

class ProblemsPanel;

// The main window: the weapon list and every command on it. It shows the document and forwards
// the user's commands to it; questions and file choosers are asked here, before the command runs.
//
// Every command is a QAction in the menu bar (File, Edit, Weapon, View) carrying its shortcut and
// tooltip; the buttons beside the list trigger the same actions. Each command that changes the
// list is one step on the undo stack, whose clean state is the document's saved state. A filter
// bar above the list hides rows (never reorders them); every command acts on the weapon the user
// sees selected, mapped to its list row through the filter model. Closing (the Close button,
// Escape, the close box) asks the save-changes question and stays open on Cancel or when the save
// fails.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // settingsFolder: where the window keeps its geometry and column widths (internal path; empty
    // keeps nothing). Edit and New go through the given functions, which return the change made.
    MainWindow(mods::WeaponDocument& document, std::u16string settingsFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    using EditFunction = std::function<mods::ListChange(MainWindow&, mods::WeaponDocument&)>;
    void SetEditWeapon(EditFunction edit) { m_editWeapon = std::move(edit); }
    void SetNewWeapon(EditFunction create) { m_newWeapon = std::move(create); }
    // Notes shown in the status bar after the counts (folders the load skipped, files not read).
    void SetLoadNotes(QString notes);

    [[nodiscard]] QTableView* View() const { return m_view; }
    [[nodiscard]] toolkit::WeaponTableModel& Model() { return m_model; }
    [[nodiscard]] WeaponFilterModel& Filter() { return m_filter; }
    [[nodiscard]] QUndoStack& UndoStack() const { return *m_undo; }
    [[nodiscard]] QPushButton* Button(int id) const;
    // The action of a button's command (by the button's control id), or of a menu-only command.
    [[nodiscard]] QAction* Action(int id) const;
    [[nodiscard]] QAction* UndoAction() const { return m_undoAction; }
    [[nodiscard]] QAction* RedoAction() const { return m_redoAction; }
    [[nodiscard]] QLineEdit* FilterText() const { return m_filterText; }
    [[nodiscard]] QComboBox* FilterType() const { return m_filterType; }
    [[nodiscard]] QComboBox* FilterStation() const { return m_filterStation; }
    [[nodiscard]] QCheckBox* FilterChanged() const { return m_filterChanged; }
    // The list row of the weapon the user sees selected; -1 for none. Several weapons may be
    // selected (for a batch edit): the commands on one weapon act on the current one, when it is
    // among them.
    [[nodiscard]] int SelectedListRow() const;
    // Every selected weapon's list row, in list order.
    [[nodiscard]] std::vector<int> SelectedListRows() const;
    [[nodiscard]] ProblemsPanel* Problems() const { return m_problems; }
    // While a problem's weapon is being opened: the problem's field (as the CSV table names it),
    // for the edit dialog to focus; empty otherwise.
    [[nodiscard]] const std::string& FieldToFocus() const { return m_fieldToFocus; }
    // The menu bar's menus, so that later menus (Help) can be added after them.
    [[nodiscard]] QMenu* WeaponMenu() const { return m_weaponMenu; }

    // Runs until the window has closed (the editor's modal loop).
    void RunUntilClosed();
    [[nodiscard]] bool IsClosed() const { return m_closed; }

    // The commands, as the actions run them.
    void NewWeapon();
    void EditWeapon();
    void CopyWeapon();
    void DeleteWeapon();
    void Move(bool up, int steps);
    void RevertToStock();
    void OpenFile();
    void SaveFileAs();
    void ImportMerge();
    void DeleteAll();
    void RestoreDefault();
    void SaveToMod();
    void PreviewSave();
    void FocusFilter();
    void BatchEdit();
    void ExportCsv();
    void ImportCsv();
    // Opens the edit dialog of the weapon a problem is about, showing it in the list first.
    void EditProblemWeapon(int row, const std::string& field = {});
    // The close command: true when the window may close.
    bool TryClose();

    // Ids of the commands that have no button.
    static constexpr int kRevertCommand = 3001;
    static constexpr int kPreviewCommand = 3002;
    static constexpr int kFindCommand = 3003;
    static constexpr int kChangedOnlyCommand = 3004;
    static constexpr int kClearFilterCommand = 3005;
    static constexpr int kBatchEditCommand = 3006;
    static constexpr int kExportCsvCommand = 3007;
    static constexpr int kImportCsvCommand = 3008;
    static constexpr int kProblemsCommand = 3009;

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A command of the window, as its action is made.
    struct Command {
        int id;
        QString text;
        QString tip;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    // Makes the command's action, its first shortcut shown in the tooltip (or shownKeys), and
    // gives it to scope: the window, or a widget whose focus the shortcut needs.
    QAction* AddCommand(const Command& command, QWidget* scope, const QString& shownKeys = {});
    // The folder a file chooser opens in: the remembered folder when it can be entered, else the
    // current directory.
    static std::u16string ChooserFolder(std::u16string_view remembered);
    // The name of a chosen file, without its folder.
    static QString FileNameOf(std::u16string_view path);
    void BuildActions();
    void BuildMenus();
    // The batch edit, CSV and problem commands (MainWindowTableCommands.cpp).
    void BuildTableActions();
    void BuildProblemsPanel();
    QWidget* BuildFilterBar();
    QPushButton* MakeButton(int id);
    // Shows what a command changed and, when it changed the list, pushes it as one undo step.
    void Record(mods::ListChange change, const QString& stepName, int selectionBefore, bool scrollTo = false);
    // Shows a change: the selection, the title's modified mark, the status bar.
    void Show(const mods::ListChange& change, bool scrollTo = false);
    // Changes of one command that touched several rows, pushed together as one undo step; the
    // selection is left as the user made it, and undo and redo select the changed rows again.
    void RecordAll(std::vector<mods::ListChange> changes, const QString& stepName, int selectionBefore);
    // Selects the list row in the view when the filter shows it; otherwise nothing is selected.
    void SelectListRow(int row, bool scrollTo);
    // Selects those of the list rows the filter shows, `current` the current one when it is among
    // them; with none shown, the document's selection as SelectListRow selects it.
    void SelectListRows(const std::vector<int>& rows, int current);
    void SelectForFocus();
    void ApplyFilter();
    void UpdateStatus();
    void UpdateActions();
    void SyncCleanState();
    [[nodiscard]] QString WeaponNameAt(int row) const;
    // Follows a save into the mod folder: a progress dialog that shows itself only when the save
    // takes a while, says whether the files are being written or put into place, and goes when
    // the save ends.
    void ShowSaveProgress(int done, int total, mods::SaveStage stage);
    void RestoreLayout();
    void SaveLayout() const;

    mods::WeaponDocument& m_document;
    toolkit::WeaponTableModel m_model;
    WeaponFilterModel m_filter;
    std::u16string m_settingsFolder;
    QUndoStack* m_undo = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_statusText = nullptr;
    QLineEdit* m_filterText = nullptr;
    QComboBox* m_filterType = nullptr;
    QComboBox* m_filterStation = nullptr;
    QCheckBox* m_filterChanged = nullptr;
    bool m_applyingFilter = false; // the filter's own row reports update nothing on their own
    QMenu* m_weaponMenu = nullptr;
    ProblemsPanel* m_problems = nullptr;
    std::u16string m_csvFolder;
    std::string m_fieldToFocus;
    std::map<int, QAction*> m_actions;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QString m_loadNotes;
    std::unique_ptr<QProgressDialog> m_saveProgress;
    EditFunction m_editWeapon;
    EditFunction m_newWeapon;
    bool m_syncingSelection = false;
    bool m_closed = false;
};

} // namespace sv2::editor
