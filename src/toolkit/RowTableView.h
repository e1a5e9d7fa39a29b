#pragma once

#include <QTableView>

namespace sv2::toolkit {

// A table whose rows are its items (the weapons of a list, the problems of the panel): Home and End
// go to the first and the last row, as in any list, where a plain table moves along the row to its
// first or last column, which a view that selects whole rows does not even show. Shift extends the
// selection there as usual.
class RowTableView final : public QTableView {
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

} // namespace sv2::toolkit
