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
    const auto flags =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
    QFont font = option.font;
    const QVariant fontRole = index.data(Qt::FontRole);
    if (fontRole.isValid())
        font = fontRole.value<QFont>().resolve(option.font);
    const QFontMetrics metrics(font);
    QColor colour = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    if (!selected) {
        if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid())
            colour = foreground.value<QBrush>().color();
    }
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(textRect, static_cast<int>(flags) | Qt::TextSingleLine,
                      metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

} // namespace sv2::toolkit
