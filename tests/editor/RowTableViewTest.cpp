// The weapon list and the problems panel are tables whose rows are the items: Home and End go to
// the first and last row, and Shift extends the selection there, as in any list.
#include "toolkit/RowTableView.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RowTableViewTest, HomeAndEndGoToTheFirstAndLastRow) {
    QStandardItemModel model(5, 3);
    sv2::toolkit::RowTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.show();
    view.setCurrentIndex(model.index(2, 0));

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(view.currentIndex().row(), 4);
    EXPECT_EQ(view.currentIndex().column(), 0) << "the column stays";
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.currentIndex().row(), 0);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 5);
}

} // namespace
