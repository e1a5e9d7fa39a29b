#include "toolkit/HeldEnterFilter.h"

#include <QKeyEvent>

namespace sv2::toolkit {

namespace {

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

bool HeldEnterFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key event that a widget leaves to its parent passes here once for each of them.
    if (event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsEnter(key))
            m_lastRelease = key.timestamp();
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Keys sent to a window by another program carry no time (0) and are never repeats.
        const bool pairedWithRelease = key.timestamp() != 0 && m_lastRelease == key.timestamp();
        if (IsEnter(key) && (key.isAutoRepeat() || pairedWithRelease)) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sv2::toolkit
