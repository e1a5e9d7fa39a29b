#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

namespace sv2::ini {

// Case-insensitive hash of a section or key name; equal names (ignoring case) hash alike.
std::uint32_t HashName(std::u16string_view name);
// Section and key names compare ignoring case; an empty name never matches.
bool NamesEqual(std::u16string_view a, std::u16string_view b);

// An open-addressing hash index from names to the items that carry them (sections of a document,
// entries of a section). It owns nothing but its slots; items are found by their name (read
// through NameOf(const T&)) and its HashName, which the index keeps. Several items may share a
// name.
template <typename T> class NameIndex final {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    [[nodiscard]] std::uint32_t Size() const { return m_used; }

    void Clear() {
        m_slots.reset();
        m_mask = 0;
        m_used = 0;
    }

    // Empties the index, keeping its room unless that is far larger than what was used.
    void Reset() {
        if (!m_slots)
            return;
        if (m_mask + 1 > 64 && (m_used + 1) * 16 < m_mask + 1) {
            Clear();
            return;
        }
        std::fill(m_slots.get(), m_slots.get() + m_mask + 1, Slot{});
        m_used = 0;
    }

    // The first item found with that name, null when none.
    [[nodiscard]] T* Find(std::u16string_view name, std::uint32_t hash) const {
        if (m_used == 0)
            return nullptr;
        for (std::uint32_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.item)
                return nullptr;
            if (s.hash == hash && NamesEqual(NameOf(*s.item), name))
                return s.item;
        }
    }

    // How many items carry that name.
    [[nodiscard]] int CountOf(std::u16string_view name, std::uint32_t hash) const {
        int n = 0;
        if (m_used == 0)
            return 0;
        for (std::uint32_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.item)
                return n;
            if (s.hash == hash && NamesEqual(NameOf(*s.item), name))
                ++n;
        }
    }

    // Makes room for count items in all, so that inserting them grows the slots at most once.
    void Reserve(std::uint32_t count) {
        std::uint32_t size = m_slots ? m_mask + 1 : 0;
        if (count * 4 <= size * 3)
            return;
        if (size == 0)
            size = 8;
        while (count * 4 > size * 3)
            size *= 2;
        Rehash(size);
    }

    // hash is HashName of the item's name.
    void Insert(T* item, std::uint32_t hash) {
        if (!m_slots || (m_used + 1) * 4 > (m_mask + 1) * 3)
            Grow();
        Place(item, hash);
        ++m_used;
    }

    // Removes that item (found by identity; hash as given to Insert); nothing when it is not
    // indexed.
    void Remove(const T* item, std::uint32_t hash) {
        if (m_used == 0)
            return;
        std::uint32_t i = hash & m_mask;
        while (m_slots[i].item != item) {
            if (!m_slots[i].item)
                return;
            i = (i + 1) & m_mask;
        }
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        std::uint32_t hole = i;
        for (std::uint32_t j = (i + 1) & m_mask; m_slots[j].item; j = (j + 1) & m_mask) {
            const std::uint32_t home = m_slots[j].hash & m_mask;
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = Slot{};
        --m_used;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        T* item = nullptr;
    };

    void Place(T* item, std::uint32_t hash) {
        std::uint32_t i = hash & m_mask;
        while (m_slots[i].item)
            i = (i + 1) & m_mask;
        m_slots[i] = Slot{hash, item};
    }

    void Grow() {
        const std::uint32_t oldSize = m_slots ? m_mask + 1 : 0;
        Rehash(oldSize ? oldSize * 2 : 8);
    }

    void Rehash(std::uint32_t newSize) {
        const std::uint32_t oldSize = m_slots ? m_mask + 1 : 0;
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        m_slots = std::make_unique<Slot[]>(newSize);
        m_mask = newSize - 1;
        for (std::uint32_t i = 0; i < oldSize; ++i)
            if (old[i].item)
                Place(old[i].item, old[i].hash);
    }

    std::unique_ptr<Slot[]> m_slots;
    std::uint32_t m_mask = 0;
    std::uint32_t m_used = 0;
};

} // namespace sv2::ini
