/*
 * Checks that a MemoryBlock gives writable, aligned storage at sizes from one byte to just over 4
 * MiB, and that a move passes on the same address instead of copying.
 */
#include "platform/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace sv2::platform {
namespace {

TEST(MemoryBlockTest, SmallAndLargeBlocksHoldWhatIsWritten) {
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{4096}, std::size_t{3} << 20, (std::size_t{4} << 20) + 7}) {
        MemoryBlock block(size);
        ASSERT_TRUE(block);
        ASSERT_EQ(block.size(), size);
        std::memset(block.data(), 0x5A, size);
        EXPECT_EQ(block.data()[size - 1], std::byte{0x5A});
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % alignof(std::max_align_t), 0u);
    }
}

TEST(MemoryBlockTest, MovesOwnership) {
    MemoryBlock a(std::size_t{5} << 20);
    std::byte* data = a.data();
    MemoryBlock b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.data(), data);
    MemoryBlock c(16);
    // c already owns 16 bytes here, so this covers assignment onto a block that is in use.
    c = std::move(b);
    EXPECT_EQ(c.data(), data);
    c.reset();
    EXPECT_FALSE(c);
    EXPECT_EQ(c.size(), 0u);
}

} // namespace
} // namespace sv2::platform
