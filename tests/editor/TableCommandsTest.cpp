// The main window's commands on many weapons: the extended selection, batch edit, CSV export and
// import through their preview, and the problems panel, on real widgets with the scripted user.
#include "mods/ModWorkflowFixture.h"
#include "support/ListRecords.h"

#include "editor/BatchEditDialog.h"
#include "editor/CsvImportPreview.h"
#include "editor/KeyboardShortcutsWindow.h"
#include "editor/MainWindow.h"
#include "editor/ProblemsPanel.h"
#include "editor/WeaponCommands.h"
#include "mods/WeaponCsv.h"
#include "mods/WeaponDocument.h"
#include "platform/FileIo.h"
#include "toolkit/ProblemTableModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using sv2::testing::Records;

std::vector<QString> gComplaints;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QStringLiteral("propagateSizeHints")))
        gComplaints.push_back(message);
}

QStringList Rows(const QTreeWidget& tree) {
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < tree.columnCount(); ++c)
            cells << tree.topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

class TableCommandsTest : public ModWorkflowTest {
protected:
    TableCommandsTest() { m_previous = qInstallMessageHandler(Collect); }
    ~TableCommandsTest() override {
        testers.clear();
        window.reset();
        doc.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(gComplaints.empty()) << gComplaints.front().toStdString();
        gComplaints.clear();
    }

    // WA, WB, WC ... of mass 10; before, when given, changes the records before the window opens.
    void Open(int count, const std::function<void(weapons::WeaponList&)>& before = {}) {
        for (int i = 0; i < count; ++i)
            ws.list.Append(
                MakeWeapon(i % 8, u"W" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 10.0f));
        if (before)
            before(ws.list);
        ws.savedGameName = u"Campaign";
        mods::EditorSettings settings;
        settings.settingsFilePath = tmp.Internal("settings.INI");
        settings.saveAsDirectory = saveAsFolder;
        settings.importDirectory = importFolder;
        doc.emplace(ws, settings);
        window.emplace(*doc, std::u16string());
        window->SetEditWeapon([this](editor::MainWindow&, mods::WeaponDocument& d) {
            ++edits;
            focusAsked = window->FieldToFocus();
            auto edited = weapons::CopyRecord(d.At(d.Selection()));
            edited->common.Mass = editMass;
            return d.ReplaceRecord(d.Selection(), std::move(edited));
        });
        for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(&window->Model()),
                                          static_cast<QAbstractItemModel*>(&window->Filter()),
                                          static_cast<QAbstractItemModel*>(&window->Problems()->Model())})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Warning));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.operator->()));
    }

    // Selects these list rows as ctrl-clicks would, the last one current.
    void SelectRows(std::initializer_list<int> rows) {
        QItemSelectionModel* selection = window->View()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->setCurrentIndex(window->Filter().index(window->Filter().ToViewRow(row), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    Records Snapshot() const { return sv2::testing::CopyRecords(ws.list); }
    bool Same(const Records& records) const { return sv2::testing::SameRecords(records, ws.list); }

    // Runs a command that opens a modal window of type T, handing it to act while it is open.
    template <typename T> void WithModal(int command, const std::function<void(T&)>& act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            seen = true;
            act(*modal);
            if (modal->isVisible())
                modal->reject();
        });
        window->Action(command)->trigger();
        EXPECT_TRUE(seen);
    }

    std::optional<mods::WeaponDocument> doc;
    std::optional<editor::MainWindow> window;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::u16string saveAsFolder, importFolder; // the settings' folders of Save As and Import/Merge
    int edits = 0;
    std::string focusAsked;
    float editMass = 11.0f;

private:
    QtMessageHandler m_previous = nullptr;
};

