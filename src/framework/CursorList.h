#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace sv2::framework {

// An ordered, doubly linked list of payload pointers that also keeps a current node and its index.
// The list owns its nodes, never the payloads: removing or clearing leaves every payload alive.
// The current node doubles as a search cursor, so a repeated look-up of the same key costs one
// comparison.
//
// Nodes are carved from chunks the list owns (growing 4, 8, 16, ... up to 1024 nodes), and a
// removed node is kept for the next insertion: a list of thousands of nodes is built with a handful
// of allocations, walked through memory that is mostly contiguous, and cleared by freeing its
// chunks. The room of removed nodes is given back by Clear.
template <typename T> class CursorList {
    struct Node {
        T* payload = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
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
        Node* node = NewNode(payload);
        node->prev = m_last;
        if (m_last)
            m_last->next = node;
        else
            m_first = node;
        m_last = node;
        m_current = node;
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
        Node* node = NewNode(payload);
        node->prev = before->prev;
        node->next = before;
        if (before->prev)
            before->prev->next = node;
        else
            m_first = node;
        before->prev = node;
        m_current = node;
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
        Node* next = node->next;
        if (next)
            next->prev = prev;
        else
            m_last = prev;
        if (prev)
            prev->next = next;
        else
            m_first = next;
        ReleaseNode(node);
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
            m_current = m_current->next;
        } else if (m_current && index == m_currentIndex - 1) {
            m_current = m_current->prev;
        } else {
            Node* n = m_first;
            for (int i = 0; i < index; ++i)
                n = n->next;
            m_current = n;
        }
        m_currentIndex = index;
        return m_current->payload;
    }

    // Removes every node (payloads untouched) and leaves no current node.
    void Clear() {
        m_chunks.clear();
        m_spare = nullptr;
        m_chunkSize = 0;
        m_usedInChunk = 0;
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
            n = n->next;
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
            m_node = m_node->next;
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

    [[nodiscard]] const_iterator begin() const { return const_iterator(m_first); }
    [[nodiscard]] const_iterator end() const { return const_iterator(); }

private:
    static constexpr std::size_t kFirstChunkSize = 4;
    static constexpr std::size_t kLargestChunkSize = 1024;

    Node* NewNode(T* payload) {
        Node* node = m_spare;
        if (node) {
            m_spare = node->next;
        } else {
            if (m_usedInChunk == m_chunkSize) {
                m_chunkSize =
                    m_chunkSize == 0 ? kFirstChunkSize : std::min(m_chunkSize * 2, kLargestChunkSize);
                m_chunks.push_back(std::make_unique<Node[]>(m_chunkSize));
                m_usedInChunk = 0;
            }
            node = &m_chunks.back()[m_usedInChunk++];
        }
        *node = Node{payload, nullptr, nullptr};
        return node;
    }

    void ReleaseNode(Node* node) {
        node->payload = nullptr;
        node->prev = nullptr;
        node->next = m_spare;
        m_spare = node;
    }

    std::vector<std::unique_ptr<Node[]>> m_chunks;
    Node* m_spare = nullptr;       // removed nodes, linked through next
    std::size_t m_chunkSize = 0;   // nodes in the last chunk
    std::size_t m_usedInChunk = 0; // of which handed out
    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_current = nullptr;
    int m_currentIndex = -1;
    int m_count = 0;
};

} // namespace sv2::framework
