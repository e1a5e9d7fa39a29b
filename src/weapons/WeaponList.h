#pragma once

#include "framework/CursorList.h"
#include "weapons/WeaponRecord.h"

#include <memory>
#include <utility>

namespace sv2::weapons {

// The ordered weapons being edited: a cursor list whose records the list owns. A record enters by
// Append or InsertBeforeCurrent and leaves by RemoveCurrent (handed back to the caller) or with
// the whole list (Free, or the list's destruction). Cursor rules are those of CursorList.
class WeaponList final {
public:
    using const_iterator = framework::CursorList<WeaponRecord>::const_iterator;

    WeaponList() = default;
    ~WeaponList() { Free(); }
    WeaponList(const WeaponList&) = delete;
    WeaponList& operator=(const WeaponList&) = delete;

    [[nodiscard]] int Count() const { return m_list.Count(); }
    [[nodiscard]] bool Empty() const { return m_list.Empty(); }
    [[nodiscard]] int CurrentIndex() const { return m_list.CurrentIndex(); }
    [[nodiscard]] WeaponRecord* Current() const { return m_list.Current(); }
    [[nodiscard]] WeaponRecord* First() const { return m_list.First(); }
    [[nodiscard]] WeaponRecord* Last() const { return m_list.Last(); }

    // Puts the record last and makes it current. A null record is ignored.
    void Append(std::unique_ptr<WeaponRecord> record);
    // Puts the record before the current one (first when there is none) and makes it current.
    void InsertBeforeCurrent(std::unique_ptr<WeaponRecord> record);
    // Takes the current record out of the list; null when there is no current node.
    std::unique_ptr<WeaponRecord> RemoveCurrent() {
        return std::unique_ptr<WeaponRecord>(m_list.RemoveCurrent());
    }
    // Makes entry index current and returns its record; out of range: null and no current node.
    WeaponRecord* Seek(int index) { return m_list.Seek(index); }
    // Leaves the list without a current node.
    void ClearCursor() { m_list.Seek(-1); }
    // CursorList::Search over the records: match(const WeaponRecord&) -> bool.
    template <typename Match> WeaponRecord* Search(Match&& match) {
        return m_list.Search(std::forward<Match>(match));
    }
    // Frees every record and node; the list ends empty with no current node.
    void Free();

    [[nodiscard]] const_iterator begin() const { return m_list.begin(); }
    [[nodiscard]] const_iterator end() const { return m_list.end(); }

private:
    framework::CursorList<WeaponRecord> m_list;
};

// Frees every record of the list and its node; the list ends empty with no current node.
void FreeWeaponList(WeaponList& list);

} // namespace sv2::weapons
