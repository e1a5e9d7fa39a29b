// Dialogs remember where they stood: one placement per dialog class for the run, restored at the
// next opening of that class only, and kept on screen when the screen it stood on has gone.
#include "dialogs/EditDialogs.h"
#include "editor/NewWeaponWindow.h"
#include "support/ModTreeBuilder.h"
#include "toolkit/DialogPlacements.h"
#include "toolkit/EditDialogWindow.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace sv2;

// One opening of a dialog class: the dialog's values (for an edit dialog) and its window.
struct Opening {
    std::unique_ptr<dialogs::EditDialog> values;
    std::unique_ptr<QDialog> window;
};

Opening OpenEditDialog(std::int32_t type) {
    Opening opening;
    opening.values = dialogs::MakeEditDialog(type);
    const auto record = sv2::testing::MakeWeapon(type, u"Placed", 50.0f);
    opening.values->LoadFromRecord(*record);
    opening.window = std::make_unique<toolkit::EditDialogWindow>(*opening.values);
    return opening;
}

Opening OpenNewWeaponDialog() {
    return {nullptr, std::make_unique<editor::NewWeaponWindow>()};
}

struct DialogClass {
    const char* name;
    std::function<Opening()> open;
    Qt::Key closeKey; // how the user closes it: every result remembers
};

const DialogClass kClasses[] = {
    {"bomb", [] { return OpenEditDialog(0); }, Qt::Key_Escape},
    {"fuel tank", [] { return OpenEditDialog(5); }, Qt::Key_Return},
    {"cruise missile", [] { return OpenEditDialog(7); }, Qt::Key_Escape},
    {"new weapon", [] { return OpenNewWeaponDialog(); }, Qt::Key_Return},
};

// The key pressed where the user's keys go: the dialog's focused control.
void PressOn(QDialog& dialog, Qt::Key key) {
    dialog.activateWindow();
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
}

class DialogPlacementTest : public ::testing::Test {
protected:
    DialogPlacementTest() { toolkit::ForgetDialogPlacements(); }
    ~DialogPlacementTest() override { toolkit::ForgetDialogPlacements(); }

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(DialogPlacementTest, EachClassReopensWhereItWasClosedAndOnlyThatClass) {
    // Where the toolkit puts each class at its first opening.
    std::vector<QPoint> first;
    for (const DialogClass& c : kClasses) {
        Opening o = c.open();
        o.window->show();
        first.push_back(o.window->pos());
        o.window->reject();
    }
    toolkit::ForgetDialogPlacements();

    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        const DialogClass& c = kClasses[i];
        SCOPED_TRACE(c.name);
        // Made smaller and moved by the user (wholly on the screen), then closed with a key.
        QPoint moved;
        QSize size;
        {
            Opening o = c.open();
            o.window->show();
            EXPECT_EQ(o.window->pos(), first[i]) << "a first opening is placed by the toolkit";
            o.window->resize(o.window->size() - QSize(10, 10));
            size = o.window->size();
            const QSize frame = o.window->frameGeometry().size();
            const int step = static_cast<int>(i) + 1;
            moved = Available().topLeft() + QPoint(std::min(9 * step, Available().width() - frame.width()),
                                                   std::min(7 * step, Available().height() - frame.height()));
            ASSERT_NE(moved, first[i]);
            o.window->move(moved);
            ASSERT_TRUE(Available().contains(o.window->frameGeometry()));
            PressOn(*o.window, c.closeKey);
            EXPECT_FALSE(o.window->isVisible()) << "the key closed the dialog";
        }
        // The next opening of the class stands where that one was closed.
        {
            Opening o = c.open();
            o.window->show();
            EXPECT_EQ(o.window->pos(), moved);
            EXPECT_EQ(o.window->size(), size);
            o.window->reject();
        }
        // The classes not closed yet in this run still open where the toolkit puts them.
        for (std::size_t j = i + 1; j < std::size(kClasses); ++j) {
            Opening o = kClasses[j].open();
            o.window->show();
            EXPECT_EQ(o.window->pos(), first[j]) << kClasses[j].name;
            o.window->hide(); // gone without closing: nothing remembered
        }
    }
}

TEST_F(DialogPlacementTest, AClosedDialogOffTheScreenNowReopensOnIt) {
    // Where a second screen stood, and bigger than the screen left: a screen that went away or
    // shrank between two openings.
    const QRect available = Available();
    const struct {
        const char* what;
        QPoint at;
        QSize grow;
    } cases[] = {
        {"right of the screen", available.topLeft() + QPoint(available.width() + 300, 40), {}},
        {"below and left of it", QPoint(available.left() - 900, available.bottom() + 200), {}},
        {"bigger than it", available.topLeft() + QPoint(30, 30), available.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Opening o = OpenEditDialog(1);
            o.window->show();
            o.window->move(c.at);
            if (!c.grow.isEmpty())
                o.window->resize(o.window->size() + c.grow);
            ASSERT_FALSE(available.contains(o.window->frameGeometry()));
            PressOn(*o.window, Qt::Key_Escape);
        }
        Opening o = OpenEditDialog(1);
        o.window->show();
        EXPECT_TRUE(available.contains(o.window->frameGeometry()))
            << o.window->frameGeometry().x() << "," << o.window->frameGeometry().y() << " "
            << o.window->frameGeometry().width() << "x" << o.window->frameGeometry().height();
        o.window->reject();
    }
}

TEST(KeptOnScreenTest, MovesAndShrinksAFrameByAsLittleAsMakesItFit) {
    const QRect screen(0, 0, 1366, 768);
    const struct {
        QRect frame;
        QRect kept;
    } cases[] = {
        {QRect(100, 50, 400, 300), QRect(100, 50, 400, 300)},     // on the screen: unchanged
        {QRect(1200, 50, 400, 300), QRect(966, 50, 400, 300)},    // past the right edge
        {QRect(-50, 600, 400, 300), QRect(0, 468, 400, 300)},     // past the left and bottom
        {QRect(2000, 1000, 400, 300), QRect(966, 468, 400, 300)}, // on a screen now gone
        {QRect(300, -20, 1500, 900), QRect(0, 0, 1366, 768)},     // bigger than the screen
        {QRect(100, 100, 1366, 200), QRect(0, 100, 1366, 200)},   // as wide as the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::KeptOnScreen(c.frame, screen), c.kept)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
    }
    // A second screen to the right of the first.
    EXPECT_EQ(toolkit::KeptOnScreen(QRect(1500, 50, 400, 300), QRect(1366, 0, 1920, 1080)),
              QRect(1500, 50, 400, 300));
}

} // namespace
