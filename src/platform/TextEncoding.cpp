/*
 * Converts between Windows-1252, UTF-8 and UTF-16, putting '?' or U+FFFD where the input is
 * malformed or has no counterpart. The ANSI functions work unit by unit, so the length stays the
 * same, and both directions share one table for 0x80..0x9F. The UTF-8 decoder checks a whole
 * sequence before it emits one or two units. The encoder copies the leading ASCII run and sends
 * the rest through AppendCodePoint.
 */
#include "platform/TextEncoding.h"

namespace sv2::platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; every other byte is its own code point. The five bytes without a
// character map to the C1 control of the same value, as Windows converts them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

constexpr char16_t kReplacement = 0xFFFD;

// Writes the shortest UTF-8 form: 0x20AC becomes E2 82 AC. Surrogates and values above 0x10FFFF
// are not checked here; AppendUtf8 pairs or replaces surrogates before the call.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char16_t AnsiByteToUtf16(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::uint8_t Utf16ToAnsiByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    // Units 0x80..0x9F are searched as well: 0x81 finds its own entry, but 0x80 is not in the
    // table and ends as '?'.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return '?';
}

std::u16string AnsiToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.push_back(AnsiByteToUtf16(static_cast<std::uint8_t>(b)));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(static_cast<char>(Utf16ToAnsiByte(c)));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no byte yields more than one unit.
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        // C0 and C1 could only begin overlong forms, and F5 and above would exceed 0x10FFFF. Like
        // stray continuation bytes, they reach the last branch and cost one replacement each.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3;
            cp = b0 & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        // The byte that breaks a sequence is not consumed, so E2 82 41 gives U+FFFD and then 'A'.
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800. The upper limit
        // is still needed because F4 90 80 80 passes the lead byte test and decodes to 0x110000.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement for the bad sequence; resume after the bytes that were consumed.
            out.push_back(kReplacement);
            i = j; // j > i: the lead byte and any continuation bytes read so far
            continue;
        }
        if (cp >= 0x10000) {
            // For example, U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = j;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, std::u16string_view text) {
    const std::size_t start = out.size();
    // Sized for the case that all of text is ASCII, then cut back to the units really copied, so
    // that later appends follow directly. What out held before stays in front.
    out.resize(start + text.size());
    std::size_t i = 0;
    // Host names are mostly ASCII: those units are copied as they are.
    for (; i < text.size() && text[i] < 0x80; ++i)
        out[start + i] = static_cast<char>(text[i]);
    out.resize(start + i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate in last place fails the length test before text[i + 1] is read, and the
        // next branch replaces it as unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendCodePoint(out, cp);
            // Skips the low half, which would otherwise add a U+FFFD of its own.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendCodePoint(out, kReplacement);
        } else {
            AppendCodePoint(out, c);
        }
    }
}

} // namespace sv2::platform
