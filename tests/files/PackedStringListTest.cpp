/*
 * Checks a list that packs UTF-16 strings and their terminators into one buffer. Append writes at
 * the used end and puts the cursor on the new string, while Rewind, HasMore and Next move that
 * same cursor through the strings. SetEnd moves the used end over text that was written straight
 * into the buffer. Used, Available and Capacity count char16_t units, with terminators included.
 */
#include "files/PackedStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sv2::files::PackedStringList;

// Rewinds first because Append leaves the list's one cursor on the newest string. The loop asks
// HasMore rather than looking for empty text, so an empty string does not end it. Afterwards the
// cursor is at the end.
std::vector<std::u16string> ReadAll(PackedStringList& list) {
    std::vector<std::u16string> out;
    for (list.Rewind(); list.HasMore() != 0; list.Next())
        out.emplace_back(list.CurrentText());
    return out;
}

TEST(PackedStringListTest, AppendAndWalk) {
    PackedStringList list(20);
    // One unit is added to the size asked for.
    EXPECT_EQ(list.Capacity(), 21);
    EXPECT_EQ(list.Used(), 0);
    EXPECT_EQ(list.HasMore(), 0);
    EXPECT_EQ(list.Append(u"Bomb"), 1);
    EXPECT_EQ(std::u16string(list.Current()), u"Bomb"); // the cursor is on the new string
    EXPECT_EQ(list.Append(u""), 1);
    EXPECT_EQ(list.Append(u"Rack"), 1);
    // "Bomb" takes 5 units, the empty string 1 and "Rack" 5: 11 of 21, which leaves 10.
    EXPECT_EQ(list.Used(), 11);
    EXPECT_EQ(list.Available(), 10);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"Bomb", u"", u"Rack"}));
    // The buffer holds the strings back to back with their terminators.
    EXPECT_EQ(std::u16string(list.Begin(), 11), std::u16string(u"Bomb\0\0Rack\0", 11));
    EXPECT_EQ(list.End(), list.Begin() + 11);
}

TEST(PackedStringListTest, AppendToAFullListChangesNothing) {
    PackedStringList list(9);            // capacity 10
    EXPECT_EQ(list.Append(u"abcd"), 1);  // 5 used
    EXPECT_EQ(list.Append(u"efghi"), 0); // 5 + 5 + 1 > 10
    EXPECT_EQ(list.Used(), 5);
    EXPECT_EQ(list.Append(u"efgh"), 1); // 5 + 4 + 1 = 10: fits exactly
    EXPECT_EQ(list.Available(), 0);
    // Even an empty string needs a unit for its terminator.
    EXPECT_EQ(list.Append(u""), 0);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"abcd", u"efgh"}));
}

TEST(PackedStringListTest, NoBuffer) {
    PackedStringList none;
    EXPECT_EQ(none.Current(), nullptr);
    EXPECT_EQ(none.Append(u"x"), 0);
    EXPECT_EQ(none.HasMore(), 0);
    EXPECT_EQ(none.Used(), 0);
    EXPECT_EQ(none.Available(), 0);

    PackedStringList list(10);
    list.Append(u"abc");
    list.Free();
    EXPECT_EQ(list.Begin(), nullptr);
    EXPECT_EQ(list.Capacity(), 11);  // left as it was
    EXPECT_EQ(list.Append(u"x"), 0); // but nothing is written without a buffer
    EXPECT_EQ(list.HasMore(), 0);
}

TEST(PackedStringListTest, ClearAndReallocate) {
    PackedStringList list(10);
    list.Append(u"one");
    list.Clear();
    EXPECT_EQ(list.Used(), 0);
    EXPECT_EQ(list.Begin()[0], u'\0');
    list.Append(u"two");
    EXPECT_EQ(ReadAll(list), std::vector<std::u16string>{u"two"});
    // Allocate drops the old strings; 3 + 1 units just hold "abc" and its terminator.
    list.Allocate(3);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list.Used(), 0);
    EXPECT_EQ(list.Append(u"abc"), 1);
    EXPECT_EQ(ReadAll(list), std::vector<std::u16string>{u"abc"});
}

TEST(PackedStringListTest, SeekToFindsTheSameAddress) {
    PackedStringList list(30);
    list.Append(u"same");
    list.Append(u"other");
    list.Append(u"same");
    const char16_t* second = list.Current(); // the second "same"
    // The first "same" has equal text at another address, so a search by text would stop too
    // early.
    list.Rewind();
    ASSERT_NE(list.Current(), second);
    EXPECT_EQ(list.SeekTo(second), 1);
    EXPECT_EQ(list.Current(), second);
    EXPECT_EQ(list.CurrentText(), u"same");
    const std::u16string copy = u"same";
    EXPECT_EQ(list.SeekTo(copy.c_str()), 0); // equal text elsewhere does not count
    EXPECT_EQ(list.SeekTo(nullptr), 0);
}

TEST(PackedStringListTest, SetEndForDirectFills) {
    PackedStringList list(10);
    const std::u16string raw(u"ab\0cd\0", 6);
    std::copy(raw.begin(), raw.end(), list.Begin());
    list.SetEnd(3, false);
    EXPECT_EQ(ReadAll(list), std::vector<std::u16string>{u"ab"});
    // With true the count is added to the present end: 3 + 3 = 6 takes in "cd". With false it is
    // counted from the start.
    list.SetEnd(3, true);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"ab", u"cd"}));
    list.SetEnd(100, true); // kept within the buffer
    EXPECT_EQ(list.Used(), list.Capacity());
    // A negative end is raised to 0.
    list.SetEnd(-5, false);
    EXPECT_EQ(list.Used(), 0);
}

} // namespace
