#pragma once

#include <string>
#include <string_view>

class QMenu;
class QMenuBar;
class QWidget;

namespace sv2::editor {

// Adds the "&Help" menu to bar: "&Keyboard Shortcuts" (F1), a window that lists every shortcut,
// and "&About Sky Vane 2 Weapons Editor", the version, licence and settings file. Both open over
// owner without blocking it; asked again, each brings its open window to the front. settingsFilePath
// is the editor's settings file as an internal path (empty: none).
QMenu* AddHelpMenu(QMenuBar& bar, QWidget& owner, std::u16string settingsFilePath);

// What the two menu items run, also for callers without a menu bar.
void ShowKeyboardShortcuts(QWidget& owner);
void ShowAbout(QWidget& owner, std::u16string_view settingsFilePath);

} // namespace sv2::editor
