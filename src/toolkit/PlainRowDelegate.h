#pragma once

#include <QStyledItemDelegate>

namespace sv2::toolkit {

// Draws a list cell as the main window needs it and no more: the selection, the model's
// background and foreground brushes, its font (bold rows stand out), an icon it gives, and one
// line of text in the column's alignment, cut with an ellipsis when it does not fit. The style's
// item drawing also asks for check states, size hints and more that the weapon list never has,
// which is most of what painting a screenful of rows costs.
class PlainRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace sv2::toolkit
