// The main window on real widgets: every command through its buttons and keys, checked by the
// model's row signals, the view's selection, the title's modified mark and the scripted user.
#include "mods/ModWorkflowFixture.h"

#include "editor/LoadNotes.h"
#include "editor/MainWindow.h"
#include "mods/ModLoader.h"
#include "mods/WeaponDocument.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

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
        window.emplace(*doc, std::u16string());
        doc->Prompt().SetModified(modified);
        window->SetEditWeapon([this](editor::MainWindow&, mods::WeaponDocument& d) {
            ++edits;
            auto edited = weapons::CopyRecord(d.At(d.Selection()));
            edited->common.Mass += 1.0f;
            return d.ReplaceRecord(d.Selection(), std::move(edited));
        });
        tester.emplace(&window->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.operator->()));
    }
    int SelectedRow() const {
        const QModelIndexList rows = window->View()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    void Click(int id) { QTest::mouseClick(window->Button(id), Qt::LeftButton); }
    Names_t ListNames() const { return Names(ws.list); }

    std::optional<mods::WeaponDocument> doc;
    std::optional<editor::MainWindow> window;
    std::optional<QAbstractItemModelTester> tester;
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
    EXPECT_EQ(window->result(), QDialog::Rejected);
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
    ASSERT_TRUE(Enter(Saved("mod")));
    mods::LoadModWeapons(ws, u"");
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
                                  QStringLiteral("Station Class"), QStringLiteral("Weight (kg)")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), expected[c]);
    EXPECT_EQ(window->View()->columnWidth(0), 155);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Campaign[*]"));
    // The longest type name fits its column, and the four columns fit the list at its first size.
    EXPECT_GT(window->View()->columnWidth(1),
              window->View()->fontMetrics().horizontalAdvance(QStringLiteral("Cruise Missile")));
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

} // namespace
