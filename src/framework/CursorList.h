#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

namespace sv2::framework {

// An ordered, doubly linked list of payload pointers that also keeps a current node and its index.
// The list owns its nodes, never the payloads: removing or clearing leaves every payload alive.
// The current node doubles as a search cursor, so a repeated look-up of the same key costs one
// comparison.
template <typename T> class CursorList {
    struct Node {
        T* payload = nullptr;
        Node* prev = nullptr;
        std::unique_ptr<Node> next;
    };

public:
    CursorList() = default;
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;
    ~CursorList() { Clear(); }

    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] bool Empty() const { return m_count == 0; }
    // Index of the current node, -1 when there is none.
    [[nodiscard]] int CurrentIndex() const { return m_currentIndex; }
    [[nodiscard]] T* Current() const { return m_current ? m_current->payload : nullptr; }
    [[nodiscard]] T* First() const { return m_first ? m_first->payload : nullptr; }
    [[nodiscard]] T* Last() const { return m_last ? m_last->payload : nullptr; }

    // Puts the new node last and makes it current.
    void Append(T* payload) {
        auto node = std::make_unique<Node>();
        node->payload = payload;
        node->prev = m_last;
        Node* raw = node.get();
        if (m_last)
            m_last->next = std::move(node);
        else
            m_head = std::move(node);
        if (!m_first)
            m_first = raw;
        m_last = raw;
        m_current = raw;
        m_currentIndex = m_count;
        ++m_count;
    }

    // Puts the new node before the current node (before the first node when there is none) and
    // makes it current at the same index.
    void InsertBeforeCurrent(T* payload) {
        if (m_count == 0) {
            Append(payload);
            return;
        }
        Node* before = m_current ? m_current : m_first;
        const int index = m_current ? m_currentIndex : 0;
        auto node = std::make_unique<Node>();
        node->payload = payload;
        node->prev = before->prev;
        Node* raw = node.get();
        std::unique_ptr<Node>& slot = before->prev ? before->prev->next : m_head;
        node->next = std::move(slot);
        before->prev = raw;
        slot = std::move(node);
        if (before == m_first)
            m_first = raw;
        m_current = raw;
        m_currentIndex = index;
        ++m_count;
    }

    // Frees the current node (never its payload). The following node becomes current, or the
    // preceding one when the last node was removed. Returns the removed payload, null when there
    // was no current node.
    T* RemoveCurrent() {
        Node* node = m_current;
        if (!node)
            return nullptr;
        T* payload = node->payload;
        Node* prev = node->prev;
        Node* next = node->next.get();
        if (next)
            next->prev = prev;
        else
            m_last = prev;
        if (node == m_first)
            m_first = next;
        std::unique_ptr<Node>& slot = prev ? prev->next : m_head;
        std::unique_ptr<Node> doomed = std::move(slot);
        slot = std::move(doomed->next);
        --m_count;
        if (next) {
            m_current = next;
        } else {
            m_current = prev;
            m_currentIndex = prev ? m_currentIndex - 1 : -1;
        }
        return payload;
    }

    // Makes the node at index current. Nothing happens when index is already current; one step is
    // taken when it is one more or one less; otherwise the walk starts at the first node.
    // Returns the payload, null (and no current node) when index is out of range.
    T* Seek(int index) {
        if (index < 0 || index >= m_count) {
            m_current = nullptr;
            m_currentIndex = -1;
            return nullptr;
        }
        if (m_current && index == m_currentIndex)
            return m_current->payload;
        if (m_current && index == m_currentIndex + 1) {
            m_current = m_current->next.get();
        } else if (m_current && index == m_currentIndex - 1) {
            m_current = m_current->prev;
        } else {
            Node* n = m_first;
            for (int i = 0; i < index; ++i)
                n = n->next.get();
            m_current = n;
        }
        m_currentIndex = index;
        return m_current->payload;
    }

    // Removes every node (payloads untouched) and leaves no current node.
    void Clear() {
        // Unlink iteratively so a long list cannot overflow the stack through nested destructors.
        std::unique_ptr<Node> n = std::move(m_head);
        while (n)
            n = std::move(n->next);
        m_first = m_last = m_current = nullptr;
        m_currentIndex = -1;
        m_count = 0;
    }

    // Searches from the current node (the first when there is none) to the end, then wraps to the
    // first node and stops where it began. A hit becomes the current node; a miss leaves none.
    template <typename Match> T* Search(Match&& match) {
        if (m_count == 0) {
            m_current = nullptr;
            m_currentIndex = -1;
            return nullptr;
        }
        Node* start = m_current ? m_current : m_first;
        int index = m_current ? m_currentIndex : 0;
        Node* n = start;
        do {
            if (match(*n->payload)) {
                m_current = n;
                m_currentIndex = index;
                return n->payload;
            }
            n = n->next.get();
            ++index;
            if (!n) {
                n = m_first;
                index = 0;
            }
        } while (n != start);
        m_current = nullptr;
        m_currentIndex = -1;
        return nullptr;
    }

    // Searches by a 32-bit key read from each payload by keyOf.
    template <typename KeyOf> T* SearchKey(std::uint32_t key, KeyOf&& keyOf) {
        return Search([&](const T& p) { return keyOf(p) == key; });
    }

    // Read-only iteration over the payloads in order; it does not move the current node.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        const_iterator() = default;
        explicit const_iterator(const Node* n) : m_node(n) {}
        reference operator*() const { return m_node->payload; }
        const_iterator& operator++() {
            m_node = m_node->next.get();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const Node* m_node = nullptr;
    };

    [[nodiscard]] const_iterator begin() const { return const_iterator(m_head.get()); }
    [[nodiscard]] const_iterator end() const { return const_iterator(); }

private:
    std::unique_ptr<Node> m_head; // owns the chain; equals m_first
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_current = nullptr;
    int m_currentIndex = -1;
    int m_count = 0;
};

} // namespace sv2::framework
