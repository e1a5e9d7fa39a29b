#include "weapons/WeaponArray.h"

#include <new>
#include <utility>

namespace sv2::weapons {

WeaponArray::WeaponArray(WeaponArray&& other) noexcept
    : m_cursor(std::exchange(other.m_cursor, -1)), m_count(std::exchange(other.m_count, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_fixedCapacity(std::exchange(other.m_fixedCapacity, false)), m_items(std::move(other.m_items)) {}

WeaponArray& WeaponArray::operator=(WeaponArray&& other) noexcept {
    if (this != &other) {
        Free();
        m_cursor = std::exchange(other.m_cursor, -1);
        m_count = std::exchange(other.m_count, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_fixedCapacity = std::exchange(other.m_fixedCapacity, false);
        m_items = std::move(other.m_items);
    }
    return *this;
}

bool WeaponArray::SetCapacity(int capacity) {
    if (capacity == 0) {
        m_items.reset();
        m_capacity = 0;
        return true;
    }
    std::unique_ptr<std::unique_ptr<WeaponRecord>[]> items(
        new (std::nothrow) std::unique_ptr<WeaponRecord>[static_cast<std::size_t>(capacity)]());
    if (!items)
        return false;
    for (int i = 0; i < m_count; ++i)
        items[i] = std::move(m_items[i]);
    m_items = std::move(items);
    m_capacity = capacity;
    return true;
}

bool WeaponArray::Append(std::unique_ptr<WeaponRecord>& record) {
    if (m_capacity == 0) {
        // An array without storage starts over as a growable one, even after a reservation that
        // gave it no slots.
        m_cursor = -1;
        m_count = 0;
        m_fixedCapacity = false;
        if (!SetCapacity(kInitialCapacity))
            return false;
    }
    if (m_count >= m_capacity) {
        if (m_fixedCapacity)
            return false;
        const long doubled = 2L * m_capacity;
        if (doubled >= kCapacityLimit || !SetCapacity(static_cast<int>(doubled)))
            return false;
    }
    m_items[m_count] = std::move(record);
    m_cursor = m_count;
    ++m_count;
    return true;
}

int WeaponArray::Reserve(int n) {
    m_fixedCapacity = true;
    if (n >= kCapacityLimit)
        return 0;
    // Callers reserve on empty arrays; records already held are never dropped by a smaller n.
    const int capacity = n < m_count ? m_count : n;
    return SetCapacity(capacity < 0 ? 0 : capacity) ? 1 : 0;
}

void WeaponArray::Free() {
    // A record owns nothing outside its own bytes: RuntimePointer is a 32-bit slot of the
    // simulator that this program only ever sets to 0, so there is no block to free with it.
    m_items.reset();
    m_cursor = -1;
    m_count = 0;
    m_capacity = 0;
    m_fixedCapacity = false;
}

WeaponRecord* WeaponArray::At(int index) const {
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_items[index].get();
}

std::unique_ptr<WeaponRecord> WeaponArray::Replace(int index, std::unique_ptr<WeaponRecord> record) {
    if (index < 0 || index >= m_count)
        return record;
    std::swap(m_items[index], record);
    return record;
}

} // namespace sv2::weapons
