/*
 * Checks the UTF-16 formatter against the text that C printf conversions give, with typed
 * arguments in place of a raw argument list. Format returns a string, which is empty when the
 * pattern and the arguments do not fit together. FormatBounded writes into a caller's buffer and
 * returns the length or -1.
 */
#include "framework/TextFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using sv2::framework::Format;
using sv2::framework::FormatArg;
using sv2::framework::FormatBounded;

TEST(TextFormatTest, ConversionsAsTheRuntimePrintsThem) {
    const std::u16string name = u"Mk82";
    struct Case {
        std::u16string got;
        std::u16string_view want;
    };
    // The argument's type need not be the conversion's own: %u shows -1 as 4294967295, and %f
    // takes the integer 0. %*d uses up two arguments, the width 4 and then the value 7.
    const Case cases[] = {
        {Format(u"Interface %s already registered.", u"FMG"), u"Interface FMG already registered."},
        {Format(u"%s_deleted.BAK", name), u"Mk82_deleted.BAK"},
        {Format(u"WeaponData%03d", 7), u"WeaponData007"},
        {Format(u"%d|%i|%5d|%-5d|%+d", -12, 3, 42, 42, 5), u"-12|3|   42|42   |+5"},
        {Format(u"0x%08lx", 0xBEEFu), u"0x0000beef"},
        {Format(u"%X %#x %o", 255u, 255u, 8u), u"FF 0xff 10"},
        {Format(u"%u", -1), u"4294967295"},
        {Format(u"%lld", -5000000000LL), u"-5000000000"},
        {Format(u"%f,%f,%f", 1.5f, -0.25, 0), u"1.500000,-0.250000,0.000000"},
        {Format(u"%.2f|%8.3f|%e|%g", 3.14159, 2.5, 1234.5, 0.0001), u"3.14|   2.500|1.234500e+03|0.0001"},
        {Format(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abc"), u"[   ab][ab   ][ab]"},
        {Format(u"%c%c 100%%", u'O', u'K'), u"OK 100%"},
        {Format(u"%*d", 4, 7), u"   7"},
        {Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextFormatTest, NumbersIgnoreTheProcessLocale) {
    const char* chosen = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!chosen)
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    const std::u16string text = Format(u"%f", 0.5);
    // Put back before the comparison, because the locale belongs to the whole process and would
    // reach later tests.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, u"0.500000");
}

TEST(TextFormatTest, MismatchedOrMissingArgumentsFail) {
    EXPECT_EQ(Format(u"%s", 5), u"");
    EXPECT_EQ(Format(u"%d", u"five"), u"");
    // The first %d could be filled, but the result is empty, not the part done so far.
    EXPECT_EQ(Format(u"%d and %d", 1), u"");
    EXPECT_EQ(Format(u"trailing %"), u"");
    EXPECT_EQ(Format(u"%q", 1), u"");
}

TEST(TextFormatTest, BoundedFormattingRefusesTextThatDoesNotFit) {
    char16_t buffer[8];
    EXPECT_EQ(FormatBounded(buffer, 8, u"%s", std::initializer_list<FormatArg>{u"1234567"}), 7);
    EXPECT_EQ(std::u16string(buffer), u"1234567");
    // Seven characters and the terminator fill the buffer; eight would need nine places, so the
    // buffer is left as an empty string and not cut.
    EXPECT_EQ(FormatBounded(buffer, 8, u"%s", std::initializer_list<FormatArg>{u"12345678"}), -1);
    EXPECT_EQ(buffer[0], u'\0');
}

} // namespace
