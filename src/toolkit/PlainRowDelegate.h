#pragma once

#include <QStyledItemDelegate>

namespace sv2::toolkit {

// Draws a list cell as the main window needs it and no more: the selection and one line of text,
// in the column's alignment, cut with an ellipsis when it does not fit. The style's item drawing
// asks the model for a dozen roles per cell (icons, fonts, check states, colours) that the weapon
// list never has, which is most of what painting a screenful of rows costs.
class PlainRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace sv2::toolkit
