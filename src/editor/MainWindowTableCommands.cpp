// The main window's commands on many weapons at once: batch edit, CSV export and import, and the
// problems panel.
#include "editor/BatchEditDialog.h"
#include "editor/CsvImportPreview.h"
#include "editor/ListUndoStep.h"
#include "editor/MainWindow.h"
#include "editor/ProblemsPanel.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/FileChooser.h"
#include "mods/BatchEdit.h"
#include "mods/WeaponCsv.h"
#include "toolkit/QtText.h"

#include <QAction>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <optional>

namespace sv2::editor {

namespace {

using Kind = mods::ListChange::Kind;

const framework::FileFilter& CsvFileFilter() {
    static const framework::FileFilter filter = {{u"CSV Tables (*.csv)", u"*.csv"},
                                                 {u"All Files (*.*)", u"*.*"}};
    return filter;
}

} // namespace

QString MainWindow::FileNameOf(std::u16string_view path) {
    std::u16string name;
    files::GetFileName(path, name, std::u16string::npos);
    return toolkit::ToQString(name);
}

void MainWindow::BuildTableActions() {
    const Command commands[] = {
        {kBatchEditCommand,
         tr("&Batch Edit..."),
         tr("Set, add to or multiply one field of every selected weapon"),
         {QKeySequence(Qt::CTRL | Qt::Key_B)},
         [this] { BatchEdit(); }},
        {kExportCsvCommand,
         tr("E&xport CSV..."),
         tr("Write the list as a CSV table for a spreadsheet"),
         {},
         [this] { ExportCsv(); }},
        {kImportCsvCommand,
         tr("Impor&t CSV..."),
         tr("Change the weapons to the values of a CSV table, after a preview"),
         {},
         [this] { ImportCsv(); }},
    };
    for (const Command& command : commands)
        AddCommand(command, this);
    auto* problems = new QAction(tr("&Problems"), this);
    problems->setCheckable(true);
    problems->setChecked(true);
    problems->setToolTip(tr("Show or hide the panel of problems the checks find in the weapons"));
    problems->setStatusTip(problems->toolTip());
    m_actions[kProblemsCommand] = problems;
}

void MainWindow::BuildProblemsPanel() {
    m_problems = new ProblemsPanel(m_document, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    QAction* toggle = Action(kProblemsCommand);
    connect(toggle, &QAction::triggered, m_problems, [this](bool on) {
        m_problems->setVisible(on);
        if (on)
            m_problems->raise();
    });
    // The dock's own action follows it however it is shown or closed (its close box too).
    connect(m_problems->toggleViewAction(), &QAction::toggled, toggle, &QAction::setChecked);
    connect(m_problems, &ProblemsPanel::ProblemOpened, this,
            [this](int row, const QString& field) { EditProblemWeapon(row, field.toStdString()); });
}

void MainWindow::RecordAll(std::vector<mods::ListChange> changes, const QString& stepName,
                           int selectionBefore) {
    std::erase_if(changes,
                  [](const mods::ListChange& c) { return c.kind == Kind::None || c.before == c.after; });
    if (!changes.empty()) {
        std::vector<int> rows;
        for (const mods::ListChange& change : changes) {
            if (change.kind == Kind::Changed) {
                for (int row = change.first; row < change.first + change.count; ++row)
                    rows.push_back(row);
            }
        }
        // Pushed as one step: undo takes every row back, redo makes every change again. The view
        // follows once, when every row has changed: selecting and scrolling to each row in turn
        // made undoing a batch edit of 30,000 weapons take seconds.
        auto* group =
            new GroupUndoStep(stepName, [this, rows, selectionBefore](const std::function<void()>& run) {
                {
                    const toolkit::ProblemTableModel::Hold hold(m_problems->Model());
                    run();
                }
                SelectListRows(rows, selectionBefore);
                UpdateStatus();
            });
        // Each step is the group's child, owned and run by it.
        for (mods::ListChange& change : changes)
            new ListUndoStep(m_document, std::move(change), selectionBefore, stepName, {}, group);
        m_undo->push(group);
    }
    UpdateStatus();
}

void MainWindow::BatchEdit() {
    const std::vector<int> rows = SelectedListRows();
    if (rows.empty())
        return;
    BatchEditDialog dialog(m_document.List(), rows, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.CanApply())
        return;
    const QString field = dialog.FieldName();
    const int before = m_document.Selection();
    const toolkit::ProblemTableModel::Hold hold(m_problems->Model());
    RecordAll(m_document.ApplyBatchEdit(dialog.TakePlan()), tr("Batch Edit %1").arg(field), before);
}

void MainWindow::ExportCsv() {
    std::u16string file =
        (m_document.SavedGameName().empty() ? std::u16string(u"Weapons") : m_document.SavedGameName()) +
        u".csv";
    // A table goes where the modder last put one, else where they last saved a list: a folder of
    // their own, not the game's.
    const std::u16string& remembered =
        m_csvFolder.empty() ? m_document.Settings().saveAsDirectory : m_csvFolder;
    if (!framework::ChooseFileToSave(static_cast<QWidget*>(this), ChooserFolder(remembered), file, nullptr,
                                     CsvFileFilter(), u"csv"))
        return;
    files::GetFolderPart(file, m_csvFolder);
    if (m_document.ExportCsv(file))
        statusBar()->showMessage((m_document.Count() == 1
                                      ? tr("Wrote 1 weapon to %1")
                                      : tr("Wrote %1 weapons to %2").arg(m_document.Count()))
                                     .arg(FileNameOf(file)),
                                 5000);
}

void MainWindow::ImportCsv() {
    std::u16string file;
    const std::u16string& remembered =
        m_csvFolder.empty() ? m_document.Settings().importDirectory : m_csvFolder;
    if (!framework::ChooseFileToOpen(static_cast<QWidget*>(this), ChooserFolder(remembered), file, nullptr,
                                     CsvFileFilter()))
        return;
    files::GetFolderPart(file, m_csvFolder);
    std::optional<std::string> text = m_document.ReadCsv(file);
    if (!text)
        return;
    const QString name = FileNameOf(file);
    CsvImportPreview preview(m_document.List(), std::move(*text), name, this);
    if (preview.exec() != QDialog::Accepted || !preview.CanApply())
        return;
    const int before = m_document.Selection();
    const toolkit::ProblemTableModel::Hold hold(m_problems->Model());
    RecordAll(m_document.ApplyCsvImport(preview.TakePlan()), tr("Import CSV %1").arg(name), before);
}

void MainWindow::EditProblemWeapon(int row, const std::string& field) {
    if (row < 0 || row >= m_document.Count())
        return;
    // A weapon the filter hides is shown first: the dialog must open on a weapon the user sees.
    if (m_filter.ToViewRow(row) < 0)
        Action(kClearFilterCommand)->trigger();
    SelectListRow(row, true);
    m_fieldToFocus = field;
    EditWeapon();
    m_fieldToFocus.clear();
}

} // namespace sv2::editor
