#include "toolkit/PlainRowDelegate.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace sv2::toolkit {

void PlainRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid()) {
        painter->fillRect(option.rect, background.value<QBrush>());
    }

    // The same margin the style's item drawing keeps on each side of the text.
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);

    if (const QVariant decoration = index.data(Qt::DecorationRole); decoration.isValid()) {
        const int side = std::min(option.rect.height() - 2, style->pixelMetric(QStyle::PM_SmallIconSize));
        const QRect iconRect(textRect.left(), option.rect.top() + (option.rect.height() - side) / 2, side,
                             side);
        const QIcon icon = decoration.value<QIcon>();
        icon.paint(painter, iconRect, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);
        textRect.setLeft(iconRect.right() + margin + 1);
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // Leading and trailing mirror in a right-to-left layout, as the painter's own text drawing does.
    const Qt::Alignment flags = QStyle::visualAlignment(
        painter->layoutDirection(),
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = option.font;
    const QVariant fontRole = index.data(Qt::FontRole);
    if (fontRole.isValid())
        font = fontRole.value<QFont>().resolve(option.font);
    QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected) {
        if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid())
            colour = foreground.value<QBrush>().color();
    }
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    // Drawn at the point where the rectangle form of drawText would put it, pixel for pixel: that
    // form lays every cell out as a paragraph, line breaking and all, which made a page of rows
    // about an eighth slower to paint.
    const QFontMetricsF metrics(font);
    QString shown = text;
    qreal width = metrics.horizontalAdvance(text);
    if (width > textRect.width()) {
        shown = metrics.elidedText(text, Qt::ElideRight, textRect.width());
        width = metrics.horizontalAdvance(shown);
    }
    qreal x = textRect.left();
    if (flags & Qt::AlignHCenter)
        x += (textRect.width() - width) / 2;
    else if (flags & Qt::AlignRight)
        x = textRect.right() + 1 - width;
    const qreal y = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(QPointF(x, y), shown);
    painter->restore();
}

} // namespace sv2::toolkit
