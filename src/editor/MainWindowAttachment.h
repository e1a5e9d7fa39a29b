#pragma once

class QWidget;

namespace sv2::editor {

// The main window made known to the program for as long as it is open: it becomes gMainWindow,
// the application shell attaches it with its rectangle on the screen, and the file choosers are
// prepared with it as their owner. Going out of scope undoes all three, so that no handle
// outlives the window it names.
class MainWindowAttachment final {
public:
    // window: the main window, already shown so that its rectangle is where the user sees it.
    explicit MainWindowAttachment(QWidget& window);
    ~MainWindowAttachment();
    MainWindowAttachment(const MainWindowAttachment&) = delete;
    MainWindowAttachment& operator=(const MainWindowAttachment&) = delete;
};

} // namespace sv2::editor
