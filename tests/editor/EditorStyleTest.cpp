// The editor's style draws the group-box frames and line-edit outlines itself: they must look as
// Fusion draws them, pixel for pixel, but for the few corner pixels it leaves out.
#include "toolkit/EditorStyle.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using sv2::toolkit::EditorStyle;

// A group as the dialogs build them: taller than 100 pixels (where Fusion's frame blend changes
// its path), with enabled, disabled and empty line edits. Rects: the group's and the boxes', in
// the picture's coordinates.
struct Drawn {
    QImage image;
    QRect group;
    std::vector<QRect> boxes;
};

Drawn Draw(QStyle& style) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* group = new QGroupBox(QStringLiteral("Weapon Data"), &window);
    auto* grid = new QGridLayout(group);
    std::vector<QLineEdit*> edits;
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Value %1").arg(row), group), row, 0);
        auto* edit = new QLineEdit(row == 3 ? QString() : QStringLiteral("%1.25").arg(row * 7), group);
        edit->setEnabled(row != 2);
        grid->addWidget(edit, row, 1);
        edits.push_back(edit);
    }
    outer->addWidget(group);
    window.setStyle(&style);
    for (QWidget* child : window.findChildren<QWidget*>())
        child->setStyle(&style);
    window.resize(260, 240);
    window.show();
    Drawn drawn;
    drawn.image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawn.group = group->geometry();
    for (QLineEdit* edit : edits)
        drawn.boxes.push_back(QRect(edit->mapTo(&window, QPoint(0, 0)), edit->size()));
    EXPECT_GT(drawn.group.height(), 100);
    return drawn;
}

bool NearCorner(const QPoint& p, const QRect& r) {
    for (const QPoint& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        if (std::abs(p.x() - corner.x()) <= 2 && std::abs(p.y() - corner.y()) <= 2)
            return true;
    }
    return false;
}

int Difference(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(EditorStyleTest, FramesLookAsFusionDrawsThemButForTheirCorners) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    EditorStyle editor;
    const Drawn expected = Draw(*fusion);
    const Drawn drawn = Draw(editor);
    ASSERT_EQ(drawn.image.size(), expected.image.size());
    ASSERT_EQ(drawn.group, expected.group);

    // The group's frame as Fusion draws it: its top border is the first line below the title that
    // is not the window colour, in the middle of the group, past the title.
    const QRgb window = expected.image.pixel(drawn.group.topLeft());
    int top = drawn.group.top();
    while (top < drawn.group.bottom() && expected.image.pixel(drawn.group.center().x(), top) == window)
        ++top;
    ASSERT_GT(top, drawn.group.top() + 10) << "below the title";
    const QRect frame(QPoint(drawn.group.left() + 1, top), drawn.group.bottomRight());

    // Every pixel is Fusion's, but for those at the corners of the frame (a little) and of the
    // boxes (whose rounding Fusion antialiases).
    int boxCorners = 0;
    int frameCorners = 0;
    for (int y = 0; y < drawn.image.height(); ++y) {
        for (int x = 0; x < drawn.image.width(); ++x) {
            const QPoint p(x, y);
            const int d = Difference(drawn.image.pixel(p), expected.image.pixel(p));
            if (d <= 1)
                continue;
            if (std::any_of(drawn.boxes.begin(), drawn.boxes.end(),
                            [&](const QRect& box) { return NearCorner(p, box); })) {
                ++boxCorners;
                EXPECT_LE(d, 64) << x << "," << y;
            } else if (NearCorner(p, frame)) {
                ++frameCorners;
                EXPECT_LE(d, 16) << x << "," << y;
            } else {
                ADD_FAILURE() << "pixel " << x << "," << y << " differs by " << d;
                return;
            }
        }
    }
    EXPECT_LE(boxCorners, static_cast<int>(drawn.boxes.size()) * 4 * 5);
    EXPECT_LE(frameCorners, 4 * 8);
}

TEST(EditorStyleTest, InstallsOnlyOverFusion) {
    QApplication::setStyle(QStringLiteral("Windows"));
    sv2::toolkit::InstallEditorStyle();
    EXPECT_EQ(qobject_cast<EditorStyle*>(QApplication::style()), nullptr) << "another style is kept";

    QApplication::setStyle(QStringLiteral("Fusion"));
    sv2::toolkit::InstallEditorStyle();
    QStyle* installed = QApplication::style();
    EXPECT_NE(qobject_cast<EditorStyle*>(installed), nullptr);
    sv2::toolkit::InstallEditorStyle();
    EXPECT_EQ(QApplication::style(), installed) << "installed once";

    QApplication::setStyle(QStringLiteral("Fusion"));
}

} // namespace
