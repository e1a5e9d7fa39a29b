/*
 * Replays document commands backwards and forwards for the undo stack. A step holds the records
 * that are out of the list at the moment and trades them with the document on each pass, so undo
 * and redo must alternate, as the stack makes them do. A group runs its child steps inside a
 * wrapper supplied by its creator.
 */
#include "editor/ListUndoStep.h"

#include <utility>

namespace sv2::editor {

using Kind = mods::ListChange::Kind;

ListUndoStep::ListUndoStep(mods::WeaponDocument& document, mods::ListChange change, int selectionBefore,
                           const QString& text, ShowChange show, QUndoCommand* group)
    : QUndoCommand(text, group), m_document(document), m_kind(change.kind), m_first(change.first),
      m_count(change.count), m_to(change.to), m_selectionBefore(selectionBefore),
      m_selectionAfter(change.selection), m_before(change.before), m_after(change.after),
      m_records(std::move(change.taken)), m_show(std::move(show)) {}

GroupUndoStep::GroupUndoStep(const QString& text, Around around)
    : QUndoCommand(text), m_around(std::move(around)) {}

void GroupUndoStep::undo() {
    m_around([this] { QUndoCommand::undo(); });
}

void GroupUndoStep::redo() {
    // Pushed after the command ran: the steps do nothing yet, and the user's selection stays.
    if (!m_pushed) {
        m_pushed = true;
        // Passes the first redo on to the children, which use it up to mark themselves as pushed;
        // without it their first real redo would do nothing.
        QUndoCommand::redo();
        return;
    }
    m_around([this] { QUndoCommand::redo(); });
}

void ListUndoStep::undo() {
    Apply(false);
}

void ListUndoStep::redo() {
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    Apply(true);
}

// Undo and redo are one another's mirror: undoing an insertion removes the rows again, undoing a
// removal puts them back, and a move goes back the way it came.
void ListUndoStep::Apply(bool forward) {
    const mods::ListState state = forward ? m_after : m_before;
    const int selection = forward ? m_selectionAfter : m_selectionBefore;
    mods::ListChange change;
    switch (m_kind) {
    case Kind::Inserted:
    case Kind::Removed:
        // Records go in when an insertion is redone or a removal is undone; in the other two cases
        // they come out and are kept.
        if ((m_kind == Kind::Inserted) == forward) {
            change = m_document.InsertRecords(m_first, std::move(m_records), state);
            m_records = weapons::WeaponList();
        } else {
            change = m_document.RemoveRecords(m_first, m_count, state);
            m_records = std::move(change.taken);
        }
        break;
    case Kind::Moved:
        // A move from 5 to 2 is undone as a move from 2 to 5.
        change = forward ? m_document.MoveRecord(m_first, m_to, state)
                         : m_document.MoveRecord(m_to, m_first, state);
        break;
    case Kind::Changed:
        // m_records holds one record, the version not in the list, so the same swap serves both
        // directions.
        change = m_document.SwapRecord(m_first, m_records.Take(0), state);
        m_records = std::move(change.taken);
        break;
    case Kind::Reset:
        change = m_document.ReplaceList(std::move(m_records), selection, state);
        m_records = std::move(change.taken);
        break;
    case Kind::None:
        break;
    }
    m_document.Select(selection);
    // Read back, so that the view is told the selection the document really holds.
    change.selection = m_document.Selection();
    if (m_show)
        m_show(change);
}

} // namespace sv2::editor
