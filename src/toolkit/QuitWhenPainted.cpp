/*
 * Lets a program end by itself once its window has been drawn: an event filter waits for the first
 * paint and queues the close.
 */
#include "toolkit/QuitWhenPainted.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <string_view>

namespace sv2::toolkit {

namespace {

// Owned by the window it watches; removes itself after the first paint.
class FirstPaintCloser final : public QObject {
public:
    explicit FirstPaintCloser(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint) {
            // Removed before the close is queued, so a further paint cannot queue a second one.
            m_window.removeEventFilter(this);
            QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
        }
        // Never swallows the event, so the window still paints.
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

bool QuitWhenShownRequested() {
    const char* value = std::getenv(kQuitWhenShownVariable);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

void CloseAfterFirstPaint(QWidget& window) {
    window.installEventFilter(new FirstPaintCloser(window));
}

} // namespace sv2::toolkit