// Several rows may be selected; the commands on one weapon act on the current row among them.
TEST_F(TableCommandsTest, ExtendedSelectionKeepsOneWeaponCommandsOnTheCurrentRow) {
    Open(4);
    SelectRows({0, 2});
    EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(window->SelectedListRow(), 2);
    QAction* batch = window->Action(editor::MainWindow::kBatchEditCommand);
    EXPECT_TRUE(batch->isEnabled());
    EXPECT_EQ(batch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_TRUE(batch->toolTip().contains(QStringLiteral("Ctrl+B"))) << batch->toolTip().toStdString();
    const auto listed = editor::EditorKeyboardShortcuts();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const editor::KeyboardShortcut& s) {
        return s.keys == QKeySequence(Qt::CTRL | Qt::Key_B).toString(QKeySequence::NativeText);
    }));
    // Every new command has a mnemonic and a tooltip.
    for (int id : {editor::MainWindow::kBatchEditCommand, editor::MainWindow::kExportCsvCommand,
                   editor::MainWindow::kImportCsvCommand, editor::MainWindow::kProblemsCommand}) {
        EXPECT_TRUE(window->Action(id)->text().contains(QLatin1Char('&'))) << id;
        EXPECT_FALSE(window->Action(id)->toolTip().isEmpty()) << id;
    }
    window->Action(1016)->trigger(); // Copy Weapon
    EXPECT_EQ(Names(ws.list).back(), u"Copy of WC");
    SelectRows({1, 3});
    window->Action(1006)->trigger(); // Delete Weapon: the current row only
    EXPECT_EQ(Names(ws.list), (std::vector<std::u16string>{u"WA", u"WB", u"WC", u"Copy of WC"}));
    SelectRows({3, 0});
    window->Action(1005)->trigger(); // Edit Weapon
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(ws.list.At(0).common.Mass, 11.0f);
    EXPECT_EQ(ws.list.At(3).common.Mass, 10.0f);
    // The current row taken out of the selection: no command acts on it.
    window->View()->selectionModel()->select(window->Filter().index(0, 0),
                                             QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(window->SelectedListRow(), -1);
    window->Action(1006)->trigger();
    EXPECT_EQ(ws.list.Count(), 4);
}

// A batch edit of two of three weapons is one undo step; undo and redo give back exactly the
// records before and after, byte for byte.
TEST_F(TableCommandsTest, BatchEditChangesTheSelectedWeaponsAsOneUndoStep) {
    Open(3);
    const Records before = Snapshot();
    SelectRows({0, 2});
    QStringList preview;
    WithModal<editor::BatchEditDialog>(
        editor::MainWindow::kBatchEditCommand, [&](editor::BatchEditDialog& d) {
            d.FieldBox()->setCurrentText(QStringLiteral("Mass"));
            d.OperationBox()->setCurrentIndex(2); // Multiply by
            QTest::keyClicks(d.ValueBox(), QStringLiteral("2.5"));
            preview = Rows(*d.Preview());
            EXPECT_TRUE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    EXPECT_EQ(preview, (QStringList{QStringLiteral("WA|10|25"), QStringLiteral("WC|10|25")}));
    EXPECT_EQ(ws.list.At(0).common.Mass, 25.0f);
    EXPECT_EQ(ws.list.At(1).common.Mass, 10.0f);
    EXPECT_EQ(ws.list.At(2).common.Mass, 25.0f);
    EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{0, 2})) << "the selection stays";
    const Records after = Snapshot();
    QUndoStack& stack = window->UndoStack();
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Batch Edit Mass"));
    EXPECT_TRUE(window->isWindowModified());
    // The view follows the step once, not row by row: with thousands of rows, selecting each in
    // turn made the undo take seconds.
    QSignalSpy selections(window->View()->selectionModel(), &QItemSelectionModel::selectionChanged);
    for (int round = 0; round < 2; ++round) {
        selections.clear();
        stack.undo();
        EXPECT_LE(selections.count(), 1);
        EXPECT_TRUE(Same(before));
        EXPECT_FALSE(window->isWindowModified());
        // The weapons the edit changed stay selected, for another edit of the same ones.
        EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{0, 2})) << "after undo";
        EXPECT_EQ(window->SelectedListRow(), 2);
        stack.redo();
        EXPECT_TRUE(Same(after));
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{0, 2})) << "after redo";
    }
}

