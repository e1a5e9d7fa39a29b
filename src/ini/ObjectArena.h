#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace sv2::ini {

// Storage for the many small objects of a document (sections, entries): they are made in chunks
// so that loading a large file makes few allocations, and a released object is reused by the next
// Make. Objects are default-constructed once per slot; callers reset what they reuse.
template <typename T> class ObjectArena final {
public:
    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    T* Make() {
        if (!m_free.empty()) {
            T* p = m_free.back();
            m_free.pop_back();
            return p;
        }
        if (m_chunks.empty() || m_usedInLast == m_lastSize) {
            // Chunks grow so that a small document stays small and a large one makes few chunks.
            m_lastSize = m_chunks.empty() ? 16 : (m_lastSize < 4096 ? m_lastSize * 2 : m_lastSize);
            m_chunks.push_back(std::make_unique<T[]>(m_lastSize));
            m_usedInLast = 0;
        }
        return &m_chunks.back()[m_usedInLast++];
    }

    // The object may be handed out again by a later Make.
    void Release(T* p) { m_free.push_back(p); }

    // Frees every object.
    void Clear() {
        m_chunks.clear();
        m_free.clear();
        m_usedInLast = 0;
        m_lastSize = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::vector<T*> m_free;
    std::size_t m_usedInLast = 0;
    std::size_t m_lastSize = 0;
};

} // namespace sv2::ini
