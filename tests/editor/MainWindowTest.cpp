// The main window on real widgets: every command through its buttons and keys, checked by the
// model's row signals, the view's selection, the title's modified mark and the scripted user.
#include "mods/ModWorkflowFixture.h"
#include "support/ListRecords.h"

#include "editor/LoadNotes.h"
#include "editor/MainWindow.h"
#include "editor/SavePreviewWindow.h"
#include "mods/ModLoader.h"
#include "mods/WeaponDocument.h"
#include "toolkit/QtText.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponRowText.h"
#include "weapons/WeaponTables.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

// Qt's model checker reports through qWarning/qCritical; any report fails the test.
std::vector<QString> gModelComplaints;
void CollectComplaints(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QStringLiteral("propagateSizeHints")))
        gModelComplaints.push_back(message);
}

class MainWindowTest : public ModWorkflowTest {
protected:
    MainWindowTest() { m_previousHandler = qInstallMessageHandler(CollectComplaints); }
    ~MainWindowTest() override {
        window.reset();
        doc.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(gModelComplaints.empty()) << gModelComplaints.front().toStdString();
        gModelComplaints.clear();
    }

    void Open(int count, bool modified = false) {
        for (int i = 0; i < count; ++i)
            ws.list.Append(
                MakeWeapon(i % 8, u"W" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 10.0f));
        ws.savedGameName = u"Campaign";
        ws.modFolder = tmp.Internal(Saved("Campaign"));
        ws.modWeaponsFolder = tmp.Internal(Weapons("Campaign"));
        tmp.MakeFolders(Weapons("Campaign"));
        mods::EditorSettings settings;
        settings.settingsFilePath = tmp.Internal("settings.INI");
        doc.emplace(ws, settings);
        if (modified) {
            // A real edit before the window opens: the flag is the document's own.
            auto edited = weapons::CopyRecord(doc->At(0));
            edited->common.Mass += 1.0f;
            doc->ReplaceRecord(0, std::move(edited));
            doc->Select(0);
        }
        window.emplace(*doc, std::u16string());
        window->SetEditWeapon([this](editor::MainWindow&, mods::WeaponDocument& d) {
            ++edits;
            auto edited = weapons::CopyRecord(d.At(d.Selection()));
            edited->common.Mass += 1.0f;
            return d.ReplaceRecord(d.Selection(), std::move(edited));
        });
        tester.emplace(&window->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        proxyTester.emplace(&window->Filter(), QAbstractItemModelTester::FailureReportingMode::Warning);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.operator->()));
    }
    // The selected row as the list numbers it (through the filter model).
    int SelectedRow() const { return window->SelectedListRow(); }
    void Click(int id) { QTest::mouseClick(window->Button(id), Qt::LeftButton); }
    Names_t ListNames() const { return Names(ws.list); }

    std::optional<mods::WeaponDocument> doc;
    std::optional<editor::MainWindow> window;
    std::optional<QAbstractItemModelTester> tester;
    std::optional<QAbstractItemModelTester> proxyTester;
    int edits = 0;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(MainWindowTest, EachCommandGivesExactRowSignalsAndMovesTheSelection) {
    Open(12);
    QAbstractItemModel* model = &window->Model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    auto counts = [&] {
        return std::vector<qsizetype>{inserted.size(), removed.size(), moved.size(), changed.size(),
                                      reset.size()};
    };

    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_FALSE(window->isWindowModified());

    Click(1016); // Copy Weapon
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 0, 0, 0, 0}));
    EXPECT_EQ(inserted.back().at(1).toInt(), 12);
    EXPECT_EQ(SelectedRow(), 12);
    EXPECT_EQ(model->data(model->index(12, 0)).toString(), QStringLiteral("Copy of WA"));
    EXPECT_TRUE(window->isWindowModified());

    Click(1007); // Up 1
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 0, 1, 0, 0}));
    EXPECT_EQ(SelectedRow(), 11);
    Click(1018); // Up 10
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), QStringLiteral("Copy of WA"));

    QTest::keyClick(window->View(), Qt::Key_Return); // Enter edits
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 0, 2, 1, 0}));
    EXPECT_EQ(changed.back().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.back().at(1).toModelIndex().row(), 1);

    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Delete);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 2, 1, 0}));
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(model->rowCount(), 12);

    Click(1229); // Restore Default, with no stock weapons
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 2, 1, 1}));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(MainWindowTest, CommandsWithoutASelectionOrOnAnEmptyListDoNothing) {
    Open(0);
    for (int id : {1016, 1006, 1007, 1018, 1009, 1020, 1005})
        Click(id);
    EXPECT_EQ(edits, 0);
    EXPECT_TRUE(ws.list.Empty());
    EXPECT_FALSE(window->isWindowModified());
    // A click in the empty list selects nothing.
    QTest::mouseClick(window->View()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(MainWindowTest, AClickBelowTheRowsSelectsTheLastRow) {
    Open(3);
    window->View()->clearSelection();
    doc->Select(-1);
    const QPoint below(20, window->View()->viewport()->height() - 4);
    QTest::mouseClick(window->View()->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(doc->Selection(), 2);
}

TEST_F(MainWindowTest, TheSaveQuestionDecidesDeleteAllAndClose) {
    Open(3, true);
    // Cancel keeps everything.
    prompts.QueueAnswer(framework::kAnswerCancel);
    Click(1011);
    EXPECT_EQ(ListNames(), (Names_t{u"WA", u"WB", u"WC"}));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, u"Save changes to Campaign?");
    EXPECT_FALSE(window->TryClose());
    EXPECT_TRUE(window->isVisible());

    // Yes with a save that fails (no stock weapons to compare with): the window stays, the list
    // and the flag are kept.
    prompts.Clear();
    prompts.QueueAnswer(framework::kAnswerYes);
    EXPECT_FALSE(window->TryClose());
    EXPECT_EQ(ListNames(), (Names_t{u"WA", u"WB", u"WC"}));
    EXPECT_TRUE(window->isWindowModified());
    prompts.QueueAnswer(framework::kAnswerYes);
    Click(1011);
    EXPECT_EQ(ListNames(), (Names_t{u"WA", u"WB", u"WC"}));

    // No drops the changes.
    prompts.QueueAnswer(framework::kAnswerNo);
    Click(1011);
    EXPECT_TRUE(ListNames().empty());
    EXPECT_TRUE(window->isWindowModified());
    prompts.QueueAnswer(framework::kAnswerNo);
    EXPECT_TRUE(window->TryClose());
}

TEST_F(MainWindowTest, EscapeClosesOnlyAfterTheQuestion) {
    Open(2, true);
    prompts.QueueAnswer(framework::kAnswerCancel);
    QTest::keyClick(window.operator->(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    prompts.QueueAnswer(framework::kAnswerNo);
    QTest::keyClick(window.operator->(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->IsClosed());
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommands) {
    Open(4);
    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ListNames(), (Names_t{u"WB", u"WA", u"WC", u"WD"}));
    EXPECT_EQ(SelectedRow(), 1);
    QTest::keyClick(window->View(), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(SelectedRow(), 3);
    QTest::keyClick(window->View(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ListNames().back(), u"Copy of WA");
    EXPECT_NE(window->Button(1016)->toolTip().indexOf(QStringLiteral("Ctrl+D")), -1);

    // Outside the list Alt+Down is the boxes' own key (it opens the filter's lists): it moves no
    // weapon, not even the first, which it could move.
    window->View()->selectionModel()->setCurrentIndex(
        window->Filter().index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const Names_t before = ListNames();
    window->FilterText()->setFocus();
    QTest::keyClick(window->FilterText(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(ListNames(), before);

    // A click on a move button leaves the focus in the list, so Alt+arrows go on working there.
    window->View()->setFocus();
    QTest::mouseClick(window->Button(1009), Qt::LeftButton); // Dn 1
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_TRUE(window->View()->hasFocus());
    QTest::keyClick(window->View(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(ListNames(), before);

    // Ctrl+Down moves the current row without selecting it: Delete then deletes nothing.
    QTest::keyClick(window->View(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(doc->Selection(), -1);
    QTest::keyClick(window->View(), Qt::Key_Delete);
    EXPECT_EQ(ListNames(), before);

    // End and Home select the last and the first weapon, as in any list.
    QTest::keyClick(window->View(), Qt::Key_End);
    EXPECT_EQ(SelectedRow(), static_cast<int>(before.size()) - 1);
    QTest::keyClick(window->View(), Qt::Key_Home);
    EXPECT_EQ(SelectedRow(), 0);
}

// A mod whose weapon folder has a missing include, an include of itself and a data file that is a
// FIFO: the status bar names each, after the counts, as the editor's run sets it up.
TEST_F(MainWindowTest, TheStatusBarNamesWhatTheLoadLeftOut) {
    InstallGame(1);
    tree.WriteSavedGame(Saved("mod"), "");
    sv2::testing::ModTreeBuilder::FolderFiles files;
    files.extraIniTextAfter = "#include Missing.ini\r\n#include Gun.INI\r\n";
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f), files);
    const std::string data = tmp.Host(Weapons("mod") + "/Gun/Gun_data.INI");
    std::filesystem::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0644), 0);
    tmp.MakeFolders(Weapons("mod") + "/NUL");
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    mods::CopyModToList(ws);
    ws.savedGameName = u"mod";
    doc.emplace(ws, mods::EditorSettings{});
    window.emplace(*doc, std::u16string());
    window->SetLoadNotes(editor::LoadNotes(ws));
    window->show();

    const auto* status = window->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    const auto* label = status->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QString gun = QString::fromStdString(tmp.Host(Weapons("mod") + "/Gun/Gun.INI"));
    const QStringList parts = label->text().split(QStringLiteral("  |  "));
    ASSERT_EQ(parts.size(), 4) << label->text().toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("1 weapon"));
    EXPECT_EQ(
        parts[3].split(QStringLiteral("; ")),
        (QStringList{QStringLiteral("skipped folder NUL: the name is a reserved device name"),
                     QStringLiteral("Skipping include Missing.ini from %1: it was not found").arg(gun),
                     QStringLiteral("Skipping include Gun.INI from %1: it is already being loaded").arg(gun),
                     QString::fromStdString(data) + QStringLiteral(" is a FIFO, not a regular file")}));
    // Notes this long are cut at the window's edge instead of widening it; the tooltip has them.
    EXPECT_LE(window->minimumSizeHint().width(), window->width());
    EXPECT_TRUE(label->toolTip().contains(QString::fromStdString(data).toHtmlEscaped()));
}

TEST_F(MainWindowTest, ColumnsHaveTheirHeadingsAndTheTitleTheSavedGame) {
    Open(1);
    const QAbstractItemModel& model = window->Model();
    const QStringList expected = {QStringLiteral("Weapon Type"), QStringLiteral("Data Type"),
                                  QStringLiteral("Station Class"), QStringLiteral("Weight (kg)"),
                                  QStringLiteral("State")};
    ASSERT_EQ(model.columnCount(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), expected[c]);
    EXPECT_EQ(window->View()->columnWidth(0), 155);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Campaign[*]"));
    // Every type name fits its column, in bold too as changed and new rows show it, and the
    // columns fit the list at its first size.
    QFont bold = window->View()->font();
    bold.setBold(true);
    const int margin = window->View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const int room = window->View()->columnWidth(1) - 2 * margin;
    for (std::int32_t type = 0; type < sv2::weapons::kTypeCount; ++type) {
        const QString text = sv2::toolkit::ToQString(sv2::weapons::WeaponTypeText(type));
        EXPECT_EQ(QFontMetrics(bold).elidedText(text, Qt::ElideRight, room), text);
    }
    EXPECT_FALSE(window->View()->horizontalScrollBar()->isVisible());
}

// A save is followed by a progress dialog without Cancel, which goes when the save ends; the save
// that a Yes to the save question runs is followed the same way.
TEST_F(MainWindowTest, SavesShowProgressWithoutCancelAndCloseIt) {
    InstallGame(2);
    Open(3, true);
    struct Seen {
        int reports = 0;
        int maximum = -1;
        bool cancelButton = true;
        QString commitLabel;
    } seen;
    const mods::SaveProgress windowReport = doc->SaveProgressReport();
    ASSERT_TRUE(windowReport);
    doc->SetSaveProgress([&](int done, int total, mods::SaveStage stage) {
        windowReport(done, total, stage);
        ++seen.reports;
        if (done < total) {
            const auto* dialog = window->findChild<QProgressDialog*>();
            ASSERT_NE(dialog, nullptr);
            seen.maximum = dialog->maximum();
            seen.cancelButton = dialog->findChild<QPushButton*>() != nullptr;
            if (stage == mods::SaveStage::Committing)
                seen.commitLabel = dialog->labelText();
        }
    });

    QTest::keyClick(window->View(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_GT(seen.reports, 2);
    EXPECT_EQ(seen.maximum, seen.reports - 1);
    EXPECT_FALSE(seen.cancelButton);
    EXPECT_TRUE(seen.commitLabel.startsWith(QStringLiteral("Putting the new files of")))
        << seen.commitLabel.toStdString();
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(prompts.Messages().empty());

    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_D, Qt::ControlModifier);
    seen.reports = 0;
    prompts.QueueAnswer(framework::kAnswerYes);
    EXPECT_TRUE(window->TryClose());
    EXPECT_GT(seen.reports, 2);
    EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);
}

// Every command that changes the list is one undo step: undone one by one the list comes back to
// what was loaded, record for record, the window unmodified and the stack clean; redone, to the
// end again. The model checkers watch the table and the filter model throughout.
TEST_F(MainWindowTest, EveryCommandUndoesAndRedoesBackToTheCleanState) {
    InstallGame(3);
    Open(12);
    window->SetNewWeapon(
        [](editor::MainWindow&, mods::WeaponDocument& d) { return d.New(MakeWeapon(2, u"Fresh", 50.0f)); });
    const std::u16string importFile = tmp.Internal("import.ini");
    {
        weapons::WeaponList imported;
        imported.Append(MakeWeapon(1, u"Imported", 5.0f));
        imported.Append(MakeWeapon(1, u"WA", 5.0f)); // a name already there: left out
        ASSERT_EQ(weapons::WriteWeaponIniFile(importFile, imported), 1);
    }
    auto snapshot = [this] { return sv2::testing::CopyRecords(ws.list); };
    auto same = [this](const sv2::testing::Records& records) {
        return sv2::testing::SameRecords(records, ws.list);
    };
    const auto loaded = snapshot();
    QUndoStack& stack = window->UndoStack();
    EXPECT_TRUE(stack.isClean());

    window->View()->setFocus();
    const struct {
        const char* what;
        std::function<void()> run;
        const char* undoText;
    } steps[] = {
        {"copy", [&] { Click(1016); }, "Undo Copy WA"},
        {"up 10 is one step", [&] { Click(1018); }, "Undo Move Copy of WA Up"},
        {"edit", [&] { QTest::keyClick(window->View(), Qt::Key_Return); }, "Undo Edit Copy of WA"},
        {"delete", [&] { QTest::keyClick(window->View(), Qt::Key_Delete); }, "Undo Delete Copy of WA"},
        {"down 1", [&] { Click(1009); }, "Undo Move WC Down"},
        {"new", [&] { Click(1002); }, "Undo New Fresh"},
        {"import",
         [&] {
             prompts.QueueFile(importFile);
             Click(1228);
         },
         "Undo Import/Merge"},
        {"restore default", [&] { Click(1229); }, "Undo Restore Default"},
        {"delete all",
         [&] {
             prompts.QueueAnswer(framework::kAnswerNo);
             Click(1011);
         },
         "Undo Delete All"},
    };
    std::vector<std::vector<std::unique_ptr<weapons::WeaponRecord>>> after;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = stack.count();
        step.run();
        EXPECT_EQ(stack.count(), before + 1);
        EXPECT_EQ(window->UndoAction()->text(), QString::fromUtf8(step.undoText));
        EXPECT_TRUE(window->isWindowModified());
        after.push_back(snapshot());
    }
    EXPECT_EQ(ListNames(), Names_t{});
    EXPECT_TRUE(prompts.PendingAnswers() == 0);

    for (int round = 0; round < 2; ++round) {
        for (int i = static_cast<int>(std::size(steps)) - 1; i >= 0; --i) {
            QTest::keyClick(window->View(), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(same(i > 0 ? after[static_cast<std::size_t>(i - 1)] : loaded))
                << "undo " << steps[i].what;
        }
        EXPECT_TRUE(stack.isClean());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(window->isWindowModified());
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            // Both redo keys.
            QTest::keyClick(window->View(), i % 2 ? Qt::Key_Y : Qt::Key_Z,
                            i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_TRUE(same(after[i])) << "redo " << steps[i].what;
        }
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_TRUE(prompts.Messages().size() == 1u) << "only the Delete All question";
}

// The stack's clean state is the document's saved state: a save moves it, and undoing past it
// makes the window modified again; the stack is kept.
TEST_F(MainWindowTest, ASaveMovesTheCleanStateAndKeepsTheStack) {
    InstallGame(2);
    Open(3);
    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Delete);
    QTest::keyClick(window->View(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->UndoStack().isClean());
    EXPECT_EQ(window->UndoStack().count(), 1);
    QTest::keyClick(window->View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(ListNames(), (Names_t{u"WA", u"WB", u"WC"}));
    QTest::keyClick(window->View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
}

// Delete, then Ctrl+Z, then Escape: the window closes without a question and the mod is untouched.
TEST_F(MainWindowTest, DeleteUndoThenEscapeClosesWithoutAQuestion) {
    InstallGame(2);
    Open(3);
    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_Delete);
    EXPECT_TRUE(window->isWindowModified());
    QTest::keyClick(window->View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    QTest::keyClick(window->View(), Qt::Key_Escape);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(prompts.Messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path() / Weapons("Campaign")));
}

// Import/Merge says in the status bar what it added: the new weapons land at the end of the list,
// out of sight, and a file with none changes nothing.
TEST_F(MainWindowTest, ImportMergeSaysWhatItAdded) {
    Open(2); // WA, WB
    const std::u16string file = tmp.Internal("pack.ini");
    weapons::WeaponList pack;
    pack.Append(MakeWeapon(1, u"Fresh", 5.0f));
    pack.Append(MakeWeapon(1, u"wa", 5.0f)); // WA's name: left out
    ASSERT_EQ(weapons::WriteWeaponIniFile(file, pack), 1);
    const struct {
        int added;
        const char* message;
    } rounds[] = {{1, "Added 1 new weapon from pack.ini"},
                  {0, "pack.ini holds no weapon with a new name: nothing was added"}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.message);
        const std::size_t before = ListNames().size();
        prompts.QueueFile(file);
        window->Action(1228)->trigger();
        EXPECT_EQ(ListNames().size(), before + static_cast<std::size_t>(round.added));
        EXPECT_EQ(window->statusBar()->currentMessage(), QString::fromUtf8(round.message));
    }
}

// The filter bar: combinations of text, type, station class and "Changed only" show the right
// rows in list order, the status bar counts them, moving is off while rows are hidden, and every
// command acts on the weapon the user sees selected.
TEST_F(MainWindowTest, TheFilterShowsMatchingRowsAndCommandsActOnTheVisibleSelection) {
    InstallGame(3); // StockA (bomb), StockB (missile), StockC (rocket pod)
    Open(0);
    proxyTester.reset();
    tester.reset();
    window.reset();
    doc.reset();
    ws.list.Append(weapons::CopyRecord(*ws.stock.At(0))); // StockA, stock
    auto changed = weapons::CopyRecord(*ws.stock.At(1));  // StockB, changed
    changed->common.Mass = 1.0f;
    weapons::SetFieldText(changed->common.FullName, u"Long Range Lance");
    ws.list.Append(std::move(changed));
    auto bomb = MakeWeapon(0, u"Mk 82", 227.0f); // new
    bomb->common.StationClass = weapons::kStationBOMB | weapons::kStationLGB;
    ws.list.Append(std::move(bomb));
    ws.list.Append(MakeWeapon(0, u"mk 84", 900.0f)); // new
    doc.emplace(ws, mods::EditorSettings{});
    window.emplace(*doc, std::u16string());
    tester.emplace(&window->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    proxyTester.emplace(&window->Filter(), QAbstractItemModelTester::FailureReportingMode::Warning);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.operator->()));

    auto shown = [this] {
        Names_t names;
        for (int r = 0; r < window->Filter().rowCount(); ++r)
            names.push_back(window->Filter().index(r, 0).data().toString().toStdU16String());
        return names;
    };
    const QLabel* status = window->statusBar()->findChild<QLabel*>();
    struct Case {
        const char* what;
        QString text;
        int typeIndex;    // 0 all, else type + 1
        int stationIndex; // 0 all, else bit + 1
        bool changedOnly;
        Names_t rows;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, false, {u"StockA", u"StockB", u"Mk 82", u"mk 84"}},
        {"text ignores case", QStringLiteral("MK"), 0, 0, false, {u"Mk 82", u"mk 84"}},
        {"text in the full name", QStringLiteral("range"), 0, 0, false, {u"StockB"}},
        {"type", {}, 1, 0, false, {u"StockA", u"Mk 82", u"mk 84"}},
        {"station class", {}, 0, 2, false, {u"Mk 82"}},
        {"changed only", {}, 0, 0, true, {u"StockB", u"Mk 82", u"mk 84"}},
        {"type and changed only", {}, 1, 0, true, {u"Mk 82", u"mk 84"}},
        {"text and type", QStringLiteral("84"), 1, 0, false, {u"mk 84"}},
        {"nothing matches", QStringLiteral("zz"), 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->FilterText()->setText(c.text);
        window->FilterType()->setCurrentIndex(c.typeIndex);
        window->FilterStation()->setCurrentIndex(c.stationIndex);
        window->FilterChanged()->setChecked(c.changedOnly);
        EXPECT_EQ(shown(), c.rows);
        const bool hides = c.rows.size() < 4;
        EXPECT_EQ(status->text().startsWith(QStringLiteral("%1 of 4 weapons").arg(c.rows.size())), hides)
            << status->text().toStdString();
        EXPECT_EQ(window->Action(1007)->isEnabled(), !hides && !c.rows.empty());
        if (hides) {
            EXPECT_TRUE(window->Button(1018)->toolTip().contains(QStringLiteral("filter")));
        }
    }

    // Clear Filter resets every box, the menu's Changed Only with them, and shows every weapon.
    window->FilterText()->setText(QStringLiteral("mk"));
    window->FilterType()->setCurrentIndex(1);
    window->Action(editor::MainWindow::kChangedOnlyCommand)->trigger();
    ASSERT_TRUE(window->FilterChanged()->isChecked());
    window->Action(editor::MainWindow::kClearFilterCommand)->trigger();
    EXPECT_EQ(shown(), cases[0].rows);
    EXPECT_TRUE(window->FilterText()->text().isEmpty());
    EXPECT_EQ(window->FilterType()->currentIndex(), 0);
    EXPECT_FALSE(window->FilterChanged()->isChecked());
    EXPECT_FALSE(window->Action(editor::MainWindow::kChangedOnlyCommand)->isChecked());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("4 weapons"))) << status->text().toStdString();
    EXPECT_TRUE(window->Action(1007)->isEnabled());

    // Ctrl+F focuses the filter; typed text filters; Escape clears it without closing.
    window->View()->setFocus();
    QTest::keyClick(window->View(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->FilterText()->hasFocus());
    window->FilterText()->clear();
    window->FilterType()->setCurrentIndex(0);
    window->FilterStation()->setCurrentIndex(0);
    window->FilterChanged()->setChecked(false);
    QTest::keyClicks(window->FilterText(), QStringLiteral("84"));
    EXPECT_EQ(shown(), (Names_t{u"mk 84"}));
    EXPECT_EQ(SelectedRow(), 3) << "the first weapon shown is selected";
    QTest::keyClick(window->FilterText(), Qt::Key_Escape);
    EXPECT_TRUE(window->FilterText()->text().isEmpty());
    EXPECT_FALSE(window->IsClosed());

    // Commands on a filtered view act on the weapon shown selected, through the row mapping.
    window->FilterText()->setText(QStringLiteral("mk"));
    window->View()->selectionModel()->setCurrentIndex(
        window->Filter().index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(SelectedRow(), 3);
    window->Action(1006)->trigger(); // Delete Weapon
    EXPECT_EQ(ListNames(), (Names_t{u"StockA", u"StockB", u"Mk 82"}));
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Delete mk 84"));
    window->Action(1016)->trigger(); // Copy Weapon: of the weapon now selected, Mk 82
    EXPECT_EQ(ListNames().back(), u"Copy of Mk 82");
    window->Action(1018)->trigger(); // Up 10: off while filtered
    EXPECT_EQ(ListNames(), (Names_t{u"StockA", u"StockB", u"Mk 82", u"Copy of Mk 82"}));

    // The row a filter hides is never the one a command acts on.
    window->FilterText()->setText(QStringLiteral("zz"));
    EXPECT_EQ(SelectedRow(), -1);
    EXPECT_EQ(doc->Selection(), -1);
    window->Action(1006)->trigger();
    EXPECT_EQ(ListNames().size(), 4u);

    // Weapons selected together in a filtered list stay selected when the filter changes, as
    // far as it shows them: a batch edit chosen there still has them all.
    window->FilterText()->setText(QStringLiteral("mk"));
    window->View()->selectAll();
    ASSERT_EQ(window->SelectedListRows(), (std::vector<int>{2, 3}));
    window->FilterText()->clear();
    EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(window->View()->selectionModel()->selection().size(), 1) << "one range for the run";
    EXPECT_GE(doc->Selection(), 2);
    window->FilterText()->setText(QStringLiteral("copy"));
    EXPECT_EQ(window->SelectedListRows(), (std::vector<int>{3}));
    EXPECT_EQ(doc->Selection(), 3);
}

// The State column and the bold rows: stock, changed and new weapons.
TEST_F(MainWindowTest, TheStateColumnNamesStockChangedAndNewRows) {
    InstallGame(2);
    ws.list.Append(weapons::CopyRecord(*ws.stock.At(0)));
    auto changed = weapons::CopyRecord(*ws.stock.At(1));
    changed->common.Mass += 1.0f;
    ws.list.Append(std::move(changed));
    Open(1); // appends WA, new
    const QAbstractItemModel& model = window->Model();
    const int state = toolkit::WeaponTableModel::kStateColumn;
    EXPECT_EQ(model.data(model.index(0, state)).toString(), QStringLiteral("Stock"));
    EXPECT_EQ(model.data(model.index(1, state)).toString(), QStringLiteral("Changed"));
    EXPECT_EQ(model.data(model.index(2, state)).toString(), QStringLiteral("New"));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::FontRole).isValid());
    EXPECT_TRUE(model.data(model.index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model.data(model.index(2, 3), Qt::FontRole).value<QFont>().bold());

    // Revert to Stock asks first, then is one undo step.
    window->View()->setFocus();
    window->View()->selectionModel()->setCurrentIndex(
        window->Filter().index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(window->Action(editor::MainWindow::kRevertCommand)->isEnabled());
    prompts.QueueAnswer(framework::kAnswerNo);
    window->Action(editor::MainWindow::kRevertCommand)->trigger();
    EXPECT_EQ(model.data(model.index(1, state)).toString(), QStringLiteral("Changed"));
    prompts.QueueAnswer(framework::kAnswerYes);
    window->Action(editor::MainWindow::kRevertCommand)->trigger();
    EXPECT_EQ(model.data(model.index(1, state)).toString(), QStringLiteral("Stock"));
    EXPECT_EQ(weapons::RecordsEqual(ws.list.At(1), *ws.stock.At(1)), 1);
    EXPECT_EQ(window->UndoAction()->text(), QStringLiteral("Undo Revert StockB to Stock"));
    window->UndoAction()->trigger();
    EXPECT_EQ(model.data(model.index(1, state)).toString(), QStringLiteral("Changed"));
    EXPECT_FALSE(window->isWindowModified());
}

// The menu bar carries every command with its shortcut; the buttons run the same actions.
TEST_F(MainWindowTest, TheMenusCarryTheCommandsAndTheButtonsTheirActions) {
    Open(2);
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions())
        menus << menu->text().remove(QLatin1Char('&'));
    EXPECT_EQ(menus, (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Weapon"),
                                  QStringLiteral("View")}));
    for (int id : {1002, 1005, 1016, 1006, 1007, 1018, 1009, 1020, 1012, 1014, 1228, 1011, 1229, 1013, 2}) {
        SCOPED_TRACE(id);
        ASSERT_NE(window->Action(id), nullptr);
        // The buttons keep the plain command names; the mnemonics are the menus'.
        EXPECT_EQ(window->Button(id)->text(), window->Action(id)->iconText());
        EXPECT_FALSE(window->Button(id)->text().contains(QLatin1Char('&')));
        EXPECT_EQ(window->Button(id)->toolTip(), window->Action(id)->toolTip());
        EXPECT_FALSE(window->Action(id)->toolTip().isEmpty());
    }
    EXPECT_EQ(window->Action(1016)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(window->RedoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    QSignalSpy triggered(window->Action(1016), &QAction::triggered);
    Click(1016);
    EXPECT_EQ(triggered.size(), 1);
}

// The window carries the editor's own icon, built into the program at every size it is drawn at.
TEST_F(MainWindowTest, TheWindowCarriesTheEditorsIcon) {
    Open(1);
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(256, 256)})
        EXPECT_TRUE(icon.availableSizes().contains(size)) << size.width();
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_GT(qAlpha(image.pixel(32, 32)), 0) << "the drawing, not an empty square";
}

// A keyboard reaches every command: each menu item has a shortcut or a mnemonic, and no two items of
// one menu share a mnemonic (Qt would then only cycle between them).
TEST_F(MainWindowTest, EveryMenuCommandHasAShortcutOrAMnemonicOfItsOwn) {
    Open(2);
    for (QAction* menuAction : window->menuBar()->actions()) {
        QMenu* menu = menuAction->menu();
        ASSERT_NE(menu, nullptr);
        SCOPED_TRACE(menu->title().toStdString());
        EXPECT_TRUE(menu->title().contains(QLatin1Char('&')));
        QSet<QChar> mnemonics;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu())
                continue;
            SCOPED_TRACE(action->text().toStdString());
            const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
            const bool hasMnemonic = amp >= 0 && amp + 1 < action->text().size();
            EXPECT_TRUE(hasMnemonic || !action->shortcut().isEmpty());
            if (hasMnemonic) {
                const QChar key = action->text().at(amp + 1).toLower();
                EXPECT_FALSE(mnemonics.contains(key)) << "mnemonic " << QString(key).toStdString();
                mnemonics.insert(key);
            }
        }
    }
}

// Preview Save lists the plan of the save, and its Save button carries out that same plan: every
// file it said it would write is there afterwards, and the window is saved.
TEST_F(MainWindowTest, ThePreviewListsThePlanAndItsSaveCarriesItOut) {
    InstallGame(2);
    Open(3, true); // WA, WB, WC: new weapons; the stock weapons are missing from the list
    struct Row {
        QString what, file, weapon;
    };
    std::vector<Row> rows;
    QString intro;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<editor::SavePreviewWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        for (const QLabel* label : preview->findChildren<QLabel*>())
            intro += label->text();
        const auto* tree = preview->findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        preview->accept();
    });
    window->Action(editor::MainWindow::kPreviewCommand)->trigger();
    ASSERT_FALSE(rows.empty());
    int writes = 0;
    for (const Row& row : rows) {
        if (row.what != QStringLiteral("Write"))
            continue;
        ++writes;
        // Named as the modder finds them on this machine, below the folder the intro names.
        const std::string file = row.file.toStdString();
        EXPECT_TRUE(std::filesystem::exists(tmp.Path() / Weapons("Campaign") / file)) << file;
        EXPECT_FALSE(row.file.contains(QLatin1Char('\\'))) << file;
    }
    // Its path below the test's folder: the part before may be written "~".
    EXPECT_TRUE(intro.contains(QString::fromStdString(Weapons("Campaign")))) << intro.toStdString();
    EXPECT_EQ(writes, 1 + 3 * 2) << "the list file, then each weapon's two files";
    EXPECT_EQ(rows.front().what, QStringLiteral("Create folder"));
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
