#include "toolkit/EditorStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace sv2::toolkit {

namespace {

// below with above laid over it at alpha (0..255), as the raster engine blends it.
QColor Over(const QColor& below, const QColor& above, int alpha) {
    auto channel = [alpha](int b, int a) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(channel(below.red(), above.red()), channel(below.green(), above.green()),
                  channel(below.blue(), above.blue()));
}

// One pixel high or wide, from one point to the other (both included).
void Line(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x2 >= x1 && y2 >= y1)
        painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
}

// A rectangle's outline from (l, t) to (r, b) without its four corner pixels, which the antialiased
// frames leave lighter.
void Outline(QPainter& painter, int l, int t, int r, int b, const QColor& colour) {
    Line(painter, l + 1, t, r - 1, t, colour);
    Line(painter, l + 1, b, r - 1, b, colour);
    Line(painter, l, t + 1, l, b - 1, colour);
    Line(painter, r, t + 1, r, b - 1, colour);
}

// Fusion's group-box image has a clear first row and column, a border of #757575 at alpha 50, a
// line of black at alpha 7 inside it and black at alpha 3 over the rest. The box sits on its
// window colour, so the same pixels come from opaque colours mixed from it. The frame starts below
// the title by Fusion's rule: the taller of the title's line and a radio button, and 3 pixels.
void DrawGroupFrame(const QStyle& style, const QStyleOption& option, QPainter& painter,
                    const QWidget* widget) {
    constexpr int kGroupBoxTopMargin = 3;
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    const bool untitled = group != nullptr && !group->isCheckable() && group->title().isEmpty();
    const int top = untitled
                        ? kGroupBoxTopMargin
                        : std::max(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, widget),
                                   option.fontMetrics.height()) +
                              kGroupBoxTopMargin;
    const QRect r = option.rect.adjusted(0, top, 0, 0);
    if (r.width() < 6 || r.height() < 6)
        return;
    const QColor window = option.palette.window().color();
    const QColor border = Over(window, QColor(0x75, 0x75, 0x75), 50);
    const QColor inner = Over(window, Qt::black, 7);
    const QColor fill = Over(window, Qt::black, 3);
    const int l = r.left() + 1;
    const int t = r.top() + 1;
    const int rr = r.right();
    const int b = r.bottom();
    Outline(painter, l, t, rr, b, border);
    Line(painter, l + 1, t + 1, rr - 1, t + 1, inner);
    Line(painter, l + 1, b - 1, rr - 1, b - 1, inner);
    Line(painter, l + 1, t + 2, l + 1, b - 2, inner);
    Line(painter, rr - 1, t + 2, rr - 1, b - 2, inner);
    if (rr - 2 >= l + 2 && b - 2 >= t + 2)
        painter.fillRect(QRect(QPoint(l + 2, t + 2), QPoint(rr - 2, b - 2)), fill);
}

// Fusion's outline colour (its private outline()) and the shadow below the top edge.
void DrawLineEditFrame(const QStyleOption& option, QPainter& painter) {
    const QRect r = option.rect;
    if (r.width() < 4 || r.height() < 4)
        return;
    const QBrush& window = option.palette.window();
    const QColor outline =
        window.style() == Qt::TexturePattern ? QColor(0, 0, 0, 160) : window.color().darker(140);
    const int l = r.left();
    const int t = r.top();
    const int rr = r.right();
    const int b = r.bottom();
    Outline(painter, l, t, rr, b, outline);
    Line(painter, l + 2, t + 1, rr - 2, t + 1, QColor(0, 0, 0, 18));
    // Fusion's antialiased corners shade the pixel inside each corner half way to the outline.
    QColor inside = outline;
    inside.setAlpha(outline.alpha() / 2);
    for (const QPoint& corner :
         {QPoint(l + 1, t + 1), QPoint(rr - 1, t + 1), QPoint(l + 1, b - 1), QPoint(rr - 1, b - 1)})
        painter.fillRect(QRect(corner, QSize(1, 1)), inside);
}

} // namespace

EditorStyle::EditorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void EditorStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    switch (element) {
    case PE_FrameGroupBox:
        DrawGroupFrame(*this, *option, *painter, widget);
        return;
    case PE_FrameLineEdit:
        // Fusion's panel fills the box and then asks for this frame.
        if (!option->state.testFlag(State_HasFocus)) {
            DrawLineEditFrame(*option, *painter);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void InstallEditorStyle() {
    QStyle* current = QApplication::style();
    if (qobject_cast<EditorStyle*>(current) != nullptr)
        return;
    if (current == nullptr || current->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new EditorStyle);
}

} // namespace sv2::toolkit
