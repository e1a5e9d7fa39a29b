#include "dialogs/ValueTransfer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sv2::dialogs {

namespace {

constexpr bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The text without the blanks around it, as ASCII; none when it holds anything else, which no
// number contains.
std::optional<std::string> TrimmedAscii(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::string ascii;
    ascii.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(text[i]));
    }
    return ascii;
}

// from_chars takes a minus sign but no plus sign; a typed "+5" is a number all the same.
std::string_view WithoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+' && (text.size() == 1 || text[1] != '-'))
        return text.substr(1);
    return text;
}

std::u16string Widen(const char* begin, const char* end) {
    return std::u16string(begin, end);
}

} // namespace

std::u16string FormatNumber(float value) {
    // to_chars with a precision prints exactly as printf("%.*g") does, without the locale.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return Widen(text, result.ptr);
}

std::u16string FormatInteger(std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return Widen(text, result.ptr);
}

std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
    const std::optional<std::string> ascii = TrimmedAscii(text);
    if (!ascii)
        return std::nullopt;
    const std::string_view digits = WithoutPlus(*ascii);
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<float> ParseNumber(std::u16string_view text) {
    const std::optional<std::string> ascii = TrimmedAscii(text);
    if (!ascii)
        return std::nullopt;
    const std::string_view digits = WithoutPlus(*ascii);
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    // Words from_chars would take are not decimal numbers.
    for (const char c : digits) {
        if (c == 'n' || c == 'N' || c == 'i' || c == 'I' || c == 'x' || c == 'X' || c == 'p' || c == 'P')
            return std::nullopt;
    }
    // Read as a double, then narrowed to the box's 32-bit float, as the toolkit always has.
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace sv2::dialogs
