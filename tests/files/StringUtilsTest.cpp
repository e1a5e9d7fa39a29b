/*
 * Checks the UTF-16 helpers that compare, copy, append, convert case, trim, duplicate and clear
 * text. Several come in two forms, one for std::u16string and one for a fixed char16_t field.
 * Bounded copies and appends take a size that includes the terminator and cut what does not fit,
 * so at most size - 1 units remain. Fixed fields are read back through TerminatedView, which ends
 * at the terminator.
 */
#include "files/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sv2::files;

TEST(StringUtilsTest, StringsEqual) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int exact;
        int equal;
    };
    // With exact set to 0 case is ignored, for accented Latin-1 letters too; with 1 the units must
    // be the same.
    const Case cases[] = {
        {u"", u"", 1, 1},           {u"", u"", 0, 1},        {u"", u"x", 0, 0},
        {u"x", u"", 1, 0},          {u"ABC", u"abc", 0, 1},  {u"ABC", u"abc", 1, 0},
        {u"ABC", u"ABC", 1, 1},     {u"ABC", u"ABCD", 0, 0}, {u"\u00c9t\u00e9", u"\u00e9T\u00c9", 0, 1},
        {u"Mk.82", u"MK.82", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringsEqual(c.a, c.b, c.exact), c.equal);
    // A string whose first unit is the terminator counts as empty.
    EXPECT_EQ(StringsEqual(std::u16string(1, u'\0'), u"", 1), 1);
    // The first unit decides, not the string's size, so text behind a leading terminator is not
    // seen.
    EXPECT_EQ(IsEmptyString(std::u16string(u"\0x", 2)), 1);
    EXPECT_EQ(IsEmptyString(u" "), 0);
}

TEST(StringUtilsTest, BoundedCopyCutsAndTerminates) {
    const std::u16string longText(300, u'x');
    std::u16string dst = u"old";
    BoundedCopy(dst, longText, kMaxPath);
    EXPECT_EQ(dst.size(), 259u);
    BoundedCopy(dst, u"", kMaxPath);
    EXPECT_TRUE(dst.empty());
    BoundedCopy(dst, u"keep", 0); // no room at all: nothing happens
    EXPECT_TRUE(dst.empty());

    // Fixed record fields.
    char16_t field[8];
    // Filled with a visible mark, so that a terminator found later must have been written by the
    // copy.
    std::fill(std::begin(field), std::end(field), u'#');
    BoundedCopy(field, u"ABCDEFGHIJ", 8);
    EXPECT_EQ(TerminatedView(field, 8), u"ABCDEFG");
    EXPECT_EQ(field[7], u'\0');
    BoundedCopy(field, u"", 8);
    EXPECT_EQ(field[0], u'\0');
    // A null destination is handed back and nothing is written.
    EXPECT_EQ(BoundedCopy(static_cast<char16_t*>(nullptr), u"x", 8), nullptr);
    // Overlapping source.
    BoundedCopy(field, u"ABCDEF", 8);
    // The source is the "CDEF" inside the field itself. Its new terminator lands on field[4],
    // which held the "E", so it may be written only after the text has been moved.
    BoundedCopy(field, std::u16string_view(field + 2, 4), 8);
    EXPECT_EQ(TerminatedView(field, 8), u"CDEF");
}

TEST(StringUtilsTest, BoundedAppendKeepsTheStart) {
    std::u16string dst(250, u'a');
    BoundedAppend(dst, std::u16string(20, u'b'), kMaxPath);
    EXPECT_EQ(dst.size(), 259u);
    // 250 of the 259 units were taken, so 9 of the 20 new ones fit.
    EXPECT_EQ(dst.substr(250), std::u16string(9, u'b'));

    std::u16string shortText = u"C:\\A";
    BoundedAppend(shortText, u"\\B.INI", kMaxPath);
    EXPECT_EQ(shortText, u"C:\\A\\B.INI");

    char16_t field[6] = u"AB";
    // Three of the five units fit after "AB"; the sixth place is for the terminator.
    BoundedAppend(field, u"CDEFG", 6);
    EXPECT_EQ(TerminatedView(field, 6), u"ABCDE");
    EXPECT_EQ(field[5], u'\0');
    // A field that holds no terminator is cut to its capacity first.
    char16_t full[4] = {u'W', u'X', u'Y', u'Z'};
    // The "Z" gives way to the terminator, which leaves no room for "Q".
    BoundedAppend(full, u"Q", 4);
    EXPECT_EQ(TerminatedView(full, 4), u"WXY");
}

