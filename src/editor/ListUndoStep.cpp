#include "editor/ListUndoStep.h"

#include <utility>

namespace sv2::editor {

using Kind = mods::ListChange::Kind;

ListUndoStep::ListUndoStep(mods::WeaponDocument& document, mods::ListChange change, int selectionBefore,
                           const QString& text, ShowChange show)
    : QUndoCommand(text), m_document(document), m_kind(change.kind), m_first(change.first),
      m_count(change.count), m_to(change.to), m_selectionBefore(selectionBefore),
      m_selectionAfter(change.selection), m_before(change.before), m_after(change.after),
      m_records(std::move(change.taken)), m_show(std::move(show)) {}

void ListUndoStep::Finish(mods::ListChange change, int selection) {
    m_document.Select(selection);
    change.selection = m_document.Selection();
    if (m_show)
        m_show(change);
}

void ListUndoStep::undo() {
    mods::ListChange change;
    switch (m_kind) {
    case Kind::Inserted:
        change = m_document.RemoveRecords(m_first, m_count, m_before);
        m_records = std::move(change.taken);
        break;
    case Kind::Removed:
        change = m_document.InsertRecords(m_first, std::move(m_records), m_before);
        m_records = weapons::WeaponList();
        break;
    case Kind::Moved:
        change = m_document.MoveRecord(m_to, m_first, m_before);
        break;
    case Kind::Changed:
        change = m_document.SwapRecord(m_first, m_records.Take(0), m_before);
        m_records = std::move(change.taken);
        break;
    case Kind::Reset:
        change = m_document.ReplaceList(std::move(m_records), m_selectionBefore, m_before);
        m_records = std::move(change.taken);
        break;
    case Kind::None:
        break;
    }
    Finish(std::move(change), m_selectionBefore);
}

void ListUndoStep::redo() {
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    mods::ListChange change;
    switch (m_kind) {
    case Kind::Inserted:
        change = m_document.InsertRecords(m_first, std::move(m_records), m_after);
        m_records = weapons::WeaponList();
        break;
    case Kind::Removed:
        change = m_document.RemoveRecords(m_first, m_count, m_after);
        m_records = std::move(change.taken);
        break;
    case Kind::Moved:
        change = m_document.MoveRecord(m_first, m_to, m_after);
        break;
    case Kind::Changed:
        change = m_document.SwapRecord(m_first, m_records.Take(0), m_after);
        m_records = std::move(change.taken);
        break;
    case Kind::Reset:
        change = m_document.ReplaceList(std::move(m_records), m_selectionAfter, m_after);
        m_records = std::move(change.taken);
        break;
    case Kind::None:
        break;
    }
    Finish(std::move(change), m_selectionAfter);
}

} // namespace sv2::editor
