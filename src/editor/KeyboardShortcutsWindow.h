#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QString>

#include <vector>

class QTreeWidget;

namespace sv2::editor {

// One keyboard shortcut as the window lists it.
struct KeyboardShortcut {
    QString place; // "Main window", "Edit dialogs", ...
    QString keys;  // as the keyboard shows them ("Ctrl+S")
    QString what;  // what the keys do
};

// Every shortcut of the editor, grouped by the window it works in, in the order the window lists
// them.
[[nodiscard]] std::vector<KeyboardShortcut> EditorKeyboardShortcuts();

// "Keyboard Shortcuts": a window that lists EditorKeyboardShortcuts(), one group per window. It is
// not modal, so it can stay open beside the window whose keys it lists.
class KeyboardShortcutsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit KeyboardShortcutsWindow(QWidget* parent = nullptr);

    [[nodiscard]] QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};

} // namespace sv2::editor
