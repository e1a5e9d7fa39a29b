#include "toolkit/RowTableView.h"

namespace sv2::toolkit {

QModelIndex RowTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action != MoveHome && action != MoveEnd)
        return QTableView::moveCursor(action, modifiers);
    // The table's own Ctrl+Home and Ctrl+End find the first and last row (passing over hidden
    // ones); the column stays the current one.
    const QModelIndex row = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    const QModelIndex current = currentIndex();
    if (!row.isValid() || !current.isValid())
        return row;
    return model()->index(row.row(), current.column(), rootIndex());
}

} // namespace sv2::toolkit
