#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace sv2::toolkit {

// Where each kind of dialog stood when it last closed, for the rest of the run; nothing of it is
// written to disk. A kind is the caller's name for a dialog class ("edit-0" for the bomb dialog).
// The first opening of a kind is placed by the toolkit (over its parent); every later opening
// stands where the last one was closed, moved and if need be shrunk onto a screen when the one it
// stood on has gone or become smaller.

// Call when the dialog closes, while it is still shown: a dialog that was never shown leaves
// nothing to remember.
void RememberDialogPlacement(const QWidget& dialog, const QString& kind);
// Call before the dialog is first shown. Does nothing for a kind not closed before in this run.
void RestoreDialogPlacement(QWidget& dialog, const QString& kind);
// Forgets every kind, as at the start of a run.
void ForgetDialogPlacements();

// A window's frame moved onto the available area of its screen: shrunk to it when bigger, then
// moved by as little as makes it fit.
[[nodiscard]] QRect KeptOnScreen(const QRect& frame, const QRect& available);

} // namespace sv2::toolkit
