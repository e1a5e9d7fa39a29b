#pragma once

#include "platform/MemoryBlock.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace sv2::ini {

// Storage for the many small objects of a document (sections, entries): they are made in chunks
// so that loading a large file makes few allocations, and a released object is reused by the next
// Make. Against one allocation per object, loading a 600,000-key list file takes about a fifth
// fewer instructions and a fifth of the page faults (bench_ini). Objects are constructed when first
// handed out, so the pages of a chunk are touched only as it fills, and destroyed with their chunk.
// Chunks grow fourfold up to a size the system backs with large pages (platform::MemoryBlock), so
// that a big document's objects cost few page faults. Callers reset what they reuse.
template <typename T> class ObjectArena final {
public:
    ObjectArena() = default;
    ~ObjectArena() { Clear(); }
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    T* Make() {
        if (!m_free.empty()) {
            T* p = m_free.back();
            m_free.pop_back();
            return p;
        }
        if (m_usedInLast == m_lastSize) {
            // Chunks grow so that a small document stays small and a large one makes few chunks.
            m_lastSize = m_lastSize == 0 ? 16 : std::min(m_lastSize * 4, kLargestChunk);
            m_blocks.emplace_back(m_lastSize * sizeof(T));
            m_usedInLast = 0;
            m_last = reinterpret_cast<T*>(m_blocks.back().data());
        }
        return ::new (static_cast<void*>(m_last + m_usedInLast++)) T();
    }

    // The object may be handed out again by a later Make.
    void Release(T* p) { m_free.push_back(p); }

    // Destroys every object and frees the storage.
    void Clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t b = 0; b < m_blocks.size(); ++b) {
                T* first = reinterpret_cast<T*>(m_blocks[b].data());
                std::destroy_n(first,
                               b + 1 == m_blocks.size() ? m_usedInLast : m_blocks[b].size() / sizeof(T));
            }
        }
        std::vector<platform::MemoryBlock>().swap(m_blocks);
        std::vector<T*>().swap(m_free);
        m_last = nullptr;
        m_usedInLast = 0;
        m_lastSize = 0;
    }

private:
    static constexpr std::size_t kLargestChunk = 65536;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    std::vector<platform::MemoryBlock> m_blocks; // each holds its chunk's objects
    std::vector<T*> m_free;
    T* m_last = nullptr;
    std::size_t m_usedInLast = 0;
    std::size_t m_lastSize = 0;
};

} // namespace sv2::ini
