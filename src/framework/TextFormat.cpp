/*
 * Expands printf-style formats into UTF-16 text, taking typed arguments instead of C varargs.
 * FormatAppend walks the format once, fills a Spec for each conversion and passes it with the next
 * argument to AppendInteger, AppendFloating or AppendText. Numbers are first built as ASCII and
 * then widened while being padded. A malformed format, a missing argument or one of the wrong kind
 * ends the walk with false, which FormatBounded turns into -1 and FormatList into an empty string,
 * so their callers never see partial text.
 */
#include "framework/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace sv2::framework {

std::int64_t FormatArg::AsSigned() const {
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Floating:
        return static_cast<std::int64_t>(m_floating);
    default:
        return static_cast<std::int64_t>(m_unsigned);
    }
}

std::uint64_t FormatArg::AsUnsigned() const {
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<std::uint64_t>(m_signed);
    case Kind::Floating:
        // Goes through the signed type because converting a negative double straight to unsigned
        // is undefined; -1.0 becomes the value with all 64 bits set.
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(m_floating));
    default:
        return m_unsigned;
    }
}

double FormatArg::AsFloating() const {
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Floating:
        return m_floating;
    default:
        return static_cast<double>(m_unsigned);
    }
}

namespace {

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: integers then keep their zero padding
    // and floats use 6 digits.
    int precision = -1;
    bool wide64 = false;
    char16_t conversion = 0;
};

void AppendAscii(std::u16string& out, std::string_view s) {
    // The unsigned step keeps bytes of 0x80 and above from being sign-extended into 0xFFxx units.
    for (char c : s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// Lays out sign/prefix, zero padding and the digits within the field width.
void AppendPadded(std::u16string& out, const Spec& spec, std::string_view prefix, std::string_view body,
                  bool allowZeroPad) {
    // Width is only a minimum; longer content is never cut. For "%+06d" and 42 the prefix is "+",
    // the body "42" and pad 3, giving "+00042": zeros go after the sign, spaces before it. Left
    // alignment overrides the zero flag.
    const int length = static_cast<int>(prefix.size() + body.size());
    const int pad = std::max(0, spec.width - length);
    if (spec.left) {
        AppendAscii(out, prefix);
        AppendAscii(out, body);
        out.append(static_cast<std::size_t>(pad), u' ');
    } else if (spec.zero && allowZeroPad) {
        AppendAscii(out, prefix);
        out.append(static_cast<std::size_t>(pad), u'0');
        AppendAscii(out, body);
    } else {
        out.append(static_cast<std::size_t>(pad), u' ');
        AppendAscii(out, prefix);
        AppendAscii(out, body);
    }
}

void AppendInteger(std::u16string& out, const Spec& spec, const FormatArg& arg) {
    std::string_view prefix; // always one of the literals below
    std::string digits;
    char buffer[80];
    const char c = static_cast<char>(spec.conversion);
    if (c == 'd' || c == 'i') {
        std::int64_t v = arg.AsSigned();
        // Without a 64-bit modifier only the low 32 bits count, so 4294967297 prints as 1.
        if (!spec.wide64)
            v = static_cast<std::int32_t>(v);
        const bool negative = v < 0;
        // Negating in unsigned arithmetic also handles the smallest 64-bit value, whose magnitude
        // does not fit the signed type.
        const std::uint64_t magnitude = negative
                                            ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v)
                                            : static_cast<std::uint64_t>(v);
        auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
        digits.assign(buffer, r.ptr);
        if (negative)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
    } else {
        std::uint64_t v = arg.AsUnsigned();
        // Keeps -1 under "%x" at ffffffff instead of sixteen digits; pointers keep their full
        // value.
        if (!spec.wide64 && c != 'p')
            v = static_cast<std::uint32_t>(v);
        const int base = (c == 'u') ? 10 : (c == 'o') ? 8 : 16;
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v, base);
        digits.assign(buffer, r.ptr);
        if (c == 'X' || c == 'p')
            std::transform(digits.begin(), digits.end(), digits.begin(),
                           [](char ch) { return static_cast<char>(ch >= 'a' && ch <= 'f' ? ch - 32 : ch); });
        if (c == 'p') {
            // Pointers print as fixed-width upper-case hexadecimal, as the game's runtime does.
            const std::size_t w = sizeof(void*) * 2;
            if (digits.size() < w)
                digits.insert(0, w - digits.size(), '0');
        } else if (spec.alt && v != 0) {
            if (c == 'x')
                prefix = "0x";
            else if (c == 'X')
                prefix = "0X";
            else if (c == 'o')
                prefix = "0";
        }
    }
    if (spec.precision >= 0) {
        // An explicit precision is the minimum digit count; precision 0 prints nothing for 0.
        if (spec.precision == 0 && digits == "0")
            digits.clear();
        if (static_cast<int>(digits.size()) < spec.precision)
            digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
    }
    // A given precision switches zero padding off: "%08.3d" with 5 yields five spaces and then
    // 005.
    AppendPadded(out, spec, prefix, digits, spec.precision < 0);
}

