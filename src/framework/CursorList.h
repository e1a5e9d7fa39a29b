#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace sv2::framework {

// An ordered list of payload pointers that also keeps a current position. The list owns its
// slots, never the payloads: removing or clearing leaves every payload alive. The current position
// doubles as a search cursor, so a repeated look-up of the same key costs one comparison.
//
// The pointers are held in one array: a document's keys cost one pointer each (a linked node per
// key cost four times that, and an allocation of its own), and any position is reached in one step.
// Inserting or removing in the middle moves the pointers after it, which for the lists this holds
// (the keys of a section, the sections of a document) is a short copy.
template <typename T> class CursorList {
public:
    CursorList() = default;
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] bool Empty() const { return m_items.empty(); }
    // Index of the current node, -1 when there is none.
    [[nodiscard]] int CurrentIndex() const { return m_currentIndex; }
    [[nodiscard]] T* Current() const { return m_currentIndex >= 0 ? At(m_currentIndex) : nullptr; }
    [[nodiscard]] T* First() const { return m_items.empty() ? nullptr : m_items.front(); }
    [[nodiscard]] T* Last() const { return m_items.empty() ? nullptr : m_items.back(); }

    // Puts the new node last and makes it current.
    void Append(T* payload) {
        m_items.push_back(payload);
        m_currentIndex = Count() - 1;
    }

    // Puts the new node before the current node (before the first node when there is none) and
    // makes it current at the same index.
    void InsertBeforeCurrent(T* payload) {
        const int index = m_currentIndex >= 0 ? m_currentIndex : 0;
        m_items.insert(m_items.begin() + index, payload);
        m_currentIndex = index;
    }

    // Frees the current node (never its payload). The following node becomes current, or the
    // preceding one when the last node was removed. Returns the removed payload, null when there
    // was no current node.
    T* RemoveCurrent() {
        if (m_currentIndex < 0)
            return nullptr;
        T* payload = At(m_currentIndex);
        m_items.erase(m_items.begin() + m_currentIndex);
        if (m_currentIndex >= Count())
            m_currentIndex = Count() - 1; // -1 when the list is now empty
        return payload;
    }

    // Makes the node at index current. Returns the payload, null (and no current node) when index
    // is out of range.
    T* Seek(int index) {
        if (index < 0 || index >= Count()) {
            m_currentIndex = -1;
            return nullptr;
        }
        m_currentIndex = index;
        return At(index);
    }

    // Removes every node (payloads untouched), gives their room back and leaves no current node.
    void Clear() {
        std::vector<T*>().swap(m_items);
        m_currentIndex = -1;
    }

    // Searches from the current node (the first when there is none) to the end, then wraps to the
    // first node and stops where it began. A hit becomes the current node; a miss leaves none.
    template <typename Match> T* Search(Match&& match) {
        const int count = Count();
        if (count == 0) {
            m_currentIndex = -1;
            return nullptr;
        }
        const int start = m_currentIndex >= 0 ? m_currentIndex : 0;
        int index = start;
        do {
            if (match(*At(index))) {
                m_currentIndex = index;
                return At(index);
            }
            index = index + 1 < count ? index + 1 : 0;
        } while (index != start);
        m_currentIndex = -1;
        return nullptr;
    }

    // Searches by a 32-bit key read from each payload by keyOf.
    template <typename KeyOf> T* SearchKey(std::uint32_t key, KeyOf&& keyOf) {
        return Search([&](const T& p) { return keyOf(p) == key; });
    }

    // Read-only iteration over the payloads in order; it does not move the current node.
    using const_iterator = typename std::vector<T*>::const_iterator;
    [[nodiscard]] const_iterator begin() const { return m_items.begin(); }
    [[nodiscard]] const_iterator end() const { return m_items.end(); }

private:
    [[nodiscard]] T* At(int index) const { return m_items[static_cast<std::size_t>(index)]; }

    std::vector<T*> m_items;
    int m_currentIndex = -1;
};

} // namespace sv2::framework
