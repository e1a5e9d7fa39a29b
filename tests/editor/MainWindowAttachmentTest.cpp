// The main window is known to the program while it is open: gMainWindow, the application shell's
// window and rectangle; and forgotten when it closes.
#include "editor/MainWindowAttachment.h"
#include "framework/ApplicationShell.h"
#include "framework/ServicePointers.h"
#include "framework/ServiceStartup.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace sv2;

// Attaches a plain widget in an inner scope and checks that the global pointer and the shell both
// report it, then that leaving the scope clears both.
TEST(MainWindowAttachmentTest, TheOpenWindowIsTheProgramsMainWindowUntilItCloses) {
    framework::appApplicationShellClass& shell = framework::ProgramApplicationShell();
    int instance = 0;
    // Any distinct address serves as the handle. It points at a local, so it is reset before the
    // test ends.
    framework::gInstance = &instance;
    QWidget window;
    window.setGeometry(40, 30, 300, 200);
    window.show();
    const QRect frame = window.frameGeometry();
    {
        const editor::MainWindowAttachment attached(window);
        EXPECT_EQ(framework::gMainWindow, static_cast<void*>(&window));
        EXPECT_EQ(shell.GetWindowHandle(), static_cast<void*>(&window));
        EXPECT_EQ(shell.GetInstanceHandle(), static_cast<void*>(&instance));
        framework::ShellRect rect;
        shell.GetMainWindowRect(rect);
        // Right and bottom are one past the last pixel: a frame at left 40, 300 wide, gives 340,
        // where QRect::right() would give 339.
        EXPECT_EQ(rect, (framework::ShellRect{frame.left(), frame.top(), frame.left() + frame.width(),
                                              frame.top() + frame.height()}));
    }
    EXPECT_EQ(framework::gMainWindow, nullptr);
    EXPECT_EQ(shell.GetWindowHandle(), nullptr);
    framework::gInstance = nullptr;
}

} // namespace
