#include "ini/IniText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace sv2::ini {
namespace {

// What the general parser makes of a narrow copy of the text (the reference for decimals).
double Reference(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return value;
}

std::u16string Wide(const std::string& text) {
    return {text.begin(), text.end()};
}

// Plain decimals take a shortcut; it must give the very double the general parser gives, bit for
// bit, at every length of mantissa and fraction, including the lengths where the shortcut must
// hand over to the general parser.
TEST(NumberTextTest, DecimalsMatchTheGeneralParserExactly) {
    const std::string cases[] = {
        "0",
        "0.000000",
        "250.500000",
        "0.1",
        "0.3",
        "1.",
        ".5",
        "123456789012345.6",
        "9007199254740991",          // 2^53 - 1, the largest exact mantissa
        "9007199254740993",          // 2^53 + 1, rounds
        "90071992547409.93",         // the same digits with a fraction
        "0.0000000000000000000001",  // 22 fraction digits
        "0.00000000000000000000001", // 23
        "1.7976931348623157",
        "3.4028235677973366",
        "1.2.3",
        "12,5,7",
        "5e3",
        "5.e3",
        "2.5E-3",
        "00000000000000000000000000001.5",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(ParseDouble(Wide(c)), Reference(c));
        EXPECT_EQ(ParseDouble(Wide("-" + c)), -Reference(c));
    }

    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> lengths(0, 24);
    std::uniform_int_distribution<int> digits(0, 9);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int whole = lengths(random);
        const int fraction = lengths(random);
        for (int i = 0; i < whole; ++i)
            text += static_cast<char>('0' + digits(random));
        if (whole == 0)
            text += '0';
        text += '.';
        for (int i = 0; i < fraction; ++i)
            text += static_cast<char>('0' + digits(random));
        ASSERT_EQ(ParseDouble(Wide(text)), Reference(text)) << text;
        ASSERT_EQ(ParseFloat(Wide(text)), static_cast<float>(Reference(text))) << text;
    }
}

} // namespace
} // namespace sv2::ini
