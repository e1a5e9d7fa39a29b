/*
 * Lists the editor's shortcuts in a two-column tree, one bold heading per place. The texts come
 * from a fixed table that binds no key: the working shortcuts are set elsewhere, such as in
 * MainWindow::BuildActions, so a key changed there must be changed here too. The constructor walks
 * the table once to fill the tree, then sizes the window from the column widths and the number of
 * entries.
 */
#include "editor/KeyboardShortcutsWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sv2::editor {

namespace {

// NativeText spells the keys as the platform does, which is also how MainWindow writes them in its
// tooltips.
QString Keys(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

} // namespace

std::vector<KeyboardShortcut> EditorKeyboardShortcuts() {
    const QString main = KeyboardShortcutsWindow::tr("Main window");
    const QString dialogs = KeyboardShortcutsWindow::tr("Edit dialogs");
    // A free function has no tr of its own; this one puts the texts into the window's translation
    // context.
    auto tr = [](const char* text) { return KeyboardShortcutsWindow::tr(text); };
    // Entries with the same place must stay next to each other, because the window starts a new
    // heading whenever the place differs from the entry before.
    return {
        {main, Keys(QKeySequence(Qt::Key_Enter)), tr("Edit the selected weapon")},
        {main, Keys(QKeySequence(Qt::Key_Insert)), tr("New weapon: its type, then its dialog")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_D)), tr("Copy the selected weapon")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_B)),
         tr("Batch edit: set, add to or multiply one field of every selected weapon")},
        {main, Keys(QKeySequence(Qt::Key_Delete)), tr("Delete the selected weapon")},
        {main,
         Keys(QKeySequence(Qt::ALT | Qt::Key_Up)) + QStringLiteral(", ") +
             Keys(QKeySequence(Qt::ALT | Qt::Key_Down)),
         tr("Move the selected weapon up or down one row (in the list)")},
        {main,
         Keys(QKeySequence(Qt::ALT | Qt::Key_PageUp)) + QStringLiteral(", ") +
             Keys(QKeySequence(Qt::ALT | Qt::Key_PageDown)),
         tr("Move the selected weapon up or down ten rows (in the list)")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_S)), tr("Save the changes into the mod folder")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_O)), tr("Open a weapon list file in place of the list")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
         tr("Save the list as weapon list files")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_I)), tr("Import the new weapons of a weapon list file")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_Z)), tr("Undo the last change")},
        {main,
         Keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)) + QStringLiteral(", ") +
             Keys(QKeySequence(Qt::CTRL | Qt::Key_Y)),
         tr("Redo the change undone last")},
        {main, Keys(QKeySequence(Qt::CTRL | Qt::Key_F)), tr("Filter the list by name")},
        {main, tr("Alt+underlined letter"), tr("Open that menu; in an open menu, run that command")},
        {main, Keys(QKeySequence(Qt::Key_Escape)),
         tr("Clear the filter while typing in it; else close the editor (asks to save changes)")},
        {main, Keys(QKeySequence(Qt::Key_F1)), tr("This list of keyboard shortcuts")},
        {dialogs,
         Keys(QKeySequence(Qt::Key_Tab)) + QStringLiteral(", ") + Keys(QKeySequence(Qt::SHIFT | Qt::Key_Tab)),
         tr("Next or previous box, group by group")},
        {dialogs, tr("Alt+underlined letter"), tr("Go to the box of that label")},
        {dialogs, Keys(QKeySequence(Qt::Key_Space)), tr("Check or clear the focused check box")},
        {dialogs, Keys(QKeySequence(Qt::Key_Enter)), tr("OK: close and keep the changes")},
        {dialogs, Keys(QKeySequence(Qt::Key_Escape)), tr("Cancel: close without changing the weapon")},
    };
}

KeyboardShortcutsWindow::KeyboardShortcutsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Keyboard Shortcuts"));
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Keys"), tr("Command")});
    m_list->setAccessibleName(tr("Keyboard shortcuts"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    QTreeWidgetItem* group = nullptr;
    for (const KeyboardShortcut& shortcut : EditorKeyboardShortcuts()) {
        // The first entry, or a change of place, opens a group. The 17 main window entries
        // followed by the 5 dialog entries give two headings; a main window entry added after the
        // dialog ones would give a third.
        if (!group || group->text(0) != shortcut.place) {
            group = new QTreeWidgetItem(m_list, {shortcut.place});
            // Spanning works on an item that is already in a tree, which it is here because m_list
            // was passed as its parent.
            group->setFirstColumnSpanned(true);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            // Without the selectable flag a heading cannot be picked as if it were a shortcut.
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        new QTreeWidgetItem(group, {shortcut.keys, shortcut.what});
    }
    // Expanded before the columns are measured, since the rows of a collapsed group would not
    // count towards the width.
    m_list->expandAll();
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->header()->setStretchLastSection(true);
    // Wide enough for every line, tall enough for the whole list where the screen allows.
    const int width = m_list->columnWidth(0) + m_list->columnWidth(1) + 2 * m_list->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected. Ending the dialog this way also
    // deletes it when WA_DeleteOnClose is set, as ShowOnce does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // The six extra lines leave room for rows that are not shortcuts, such as the column header
    // and the two headings: 22 entries give a height of 28 lines.
    const int rows = static_cast<int>(EditorKeyboardShortcuts().size()) + 6;
    resize(width + layout->contentsMargins().left() + layout->contentsMargins().right(),
           rows * (fontMetrics().height() + 4) + buttons->sizeHint().height());
}

} // namespace sv2::editor
