#include "platform/MemoryBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace sv2::platform {

namespace {
// The size of the system's large pages; blocks of at least this size are mapped on their own.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
} // namespace

MemoryBlock::MemoryBlock(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes < kLargePage) {
        m_data = static_cast<std::byte*>(std::malloc(bytes));
        if (m_data == nullptr)
            throw std::bad_alloc();
        m_size = bytes;
        return;
    }
    // Mapped with a large page of slack, then trimmed so that the block starts on a large page.
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = mmap(nullptr, rounded + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(p);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t lead = (kLargePage - address % kLargePage) % kLargePage;
    if (lead != 0)
        munmap(start, lead);
    if (kLargePage - lead != 0)
        munmap(start + lead + rounded, kLargePage - lead);
    m_data = start + lead;
    m_size = bytes;
    m_mapped = rounded;
    madvise(m_data, m_mapped, MADV_HUGEPAGE);
}

MemoryBlock::~MemoryBlock() {
    reset();
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void MemoryBlock::reset() {
    if (m_mapped != 0)
        munmap(m_data, m_mapped);
    else
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

} // namespace sv2::platform
