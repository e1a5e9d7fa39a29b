#pragma once

#include <cstddef>

namespace sv2::platform {

// A block of raw memory (contents unspecified) that goes back to the system with its owner.
//
// A large block is mapped from the system on its own and laid out so that the system can back it
// with large pages: the text and entries of a big document then cost a few dozen page faults
// instead of tens of thousands, and closing the document unmaps them, whatever the C library's
// allocator would have kept for later. Small blocks come from the heap.
class MemoryBlock final {
public:
    MemoryBlock() = default;
    // A block of at least bytes bytes. Throws std::bad_alloc when there is no memory.
    explicit MemoryBlock(std::size_t bytes);
    ~MemoryBlock();
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    [[nodiscard]] std::byte* data() const { return m_data; }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] explicit operator bool() const { return m_data != nullptr; }
    void reset();

private:
    std::byte* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0; // bytes mapped for a large block, 0 for a heap block
};

} // namespace sv2::platform
