#include "toolkit/DialogPlacements.h"

#include <QGuiApplication>
#include <QHash>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sv2::toolkit {

namespace {

struct Placement {
    QRect frame;        // the window with its title bar and borders, in screen coordinates
    QSize size;         // the window without them
    QString screenName; // the screen it stood on
};

QHash<QString, Placement>& Placements() {
    static QHash<QString, Placement> placements;
    return placements;
}

QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

// Whether the frame lies wholly on the screens' available areas (it may span two of them).
bool OnScreens(const QRect& frame) {
    QRegion available;
    for (const QScreen* screen : QGuiApplication::screens())
        available += screen->availableGeometry();
    return available.intersected(frame) == QRegion(frame);
}

} // namespace

QRect KeptOnScreen(const QRect& frame, const QRect& available) {
    if (!available.isValid())
        return frame;
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() + 1 - kept.width()));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() + 1 - kept.height()));
    return kept;
}

void RememberDialogPlacement(const QWidget& dialog, const QString& kind) {
    if (!dialog.isVisible())
        return;
    const QScreen* screen = dialog.screen();
    Placements().insert(
        kind, Placement{dialog.frameGeometry(), dialog.size(), screen ? screen->name() : QString()});
}

void RestoreDialogPlacement(QWidget& dialog, const QString& kind) {
    const auto found = Placements().constFind(kind);
    if (found == Placements().constEnd())
        return;
    const Placement& placement = *found;
    QRect frame = placement.frame;
    if (!OnScreens(frame)) {
        // The screen it stood on, when it is still there; otherwise the one it would open on now.
        QScreen* screen = ScreenNamed(placement.screenName);
        if (!screen)
            screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        if (screen)
            frame = KeptOnScreen(frame, screen->availableGeometry());
    }
    // The borders keep their size: what the frame lost comes off the window inside it.
    const QSize borders = placement.frame.size() - placement.size;
    dialog.resize(frame.size() - borders);
    // A window's position is that of its frame.
    dialog.move(frame.topLeft());
}

void ForgetDialogPlacements() {
    Placements().clear();
}

} // namespace sv2::toolkit
