#pragma once

#include <QObject>

#include <optional>

namespace sv2::toolkit {

// Lets only the first press of Enter (or Return) through while the key is held down; install it
// on the application. Enter opens the selected weapon's dialog and presses the dialog's OK, so a
// held key would open a dialog with one repeat and close it with the next, for as long as the key
// stays down and before the dialog is ever drawn. A key can stay down without anybody holding it:
// when its release goes to a window that has just closed, the window system goes on repeating it.
//
// A repeat is a press Qt marks as repeated or, as the X server sends repeats, a release followed
// by a press with the same timestamp: Qt marks only those whose press it had already read when it
// took the release, so under load some repeats came through as fresh presses.
class HeldEnterFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<quint64> m_lastRelease; // timestamp of the last release of Enter
};

} // namespace sv2::toolkit
