#pragma once

#include "weapons/WeaponRecord.h"

#include <memory>
#include <span>

namespace sv2::weapons {

// A growable array of owned records with a current index, as the stock and mod weapon lists are
// held. An array without storage gets 8 slots on its next append (and is growable again, even
// after a reservation that gave it none); it doubles while the doubled capacity stays below 65535.
// Reserve fixes the capacity, after which the array never grows by itself. A record that does not
// fit is not taken (the caller keeps it).
class WeaponArray final {
public:
    static constexpr int kInitialCapacity = 8;
    static constexpr int kCapacityLimit = 65535; // capacities stay below this

    WeaponArray() = default;
    ~WeaponArray() { Free(); }
    WeaponArray(const WeaponArray&) = delete;
    WeaponArray& operator=(const WeaponArray&) = delete;
    WeaponArray(WeaponArray&& other) noexcept;
    WeaponArray& operator=(WeaponArray&& other) noexcept;

    // Index of the current record, -1 when none; the last append sets it.
    [[nodiscard]] int Cursor() const { return m_cursor; }
    void SetCursor(int index) { m_cursor = index; }
    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] int Capacity() const { return m_capacity; }
    [[nodiscard]] bool FixedCapacity() const { return m_fixedCapacity; }

    // Takes the record at index Count and makes it current; record is left null. When the array
    // is full and cannot grow, returns false and leaves record with the caller.
    bool Append(std::unique_ptr<WeaponRecord>& record);
    // Marks the array fixed and, when n is below 65535, gives it exactly n slots (never fewer than
    // the records it already holds). 1, or 0 when n is 65535 or more or memory is exhausted.
    int Reserve(int n);
    // 1 when 0 <= Cursor < Count.
    [[nodiscard]] int CursorValid() const { return m_cursor >= 0 && m_cursor < m_count ? 1 : 0; }
    // Frees every record and the slots: Cursor -1, Count 0, no storage, growable again.
    void Free();

    // The record at index, null outside 0..Count-1.
    [[nodiscard]] WeaponRecord* At(int index) const;
    // The current record, null when the cursor is not valid.
    [[nodiscard]] WeaponRecord* Current() const { return CursorValid() ? At(m_cursor) : nullptr; }
    // Puts record at index (0..Count-1) and returns the record that was there.
    std::unique_ptr<WeaponRecord> Replace(int index, std::unique_ptr<WeaponRecord> record);
    // The held records in order.
    [[nodiscard]] std::span<const std::unique_ptr<WeaponRecord>> Records() const {
        return {m_items.get(), static_cast<std::size_t>(m_count)};
    }

private:
    bool SetCapacity(int capacity);

    int m_cursor = -1;
    int m_count = 0;
    int m_capacity = 0;
    bool m_fixedCapacity = false;
    std::unique_ptr<std::unique_ptr<WeaponRecord>[]> m_items;
};

} // namespace sv2::weapons
