/*
 * Keeps a cached row of problems for each weapon in the list, plus a shared count of rows per
 * case-folded name. A row stores only the problems its own record causes; duplicates are worked
 * out from the count when asked, so a change to one row never requires rechecking the others.
 * CheckAll builds both, and Follow then applies each list change, which must already have been
 * made in the list and must arrive in order, since rows are matched by index alone.
 */
#include "mods/ProblemChecker.h"

#include "mods/WeaponDocument.h"
#include "mods/WeaponNameIndex.h"
#include "platform/CaseFolding.h"
#include "weapons/WeaponList.h"

#include <algorithm>

namespace sv2::mods {

ProblemChecker::Row ProblemChecker::CheckRow(const weapons::WeaponRecord& record) {
    const std::u16string_view name = WeaponName(record);
    m_scratch.resize(name.size());
    platform::FoldCaseKeyInto(name, m_scratch.data());
    const auto it = m_nameCounts.try_emplace(m_scratch, 0).first;
    ++it->second;
    Row row;
    // Points into the count map, so the entry must outlive each row that names it.
    row.name = &*it;
    CheckWeapon(record, row.own);
    return row;
}

// The last row of a name erases the entry and leaves row.name dangling, so callers overwrite or
// drop the row next.
void ProblemChecker::Uncount(const Row& row) {
    if (--row.name->second <= 0)
        m_nameCounts.erase(m_nameCounts.find(row.name->first));
}

void ProblemChecker::CheckAll(const weapons::WeaponList& list) {
    m_rows.clear();
    m_nameCounts.clear();
    m_rows.reserve(static_cast<std::size_t>(list.Count()));
    m_nameCounts.reserve(static_cast<std::size_t>(list.Count()));
    for (const weapons::WeaponRecord* record : list)
        m_rows.push_back(CheckRow(*record));
}

void ProblemChecker::RowChanged(const weapons::WeaponList& list, int row) {
    if (row < 0 || row >= RowCount() || row >= list.Count())
        return;
    Row& at = m_rows[static_cast<std::size_t>(row)];
    // Counted under the new name before the old count goes, so a name kept keeps its entry.
    Row fresh = CheckRow(list.At(row));
    Uncount(at);
    at = std::move(fresh);
}

void ProblemChecker::RowInserted(const weapons::WeaponList& list, int row) {
    if (row < 0 || row > RowCount() || row >= list.Count())
        return;
    m_rows.insert(m_rows.begin() + row, CheckRow(list.At(row)));
}

void ProblemChecker::RowRemoved(int row) {
    if (row < 0 || row >= RowCount())
        return;
    Uncount(m_rows[static_cast<std::size_t>(row)]);
    m_rows.erase(m_rows.begin() + row);
}

void ProblemChecker::RowMoved(int from, int to) {
    if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount() || from == to)
        return;
    // Rotating shifts the rows between: moving 1 to 3 turns a,b,c,d into a,c,d,b. Names and counts
    // stay the same.
    const auto first = m_rows.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void ProblemChecker::Follow(const weapons::WeaponList& list, const ListChange& change) {
    switch (change.kind) {
    case ListChange::Kind::None:
        break;
    case ListChange::Kind::Inserted:
        // Ascending order keeps each index within the rows so far: two inserted at the end of five
        // go in at 5, then 6.
        for (int i = 0; i < change.count; ++i)
            RowInserted(list, change.first + i);
        break;
    case ListChange::Kind::Removed:
        // Goes from the back so that earlier removals don't shift the rows still to go: first 2,
        // count 3 removes 4, 3, 2.
        for (int i = change.count - 1; i >= 0; --i)
            RowRemoved(change.first + i);
        break;
    case ListChange::Kind::Moved:
        RowMoved(change.first, change.to);
        break;
    case ListChange::Kind::Changed:
        for (int i = 0; i < change.count; ++i)
            RowChanged(list, change.first + i);
        break;
    case ListChange::Kind::Reset:
        CheckAll(list);
        break;
    }
}

bool ProblemChecker::HasDuplicateName(int row) const {
    if (row < 0 || row >= RowCount())
        return false;
    return m_rows[static_cast<std::size_t>(row)].name->second > 1;
}

std::vector<Problem> ProblemChecker::ProblemsOf(const weapons::WeaponList& list, int row) const {
    if (row < 0 || row >= RowCount())
        return {};
    std::vector<Problem> problems = m_rows[static_cast<std::size_t>(row)].own;
    // The duplicate problem goes first, into the copy only.
    if (HasDuplicateName(row) && row < list.Count())
        problems.insert(problems.begin(), DuplicateNameProblem(list.At(row)));
    return problems;
}

int ProblemChecker::ErrorCount() const {
    int errors = 0;
    for (int row = 0; row < RowCount(); ++row) {
        // Each row sharing a name counts, so two weapons of one name add two errors.
        if (HasDuplicateName(row))
            ++errors;
        for (const Problem& p : m_rows[static_cast<std::size_t>(row)].own)
            errors += RuleOf(p.rule).severity == ProblemSeverity::Error ? 1 : 0;
    }
    return errors;
}

int ProblemChecker::ProblemCount() const {
    int count = 0;
    for (int row = 0; row < RowCount(); ++row)
        count += static_cast<int>(m_rows[static_cast<std::size_t>(row)].own.size()) +
                 (HasDuplicateName(row) ? 1 : 0);
    return count;
}

} // namespace sv2::mods
