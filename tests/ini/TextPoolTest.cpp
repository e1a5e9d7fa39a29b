#include "ini/TextPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace sv2::ini {
namespace {

// A block as a loaded UTF-16 file fills it.
platform::MemoryBlock Filled(std::u16string_view text) {
    platform::MemoryBlock block(text.size() * sizeof(char16_t));
    std::memcpy(block.data(), text.data(), text.size() * sizeof(char16_t));
    return block;
}

// An adopted block counts in the capacity whole, as full: the text added afterwards goes into a
// block of its own, and the adopted text stays where it is, unchanged. Before anything else was
// added and after.
TEST(TextPoolTest, AdoptedBlockCountsAsFull) {
    for (const bool addedFirst : {false, true}) {
        SCOPED_TRACE(addedFirst ? "after an addition" : "into an empty pool");
        TextPool pool;
        pool.SetBlockHint(1);
        if (addedFirst)
            pool.Append(u"first");
        const std::size_t before = pool.Capacity();
        const std::u16string text(5000, u'x');
        platform::MemoryBlock block = Filled(text);
        const auto* adopted = reinterpret_cast<const char16_t*>(block.data());
        pool.Adopt(std::move(block));
        EXPECT_EQ(pool.Capacity(), before + text.size());

        const std::u16string_view added = pool.Append(u"added");
        EXPECT_EQ(added, u"added");
        EXPECT_TRUE(added.data() < adopted || added.data() >= adopted + text.size());
        EXPECT_EQ(std::u16string_view(adopted, text.size()), text);

        pool.Clear();
        EXPECT_EQ(pool.Capacity(), 0u);
    }
}

} // namespace
} // namespace sv2::ini
