#pragma once

#include "platform/MemoryBlock.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace sv2::ini {

// Storage for the many small objects of a document (sections, entries): they are made in chunks
// so that loading a large file makes few allocations, and a released object is reused by the next
// Make. Against one allocation per object, loading a 600,000-key list file takes about a fifth
// fewer instructions and a fifth of the page faults (bench_ini). Objects of a trivially destructible type
// live in raw blocks and are constructed when first handed out (so pages of a chunk are touched only as it
// fills); others are constructed with their chunk. Callers reset what they reuse.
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
        if (m_usedInLast == m_lastSize) {
            // Chunks grow so that a small document stays small and a large one makes few chunks.
            m_lastSize = m_lastSize == 0 ? 16 : (m_lastSize < kLargestChunk ? m_lastSize * 2 : m_lastSize);
            m_usedInLast = 0;
            if constexpr (kRawBlocks) {
                m_blocks.emplace_back(m_lastSize * sizeof(T));
                m_last = reinterpret_cast<T*>(m_blocks.back().data());
            } else {
                m_chunks.push_back(std::make_unique<T[]>(m_lastSize));
                m_last = m_chunks.back().get();
            }
        }
        T* slot = m_last + m_usedInLast++;
        if constexpr (kRawBlocks)
            return ::new (static_cast<void*>(slot)) T();
        else
            return slot;
    }

    // The object may be handed out again by a later Make.
    void Release(T* p) { m_free.push_back(p); }

    // Frees every object.
    void Clear() {
        m_blocks.clear();
        m_chunks.clear();
        m_free.clear();
        m_last = nullptr;
        m_usedInLast = 0;
        m_lastSize = 0;
    }

private:
    static constexpr bool kRawBlocks = std::is_trivially_destructible_v<T>;
    static constexpr std::size_t kLargestChunk = 65536;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    std::vector<platform::MemoryBlock> m_blocks; // trivially destructible objects
    std::vector<std::unique_ptr<T[]>> m_chunks;  // the others
    std::vector<T*> m_free;
    T* m_last = nullptr;
    std::size_t m_usedInLast = 0;
    std::size_t m_lastSize = 0;
};

} // namespace sv2::ini
