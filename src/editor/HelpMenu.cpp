/*
 * Builds the Help menu and opens its two windows over an owner widget. Menu items and outside
 * callers go through the same two Show functions, which look for a window still open before making
 * one. That window is kept in no variable: it is found again as a child of the owner and deletes
 * itself when closed.
 */
#include "editor/HelpMenu.h"

#include "editor/AboutBox.h"
#include "editor/KeyboardShortcutsWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace sv2::editor {

namespace {

// The one open window of type T over owner, or a new one that deletes itself when closed.
template <typename T, typename Make> void ShowOnce(QWidget& owner, Make make) {
    // The search covers direct children of owner, so make must give its window owner as parent;
    // otherwise a second call would not find it and would open another.
    T* window = owner.findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void ShowKeyboardShortcuts(QWidget& owner) {
    ShowOnce<KeyboardShortcutsWindow>(owner, [&owner] { return new KeyboardShortcutsWindow(&owner); });
}

void ShowAbout(QWidget& owner, std::u16string_view settingsFilePath) {
    // The view can be captured because ShowOnce runs the lambda before it returns.
    ShowOnce<AboutBox>(owner, [&owner, settingsFilePath] {
        auto* box = new AboutBox(settingsFilePath, &owner);
        box->setWindowModality(Qt::WindowModal);
        return box;
    });
}

QMenu* AddHelpMenu(QMenuBar& bar, QWidget& owner, std::u16string settingsFilePath) {
    QMenu* menu = bar.addMenu(QMenu::tr("&Help"));
    QAction* shortcuts = menu->addAction(QMenu::tr("&Keyboard Shortcuts"));
    shortcuts->setShortcut(QKeySequence(Qt::Key_F1));
    shortcuts->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(shortcuts, &QAction::triggered, &owner, [&owner] { ShowKeyboardShortcuts(owner); });
    menu->addSeparator();
    QAction* about = menu->addAction(QMenu::tr("&About Sky Vane 2 Weapons Editor"));
    about->setMenuRole(QAction::AboutRole);
    // The lambda owns the path, since ShowAbout takes a view and the item may be triggered long
    // after this function has returned.
    QObject::connect(about, &QAction::triggered, &owner,
                     [&owner, path = std::move(settingsFilePath)] { ShowAbout(owner, path); });
    return menu;
}

} // namespace sv2::editor
