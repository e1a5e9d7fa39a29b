#include "editor/MainWindowAttachment.h"

#include "framework/ApplicationShell.h"
#include "framework/FileChooser.h"
#include "framework/ServicePointers.h"
#include "framework/ServiceStartup.h"

#include <QWidget>

namespace sv2::editor {

MainWindowAttachment::MainWindowAttachment(QWidget& window) {
    framework::gMainWindow = &window;
    // The shell keeps the rectangle as the platform gives it: right and bottom just outside.
    const QRect frame = window.frameGeometry();
    const framework::ShellRect rect{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1};
    framework::ProgramApplicationShell().AttachMainWindow(&rect);
    framework::PrepareFileChooser(&window);
}

MainWindowAttachment::~MainWindowAttachment() {
    framework::PrepareFileChooser(nullptr);
    framework::ProgramApplicationShell().DetachMainWindow();
    framework::gMainWindow = nullptr;
}

} // namespace sv2::editor
