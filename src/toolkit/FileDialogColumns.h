#pragma once

class QFileDialog;

namespace sv2::toolkit {

// Qt's own file dialog, used where the desktop offers none, sizes its detail columns for short
// texts ("128.88 GB", "mp3Folder"), which cuts today's sizes, types and dates to "25....KiB" and
// "CSV...ent". Gives each of those columns the width of a long text of its kind, and the dialog
// room for all its columns, within the screen. A desktop's own dialog has no such view and is left
// as it is. Called before the dialog is shown.
void FitFileDetailColumns(QFileDialog& dialog);

} // namespace sv2::toolkit
