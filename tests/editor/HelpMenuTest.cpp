// The Help menu: its two items, the About box's facts and the list of keyboard shortcuts.
#include "editor/HelpMenu.h"
#include "editor/AboutBox.h"
#include "editor/KeyboardShortcutsWindow.h"

#include "platform/HostPaths.h"

#include "ProgramVersion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace sv2::editor;

// Drives the editor's Help menu on a bare main window and compares the windows it opens with the
// data behind them. ActionNamed finds a menu item by its exact text, ampersand included, and gives
// null when none matches, so callers assert before they trigger it. The first test follows the
// windows from opening to deletion, the second checks how a settings path becomes display text,
// and the third walks the shortcut window beside the table from EditorKeyboardShortcuts.
QAction* ActionNamed(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST(HelpMenuTest, TheMenuOpensEachWindowOnceOverItsOwner) {
    QMainWindow owner;
    const std::u16string settings = sv2::platform::ToInternalPath("/srv/pilot/Saved Games/Keldrake/Utilities/"
                                                                  "Skyvane2 WeaponsEditor.INI");
    QMenu* menu = AddHelpMenu(*owner.menuBar(), owner, settings);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Help"));
    QAction* shortcuts = ActionNamed(*menu, QStringLiteral("&Keyboard Shortcuts"));
    QAction* about = ActionNamed(*menu, QStringLiteral("&About Sky Vane 2 Weapons Editor"));
    ASSERT_NE(shortcuts, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(shortcuts->shortcut(), QKeySequence(Qt::Key_F1));
    owner.show();

    // Asked twice, each window opens once.
    for (int i = 0; i < 2; ++i) {
        // The counts below look at the owner's children, so a second window made by the second
        // round would be found even if it were hidden.
        about->trigger();
        shortcuts->trigger();
        QApplication::processEvents();
    }
    const auto boxes = owner.findChildren<AboutBox*>();
    const auto lists = owner.findChildren<KeyboardShortcutsWindow*>();
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_EQ(lists.size(), 1);
    AboutBox& box = *boxes.front();
    EXPECT_TRUE(box.isVisible());
    EXPECT_TRUE(lists.front()->isVisible());
    EXPECT_EQ(box.VersionText(),
              QStringLiteral("Version %1 (%2)").arg(sv2::kProgramVersion, sv2::kProgramReleaseDate));
    EXPECT_EQ(box.LicenceText(), QStringLiteral("Licence: ") + QString::fromUtf8(sv2::kProgramLicence));
    EXPECT_EQ(box.SettingsText(),
              QStringLiteral("/srv/pilot/Saved Games/Keldrake/Utilities/Skyvane2 WeaponsEditor.INI"));

    // Closed, each goes, and the menu opens a new one.
    box.close();
    lists.front()->close();
    // No event loop runs here, so a deletion requested by closing stays queued until it is
    // delivered by hand. The box reference and the pointer in boxes must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.findChildren<AboutBox*>().isEmpty());
    about->trigger();
    EXPECT_EQ(owner.findChildren<AboutBox*>().size(), 1);
}

TEST(HelpMenuTest, TheSettingsFileIsShownAsTheUserFindsIt) {
    const std::string home = QDir::homePath().toStdString();
    struct Case {
        std::u16string internal;
        QString shown;
    };
    // The expected "~" form holds on any machine because the first path is built from the home
    // folder read at run time. The second case needs a home folder that is not a parent of
    // /srv/games.
    const Case cases[] = {
        {sv2::platform::ToInternalPath(home + "/Saved Games/Keldrake/Utilities/Skyvane2 WeaponsEditor.INI"),
         QStringLiteral("~/Saved Games/Keldrake/Utilities/Skyvane2 WeaponsEditor.INI")},
        {sv2::platform::ToInternalPath("/srv/games/Keldrake/Utilities/Skyvane2 WeaponsEditor.INI"),
         QStringLiteral("/srv/games/Keldrake/Utilities/Skyvane2 WeaponsEditor.INI")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsFileForDisplay(c.internal), c.shown);
        EXPECT_EQ(AboutBox(c.internal).SettingsText(), c.shown);
    }
    const QString none = AboutBox(u"").SettingsText();
    EXPECT_NE(none.indexOf(QStringLiteral("no settings file")), -1) << none.toStdString();
}

TEST(HelpMenuTest, TheShortcutListShowsEveryShortcutOnceInItsGroup) {
    const std::vector<KeyboardShortcut> shortcuts = EditorKeyboardShortcuts();
    KeyboardShortcutsWindow window;
    QTreeWidget& list = *window.List();
    // Runs on across the groups as an index into the flat table: if the first group has 3 rows,
    // the second group's first row is compared with shortcuts[3]. The table must therefore keep
    // each group's entries together, in the window's order.
    std::size_t shown = 0;
    std::set<QString> groups;
    for (int g = 0; g < list.topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = list.topLevelItem(g);
        EXPECT_TRUE(groups.insert(group->text(0)).second)
            << "group listed twice: " << group->text(0).toStdString();
        for (int i = 0; i < group->childCount(); ++i, ++shown) {
            // Ends the test before an extra row could index past the end of the table.
            ASSERT_LT(shown, shortcuts.size());
            EXPECT_EQ(shortcuts[shown].place, group->text(0));
            EXPECT_EQ(group->child(i)->text(0), shortcuts[shown].keys);
            EXPECT_EQ(group->child(i)->text(1), shortcuts[shown].what);
        }
    }
    // The loop only checks rows that exist; equal totals show that no shortcut was left out at the
    // end.
    EXPECT_EQ(shown, shortcuts.size());
    // The keys the main window answers are named as the keyboard shows them.
    std::set<QString> keys;
    for (const KeyboardShortcut& s : shortcuts) {
        EXPECT_FALSE(s.keys.isEmpty());
        EXPECT_FALSE(s.what.isEmpty());
        keys.insert(s.keys);
    }
    // A set holds a key at most once, so a count of 1 means the key is listed, not that it is
    // listed only once.
    for (const QKeySequence& k :
         {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_O),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_I),
          QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::Key_Delete),
          QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_F)})
        EXPECT_EQ(keys.count(k.toString(QKeySequence::NativeText)), 1u) << k.toString().toStdString();
}

} // namespace
