/*
 * Hands out malloc blocks and records each in m_blocks under the lock, so that FreeBlock releases
 * only recorded blocks and Stop can release the rest. Blocks are given out only between Start and
 * Stop. PrepareHeap stands apart: it touches memory once and keeps none of it.
 */
#include "framework/MemoryManager.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace sv2::framework {

void memMemoryManagerClass::Start() {
    const std::lock_guard lock(m_lock);
    m_heap = true;
}

void memMemoryManagerClass::Stop() {
    const std::lock_guard lock(m_lock);
    for (void* block : m_blocks)
        std::free(block);
    m_blocks.clear();
    m_heap = false;
}

bool memMemoryManagerClass::HasHeap() {
    const std::lock_guard lock(m_lock);
    return m_heap;
}

std::size_t memMemoryManagerClass::BlockCount() {
    const std::lock_guard lock(m_lock);
    return m_blocks.size();
}

void* memMemoryManagerClass::AllocateBlock(std::uint32_t size, std::int32_t, std::int32_t, std::int32_t) {
    if (size == 0)
        return nullptr;
    // Odd sizes go up to the next even one: 5 becomes 6, 8 stays 8.
    const std::size_t bytes = static_cast<std::size_t>(size) + (size & 1u);
    void* block = std::malloc(bytes);
    if (!block)
        return nullptr;
    const std::lock_guard lock(m_lock);
    if (!m_heap) {
        // No heap before the start step or after the stop step.
        std::free(block);
        return nullptr;
    }
    m_blocks.insert(block);
    return block;
}

void memMemoryManagerClass::FreeBlock(void* block) {
    const std::lock_guard lock(m_lock);
    // erase returns 0 for an address that is not recorded, and such a pointer is ignored.
    if (block && m_blocks.erase(block))
        std::free(block);
}

void memMemoryManagerClass::MemoryOperation3(std::int32_t) {
    const std::lock_guard lock(m_lock);
}

void memMemoryManagerClass::PrepareHeap() {
    const std::lock_guard lock(m_lock);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::size_t page = pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
    std::size_t size = pages > 0 ? static_cast<std::size_t>(pages) * page : 0;
    size = std::min<std::size_t>(size, 134217728);
    while (size > 0) {
        // Halving comes before the first try: when the cap of 134217728 bytes applies, the loop
        // asks for 67108864, then 33554432 if that fails.
        size /= 2;
        if (size == 0)
            break;
        if (auto* block = static_cast<volatile unsigned char*>(std::malloc(size))) {
            // One write per page is enough to make the system back the whole block with memory;
            // volatile keeps the compiler from dropping writes to a block that is freed next.
            for (std::size_t i = 0; i < size; i += page)
                block[i] = static_cast<unsigned char>(block[i] + 1);
            std::free(const_cast<unsigned char*>(block));
            break;
        }
    }
}

} // namespace sv2::framework
