#pragma once

#include "weapons/WeaponRecord.h"

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace sv2::weapons {

// The ordered weapons being edited: a vector of records the list owns. Entries are read by index
// (At) and changed by index (Insert, Take, Move, Replace), which is what the editing document and
// the window's rows work with.
//
// The list also keeps the current-entry cursor of the program's list type for the readers and
// writers that walk it that way: Append and InsertBeforeCurrent make the new entry current,
// RemoveCurrent makes the following entry current (the preceding one when the last was removed),
// Seek out of range and a failed Search leave no current entry. The index-based operations leave
// no current entry. Reading an entry never needs the cursor.
class WeaponList final {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = WeaponRecord*;
        using difference_type = std::ptrdiff_t;
        using pointer = WeaponRecord* const*;
        using reference = WeaponRecord*;

        const_iterator() = default;
        explicit const_iterator(std::vector<WeaponRecord*>::const_iterator at) : m_at(at) {}
        WeaponRecord* operator*() const { return *m_at; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_at;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        std::vector<WeaponRecord*>::const_iterator m_at;
    };

    WeaponList() = default;
    ~WeaponList() { Free(); }
    WeaponList(const WeaponList&) = delete;
    WeaponList& operator=(const WeaponList&) = delete;
    WeaponList(WeaponList&& other) noexcept
        : m_records(std::exchange(other.m_records, {})), m_current(std::exchange(other.m_current, -1)) {}
    WeaponList& operator=(WeaponList&& other) noexcept {
        if (this != &other) {
            Free();
            m_records = std::exchange(other.m_records, {});
            m_current = std::exchange(other.m_current, -1);
        }
        return *this;
    }

    [[nodiscard]] int Count() const { return static_cast<int>(m_records.size()); }
    [[nodiscard]] bool Empty() const { return m_records.empty(); }

    // Entry index; the caller keeps 0 <= index < Count().
    [[nodiscard]] const WeaponRecord& At(int index) const { return *m_records[Slot(index)]; }
    [[nodiscard]] WeaponRecord& At(int index) { return *m_records[Slot(index)]; }

    // Puts the record at index (0..Count()), the entries from index on moving one down. A null
    // record is ignored.
    void Insert(int index, std::unique_ptr<WeaponRecord> record);
    // Takes entry index out of the list and hands its record back.
    std::unique_ptr<WeaponRecord> Take(int index);
    // Moves entry from so that it ends at index to; the entries between shift by one.
    void Move(int from, int to);
    // Puts the record in place of entry index and hands the old record back.
    std::unique_ptr<WeaponRecord> Replace(int index, std::unique_ptr<WeaponRecord> record);
    // Room for count entries without reallocating.
    void Reserve(int count) { m_records.reserve(static_cast<std::size_t>(count)); }

    // The cursor (see above).
    [[nodiscard]] int CurrentIndex() const { return m_current; }
    [[nodiscard]] WeaponRecord* Current() const {
        return m_current >= 0 ? m_records[Slot(m_current)] : nullptr;
    }
    [[nodiscard]] WeaponRecord* First() const { return m_records.empty() ? nullptr : m_records.front(); }
    [[nodiscard]] WeaponRecord* Last() const { return m_records.empty() ? nullptr : m_records.back(); }

    // Puts the record last and makes it current. A null record is ignored.
    void Append(std::unique_ptr<WeaponRecord> record);
    // Puts the record before the current one (first when there is none) and makes it current.
    void InsertBeforeCurrent(std::unique_ptr<WeaponRecord> record);
    // Takes the current record out of the list; null when there is no current entry.
    std::unique_ptr<WeaponRecord> RemoveCurrent();
    // Makes entry index current and returns its record; out of range: null and no current entry.
    WeaponRecord* Seek(int index);
    // Leaves the list without a current entry.
    void ClearCursor() { m_current = -1; }
    // Looks for a record with match(const WeaponRecord&) true, from the current entry (the first
    // when there is none) to the end, then from the first entry back to where it began. A hit
    // becomes current; a miss leaves no current entry.
    template <typename Match> WeaponRecord* Search(Match&& match) {
        const int count = Count();
        const int start = m_current >= 0 ? m_current : 0;
        for (int step = 0; step < count; ++step) {
            const int at = (start + step) % count;
            if (match(static_cast<const WeaponRecord&>(*m_records[Slot(at)]))) {
                m_current = at;
                return m_records[Slot(at)];
            }
        }
        m_current = -1;
        return nullptr;
    }
    // Frees every record; the list ends empty with no current entry.
    void Free();

    [[nodiscard]] const_iterator begin() const { return const_iterator(m_records.begin()); }
    [[nodiscard]] const_iterator end() const { return const_iterator(m_records.end()); }

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    // The list owns every record here (Free and the destructor delete them; Take and Replace hand
    // them out as unique_ptr). Plain pointers, not unique_ptr, because a vector moves plain
    // pointers with one memmove: inserting or erasing in the middle of 100,000 entries costs a
    // quarter of what moving as many unique_ptr one by one does (bench_document).
    std::vector<WeaponRecord*> m_records;
    int m_current = -1;
};

// Frees every record of the list; the list ends empty with no current entry.
void FreeWeaponList(WeaponList& list);

} // namespace sv2::weapons
