#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sv2::platform;

TEST(TextEncodingTest, EveryAnsiByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::u16string wide = AnsiToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Utf16ToAnsi(wide), all);
    // Every byte has its own character.
    for (int a = 0; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(wide[a], wide[b]) << a << " " << b;
}

TEST(TextEncodingTest, HighControlRange) {
    struct Case {
        std::uint8_t byte;
        char16_t wide;
    };
    const Case cases[] = {
        {0x80, 0x20AC}, // euro sign
        {0x81, 0x0081}, // undefined: kept as the C1 control
        {0x82, 0x201A},
        {0x83, 0x0192},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x8D, 0x008D}, // undefined
        {0x8E, 0x017D},
        {0x8F, 0x008F}, // undefined
        {0x90, 0x0090}, // undefined
        {0x91, 0x2018},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x99, 0x2122},
        {0x9C, 0x0153},
        {0x9D, 0x009D}, // undefined
        {0x9F, 0x0178},
        // Outside the range bytes are their own code point.
        {0x41, u'A'},
        {0x7F, 0x007F},
        {0xA0, 0x00A0},
        {0xE9, 0x00E9},
        {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(AnsiByteToUtf16(c.byte), c.wide);
        EXPECT_EQ(Utf16ToAnsiByte(c.wide), c.byte);
    }
}

TEST(TextEncodingTest, UnmappableBecomesQuestionMark) {
    // U+0080 is not a Windows-1252 character (byte 0x80 is the euro sign).
    for (char16_t c : {char16_t{0x0080}, char16_t{0x009F}, char16_t{0x0100}, char16_t{0x20AD},
                       char16_t{0x4E00}, char16_t{0xD83D}})
        EXPECT_EQ(Utf16ToAnsiByte(c), '?') << static_cast<int>(c);
    EXPECT_EQ(Utf16ToAnsi(u"A\u0100\u20acB"), std::string("A?\x80"
                                                          "B"));
}

TEST(TextEncodingTest, Utf8RoundTrip) {
    const std::u16string text = u"Objects\\Weapons\\\u00c9t\u00e9 \u0416 \u20ac \U0001F600 end";
    const std::string utf8 = Utf16ToUtf8(text);
    EXPECT_EQ(utf8, "Objects\\Weapons\\\xC3\x89t\xC3\xA9 \xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80 end");
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(TextEncodingTest, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {"a\xC3", u"a\uFFFD"},           // cut sequence at the end
        {"\xC3(", u"\uFFFD("},           // missing continuation: the next byte is kept
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // overlong lead bytes are invalid on their own
        {"\xE0\x80\xAF", u"\uFFFD"},     // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD"},     // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // beyond U+10FFFF
        {"\x80x", u"\uFFFDx"},           // stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.wide) << c.bytes;
}

TEST(TextEncodingTest, LoneSurrogatesBecomeReplacementCharacters) {
    const std::u16string lone = {u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}};
    EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD");
}

} // namespace
