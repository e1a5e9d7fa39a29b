#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace sv2::framework {

// Interface of the memory manager ("MEM").
class memIMemoryManagerClass {
public:
    virtual ~memIMemoryManagerClass() = default;
    // Null for size 0; otherwise a block of size bytes (one more when size is odd).
    virtual void* AllocateBlock(std::uint32_t size, std::int32_t a, std::int32_t b, std::int32_t c) = 0;
    virtual void FreeBlock(void* block) = 0;
    virtual void MemoryOperation3(std::int32_t a) = 0;
    // Touches one byte per page of the largest block (at most half of 128 MiB) it can get, so the
    // pages are committed before a time-critical phase.
    virtual void PrepareHeap() = 0;
    virtual void MemoryOperation5(std::int32_t a) = 0;
};

// A private heap: the blocks it handed out are tracked, and stopping the manager frees whatever is
// still allocated, as destroying a heap does.
class memMemoryManagerClass final : public memIMemoryManagerClass {
public:
    memMemoryManagerClass() = default;
    ~memMemoryManagerClass() override { Stop(); }
    memMemoryManagerClass(const memMemoryManagerClass&) = delete;
    memMemoryManagerClass& operator=(const memMemoryManagerClass&) = delete;

    void* AllocateBlock(std::uint32_t size, std::int32_t a, std::int32_t b, std::int32_t c) override;
    void FreeBlock(void* block) override;
    void MemoryOperation3(std::int32_t a) override;
    void PrepareHeap() override;
    void MemoryOperation5(std::int32_t) override {}

    void Start();
    void Stop();
    [[nodiscard]] bool HasHeap();
    [[nodiscard]] std::size_t BlockCount();

private:
    bool m_heap = false;
    std::unordered_set<void*> m_blocks;
    std::recursive_mutex m_lock;
};

} // namespace sv2::framework
