// The weapon list's delegate draws its text at a point, not through the painter's rectangle form:
// each cell must still come out pixel for pixel as the rectangle form draws it, aligned, centred,
// cut with an ellipsis, bold and mirrored alike.
#include "toolkit/PlainRowDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

struct Cell {
    const char* text;
    Qt::Alignment alignment;
    int width;
    bool bold;
    Qt::LayoutDirection direction;
};

QImage Blank(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PlainRowDelegateTest, DrawsEachCellAsTheRectangleFormOfDrawTextWould) {
    const Cell cells[] = {
        {"FB-250", Qt::AlignLeft | Qt::AlignVCenter, 140, false, Qt::LeftToRight},
        {"Cruise Missile", Qt::AlignCenter, 120, false, Qt::LeftToRight},
        {"Weapons Rack", Qt::AlignCenter, 90, true, Qt::LeftToRight}, // cut in bold
        {"EO-900 Owl guided bomb", Qt::AlignLeft | Qt::AlignVCenter, 70, false, Qt::LeftToRight},
        {"1000", Qt::AlignRight | Qt::AlignVCenter, 60, true, Qt::LeftToRight},
        {"275", Qt::AlignCenter, 61, false, Qt::LeftToRight}, // odd room to centre in
        {"FB-250", Qt::AlignLeft | Qt::AlignVCenter, 140, false, Qt::RightToLeft},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.text);
        QStandardItemModel model(1, 1);
        const QModelIndex index = model.index(0, 0);
        QFont font = QApplication::font();
        font.setBold(cell.bold);
        model.setData(index, QString::fromLatin1(cell.text), Qt::DisplayRole);
        model.setData(index, static_cast<int>(cell.alignment), Qt::TextAlignmentRole);
        if (cell.bold)
            model.setData(index, font, Qt::FontRole);

        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, cell.width, QFontMetrics(font).height() + 6);
        option.font = QApplication::font();
        option.palette = QApplication::palette();
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        option.direction = cell.direction;

        sv2::toolkit::PlainRowDelegate delegate;
        QImage drawn = Blank(option.rect.size());
        {
            QPainter painter(&drawn);
            painter.setLayoutDirection(cell.direction);
            delegate.paint(&painter, option, index);
        }

        const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        QImage expected = Blank(option.rect.size());
        {
            QPainter painter(&expected);
            painter.setLayoutDirection(cell.direction);
            painter.setFont(font);
            painter.setPen(option.palette.color(QPalette::Active, QPalette::Text));
            painter.drawText(textRect, static_cast<int>(cell.alignment) | Qt::TextSingleLine,
                             QFontMetrics(font).elidedText(QString::fromLatin1(cell.text), Qt::ElideRight,
                                                           textRect.width()));
        }
        EXPECT_EQ(drawn, expected);
        // Something was drawn at all: a blank cell would match a blank reference too.
        EXPECT_NE(drawn, Blank(option.rect.size()));
    }
}

} // namespace
