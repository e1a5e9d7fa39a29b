/*
 * Turns typed text into record field values and back. ReadFieldValue parses through ParseWide or
 * ParseDecimal and yields either a FieldValue or a ValueError; WriteFieldValue stores that value,
 * FieldHoldsValue compares it with the record, and ValueErrorMessage words a refusal.
 * WriteFieldValue narrows without checking, so it relies on a value that ReadFieldValue accepted
 * for the same field. Numbers go through from_chars and to_chars, so the user's locale does not
 * change the decimal point.
 */
#include "weapons/FieldValues.h"

#include "weapons/WeaponRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace sv2::weapons {

namespace {

// Only spaces and tabs are trimmed. A line break stays in the text, and the number parsers then
// refuse it.
constexpr bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The text without the blanks around it, as ASCII; none when it holds anything else, which no
// number contains.
std::optional<std::string> TrimmedAscii(std::u16string_view text) {
    // Text made only of blanks gives an empty string, not none; the callers refuse it themselves.
    // Blanks between digits stay, so "1 2" fails later, when from_chars stops at the gap.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::string ascii;
    ascii.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        // Must come before the cast, which keeps only the low byte: the letter U+0135 would
        // otherwise turn into 0x35, the digit 5.
        if (text[i] > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(text[i]));
    }
    return ascii;
}

// from_chars takes a minus sign but no plus sign; a typed "+5" is a number all the same.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" stays whole so that it is refused instead of read as -5. The
    // result is a view into the argument, so the caller's string must outlive it.
    if (!text.empty() && text.front() == '+' && (text.size() == 1 || text[1] != '-'))
        return text.substr(1);
    return text;
}

// Copies char by char, which is right only for ASCII, and to_chars writes nothing else.
std::u16string Widen(const char* begin, const char* end) {
    return std::u16string(begin, end);
}

// A decimal integer of any size that fits 64 bits; none for anything else.
std::optional<std::int64_t> ParseWide(std::u16string_view text) {
    const std::optional<std::string> ascii = TrimmedAscii(text);
    if (!ascii)
        return std::nullopt;
    const std::string_view digits = WithoutPlus(*ascii);
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: "12abc" and "1.5" both stop after the leading digits and are
    // refused. A number beyond 64 bits also ends here as none.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// A decimal number as a double: none for what is not one, infinity for a number beyond a float's
// range and for the words from_chars would take ("inf", "nan").
std::optional<double> ParseDecimal(std::u16string_view text, bool& word, float* single = nullptr) {
    word = false;
    const std::optional<std::string> ascii = TrimmedAscii(text);
    if (!ascii)
        return std::nullopt;
    const std::string_view digits = WithoutPlus(*ascii);
    if (digits.empty() || digits.front() == '+')
        return std::nullopt;
    for (const char c : digits) {
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P')
            return std::nullopt;
        // A decimal number has no letter but the exponent's e, so an n or i can only belong to
        // "inf", "nan" or plain nonsense. Nonsense fails in from_chars below; the two words parse,
        // and this mark lets callers refuse them as not finite.
        if (c == 'n' || c == 'N' || c == 'i' || c == 'I')
            word = true;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "1e999" is well formed, so it comes back as infinity, not none, and callers can tell it from
    // text that is no number.
    if (error == std::errc::result_out_of_range && end == digits.data() + digits.size())
        return std::numeric_limits<double>::infinity();
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (single) {
        // Read as a float directly as well: narrowing the double would round twice, and a
        // shortest float text must come back as exactly its float.
        *single = static_cast<float>(value);
        float direct = 0.0f;
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), direct);
        // The direct reading wins when it succeeds. "1e39" is a fine double but too large for a
        // float and becomes infinity; "1e-50" is too small for one, and the magnitude test lets it
        // keep the narrowed value, 0.
        if (read.ec == std::errc() && read.ptr == digits.data() + digits.size())
            *single = direct;
        else if (read.ec == std::errc::result_out_of_range && std::fabs(value) > 1.0)
            *single = std::numeric_limits<float>::infinity(); // beyond the largest float
    }
    return value;
}

