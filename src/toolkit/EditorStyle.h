#pragma once

#include <QProxyStyle>

namespace sv2::toolkit {

// Fusion, with the two frames an edit dialog holds dozens of drawn as straight one-pixel lines in
// Fusion's own colours, so that they look the same but cost little to paint:
//   - a group box's frame: Fusion stretches an image over the whole box, and for a tall box it
//     splits that blend over Qt's thread pool and waits for it, on every paint of every box;
//   - a line edit's outline: Fusion strokes it as an antialiased rounded path. The corner pixels
//     are left out instead and the one inside each corner is shaded, which keeps the rounded look;
//     the inner top shadow is kept, and a line edit with the focus is drawn by Fusion itself (its
//     focus ring).
// Everything else is Fusion's.
class EditorStyle final : public QProxyStyle {
    Q_OBJECT
public:
    EditorStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// Makes EditorStyle the application's style when the application runs Fusion (Qt's choice on a
// desktop without a style of its own). A style the user or the desktop chose is left alone, as is
// an EditorStyle already installed. Call after the QApplication is made, before any window.
void InstallEditorStyle();

} // namespace sv2::toolkit
