#pragma once

#include "mods/WeaponDocument.h"

#include <QUndoCommand>

#include <functional>

namespace sv2::editor {

// One undo step for one command of the document. It is made from the change the command has
// already made and keeps the records that are out of the list (those the command removed or
// replaced; after an undo, those the undo took out), so undo and redo put back exactly what was
// there, and each names the list state it returns to, so the modified flag follows. The first
// redo, when the step is pushed, does nothing: the command has run.
class ListUndoStep final : public QUndoCommand {
public:
    // Told every change an undo or redo makes, with the selection it leaves; empty for a step of a
    // group, whose view follows the group as a whole.
    using ShowChange = std::function<void(const mods::ListChange&)>;

    ListUndoStep(mods::WeaponDocument& document, mods::ListChange change, int selectionBefore,
                 const QString& text, ShowChange show, QUndoCommand* group = nullptr);

    void undo() override;
    void redo() override;

private:
    void Apply(bool forward);

    mods::WeaponDocument& m_document;
    mods::ListChange::Kind m_kind;
    int m_first;
    int m_count;
    int m_to;
    int m_selectionBefore;
    int m_selectionAfter;
    mods::ListState m_before;
    mods::ListState m_after;
    weapons::WeaponList m_records;
    ShowChange m_show;
    bool m_pushed = false;
};

// The steps of one command that changed several rows (a batch edit, a CSV import), undone and
// redone as one. `around` runs the steps (run) and does what belongs around them: the steps leave
// the view alone, and once they have run it selects the changed rows again, as the command left
// them, so that the next batch edit acts on all of them, not on the last row undone.
class GroupUndoStep final : public QUndoCommand {
public:
    using Around = std::function<void(const std::function<void()>& run)>;
    GroupUndoStep(const QString& text, Around around);

    void undo() override;
    void redo() override;

private:
    Around m_around;
    bool m_pushed = false;
};

} // namespace sv2::editor
