// Qt's own file dialog, where the desktop offers none, cuts today's sizes, types and dates in its
// detail columns ("25....KiB"). Fitted, every detail it shows of a file and a folder fits its
// column, and the name column keeps its room.
#include "toolkit/FileDialogColumns.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TEST(FileDialogColumnsTest, EveryDetailTheDialogShowsFitsItsColumn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile table(folder.filePath(QStringLiteral("Weapons.csv")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(QByteArray(25'900, 'x'));
    table.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Mods")));

    // The dialog restores the columns of the last one closed (the test environment keeps Qt's
    // settings apart from the user's): the first starts from Qt's own widths, the second from
    // those the first was given.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
    for (const char* which : {"first dialog", "second dialog"}) {
        SCOPED_TRACE(which);
        QFileDialog dialog;
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* view = dialog.findChild<QTreeView*>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(view, nullptr);
        dialog.setDirectory(folder.path());
        // A name column as a user may have narrowed it: all four columns then fit the test's
        // small screen (800 pixels wide), where Qt's wide one would leave the dialog at its
        // widest and scrolling sideways.
        view->header()->resizeSection(0, 22 * view->fontMetrics().averageCharWidth());
        const int nameWidth = view->header()->sectionSize(0);

        sv2::toolkit::FitFileDetailColumns(dialog);
        dialog.show();
        // The model gathers the folder on a thread of its own and may report other folders
        // loaded first (the path down to this one), so wait for the rows themselves.
        const auto rows = [&] { return model->rowCount(model->index(folder.path())); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 2; }, 5000)) << rows() << " rows";
        const QModelIndex root = model->index(folder.path());

        const QHeaderView* header = view->header();
        const QFontMetrics metrics = view->fontMetrics();
        for (int row = 0; row < 2; ++row) {
            for (int column = 1; column <= 3; ++column) {
                const QString text = model->index(row, column, root).data().toString();
                // The cell's own margins, a few pixels each side.
                EXPECT_LE(metrics.horizontalAdvance(text) + 8, header->sectionSize(column))
                    << text.toStdString() << " in column " << column;
            }
        }
        EXPECT_GE(header->sectionSize(0), nameWidth);
        // Every column in view, with no scrolling sideways, and the dialog on the screen.
        EXPECT_LE(header->length(), view->viewport()->width());
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
    }
}

} // namespace
