/*
 * Edits the list and passes ownership across its boundary: records arrive and leave as unique_ptr
 * but sit in the vector as plain pointers. Index-based edits drop the cursor, while the
 * cursor-based calls leave it on an existing entry or at -1.
 */
#include "weapons/WeaponList.h"

#include <algorithm>

namespace sv2::weapons {

void WeaponList::Insert(int index, std::unique_ptr<WeaponRecord> record) {
    if (!record)
        return;
    // Release comes only after the vector holds the pointer: if growing the vector throws, the
    // unique_ptr still frees the record.
    m_records.insert(m_records.begin() + index, record.get());
    record.release();
    m_current = -1;
}

std::unique_ptr<WeaponRecord> WeaponList::Take(int index) {
    std::unique_ptr<WeaponRecord> record(m_records[Slot(index)]);
    m_records.erase(m_records.begin() + index);
    m_current = -1;
    return record;
}

void WeaponList::Move(int from, int to) {
    // One rotate shifts just the affected range: moving 1 to 3 turns A B C D into A C D B.
    const auto first = m_records.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    m_current = -1;
}

std::unique_ptr<WeaponRecord> WeaponList::Replace(int index, std::unique_ptr<WeaponRecord> record) {
    std::unique_ptr<WeaponRecord> old(m_records[Slot(index)]);
    m_records[Slot(index)] = record.release();
    m_current = -1;
    return old;
}

void WeaponList::Append(std::unique_ptr<WeaponRecord> record) {
    if (!record)
        return;
    m_records.push_back(record.get());
    record.release();
    m_current = Count() - 1;
}

void WeaponList::InsertBeforeCurrent(std::unique_ptr<WeaponRecord> record) {
    if (!record)
        return;
    const int at = m_current >= 0 ? m_current : 0;
    m_records.insert(m_records.begin() + at, record.get());
    record.release();
    m_current = at;
}

std::unique_ptr<WeaponRecord> WeaponList::RemoveCurrent() {
    if (m_current < 0)
        return nullptr;
    const int at = m_current;
    std::unique_ptr<WeaponRecord> record(m_records[Slot(at)]);
    m_records.erase(m_records.begin() + at);
    // The following entry has slid into this slot; removing index 2 of 3 leaves two entries, so
    // the cursor drops to 1.
    m_current = m_records.empty() ? -1 : std::min(at, Count() - 1);
    return record;
}

WeaponRecord* WeaponList::Seek(int index) {
    if (index < 0 || index >= Count()) {
        m_current = -1;
        return nullptr;
    }
    m_current = index;
    return m_records[Slot(index)];
}

void WeaponList::Free() {
    for (WeaponRecord* record : m_records)
        delete record;
    m_records.clear();
    // Clearing keeps the capacity, so the memory is asked back separately.
    m_records.shrink_to_fit();
    m_current = -1;
}

void FreeWeaponList(WeaponList& list) {
    list.Free();
}

} // namespace sv2::weapons
