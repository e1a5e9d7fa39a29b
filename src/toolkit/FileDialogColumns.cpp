#include "toolkit/FileDialogColumns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace sv2::toolkit {

void FitFileDetailColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    if (!view || view->header()->count() < 4)
        return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics = header->fontMetrics();
    const QLocale locale;
    // Room for the header's sort arrow and the cells' margins.
    const int margin = 3 * metrics.averageCharWidth();
    // Size, type and date, as the dialog's model writes them.
    const QString longest[] = {
        locale.formattedDataSize(1023LL * 1024 * 1024 + 1023 * 1024),
        QStringLiteral("plain text document"),
        locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat),
    };
    for (int column = 1; column <= 3; ++column) {
        const int wanted = metrics.horizontalAdvance(longest[column - 1]) + margin;
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
    // Qt's own size for the window first (within two thirds of the screen), then room for every
    // column: widths restored from the last dialog count as well as those just set.
    dialog.adjustSize();
    const int around = dialog.sizeHint().width() - view->sizeHint().width();
    const int columns = header->length() + 2 * view->frameWidth() +
                        view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    int width = std::max(dialog.width(), around + columns);
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    dialog.resize(std::max(width, dialog.width()), dialog.height());
}

} // namespace sv2::toolkit
