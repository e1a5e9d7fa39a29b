#include "toolkit/FileDialogColumns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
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
    int gained = 0;
    for (int column = 1; column <= 3; ++column) {
        const int wanted = metrics.horizontalAdvance(longest[column - 1]) + margin;
        if (wanted > header->sectionSize(column)) {
            gained += wanted - header->sectionSize(column);
            header->resizeSection(column, wanted);
        }
    }
    const QSize hint = dialog.sizeHint();
    int width = hint.width() + gained;
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    dialog.resize(std::max(width, hint.width()), hint.height());
}

} // namespace sv2::toolkit
