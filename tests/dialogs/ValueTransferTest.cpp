// How a box shows a number and reads a typed text.

#include "dialogs/ValueTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace sv2::dialogs;

TEST(ValueTransferTest, NumbersShowWithSixSignificantDigits) {
    const struct {
        float value;
        std::u16string_view shown;
    } cases[] = {
        {0.0f, u"0"},
        {3.0f, u"3"},
        {12.5f, u"12.5"},
        {-2.75f, u"-2.75"},
        {3.14159265f, u"3.14159"},
        {1234567.0f, u"1.23457e+06"},
        {0.0001f, u"0.0001"},
        {0.00001f, u"1e-05"},
        {123456.0f, u"123456"},
        {0.1f, u"0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.shown) << c.value;
    EXPECT_EQ(FormatInteger(-32768), u"-32768");
    // One above the largest 32-bit integer, so the formatter must take a wider type.
    EXPECT_EQ(FormatInteger(2147483648LL), u"2147483648");
}

// An empty optional means the text is refused. Blanks around the number and a single sign are
// accepted; a value one past the 32-bit maximum and a digit outside ASCII are not.
TEST(ValueTransferTest, IntegerBoxesReadDecimalIntegersOnly) {
    const struct {
        std::u16string_view text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {u"0", 0},
        {u"42", 42},
        {u"-7", -7},
        {u"+7", 7},
        {u"  15 ", 15},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", {}},
        {u"", {}},
        {u" ", {}},
        {u"1.5", {}},
        {u"abc", {}},
        {u"12abc", {}},
        {u"0x10", {}},
        {u"+-3", {}},
        {u"--3", {}},
        {u"1e3", {}},
        {u"\u0661", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

// Exponents must be accepted because FormatNumber writes them, as in 1.23457e+06. 1e39 is refused
// since it exceeds the largest float, about 3.4e38.
TEST(ValueTransferTest, NumberBoxesReadDecimalNumbersOnly) {
    const struct {
        std::u16string_view text;
        std::optional<float> value;
    } cases[] = {
        {u"12.5", 12.5f},
        {u"-0.25", -0.25f},
        {u"+3", 3.0f},
        {u" 8 ", 8.0f},
        {u".5", 0.5f},
        {u"5.", 5.0f},
        {u"1e3", 1000.0f},
        {u"2.5E-1", 0.25f},
        {u"1.23457e+06", 1234570.0f},
        {u"abc", {}},
        {u"", {}},
        {u"1,5", {}},
        {u"0x10", {}},
        {u"inf", {}},
        {u"nan", {}},
        {u"1e39", {}},
        {u"3.4e38", 3.4e38f},
        {u"12 kg", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(ValueTransferTest, EveryShownNumberReadsBackAsItsSixDigitRounding) {
    for (const float value : {231.456789f, -0.000123456789f, 98765432.0f, 1.0f / 3.0f}) {
        const std::optional<float> back = ParseNumber(FormatNumber(value));
        // Checked before the optional is dereferenced on the next line.
        ASSERT_TRUE(back);
        // Rounding to six digits is off by at most 5e-6 of the value, the worst case being a
        // leading 1 followed by zeros. For example, 231.456789 reads back as 231.457, about 0.0002
        // away where 0.0012 is allowed.
        EXPECT_NEAR(*back, value, std::fabs(value) * 5e-6f);
    }
}

} // namespace
