#pragma once

#include <cstddef>
#include <memory>

namespace sv2::ini {

// A block of memory for a document's text and entries. Large blocks are kept by a process-wide
// cache when their document closes and handed to the next document that needs one, so that
// loading many files in a row (a mod's weapon folders, a list file loaded again) reuses memory
// that is already mapped instead of making the system provide fresh pages each time.
class CachedBlock final {
public:
    CachedBlock() = default;
    // A block of at least bytes bytes (its contents are unspecified).
    explicit CachedBlock(std::size_t bytes);
    ~CachedBlock();
    CachedBlock(CachedBlock&& other) noexcept;
    CachedBlock& operator=(CachedBlock&& other) noexcept;
    CachedBlock(const CachedBlock&) = delete;
    CachedBlock& operator=(const CachedBlock&) = delete;

    [[nodiscard]] std::byte* data() const { return m_data.get(); }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] explicit operator bool() const { return m_data != nullptr; }
    // Gives the block back (to the cache when it is large).
    void reset();

    // Drops every cached block (for tests and at exit).
    static void ClearCache();
    // Bytes currently held by the cache.
    [[nodiscard]] static std::size_t CachedBytes();

private:
    std::unique_ptr<std::byte[]> m_data;
    std::size_t m_size = 0;
};

} // namespace sv2::ini
