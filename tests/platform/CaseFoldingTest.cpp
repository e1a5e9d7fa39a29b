/*
 * Fixes how names are matched without regard to case, from single UTF-16 units up to whole names.
 * The mapping of units comes first, since comparison, sort order and folded keys are all expected
 * to agree with it. CompareNoCase supplies the order, and FoldCaseKey must give equal keys exactly
 * where EqualsNoCase says two names match. White space is tested separately.
 */
#include "platform/CaseFolding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace sv2::platform;

TEST(CaseFoldingTest, LettersMapBothWays) {
    struct Pair {
        char16_t upper;
        char16_t lower;
    };
    // No single rule covers these rows. The distance is 0x20 for À but 0x26 for Ά and 0x50 for Ё,
    // and the capital is even at 0x0100 but odd at 0x0139.
    const Pair pairs[] = {
        {u'A', u'a'},     {u'Z', u'z'},     {0x00C0, 0x00E0}, // À à
        {0x00C9, 0x00E9}, {0x00DE, 0x00FE},                   // É é, Þ þ
        {0x0178, 0x00FF},                                     // Ÿ ÿ
        {0x0100, 0x0101}, {0x0139, 0x013A}, {0x017D, 0x017E}, // Ā ā, Ĺ ĺ, Ž ž
        {0x0391, 0x03B1}, {0x03A9, 0x03C9}, {0x0386, 0x03AC}, // Α α, Ω ω, Ά ά
        {0x0410, 0x0430}, {0x042F, 0x044F}, {0x0401, 0x0451}, // А а, Я я, Ё ё
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(static_cast<int>(p.upper));
        EXPECT_EQ(ToUpperChar(p.lower), p.upper);
        EXPECT_EQ(ToLowerChar(p.upper), p.lower);
        EXPECT_TRUE(IsLowerChar(p.lower));
        EXPECT_TRUE(IsUpperChar(p.upper));
        // A letter already in the wanted case must stay put, so that folding a second time changes
        // nothing.
        EXPECT_EQ(ToUpperChar(p.upper), p.upper);
        EXPECT_EQ(ToLowerChar(p.lower), p.lower);
    }
}

// The characters '@', '[' and '{' lie directly beside the ASCII letters, so a range check that is
// off by one fails here.
TEST(CaseFoldingTest, OtherCharactersStay) {
    // Digits, punctuation, the multiplication and division signs, ß and µ (no single partner in
    // Latin-1), CJK, and Cyrillic extended letters whose low byte would look like Latin-1.
    const char16_t same[] = {u'0',   u'9',   u'_',   u'.',   u'\\',  u'@',   u'[',  u'{',
                             0x00D7, 0x00F7, 0x00DF, 0x00B5, 0x4E00, 0x04E0, 0x04C0};
    for (char16_t c : same) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(ToUpperChar(c), c);
        EXPECT_EQ(ToLowerChar(c), c);
        EXPECT_FALSE(IsLowerChar(c));
        EXPECT_FALSE(IsUpperChar(c));
    }
    // Not in the pair table, because that also demands the way back, and Σ has two small forms but
    // can lower-case to only one.
    EXPECT_EQ(ToUpperChar(0x03C2), 0x03A3); // final sigma upper-cases to Σ
}

TEST(CaseFoldingTest, CompareNoCaseIsOrdinalOnUpperCase) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int sign;
    };
    const Case cases[] = {
        {u"Objects", u"OBJECTS", 0},
        {u"weapons", u"WeApOnS", 0},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9", 0},
        {u"", u"", 0},
        {u"A", u"b", -1},
        {u"a", u"B", -1},
        {u"Z", u"_", -1},  // 'Z' 0x5A before '_' 0x5F
        {u"z", u"_", -1},  // upper-cased first: 'Z' still before '_'
        {u"a", u"a1", -1}, // a prefix sorts first
        {u"ab", u"A", 1},
        {u"\u00e9", u"z", 1}, // É 0xC9 after Z
    };
    for (const Case& c : cases) {
        const int forward = CompareNoCase(c.a, c.b);
        const int backward = CompareNoCase(c.b, c.a);
        // Reduces the result to its sign, as its size is not part of the test: -5 becomes 0 - 1 =
        // -1. The swapped call must give the opposite sign, which sorting relies on.
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign);
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(CaseFoldingTest, SortingGivesNtfsOrder) {
    std::vector<std::u16string> names = {u"b", u"A", u"_x", u"a1"};
    std::sort(names.begin(), names.end(),
              [](const std::u16string& x, const std::u16string& y) { return CompareNoCase(x, y) < 0; });
    // Compared in upper case, B is 0x42 and '_' is 0x5F, so _x comes last. Raw units would put it
    // ahead of a1 and b, which start at 0x61 and 0x62.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"a1", u"b", u"_x"}));
}

TEST(CaseFoldingTest, WhiteSpace) {
    for (char16_t c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', char16_t{0x00A0}, char16_t{0x3000}})
        EXPECT_TRUE(IsSpaceChar(c)) << static_cast<int>(c);
    for (char16_t c : {u'a', u'0', u'_', char16_t{0}, char16_t{0x200B}, char16_t{0xFEFF}})
        EXPECT_FALSE(IsSpaceChar(c)) << static_cast<int>(c);
}

} // namespace

namespace sv2::platform {
namespace {

TEST(FoldCaseKeyTest, EqualKeysExactlyForNamesEqualIgnoringCase) {
    const std::u16string_view names[] = {u"Mk82",
                                         u"MK82",
                                         u"mk82",
                                         u"\u00E9clair",
                                         u"\u00C9CLAIR",
                                         u"\u0436\u0443\u043a",
                                         u"\u0416\u0423\u041a",
                                         u"Mk83",
                                         u"",
                                         u"a\\b",
                                         u"A\\B"};
    // Runs through all 121 ordered pairs, so a key that merges Mk82 with Mk83 fails just as one
    // that separates mk82 from MK82 does.
    for (std::u16string_view a : names)
        for (std::u16string_view b : names)
            EXPECT_EQ(FoldCaseKey(a) == FoldCaseKey(b), EqualsNoCase(a, b));
    // ß stays a single unit and does not become SS, so the key keeps the name's length of 7.
    EXPECT_EQ(FoldCaseKey(u"Gun\u00DFpod"), u"GUN\u00DFPOD");
}

TEST(FoldCaseKeyTest, IntoABufferGivesTheSameUnits) {
    char16_t out[8] = {};
    FoldCaseKeyInto(u"ab\u00FFc", out);
    EXPECT_EQ(std::u16string_view(out, 4), FoldCaseKey(u"ab\u00FFc"));
    // The buffer began as zeros, so this shows that no other unit was written behind the four of
    // the key.
    EXPECT_EQ(out[4], u'\0');
}

} // namespace
} // namespace sv2::platform
