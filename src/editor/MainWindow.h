#pragma once

#include "mods/WeaponDocument.h"
#include "toolkit/WeaponTableModel.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressDialog;
class QPushButton;
class QStatusBar;
class QTableView;

namespace sv2::editor {

// The main window: the weapon list and every command on it. It shows the document and forwards
// the user's commands to it; questions and file choosers are asked here, before the command runs.
// Closing (the Close button, Escape, the close box) asks the save-changes question and stays open
// on Cancel or when the save fails.
class MainWindow final : public QDialog {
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
    [[nodiscard]] QPushButton* Button(int id) const;

    // The commands, as the buttons and shortcuts run them.
    void NewWeapon();
    void EditWeapon();
    void CopyWeapon();
    void DeleteWeapon();
    void Move(bool up, int steps);
    void OpenFile();
    void SaveFileAs();
    void ImportMerge();
    void DeleteAll();
    void RestoreDefault();
    void SaveToMod();
    // The close command: true when the window may close.
    bool TryClose();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The answer to "Save changes to %s?", asked only when something is modified.
    mods::SaveAnswer AskSaveChanges();
    // Shows what a command changed: the selection, the title's modified mark, the status bar.
    void Show(const mods::ListChange& change, bool scrollTo = false);
    void SelectRow(int row, bool scrollTo);
    void UpdateStatus();
    // Follows a save into the mod folder: a progress dialog that shows itself only when the save
    // takes a while, says whether the files are being written or put into place, and goes when
    // the save ends.
    void ShowSaveProgress(int done, int total, mods::SaveStage stage);
    void RestoreLayout();
    void SaveLayout() const;

    mods::WeaponDocument& m_document;
    toolkit::WeaponTableModel m_model;
    std::u16string m_settingsFolder;
    QTableView* m_view = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    QString m_loadNotes;
    std::unique_ptr<QProgressDialog> m_saveProgress;
    EditFunction m_editWeapon;
    EditFunction m_newWeapon;
    bool m_syncingSelection = false;
    bool m_closed = false;
};

} // namespace sv2::editor