TEST(StringUtilsTest, CaseConversion) {
    struct Case {
        std::u16string mixed;
        std::u16string upper;
        std::u16string lower;
    };
    // An accented Latin-1 pair differs by 0x20, as in ASCII: U+00E0 becomes U+00C0. The test for a
    // letter must look at the whole unit, or U+04E0 would be changed for its low byte E0.
    const Case cases[] = {
        {u"WeaponData.ini", u"WEAPONDATA.INI", u"weapondata.ini"},
        {u"0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", u"0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
         u"0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {u"\u00e0\u00f6\u00f8\u00fd\u00d7\u00f7", u"\u00c0\u00d6\u00d8\u00dd\u00d7\u00f7",
         u"\u00e0\u00f6\u00f8\u00fd\u00d7\u00f7"}, // × and ÷ are no letters
        {u"\u00c0\u00d6\u00d8\u00dd", u"\u00c0\u00d6\u00d8\u00dd", u"\u00e0\u00f6\u00f8\u00fd"},
        // Code units above Latin-1 whose low byte lies in the Latin-1 letter range stay as they are.
        {u"\u04e0\u4ee0\u01c0", u"\u04e0\u4ee0\u01c0", u"\u04e0\u4ee0\u01c0"},
    };
    for (const Case& c : cases) {
        std::u16string s = c.mixed;
        EXPECT_EQ(ToUpperInPlace(s), c.upper);
        s = c.mixed;
        EXPECT_EQ(ToLowerInPlace(s), c.lower);
        EXPECT_EQ(ToUpperCopy(c.mixed), c.upper);
        EXPECT_EQ(ToLowerCopy(c.mixed), c.lower);
    }
    char16_t field[6] = u"ab\0cd";
    ToUpperInPlace(field, 6);
    // The view is given its length so that it reaches past the inner terminator to "cd".
    EXPECT_EQ(std::u16string_view(field, 5), std::u16string_view(u"AB\0cd", 5)); // stops at the terminator
}

TEST(StringUtilsTest, Trimming) {
    struct Case {
        std::u16string text;
        std::u16string left;
        std::u16string right;
        std::u16string both;
    };
    // No-break and ideographic spaces are trimmed like the ASCII ones, and spaces inside the text
    // stay.
    const Case cases[] = {
        {u"  a b  ", u"a b  ", u"  a b", u"a b"},
        {u"\t\r\n x\v\f", u"x\v\f", u"\t\r\n x", u"x"},
        {u"   ", u"", u"", u""},
        {u"", u"", u"", u""},
        {u"\u00a0Name\u3000", u"Name\u3000", u"\u00a0Name", u"Name"},
        {u"inner  space", u"inner  space", u"inner  space", u"inner  space"},
    };
    for (const Case& c : cases) {
        std::u16string s = c.text;
        EXPECT_EQ(TrimLeft(s), c.left);
        s = c.text;
        EXPECT_EQ(TrimRight(s), c.right);
        s = c.text;
        EXPECT_EQ(Trim(s), c.both);
    }
}

TEST(StringUtilsTest, DuplicateAndFree) {
    EXPECT_EQ(DuplicateString(static_cast<const char16_t*>(nullptr)), nullptr);
    auto empty = DuplicateString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], u'\0');
    auto copy = DuplicateString(std::u16string_view(u"Missile"));
    ASSERT_NE(copy, nullptr);
    // The bound of 100 is far beyond the copy, so reading stops only at the terminator that
    // DuplicateString added after the 7 units.
    EXPECT_EQ(TerminatedView(copy.get(), 100), u"Missile");
    // FreeString also sets the caller's pointer to null, which is why it can be called again.
    FreeString(copy);
    EXPECT_EQ(copy, nullptr);
    FreeString(copy); // freeing null is harmless
    EXPECT_EQ(copy, nullptr);
}

TEST(StringUtilsTest, ClearingBuffers) {
    char16_t buffer[4] = u"abc";
    // Only the first unit is overwritten; the rest stays in memory and the result points to it.
    EXPECT_EQ(ClearFirstChar(buffer), buffer + 1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[1], u'b');
    EXPECT_EQ(ClearFirstChar(nullptr), nullptr);
    EXPECT_EQ(ClearString(static_cast<char16_t*>(nullptr)), nullptr);
    std::u16string s = u"x";
    EXPECT_TRUE(ClearString(s).empty());
    // Null reads as empty text, so callers need no check of their own.
    EXPECT_EQ(TerminatedView(nullptr, 10), u"");
}

} // namespace
