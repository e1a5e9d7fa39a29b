/*
 * Turns INI text into numbers and numbers into text without regard to the process locale, and
 * folds, hashes and compares names without regard to case. The number parsers share
 * SkipBlanksAndSign, then read on until a unit that does not fit, so a caller may pass the rest of
 * a longer list and get its first item. The writers format into a narrow stack buffer with
 * std::to_chars and widen the result onto the output string. HashName and NamesEqual must fold
 * case alike, since names that compare equal have to hash alike.
 */
#include "ini/IniText.h"

#include "ini/IniSupport.h"
#include "ini/NameIndex.h"

#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>

namespace sv2::ini {

namespace {

constexpr auto kAsciiUpper = [] {
    std::array<char16_t, 128> t{};
    for (unsigned c = 0; c < 128; ++c)
        t[c] = static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return t;
}();

inline char16_t Upper(char16_t c) {
    return c < 128 ? kAsciiUpper[c] : support::UpperUnit(c);
}

// Folds the four 16-bit lanes of w to upper case; lanes must be ASCII.
inline std::uint64_t UpperAscii4(std::uint64_t w) {
    // Each lane is at most 0x7F, so the additions cannot carry into the next lane. Bit 7 of geA is
    // set from 'a' up, bit 7 of gtZ above 'z', and lower keeps it for letters between. Shifted
    // right by 2 it becomes 0x20, the distance between the cases: 'b' 0x62 gives 0x81 and 0x67, so
    // 0x20 is taken off and 0x42 'B' remains.
    constexpr std::uint64_t lanes = 0x0001000100010001ull;
    const std::uint64_t geA = w + lanes * (0x80 - 'a');
    const std::uint64_t gtZ = w + lanes * (0x80 - 'z' - 1);
    const std::uint64_t lower = geA & ~gtZ & (lanes * 0x80);
    return w - (lower >> 2);
}

// Carries the high bits down into the low ones, because HashName keeps just the low 32 bits.
inline std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// The "C" locale for the rare number that std::from_chars cannot represent (over- and underflow).
locale_t CLocale() {
    // Created on first use and kept for the life of the process, so no caller frees it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The start of a number: leading white space and one sign are skipped. Returns the index after
// them; negative tells whether the sign was '-'.
std::size_t SkipBlanksAndSign(std::u16string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && IsSpaceUnit(text[i]))
        ++i;
    negative = false;
    // One sign at most is taken; in "--5" the second '-' stays in the text and the parsers find no
    // digits before it.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    return i;
}

// Most values are plain decimals such as "250.500000", as this program writes them. When the digits
// form an integer below 2^53 and at most 22 of them follow the point, that integer and the power
// of ten are both exact doubles, so one division gives the correctly rounded value, the same one
// std::from_chars finds, without copying the text to a narrow buffer first. Anything else
// (exponents, long mantissas, "inf") is left to the general parser.
std::optional<double> ParsePlainDecimal(std::u16string_view text) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    constexpr std::size_t kMaxDigits = 19; // any 19 digits fit 64 bits
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    auto isDigit = [](char16_t c) { return static_cast<unsigned>(c - u'0') < 10u; };
    std::uint64_t mantissa = 0;
    const char16_t* const wholeStart = p;
    // The digits before and after the point gather in one integer: "250.500000" gives 250500000
    // with fraction 6, and dividing by 1e6 yields 250.5.
    for (; p < end && isDigit(*p); ++p)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - u'0');
    const auto whole = static_cast<std::size_t>(p - wholeStart);
    std::size_t fraction = 0;
    if (p < end && *p == u'.') {
        const char16_t* const fractionStart = ++p;
        for (; p < end && isDigit(*p); ++p)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - u'0');
        fraction = static_cast<std::size_t>(p - fractionStart);
    }
    // The digit count also covers wrap-around: a longer run may have overflowed the unsigned
    // mantissa, and its value must not be used. A lone "." has no digits and is refused too.
    if (whole + fraction == 0 || whole + fraction > kMaxDigits || fraction >= std::size(kPow10) ||
        mantissa >= kExactLimit)
        return std::nullopt;
    // Without this test "1e5" would be returned as 1. Other trailing text, such as a comma, simply
    // ends the number.
    if (p < end && (*p == u'e' || *p == u'E'))
        return std::nullopt;
    return static_cast<double>(mantissa) / kPow10[fraction];
}

} // namespace

