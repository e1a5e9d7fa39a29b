/*
 * Hands out memory blocks, reusing large ones from a process-wide cache before asking the heap. A
 * block returns to the cache on reset, destruction or being assigned over, and is freed instead
 * when it is small or the cache is full. One mutex guards the cached blocks and their byte total.
 */
#include "ini/BlockCache.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace sv2::ini {

namespace {

// Blocks below this size come and go with the heap; they are cheap to make.
constexpr std::size_t kSmallestCached = std::size_t{64} << 10;
// The cache never holds more than this.
constexpr std::size_t kCacheLimit = std::size_t{192} << 20;

struct Cache {
    std::mutex lock;
    std::vector<std::pair<std::unique_ptr<std::byte[]>, std::size_t>> blocks;
    // Equals the sum of the sizes in blocks; each change to the list must update it under the same
    // lock.
    std::size_t bytes = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

CachedBlock::CachedBlock(std::size_t bytes) {
    if (bytes >= kSmallestCached) {
        Cache& c = TheCache();
        std::lock_guard<std::mutex> guard(c.lock);
        // The smallest cached block that fits without wasting much of itself.
        auto best = c.blocks.end();
        // Accepts a block up to twice the request or 1 MiB above it, whichever is larger: 100 KiB
        // takes up to 1124 KiB, 4 MiB takes up to 8 MiB.
        for (auto it = c.blocks.begin(); it != c.blocks.end(); ++it)
            if (it->second >= bytes && it->second <= std::max(bytes * 2, bytes + (std::size_t{1} << 20)) &&
                (best == c.blocks.end() || it->second < best->second))
                best = it;
        if (best != c.blocks.end()) {
            m_data = std::move(best->first);
            // Keeps the block's real size, which may exceed the request, so that the byte total
            // stays right when it is returned.
            m_size = best->second;
            c.bytes -= m_size;
            c.blocks.erase(best);
            return;
        }
    }
    // A request for zero bytes still allocates one, so the block tests as true although its size
    // is 0.
    m_data = std::make_unique_for_overwrite<std::byte[]>(bytes ? bytes : 1);
    m_size = bytes;
}

CachedBlock::~CachedBlock() {
    reset();
}

CachedBlock::CachedBlock(CachedBlock&& other) noexcept
    : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)) {}

CachedBlock& CachedBlock::operator=(CachedBlock&& other) noexcept {
    // Without this test, assigning a block to itself would give its memory away.
    if (this != &other) {
        reset();
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void CachedBlock::reset() {
    if (!m_data)
        return;
    if (m_size >= kSmallestCached) {
        Cache& c = TheCache();
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.bytes + m_size <= kCacheLimit) {
            c.bytes += m_size;
            c.blocks.emplace_back(std::move(m_data), m_size);
        }
    }
    // Frees a block the cache did not take; after a move into the cache the pointer is already
    // null.
    m_data.reset();
    m_size = 0;
}

void CachedBlock::ClearCache() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.blocks.clear();
    c.bytes = 0;
}

std::size_t CachedBlock::CachedBytes() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.bytes;
}

} // namespace sv2::ini
