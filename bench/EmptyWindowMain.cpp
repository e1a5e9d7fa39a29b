// bench-empty-window: the yardstick of the start-up benchmark (bench_startup), the least a Qt
// Widgets program does to put a window on screen: one empty QWidget, shown, painted, and closed
// again at once when SV2_QUIT_WHEN_SHOWN is set, the same way the editor closes its folder window.

#include "toolkit/QuitWhenPainted.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(420, 400); // the folder window's size
    if (sv2::toolkit::QuitWhenShownRequested())
        sv2::toolkit::CloseAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