bool AppendFloating(std::u16string& out, const Spec& spec, double v) {
    std::string_view prefix; // always one of the literals below
    std::string body;
    const char c = static_cast<char>(spec.conversion);
    const bool upper = (c == 'F' || c == 'E' || c == 'G');
    // Tests the sign bit rather than v < 0, so that negative zero keeps its minus sign.
    if (std::signbit(v)) {
        prefix = "-";
        v = -v;
    } else if (spec.plus) {
        prefix = "+";
    } else if (spec.space) {
        prefix = " ";
    }
    if (std::isnan(v) || std::isinf(v)) {
        body = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Never zero-padded: "%06f" of infinity gives three spaces and inf.
        AppendPadded(out, spec, prefix, body, false);
        return true;
    }
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format fmt = std::chars_format::fixed;
    if (c == 'e' || c == 'E')
        fmt = std::chars_format::scientific;
    else if (c == 'g' || c == 'G')
        fmt = std::chars_format::general;
    // Large enough for any double in fixed notation with a generous precision.
    static constexpr std::size_t kCapacity = 400;
    char buffer[kCapacity];
    // In general notation a precision of 0 counts as 1, as in printf.
    const int usedPrecision = (fmt == std::chars_format::general && precision == 0) ? 1 : precision;
    // With the precision capped at 80, the longest fixed result is 309 digits, a point and 80
    // decimals: 390 characters, within the buffer.
    auto r = std::to_chars(buffer, buffer + kCapacity, v, fmt, std::min(usedPrecision, 80));
    if (r.ec != std::errc())
        return false;
    body.assign(buffer, r.ptr);
    // The # flag keeps the decimal point even without decimals: 3 becomes "3." under "%#.0f" and
    // "3.e+00" under "%#.0e". The search relies on a lower-case e, so upper-casing has to follow.
    if (spec.alt && precision == 0 && fmt != std::chars_format::general &&
        body.find('.') == std::string::npos) {
        const auto e = body.find('e');
        body.insert(e == std::string::npos ? body.size() : e, 1, '.');
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char ch) { return static_cast<char>(ch == 'e' ? 'E' : ch); });
    AppendPadded(out, spec, prefix, body, true);
    return true;
}

void AppendText(std::u16string& out, const Spec& spec, std::u16string_view text) {
    // Precision is a maximum here: "%-6.3s" with "abcdef" gives "abc" and three spaces.
    if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size())
        text = text.substr(0, static_cast<std::size_t>(spec.precision));
    const std::size_t pad =
        spec.width > static_cast<int>(text.size()) ? static_cast<std::size_t>(spec.width) - text.size() : 0;
    if (!spec.left)
        out.append(pad, u' ');
    out.append(text);
    if (spec.left)
        out.append(pad, u' ');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// Appends to out and returns false at the first error, leaving whatever was already appended, so a