namespace detail {

bool IsSpaceBeyondAscii(char16_t c) {
    return support::SpaceUnit(c);
}

const AnsiTables kAnsi = [] {
    AnsiTables t{};
    for (unsigned b = 0; b < 256; ++b) {
        // The unit goes in first because the white-space flag is worked out from the unit, not
        // from the raw byte.
        t.units[b] = support::AnsiByte(static_cast<unsigned char>(b));
        t.spaces[b] = IsSpaceUnit(t.units[b]);
    }
    return t;
}();

} // namespace detail

// The result points into the caller's text, so it must not outlive it. Text that is all white
// space gives an empty view.
std::u16string_view TrimView(std::u16string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsSpaceUnit(text[b]))
        ++b;
    while (e > b && IsSpaceUnit(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

void AnsiToUtf16(const char* bytes, std::size_t count, char16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const auto& ansi = detail::kAnsi.units;
    std::size_t i = 0;
    while (i + 8 <= count) {
        std::uint64_t w;
        std::memcpy(&w, in + i, 8);
        // When no byte of the eight has its top bit set, all are ASCII and equal their code units,
        // so the table is not needed. One high byte sends the whole group through the table.
        if ((w & 0x8080808080808080ull) == 0) {
            for (int k = 0; k < 8; ++k)
                out[i + k] = in[i + k];
        } else {
            for (int k = 0; k < 8; ++k)
                out[i + k] = ansi[in[i + k]];
        }
        i += 8;
    }
    for (; i < count; ++i)
        out[i] = ansi[in[i]];
}

std::u16string ToUpperText(std::u16string_view text) {
    return support::UpperText(text);
}

std::u16string ToLowerText(std::u16string_view text) {
    return support::LowerText(text);
}

std::uint32_t HashName(std::u16string_view name) {
    // The length is part of the seed, so the zeros that fill up a short last group do not make
    // names of different length start alike.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    const char16_t* p = name.data();
    std::size_t n = name.size();
    while (n > 0) {
        std::uint64_t w = 0;
        const std::size_t take = n < 4 ? n : 4;
        std::memcpy(&w, p, take * sizeof(char16_t));
        // Tests that all units of the group are below 128, as UpperAscii4 requires. Both branches
        // leave the same upper-case units in the same memory order, so the choice affects speed
        // and not the hash.
        if ((w & 0xFF80FF80FF80FF80ull) == 0) {
            w = UpperAscii4(w);
        } else {
            char16_t units[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < take; ++k)
                units[k] = Upper(p[k]);
            std::memcpy(&w, units, sizeof w);
        }
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        p += take;
        n -= take;
    }
    return static_cast<std::uint32_t>(Mix(h));
}

// Two empty names do not count as equal, so an empty name matches nothing.
bool NamesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size() || a.empty())
        return false;
    if (std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0)
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

std::int32_t ParseInt(std::u16string_view text) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, negative);
    std::int64_t value = 0;
    // One more than the largest int32, so that -2147483648 can still be formed. "3000000000" stops
    // at this limit and becomes 2147483647, or -2147483648 with a '-'. Cutting back after every
    // digit also keeps the 64-bit value from overflowing on long runs.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > limit)
            value = limit; // saturate; the sign decides below
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return value >= limit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

