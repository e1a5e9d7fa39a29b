#pragma once

// The toolkit's rules for the text of a box: how a number is shown and how a typed text is read.
// The dialogs and the toolkit both use these, so a box shows and reads the same everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv2::dialogs {

inline constexpr std::u16string_view kEnterInteger = u"Enter an integer.";
inline constexpr std::u16string_view kEnterNumber = u"Enter a number.";
// A box that feeds a 16-bit field refuses what the field cannot hold, rather than storing the low 16
// bits of it (40000 would come back as -25536).
inline constexpr std::u16string_view kEnterInteger16 = u"Enter an integer between -32768 and 32767.";

// A float as a number box shows it: "%.*g" with precision 6.
std::u16string FormatNumber(float value);
// An integer as an integer box shows it: decimal.
std::u16string FormatInteger(std::int64_t value);

// A decimal integer (blanks around it and a sign allowed) that fits 32 bits; none otherwise.
std::optional<std::int32_t> ParseInteger(std::u16string_view text);
// A decimal number (blanks around it, a sign, a fraction and an exponent allowed) that a 32-bit
// float holds as a finite value; none otherwise. No hexadecimal, no "inf" or "nan": those are not
// numbers a user means, and the record would carry them to the game.
std::optional<float> ParseNumber(std::u16string_view text);

} // namespace sv2::dialogs