bool FitsInt16(std::int64_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

bool FitsUInt32(std::int64_t value) {
    return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

// Meant for display, as six digits can lose precision: 1234567 shows as "1.23457e+06".
// ShortestNumber keeps the exact value.
std::u16string FormatNumber(float value) {
    // to_chars with a precision prints exactly as printf("%.*g") does, without the locale.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return Widen(text, result.ptr);
}

std::u16string FormatInteger(std::int64_t value) {
    // Enough for the longest result, the 20 characters of -9223372036854775808.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return Widen(text, result.ptr);
}

std::string ShortestNumber(float value) {
    // Handled first because to_chars may add a sign or other detail to a NaN; this keeps one
    // spelling for them all.
    if (std::isnan(value))
        return "nan";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
    const std::optional<std::int64_t> value = ParseWide(text);
    // Parsing at 64 bits first makes the range test exact: 3000000000 is read in full and then
    // refused, not wrapped to a negative number.
    if (!value || !FitsInt32(*value))
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<float> ParseNumber(std::u16string_view text) {
    bool word = false;
    const std::optional<double> value = ParseDecimal(text, word);
    // Read as a double, then narrowed to the box's 32-bit float, as the toolkit always has.
    if (!value || word || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

// Has no float range test, unlike ParseNumber: 1e300 is accepted here, since it is the result for
// each field that must fit.
std::optional<double> ParseOperand(std::u16string_view text) {
    bool word = false;
    const std::optional<double> value = ParseDecimal(text, word);
    if (!value || word || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// Also the upper bound for the index in WriteFieldValue: a Vector3 field with count 2 has scalars
// 0 to 5. For text, count is a length, so the whole text is one scalar.
std::uint32_t FieldScalarCount(const FieldDescriptor& field) {
    switch (field.kind) {
    case FieldKind::Vector3:
        return 3u * field.count;
    case FieldKind::Bytes:
        return 0;
    default:
        return 1;
    }
}

std::string ScalarName(const FieldDescriptor& field, std::uint32_t index) {
    if (field.kind != FieldKind::Vector3)
        return std::string(field.name);
    std::string name(field.name);
    if (field.count > 1) {
        // Index 4 is element 4 / 3 + 1 = 2 and axis 4 % 3 = 1, giving "Name02.y". The two digits
        // number elements up to 99.
        const std::uint32_t element = index / 3 + 1;
        name += static_cast<char>('0' + element / 10 % 10);
        name += static_cast<char>('0' + element % 10);
    }
    name += '.';
    name += "xyz"[index % 3];
    return name;
}

// The output value is written only just before None is returned, so after an error it still holds
// what the caller had in it.
ValueError ReadFieldValue(const FieldDescriptor& field, std::u16string_view text, FieldValue& value) {
    switch (field.kind) {
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::UInt32: {
        const std::optional<std::int64_t> parsed = ParseWide(text);
        if (!parsed) {
            // A number beyond 64 bits is an integer all the same, only out of every field's range.
            bool word = false;
            const std::optional<double> decimal = ParseDecimal(text, word);
            // Twenty nines in a row have no fraction and are reported as out of range; "1.5" has
            // one and is not an integer.
            if (decimal && !word && std::floor(*decimal) == *decimal)
                return ValueError::OutOfRange;
            return ValueError::NotInteger;
        }
        const bool fits = field.kind == FieldKind::Int16   ? FitsInt16(*parsed)
                          : field.kind == FieldKind::Int32 ? FitsInt32(*parsed)
                                                           : FitsUInt32(*parsed);
        if (!fits)
            return ValueError::OutOfRange;
        value.integer = *parsed;
        return ValueError::None;
    }
    case FieldKind::Float:
    case FieldKind::Vector3: {
        bool word = false;
        float single = 0.0f;
        const std::optional<double> parsed = ParseDecimal(text, word, &single);
        if (!parsed)
            return ValueError::NotNumber;
        // Both widths are tested: "1e39" is finite as a double and only its float is infinite.
        if (word || !std::isfinite(*parsed) || !std::isfinite(single))
            return ValueError::NotFinite;
        value.number = single;
        return ValueError::None;
    }
    case FieldKind::Text:
        // One unit of count is kept back, so a field of 64 takes 63. A count of 0 is tested first
        // because count - 1u would wrap around to a huge limit.
        if (field.count == 0 || text.size() > field.count - 1u)
            return ValueError::TooLong;
        // A zero unit would end the text early: what is stored would not be what was given.
        if (text.find(u'\0') != std::u16string_view::npos)
            return ValueError::NotEditable;
        value.text.assign(text);
        return ValueError::None;
    case FieldKind::Bytes:
        return ValueError::NotEditable;
    }
    return ValueError::NotEditable;
}

void WriteFieldValue(WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index,
                     const FieldValue& value) {
    // The casts below do not check the range: 40000 written to an Int16 field would be stored as
    // -25536. ReadFieldValue is what keeps such values out.
    switch (field.kind) {
    case FieldKind::Int16:
        SetFieldInt16(record, field, static_cast<std::int16_t>(value.integer));
        break;
    case FieldKind::Int32:
        SetFieldInt32(record, field, static_cast<std::int32_t>(value.integer));
        break;
    case FieldKind::UInt32:
        SetFieldUInt32(record, field, static_cast<std::uint32_t>(value.integer));
        break;
    case FieldKind::Float:
    case FieldKind::Vector3:
        // An index past the last scalar writes nothing. The integer and text kinds have one scalar
        // and ignore the index.
        if (index < FieldScalarCount(field))
            SetFieldFloat(record, field, value.number, index);
        break;
    case FieldKind::Text:
        ReplaceFieldTextOf(record, field, value.text);
        break;
    case FieldKind::Bytes:
        break;
    }
}

bool FieldHoldsValue(const WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index,
                     const FieldValue& value) {
    switch (field.kind) {
    case FieldKind::Int16:
        // Compared at 64 bits without narrowing the given value, so 40000 does not match a stored
        // -25536.
        return FieldInt16(record, field) == value.integer;
    case FieldKind::Int32:
        return FieldInt32(record, field) == value.integer;
    case FieldKind::UInt32:
        return FieldUInt32(record, field) == value.integer;
    case FieldKind::Float:
    case FieldKind::Vector3: {
        // The index is not checked here as it is in WriteFieldValue, so it must be below
        // FieldScalarCount.
        const float held = FieldFloat(record, field, index);
        return std::memcmp(&held, &value.number, sizeof held) == 0;
    }
    case FieldKind::Text:
        return FieldTextOf(record, field) == value.text;
    case FieldKind::Bytes:
        // Reserved bytes count as already holding any value, which matches WriteFieldValue leaving
        // them alone: a caller that compares first sees nothing to change.
        return true;
    }
    return true;
}

std::u16string ValueErrorMessage(ValueError error, const FieldDescriptor& field) {
    switch (error) {
    case ValueError::None:
        return {};
    case ValueError::NotInteger:
        return std::u16string(kEnterInteger);
    case ValueError::NotNumber:
    case ValueError::NotFinite:
        return std::u16string(kEnterNumber);
    case ValueError::OutOfRange:
        // An Int32 field has no range message of its own and falls through to the plain integer
        // one.
        if (field.kind == FieldKind::Int16)
            return std::u16string(kEnterInteger16);
        if (field.kind == FieldKind::UInt32)
            return std::u16string(kEnterUnsigned);
        return std::u16string(kEnterInteger);
    case ValueError::TooLong:
        // Gives the same limit that ReadFieldValue applies: count 64 says 63, and count 0 says 0
        // instead of -1.
        return u"Enter at most " + FormatInteger(field.count == 0 ? 0 : field.count - 1) + u" characters.";
    // This error has two sources, a zero unit inside a text and a reserved field, and the kind
    // tells them apart.
    case ValueError::NotEditable:
        return field.kind == FieldKind::Text ? u"Enter a text without a zero character."
                                             : u"This field is reserved.";
    }
    return {};
}

// The views point to string literals, so a caller may keep them without copying.
std::string_view ValueErrorKind(ValueError error) {
    switch (error) {
    case ValueError::None:
        return "";
    case ValueError::NotInteger:
        return "not an integer";
    case ValueError::NotNumber:
        return "not a number";
    case ValueError::NotFinite:
        return "not finite";
    case ValueError::OutOfRange:
        return "out of range";
    case ValueError::TooLong:
        return "too long";
    case ValueError::NotEditable:
        return "not editable";
    }
    return "";
}

std::optional<std::u16string_view> CheckIntegerText(FieldKind kind, std::u16string_view text) {
    // The 32-bit test comes first: 40000 in an Int16 box gets the message with the 16-bit range,
    // but 3000000000 gets the plain integer message. None means the text is acceptable.
    const std::optional<std::int32_t> value = ParseInteger(text);
    if (!value)
        return kEnterInteger;
    if (kind == FieldKind::Int16 && !FitsInt16(*value))
        return kEnterInteger16;
    return std::nullopt;
}

std::optional<std::u16string_view> CheckNumberText(std::u16string_view text) {
    // Only whether a number came back matters here; the number is dropped, and the caller parses
    // the text again when it needs it.
    if (!ParseNumber(text))
        return kEnterNumber;
    return std::nullopt;
}

} // namespace sv2::weapons