double ParseDouble(std::u16string_view text) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, negative);
    // A number is plain ASCII; copy it to a narrow buffer for the standard parser.
    char buf[512];
    std::size_t n = 0;
    // The prefix is skipped because std::from_chars does not accept "0x" in hex format. "0x1.8p1"
    // is passed on as "1.8p1" and gives 1.5 * 2 = 3.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        // Hexadecimal floating point, as the C runtime also reads it ("0x1.8p1").
        for (i += 2; i < text.size() && n < sizeof buf - 1; ++i) {
            const char16_t c = text[i];
            const bool sign = (c == u'+' || c == u'-') && n > 0 && (buf[n - 1] == 'p' || buf[n - 1] == 'P');
            if (c >= 128 || (!std::isxdigit(static_cast<unsigned char>(c)) && c != u'.' && c != u'p' &&
                             c != u'P' && !sign))
                break;
            buf[n++] = static_cast<char>(c);
        }
        double value = 0.0;
        if (std::from_chars(buf, buf + n, value, std::chars_format::hex).ec != std::errc())
            value = 0.0;
        return negative ? -value : value;
    }
    if (const std::optional<double> plain = ParsePlainDecimal(text.substr(i)))
        return negative ? -*plain : *plain;
    // Copies more than the number itself, commas included, since std::from_chars stops at the
    // first character that does not fit. A sign at the very start ends the copy: SkipBlanksAndSign
    // has taken one already, and the parser would accept a second '-'.
    for (; i < text.size() && n < sizeof buf - 1; ++i) {
        const char16_t c = text[i];
        if (c >= 128 || c == u'+' || c == u'-') {
            // Signs only belong right after an exponent mark.
            if (c >= 128 || n == 0 || (buf[n - 1] != 'e' && buf[n - 1] != 'E'))
                break;
        }
        buf[n++] = static_cast<char>(c);
    }
    if (n == 0)
        return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(buf, buf + n, value, std::chars_format::general);
    // std::from_chars leaves value unset here but points end past the number. A zero is put there
    // for strtod_l, which gives infinity for "1e999"; the copy loop left room for it.
    if (ec == std::errc::result_out_of_range) {
        buf[end - buf] = 0;
        value = strtod_l(buf, nullptr, CLocale());
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

float ParseFloat(std::u16string_view text) {
    const double d = ParseDouble(text);
    // Converting a double outside the float range is undefined in C++, so infinity is returned
    // explicitly. A NaN fails both comparisons and passes through the cast.
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::uint32_t ParseUnsigned(std::u16string_view text) {
    bool negative = false;
    std::size_t i = SkipBlanksAndSign(text, negative);
    auto digit = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'z')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'Z')
            return c - u'A' + 10;
        // Larger than any base, so a unit that is no digit ends the number.
        return 99;
    };
    int base = 10;
    if (i < text.size() && text[i] == u'0') {
        base = 8;
        // The prefix counts only with a hex digit behind it: "0x1F" is 31, while "0xZ" is read as
        // octal "0" and stops at the x.
        if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') && digit(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int d = digit(text[i]);
        if (d >= base)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Pinning the value keeps the next multiplication within 64 bits, and the flag remembers
        // the overflow. An overflowed number ignores its '-', whereas "-1" wraps to 0xFFFFFFFF.
        if (value > 0xFFFFFFFFull)
            overflow = true, value = 0xFFFFFFFFull;
    }
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

// No terminating zero is written; callers must use the returned end.
char* FormatIntChars(char* out, std::int32_t value) {
    return std::to_chars(out, out + kNumberChars, value).ptr;
}

// The largest double needs 309 digits before the point; with sign, point and six decimals that is
// 317 characters, within kNumberChars.
char* FormatFloatChars(char* out, double value) {
    return std::to_chars(out, out + kNumberChars, value, std::chars_format::fixed, 6).ptr;
}

namespace {
void AppendChars(std::u16string& out, const char* b, const char* e) {
    out.append(b, e); // ASCII only: each char becomes one code unit
}
} // namespace

void AppendInt(std::u16string& out, std::int32_t value) {
    char buf[kNumberChars];
    AppendChars(out, buf, FormatIntChars(buf, value));
}

void AppendFloat(std::u16string& out, double value) {
    char buf[kNumberChars];
    AppendChars(out, buf, FormatFloatChars(buf, value));
}

void AppendHex(std::u16string& out, std::uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    out += u"0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        out += static_cast<char16_t>(digits[(value >> shift) & 15]);
}

void AppendPadded(std::u16string& out, std::int32_t value, int width) {
    char buf[kNumberChars];
    char* end = FormatIntChars(buf, value);
    const bool negative = value < 0;
    // Counts the '-' as well, so -5 at width 4 gets two zeros and becomes "-005". A number wider
    // than width is written in full.
    const int digits = static_cast<int>(end - buf);
    if (negative)
        out += u'-';
    for (int i = digits; i < width; ++i)
        out += u'0';
    AppendChars(out, buf + (negative ? 1 : 0), end);
}

std::u16string FormatNumbered(std::u16string_view pattern, int n) {
    return support::FormatOneInt(pattern, n);
}

} // namespace sv2::ini
