#pragma once

#include <QIcon>
#include <QString>

namespace sv2::editor {

// The editor's icon, drawn at each size the desktop asks for, for every window of the program.
QIcon EditorIcon();

// Gives the application the editor's icon, which every window without one of its own shows, unless
// it has one already. Decoding the drawings takes about a millisecond, a good part of opening the
// main window, so the program's windows share the one copy rather than each decoding its own.
void InstallEditorIcon();

// The name the desktop knows the editor by: its desktop entry's and its icon's.
QString EditorDesktopName();

} // namespace sv2::editor
