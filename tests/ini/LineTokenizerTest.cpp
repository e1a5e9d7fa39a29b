/*
 * Checks that LineTokenizer splits UTF-16 text into tokens and tells where a line ends, also after
 * SkipLine.
 */
#include "ini/LineTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv2::ini {
namespace {

// Tokens of each line, read with the end-of-line test.
std::vector<std::vector<std::u16string>> Lines(std::u16string_view text) {
    LineTokenizer t;
    t.Start(text, u" ,\t\r\n");
    std::vector<std::vector<std::u16string>> lines(1);
    for (std::u16string_view token = t.Token(); !token.empty(); token = t.Next()) {
        lines.back().emplace_back(token);
        if (t.AtLineEnd())
            lines.emplace_back();
    }
    // A row opened after the last token, or the first row of an empty text, holds nothing.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

TEST(LineTokenizerTest, TokensLineByLine) {
    using L = std::vector<std::vector<std::u16string>>;
    // The blank line before f adds no row, because a row is opened only after a token.
    EXPECT_EQ(Lines(u"a b, c\r\n  d\te\n\nf"), (L{{u"a", u"b", u"c"}, {u"d", u"e"}, {u"f"}}));
    EXPECT_EQ(Lines(u"one"), (L{{u"one"}}));
    EXPECT_EQ(Lines(u""), L{});
}

TEST(LineTokenizerTest, SkipLineDropsTheRestOfTheLine) {
    LineTokenizer t;
    t.Start(u"x 1 2 3\ny 4\n", u" \n");
    EXPECT_EQ(t.Token(), u"x");
    EXPECT_FALSE(t.AtLineEnd());
    t.SkipLine();
    EXPECT_TRUE(t.AtLineEnd());
    EXPECT_EQ(t.Next(), u"y");
    EXPECT_EQ(t.Next(), u"4");
    EXPECT_TRUE(t.AtLineEnd());
    // An empty token means the text is used up; the loop in Lines stops on it.
    EXPECT_EQ(t.Next(), u"");
}

} // namespace
} // namespace sv2::ini