// A result one weapon's field refuses names that weapon and the field's message; OK stays off and
// nothing changes.
TEST_F(TableCommandsTest, ABatchEditAWeaponRefusesNamesItAndChangesNothing) {
    Open(3, [](weapons::WeaponList& list) { list.At(2).common.StartYear = 20000; });
    const Records before = Snapshot();
    SelectRows({0, 1, 2});
    QString summary;
    bool okEnabled = true;
    WithModal<editor::BatchEditDialog>(
        editor::MainWindow::kBatchEditCommand, [&](editor::BatchEditDialog& d) {
            d.FieldBox()->setCurrentText(QStringLiteral("StartYear"));
            d.OperationBox()->setCurrentIndex(1); // Add
            d.ValueBox()->setText(QStringLiteral("20000"));
            summary = d.Summary()->text();
            okEnabled = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            EXPECT_EQ(d.Preview()->topLevelItemCount(), 0);
            QTest::keyClick(d.ValueBox(), Qt::Key_Return); // Enter does not apply either
            EXPECT_TRUE(d.isVisible());
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(summary.contains(QStringLiteral("WC"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("WA"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("-32768 and 32767"))) << summary.toStdString();
    EXPECT_TRUE(Same(before));
    EXPECT_EQ(window->UndoStack().count(), 0);
    EXPECT_FALSE(window->isWindowModified());
}

// Export writes the list's CSV table; an edited table imported through its preview changes exactly
// the edited fields as one undo step, and undo restores every record. The first chooser of each
// starts where the modder last saved or imported a list, later ones where the last table went.
TEST_F(TableCommandsTest, AnEditedCsvImportsItsChangesAsOneUndoStep) {
    for (const char* folder : {"lists", "imports", "tables"})
        tmp.MakeFolders(folder);
    saveAsFolder = tmp.Internal("lists");
    importFolder = tmp.Internal("imports");
    Open(3);
    const std::u16string file = tmp.Internal("tables/weapons.csv");
    prompts.QueueFile(file);
    window->Action(editor::MainWindow::kExportCsvCommand)->trigger();
    ASSERT_EQ(prompts.Choosers().size(), 1u);
    EXPECT_EQ(prompts.Choosers().back().initialFolder, saveAsFolder);
    const auto bytes = platform::ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text, mods::ExportWeaponsCsv(ws.list));

    // WB's Mass and WC's StartYear edited in the table.
    const std::string edited =
        sv2::testing::WithCell(sv2::testing::WithCell(text, 1, "Mass", "55.5"), 2, "StartYear", "1981");
    ASSERT_TRUE(platform::WriteFileAtomically(
        file, {reinterpret_cast<const std::uint8_t*>(edited.data()), edited.size()}));

    const Records before = Snapshot();
    QStringList changes;
    QString summary;
    prompts.QueueFile(file);
    WithModal<editor::CsvImportPreview>(
        editor::MainWindow::kImportCsvCommand, [&](editor::CsvImportPreview& p) {
            EXPECT_EQ(prompts.Choosers().back().initialFolder, tmp.Internal("tables"));
            changes = Rows(*p.Changes());
            summary = p.Summary()->text();
            EXPECT_FALSE(p.Errors()->isVisible());
            QTest::keyClick(p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::Key_Space);
        });
    EXPECT_EQ(changes,
              (QStringList{QStringLiteral("WB|Mass|10|55.5"), QStringLiteral("WC|StartYear|1970|1981")}));
    EXPECT_EQ(summary, QStringLiteral("2 changes to 2 weapons:"));
    EXPECT_EQ(ws.list.At(1).common.Mass, 55.5f);
    EXPECT_EQ(ws.list.At(2).common.StartYear, 1981);
    // Exactly those two fields: put back by hand, every record is as before.
    {
        Records expected = Snapshot();
        expected[1]->common.Mass = 10.0f;
        expected[2]->common.StartYear = 1970;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(weapons::RecordsEqual(*expected[i], *before[i])) << i;
    }
    EXPECT_EQ(window->UndoStack().count(), 1);
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Import CSV weapons.csv"));
    window->UndoAction()->trigger();
    EXPECT_TRUE(Same(before));
    EXPECT_FALSE(window->isWindowModified());
}

// A table with a bad cell or an unknown name lists the cells by line and column and cannot be
// applied; "Add weapons with new names" turns the unknown name into a new weapon.
TEST_F(TableCommandsTest, ABadCsvShowsItsCellsAndChangesNothing) {
    tmp.MakeFolders("imports");
    importFolder = tmp.Internal("imports");
    Open(2);
    const Records before = Snapshot();
    const std::u16string file = tmp.Internal("bad.csv");
    const std::string text = "TypeName,WeaponDataType,Mass\r\nWA,0,heavy\r\nWZ,1,7\r\n";
    ASSERT_TRUE(platform::WriteFileAtomically(
        file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    struct Seen {
        QStringList errors;
        bool errorsShown = false;
        bool okEnabled = true;
        QString summary;
    } first, withNew;
    prompts.QueueFile(file);
    WithModal<editor::CsvImportPreview>(
        editor::MainWindow::kImportCsvCommand, [&](editor::CsvImportPreview& p) {
            auto seen = [&p](Seen& s) {
                QStringList lines;
                for (int i = 0; i < p.Errors()->topLevelItemCount(); ++i)
                    lines << p.Errors()->topLevelItem(i)->text(0) + QLatin1Char(':') +
                                 p.Errors()->topLevelItem(i)->text(1);
                s.errors = lines;
                s.errorsShown = p.Errors()->isVisible();
                s.okEnabled = p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
                s.summary = p.Summary()->text();
            };
            EXPECT_EQ(prompts.Choosers().back().initialFolder, importFolder);
            seen(first);
            p.AddNew()->setChecked(true);
            seen(withNew);
            p.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); // off: nothing happens
        });
    EXPECT_EQ(first.errors, (QStringList{QStringLiteral("2:3"), QStringLiteral("3:1")}));
    EXPECT_TRUE(first.errorsShown);
    EXPECT_FALSE(first.okEnabled);
    EXPECT_TRUE(first.summary.contains(QStringLiteral("nothing can be imported")))
        << first.summary.toStdString();
    EXPECT_EQ(withNew.errors, (QStringList{QStringLiteral("2:3")}));
    EXPECT_FALSE(withNew.okEnabled);
    EXPECT_TRUE(Same(before));
    EXPECT_EQ(window->UndoStack().count(), 0);
    EXPECT_FALSE(window->isWindowModified());
}

// The problems panel follows the list: an edit that trips a rule adds its row alone, undo takes it
// away; opening the row opens the weapon's dialog.
TEST_F(TableCommandsTest, TheProblemsPanelFollowsEditsAndOpensTheWeapon) {
    Open(3);
    editor::ProblemsPanel& panel = *window->Problems();
    QAbstractItemModel& model = panel.Model();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(window->Action(editor::MainWindow::kProblemsCommand)->isChecked());
    const int initial = model.rowCount();
    const QString title = panel.windowTitle();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // An edit that trips no rule sends nothing.
    SelectRows({0});
    window->EditWeapon();
    EXPECT_EQ(inserted.size() + removed.size() + reset.size(), 0);

    editMass = -1.0f;
    SelectRows({1});
    window->EditWeapon();
    ASSERT_EQ(model.rowCount(), initial + 1);
    ASSERT_EQ(inserted.size(), 1);
    const int row = inserted.back().at(1).toInt();
    EXPECT_EQ(inserted.back().at(2).toInt(), row);
    const auto cell = [&](int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(cell(0), QStringLiteral("Error"));
    EXPECT_EQ(cell(1), QStringLiteral("WB"));
    EXPECT_EQ(cell(2), QStringLiteral("mass-not-positive"));
    EXPECT_FALSE(cell(3).isEmpty());
    EXPECT_NE(panel.windowTitle(), title) << "the counts in the title";

    // Opened from the panel: the weapon is selected and its dialog opens, also where the filter
    // hid it.
    window->FilterText()->setText(QStringLiteral("WC"));
    const int editsBefore = edits;
    editMass = -2.0f;
    QTableView* view = panel.View();
    view->scrollTo(model.index(row, 1));
    // A double click as the system sends it: the press of its first click, then the double click.
    const QPoint at = view->visualRect(model.index(row, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(edits, editsBefore + 1);
    EXPECT_EQ(focusAsked, "Mass");
    EXPECT_EQ(window->SelectedListRow(), 1);
    EXPECT_TRUE(window->FilterText()->text().isEmpty());
    EXPECT_EQ(ws.list.At(1).common.Mass, -2.0f);
    // The same problem with the new mass in its message: that row goes and comes again.
    EXPECT_EQ(model.rowCount(), initial + 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 2);

    window->UndoAction()->trigger();
    window->UndoAction()->trigger();
    EXPECT_EQ(model.rowCount(), initial);
    EXPECT_EQ(removed.size(), 3);
    EXPECT_EQ(inserted.size(), 3);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(panel.windowTitle(), title);

    // The View menu's action hides and shows the panel.
    window->Action(editor::MainWindow::kProblemsCommand)->trigger();
    EXPECT_FALSE(panel.isVisible());
    window->Action(editor::MainWindow::kProblemsCommand)->trigger();
    EXPECT_TRUE(panel.isVisible());
}

// A command over many rows (a batch edit here) updates the problems panel once, when all its rows
// have changed, and so do its undo and redo: comparing the panel with the checker collects every
// weapon's problems, which after each row would make a batch edit of thousands of weapons take
// minutes.
TEST_F(TableCommandsTest, ABatchEditUpdatesTheProblemsOnceForAllItsRows) {
    Open(3);
    QAbstractItemModel& model = window->Problems()->Model();
    const int initial = model.rowCount();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    SelectRows({0, 2});
    WithModal<editor::BatchEditDialog>(
        editor::MainWindow::kBatchEditCommand, [&](editor::BatchEditDialog& d) {
            d.FieldBox()->setCurrentText(QStringLiteral("Mass"));
            d.OperationBox()->setCurrentIndex(2); // Multiply by
            QTest::keyClicks(d.ValueBox(), QStringLiteral("-1"));
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    ASSERT_EQ(ws.list.At(2).common.Mass, -10.0f);
    // Both weapons' rows come in one insertion.
    EXPECT_EQ(model.rowCount(), initial + 2);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.back().at(2).toInt() - inserted.back().at(1).toInt(), 1);
    QStringList weapons;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 2).data().toString() == QStringLiteral("mass-not-positive"))
            weapons << model.index(row, 1).data().toString();
    }
    EXPECT_EQ(weapons, (QStringList{QStringLiteral("WA"), QStringLiteral("WC")}));

    window->UndoStack().undo();
    EXPECT_EQ(model.rowCount(), initial);
    EXPECT_EQ(removed.size(), 1);
    window->UndoStack().redo();
    EXPECT_EQ(model.rowCount(), initial + 2);
    EXPECT_EQ(inserted.size(), 2);
}

// The edit dialog opened for a problem's field starts with the focus in that field's box, also a
// box of a position grid or of an x/y/z row.
// The first check of every weapon waits for the event loop, so that the window shows its list
// first; a change made before it is in what it finds.
TEST_F(TableCommandsTest, TheFirstCheckWaitsForTheEventLoopAndSeesEarlierChanges) {
    Open(3, [](weapons::WeaponList& list) { list.At(2).common.StartYear = 20000; });
    const QAbstractItemModel& shown = window->Problems()->Model();
    ASSERT_GT(shown.rowCount(), 0);
    toolkit::ProblemTableModel model(*doc);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_FALSE(model.Checked());
    EXPECT_EQ(model.rowCount(), 0);
    auto edited = weapons::CopyRecord(doc->At(0));
    edited->common.Mass = -1.0f;
    doc->ReplaceRecord(0, std::move(edited));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.Checked());
    EXPECT_EQ(model.rowCount(), shown.rowCount());
    EXPECT_EQ(model.WeaponRow(0), 0) << "the earlier change is found";
}

TEST_F(TableCommandsTest, TheEditDialogFocusesTheBoxOfTheProblemsField) {
    struct Case {
        std::int32_t type;
        const char* field;
        QString box; // its accessible name
    };
    const Case cases[] = {
        {2, "RocketPosition03.y", QStringLiteral("Rocket 3 Y")},
        {3, "MuzzlePosition.x", QStringLiteral("Muzzle Position X")},
        {0, "Mass", QStringLiteral("Mass (kg)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ws.list = weapons::WeaponList();
        ws.list.Append(MakeWeapon(c.type, u"Tester", 120.0f));
        mods::WeaponDocument document(ws, {});
        document.Select(0);
        QWidget owner;
        QString focused;
        editor::EditSelectedWeapon(
            owner, document,
            [&](QDialog& dialog) {
                dialog.show();
                dialog.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                focused =
                    QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString();
                return static_cast<int>(QDialog::Rejected);
            },
            c.field);
        EXPECT_EQ(focused, c.box);
    }
}

// A panel hidden when the editor closes is hidden when it opens again.
TEST_F(TableCommandsTest, TheProblemsPanelOpensAsItWasLeft) {
    ws.list.Append(MakeWeapon(0, u"WA", 10.0f));
    mods::EditorSettings settings;
    settings.settingsFilePath = tmp.Internal("layout/settings.INI");
    tmp.MakeFolders("layout");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        doc.emplace(ws, settings);
        {
            editor::MainWindow first(*doc, tmp.Internal("layout"));
            first.show();
            if (!shown)
                first.Action(editor::MainWindow::kProblemsCommand)->trigger();
            EXPECT_EQ(first.Problems()->isVisible(), shown);
            EXPECT_TRUE(first.TryClose());
        }
        editor::MainWindow second(*doc, tmp.Internal("layout"));
        EXPECT_EQ(second.Action(editor::MainWindow::kProblemsCommand)->isChecked(), shown);
        second.show();
        EXPECT_EQ(second.Problems()->isVisible(), shown);
        if (!shown)
            second.Action(editor::MainWindow::kProblemsCommand)->trigger(); // shown again
        EXPECT_TRUE(second.Problems()->isVisible());
        EXPECT_TRUE(second.Action(editor::MainWindow::kProblemsCommand)->isChecked());
        EXPECT_TRUE(second.TryClose());
    }
}

} // namespace