// caller must discard it. Arguments left over at the end are ignored.
bool FormatAppend(std::u16string& out, std::u16string_view format, FormatArgs args) {
    std::size_t next = 0;
    std::size_t i = 0;
    const std::size_t n = format.size();
    // Supplies a width or precision written as *. It uses up an argument ahead of the value
    // itself, so "%*d" needs two, and it refuses text and floating arguments.
    auto takeInt = [&](int& value) -> bool {
        if (next >= args.size() || !args[next].IsNumber() || args[next].kind() == FormatArg::Kind::Floating)
            return false;
        value = static_cast<int>(args[next++].AsSigned());
        return true;
    };
    while (i < n) {
        const char16_t ch = format[i++];
        if (ch != u'%') {
            out.push_back(ch);
            continue;
        }
        if (i >= n)
            return false;
        if (format[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%010d" means zero
        // flag and width 10.
        for (; i < n; ++i) {
            const char16_t f = format[i];
            if (f == u'-')
                spec.left = true;
            else if (f == u'+')
                spec.plus = true;
            else if (f == u' ')
                spec.space = true;
            else if (f == u'#')
                spec.alt = true;
            else if (f == u'0')
                spec.zero = true;
            else
                break;
        }
        if (i < n && format[i] == u'*') {
            ++i;
            if (!takeInt(spec.width))
                return false;
            // A negative width from an argument asks for left alignment: -5 acts like "-" with
            // width 5.
            if (spec.width < 0) {
                spec.left = true;
                spec.width = -spec.width;
            }
        } else {
            // The cap is applied at each digit, so a long run of digits cannot overflow the int.
            while (i < n && IsDigit(format[i]))
                spec.width = std::min(spec.width * 10 + (format[i++] - u'0'), 100000);
        }
        if (i < n && format[i] == u'.') {
            ++i;
            // A point with no digits after it means precision 0.
            spec.precision = 0;
            if (i < n && format[i] == u'*') {
                ++i;
                if (!takeInt(spec.precision))
                    return false;
                if (spec.precision < 0)
                    spec.precision = -1;
            } else {
                while (i < n && IsDigit(format[i]))
                    spec.precision = std::min(spec.precision * 10 + (format[i++] - u'0'), 100000);
            }
        }
        // Length modifiers: only the 64-bit ones change what is printed.
        while (i < n) {
            const std::u16string_view rest = format.substr(i);
            // Tested before the single letters, since one l leaves the value at 32 bits while ll
            // widens it.
            if (rest.starts_with(u"I64") || rest.starts_with(u"ll")) {
                spec.wide64 = true;
                i += rest.starts_with(u"I64") ? 3 : 2;
            } else if (rest.starts_with(u"I32")) {
                i += 3;
            } else if (rest[0] == u'h' || rest[0] == u'l' || rest[0] == u'L' || rest[0] == u'w' ||
                       rest[0] == u'z' || rest[0] == u'j' || rest[0] == u't') {
                if (rest[0] == u'z' || rest[0] == u'j' || rest[0] == u't')
                    spec.wide64 = true;
                ++i;
            } else {
                break;
            }
        }
        if (i >= n)
            return false;
        spec.conversion = format[i++];
        if (next >= args.size())
            return false;
        const FormatArg& arg = args[next++];
        switch (spec.conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
        case u'p':
            if (!arg.IsNumber())
                return false;
            AppendInteger(out, spec, arg);
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            if (!arg.IsNumber())
                return false;
            if (!AppendFloating(out, spec, arg.AsFloating()))
                return false;
            break;
        case u'c': {
            if (!arg.IsNumber())
                return false;
            const char16_t c = static_cast<char16_t>(arg.AsUnsigned());
            // Only alignment and width are carried over; a precision of 0 would otherwise remove
            // the character.
            AppendText(out, Spec{spec.left, false, false, false, false, spec.width, -1, false, u'c'},
                       std::u16string_view(&c, 1));
            break;
        }
        case u's':
        case u'S':
            if (arg.kind() != FormatArg::Kind::Text)
                return false;
            AppendText(out, spec, arg.AsText());
            break;
        default:
            return false;
        }
    }
    return true;
}

// Returns the length without the terminator, or -1 with an empty buffer. A capacity of 4 takes
// "abc" but refuses "abcd". The buffer is cleared before formatting, so neither format nor args
// may point into it.
int FormatBounded(char16_t* buffer, std::size_t capacity, std::u16string_view format, FormatArgs args) {
    if (!buffer || capacity == 0)
        return -1;
    buffer[0] = u'\0';
    std::u16string text;
    if (!FormatAppend(text, format, args) || text.size() >= capacity ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size());
}

std::u16string FormatList(std::u16string_view format, FormatArgs args) {
    std::u16string out;
    if (!FormatAppend(out, format, args))
        out.clear();
    return out;
}

} // namespace sv2::framework
