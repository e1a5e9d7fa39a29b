#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace sv2::framework {

// One argument of a printf-style format. The set of kinds is closed on purpose: a caller can only
// pass what the format engine knows how to print, and a conversion that does not suit the argument
// (a number for %s, a text for %d) makes the whole formatting fail instead of reading garbage.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text, Character, Pointer };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char16_t> && !std::same_as<T, char>)
        FormatArg(T value) { // NOLINT(google-explicit-constructor): arguments convert implicitly
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_signed = value;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = value;
        }
    }
    FormatArg(bool value) : m_kind(Kind::Signed), m_signed(value ? 1 : 0) {}
    template <std::floating_point T>
    FormatArg(T value) : m_kind(Kind::Floating), m_floating(static_cast<double>(value)) {}
    FormatArg(char16_t c) : m_kind(Kind::Character), m_unsigned(c) {}
    FormatArg(std::u16string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const std::u16string& text) : m_kind(Kind::Text), m_text(text) {}
    // A null text prints as "(null)", as the C runtime does.
    FormatArg(const char16_t* text)
        : m_kind(Kind::Text), m_text(text ? std::u16string_view(text) : u"(null)") {}
    FormatArg(const void* pointer)
        : m_kind(Kind::Pointer), m_unsigned(reinterpret_cast<std::uintptr_t>(pointer)) {}

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::int64_t AsSigned() const;
    [[nodiscard]] std::uint64_t AsUnsigned() const;
    [[nodiscard]] double AsFloating() const;
    [[nodiscard]] std::u16string_view AsText() const { return m_text; }
    [[nodiscard]] bool IsNumber() const { return m_kind != Kind::Text; }

private:
    Kind m_kind = Kind::Signed;
    std::int64_t m_signed = 0;
    std::uint64_t m_unsigned = 0;
    double m_floating = 0.0;
    std::u16string_view m_text;
};

using FormatArgs = std::span<const FormatArg>;

// Formats like the C runtime's wide printf family: flags "-+ #0", width and precision (also "*"),
// length modifiers (accepted, "ll"/"I64" select 64-bit integers, otherwise integers are 32-bit as
// on the game's platform), conversions d i u x X o c s f F e E g G p and %%. Numbers never depend
// on the process locale (the decimal point is always ".").
// Returns false when the format is malformed, an argument is missing or does not suit its
// conversion.
[[nodiscard]] bool FormatAppend(std::u16string& out, std::u16string_view format, FormatArgs args);

// Formats into a caller buffer of capacity units including the terminator. Returns the number of
// characters written, or -1 when formatting fails or the text does not fit; the buffer always ends
// with a terminator (holding an empty text after a failure).
int FormatBounded(char16_t* buffer, std::size_t capacity, std::u16string_view format, FormatArgs args);

// Convenience form: returns the formatted text, empty on failure.
[[nodiscard]] std::u16string FormatList(std::u16string_view format, FormatArgs args);

template <typename... A> [[nodiscard]] std::u16string Format(std::u16string_view format, const A&... args) {
    const std::initializer_list<FormatArg> list{FormatArg(args)...};
    return FormatList(format, FormatArgs(list.begin(), list.size()));
}

} // namespace sv2::framework
