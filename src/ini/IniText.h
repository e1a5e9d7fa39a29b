#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv2::ini {

// Text helpers of the INI layer. Numbers are read and written the way the C runtime does in the
// "C" locale, whatever locale the process runs in: the decimal point is always '.'.

namespace detail {
// Per-byte tables of the Windows-1252 code page, filled before main from constant data.
struct AnsiTables {
    char16_t units[256];
    bool spaces[256];
};
extern const AnsiTables kAnsi;
bool IsSpaceBeyondAscii(char16_t c);
} // namespace detail

// White space as the rest of the program classifies it.
inline bool IsSpaceUnit(char16_t c) {
    return c < 128 ? (c == u' ' || (c >= 9 && c <= 13)) : detail::IsSpaceBeyondAscii(c);
}
// The same for one Windows-1252 byte.
inline bool IsAnsiSpace(unsigned char byte) {
    return detail::kAnsi.spaces[byte];
}
// Text without white space at both ends.
std::u16string_view TrimView(std::u16string_view text);

// Windows-1252 bytes as UTF-16, one code unit per byte, into out (count units).
void AnsiToUtf16(const char* bytes, std::size_t count, char16_t* out);

// Upper- and lower-case copies (the program's case rules).
std::u16string ToUpperText(std::u16string_view text);
std::u16string ToLowerText(std::u16string_view text);

// A decimal integer as _wtoi reads it: leading white space, an optional sign, digits up to the
// first other character; 0 when there are none; clamped to the int32 range.
std::int32_t ParseInt(std::u16string_view text);
// A decimal floating-point number as _wtof reads it (leading white space, sign, digits, point,
// exponent, "inf", "nan"); 0 when there is none.
double ParseDouble(std::u16string_view text);
// ParseDouble narrowed to float (saturating at the float range instead of overflowing).
float ParseFloat(std::u16string_view text);
// An unsigned number as wcstoul with base 0 reads it: "0x" hexadecimal, a leading 0 octal, else
// decimal; a '-' negates; saturates at 0xFFFFFFFF.
std::uint32_t ParseUnsigned(std::u16string_view text);

// "%d", "%f" (six decimals) and "0x%08lx" as the C locale prints them, appended to out.
void AppendInt(std::u16string& out, std::int32_t value);
void AppendFloat(std::u16string& out, double value);
void AppendHex(std::u16string& out, std::uint32_t value);
// "%0<width>d": zero-padded to width (the sign counts toward it).
void AppendPadded(std::u16string& out, std::int32_t value, int width);
// The same into a character buffer (at least kNumberChars long); returns the end.
inline constexpr std::size_t kNumberChars = 400;
char* FormatIntChars(char* out, std::int32_t value);
char* FormatFloatChars(char* out, double value);

// Formats a pattern holding one integer conversion (such as "WeaponData%03d") with n.
std::u16string FormatNumbered(std::u16string_view pattern, int n);

} // namespace sv2::ini
