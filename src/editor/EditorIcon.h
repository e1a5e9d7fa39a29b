#pragma once

#include <QIcon>
#include <QString>

namespace sv2::editor {

// The editor's icon, drawn at each size the desktop asks for, for every window of the program.
QIcon EditorIcon();

// The name the desktop knows the editor by: its desktop entry's and its icon's.
QString EditorDesktopName();

} // namespace sv2::editor
