#pragma once

class QWidget;

namespace sv2::toolkit {

// The environment variable that makes a program quit as soon as its first window is on screen:
// the start-up benchmark times whole processes, from launch to the first painted window, and needs
// each run to end by itself. Nothing is read or written on the way out beyond an ordinary close.
inline constexpr const char* kQuitWhenShownVariable = "SV2_QUIT_WHEN_SHOWN";

// Whether kQuitWhenShownVariable is set to a non-empty value other than "0".
[[nodiscard]] bool QuitWhenShownRequested();

// Closes window (a dialog rejects, the last window ends the event loop) once its first paint has
// been drawn: the close is queued from the paint event, so it runs after the whole window is
// painted and handed to the window system.
void CloseAfterFirstPaint(QWidget& window);

} // namespace sv2::toolkit
