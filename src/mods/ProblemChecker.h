#pragma once

// The problems of a whole weapon list, kept up to date one weapon at a time: each row keeps its own
// problems and its folded name, and a count per folded name answers the duplicate-name rule, so a
// change to one weapon re-checks that weapon and two name counts, never the other weapons.

#include "mods/ProblemRules.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace sv2::weapons {
class WeaponList;
}

namespace sv2::mods {

struct ListChange;

class ProblemChecker final {
public:
    // Checks every weapon of the list from scratch.
    void CheckAll(const weapons::WeaponList& list);

    // The list changed by one row (numbered as the list is now, after the change).
    void RowChanged(const weapons::WeaponList& list, int row);
    void RowInserted(const weapons::WeaponList& list, int row);
    void RowRemoved(int row);
    void RowMoved(int from, int to);
    // Follows one change the editing document reported (rows inserted, removed, moved or changed,
    // or the whole list replaced), so a view of the problems stays in step with the list.
    void Follow(const weapons::WeaponList& list, const ListChange& change);

    [[nodiscard]] int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The problems of one row: its own, then a duplicate name when another row shares it.
    [[nodiscard]] std::vector<Problem> ProblemsOf(const weapons::WeaponList& list, int row) const;
    [[nodiscard]] bool HasDuplicateName(int row) const;
    // Counts over the whole list.
    [[nodiscard]] int ErrorCount() const;
    [[nodiscard]] int ProblemCount() const;

private:
    struct Row {
        // The row's entry in m_nameCounts: its name folded and how many rows carry that name.
        std::pair<const std::u16string, int>* name = nullptr;
        std::vector<Problem> own;
    };
    // The row of a record, counted under its name.
    Row CheckRow(const weapons::WeaponRecord& record);
    // One name fewer under the row's key (the entry goes when it counts none).
    void Uncount(const Row& row);

    std::vector<Row> m_rows;
    // How many rows carry each folded name; each row points at its entry, so a name is held
    // once however many rows share it, and a check allocates nothing for a name already counted.
    std::unordered_map<std::u16string, int> m_nameCounts;
    std::u16string m_scratch; // a name being folded
};

} // namespace sv2::mods
