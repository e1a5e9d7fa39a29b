// The folder selection window on real widgets: the saved games it lists, and the note below the
// list that names the folders the listing could not look into.
#include "editor/FolderSelectionWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

namespace {

using namespace sv2;

TEST(FolderSelectionWindowTest, SkippedFoldersAreNamedBelowTheListLongNamesShortened) {
    const std::u16string longName = u"campaign_" + std::u16string(200, u'x') + u"_end";
    const std::vector<mods::SavedGameRow> rows = {{u"Campaign", 42, {}}};
    const std::vector<mods::ModWorkspace::SkippedFolder> skipped = {
        {u"CON", u"the name is a reserved device name"},
        {longName, u"its path is longer than the 259-character path limit"},
        {u"two\nlines", u"the name contains a control character"},
    };
    editor::FolderSelectionWindow window(rows, skipped);
    window.show();

    ASSERT_EQ(window.List()->topLevelItemCount(), 1);
    EXPECT_EQ(window.List()->topLevelItem(0)->text(0), QStringLiteral("Campaign"));
    const QLabel* note = window.SkippedNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_GT(note->geometry().top(), window.List()->geometry().bottom()) << "the note is below the list";

    const QStringList lines = note->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << note->text().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Skipped saved game CON: the name is a reserved device name"));
    // The long name keeps its start and its end, with an ellipsis in its middle.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Skipped saved game campaign_")))
        << lines[1].toStdString();
    EXPECT_TRUE(
        lines[1].contains(QStringLiteral("_end: its path is longer than the 259-character path limit")));
    EXPECT_TRUE(lines[1].contains(QChar(0x2026)));
    EXPECT_LT(lines[1].size(), 120);
    EXPECT_EQ(lines[2],
              QStringLiteral("Skipped saved game two?lines: the name contains a control character"));
    // The tooltip holds the whole text, and the window stays as wide as it was made.
    EXPECT_TRUE(note->toolTip().contains(QString::fromStdU16String(longName) + QStringLiteral(": its path")));
    EXPECT_LE(window.minimumSizeHint().width(), window.width());
}

TEST(FolderSelectionWindowTest, WithNothingSkippedThereIsNoNote) {
    editor::FolderSelectionWindow window({{u"Campaign", 42, {}}});
    window.show();
    EXPECT_FALSE(window.SkippedNote()->isVisible());
    EXPECT_EQ(window.Chosen(), u"Campaign");
}

} // namespace

namespace {

// Counts not known when the window opens show as an ellipsis and fill in from a thread of their
// own, started once the window has been painted (not before, so that the counting does not hold
// the window up); counts known already are kept, and stopping leaves the rest as they are.
TEST(FolderSelectionWindowTest, CountsFillInInTheBackground) {
    const std::vector<sv2::mods::SavedGameRow> rows = {
        {u"First", sv2::mods::kNotCounted, {}}, {u"Known", 7, {}}, {u"Third", sv2::mods::kNotCounted, {}}};
    sv2::editor::FolderSelectionWindow window(rows);
    const QTreeWidget* list = window.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QString(QChar(0x2026)));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("7"));

    std::vector<std::size_t> asked;
    std::atomic<int> calls = 0;
    window.CountInBackground([&asked, &calls](std::size_t row, std::stop_token) {
        ++calls;
        asked.push_back(row);
        return static_cast<int>(row) * 100 + 1;
    });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(calls, 0) << "counted before the window was shown";
    window.show();
    const QDeadlineTimer deadline(10000);
    while (list->topLevelItem(2)->text(1) != QStringLiteral("201") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.StopCounting();
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("7"));
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("201"));
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 2}));
}

// Stopping asks the count under way to stop, rather than waiting for it: a count that ends early
// with kNotCounted leaves its row's ellipsis, and no later row is counted.
TEST(FolderSelectionWindowTest, StoppingInterruptsTheCountUnderWay) {
    const std::vector<sv2::mods::SavedGameRow> rows = {{u"Large", sv2::mods::kNotCounted, {}},
                                                       {u"Next", sv2::mods::kNotCounted, {}}};
    sv2::editor::FolderSelectionWindow window(rows);
    window.show();
    std::atomic<bool> started = false;
    std::atomic<int> calls = 0;
    std::atomic<bool> sawStop = false;
    window.CountInBackground([&](std::size_t, std::stop_token stop) {
        ++calls;
        started = true;
        // Far longer than the test takes when the stop arrives.
        const QDeadlineTimer limit(20000);
        while (!stop.stop_requested() && !limit.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = stop.stop_requested();
        return sv2::mods::kNotCounted;
    });
    const QDeadlineTimer deadline(10000);
    while (!started && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(started);
    window.StopCounting();
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(calls, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.List()->topLevelItem(0)->text(1), QString(QChar(0x2026)));
    EXPECT_EQ(window.List()->topLevelItem(1)->text(1), QString(QChar(0x2026)));
}

} // namespace
