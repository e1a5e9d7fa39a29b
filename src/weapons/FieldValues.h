#pragma once

// The one set of rules for a value typed or pasted into a record field: how a number is shown, how a
// text is read back, and which values a field refuses, with the message that says so. The edit
// dialogs' boxes, the CSV import and the batch edit all read values through these, so a value one of
// them refuses is refused by all, with the same words.

#include "weapons/RecordFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv2::weapons {

inline constexpr std::u16string_view kEnterInteger = u"Enter an integer.";
inline constexpr std::u16string_view kEnterNumber = u"Enter a number.";
// A 16-bit field refuses what it cannot hold, rather than storing the low 16 bits of it (40000
// would come back as -25536).
inline constexpr std::u16string_view kEnterInteger16 = u"Enter an integer between -32768 and 32767.";
inline constexpr std::u16string_view kEnterUnsigned = u"Enter an integer between 0 and 4294967295.";

// A float as a number box shows it: "%.*g" with precision 6.
std::u16string FormatNumber(float value);
// An integer as an integer box shows it: decimal.
std::u16string FormatInteger(std::int64_t value);
// A float as the shortest text that reads back as the same float ("inf", "-inf", "nan" for the
// values that are not finite), for files meant to round-trip exactly.
std::string ShortestNumber(float value);

// A decimal integer (blanks around it and a sign allowed) that fits 32 bits; none otherwise.
std::optional<std::int32_t> ParseInteger(std::u16string_view text);
// A decimal number (blanks around it, a sign, a fraction and an exponent allowed) that a 32-bit
// float holds as a finite value; none otherwise. No hexadecimal, no "inf" or "nan": those are not
// numbers a user means, and the record would carry them to the game.
std::optional<float> ParseNumber(std::u16string_view text);

// The same decimal number at double precision (a factor or a sum for many fields at once, which is
// applied to each field's value before the field's own rules judge the result).
std::optional<double> ParseOperand(std::u16string_view text);

// Why a text is not a value of a field.
enum class ValueError : std::uint8_t {
    None,
    NotInteger, // not a decimal integer
    NotNumber,  // not a decimal number
    NotFinite,  // "inf", "nan" or a number too large for a 32-bit float
    OutOfRange, // an integer the field cannot hold
    TooLong,    // a text longer than the field holds
    NotEditable // reserved bytes: no text is a value of them
};

// A value read for one scalar of a field: an integer field's value, a float (one element of a
// vector or array), or a text.
struct FieldValue {
    std::int64_t integer = 0;
    float number = 0.0f;
    std::u16string text;
};

// Reads text as a value of the field's kind: an Int16, Int32 or UInt32 field takes a decimal
// integer within its range, a Float or Vector3 field a finite decimal number, a Text field any text
// of at most count - 1 units without a zero unit. The error says why not.
ValueError ReadFieldValue(const FieldDescriptor& field, std::u16string_view text, FieldValue& value);

// The number of scalars a field holds: 3 per Vector3 element, 1 for every other kind but reserved
// bytes (0). Scalar i of a vector field is element i / 3, axis i % 3.
std::uint32_t FieldScalarCount(const FieldDescriptor& field);
// The name of scalar index of a field, as a CSV column: the field's name, "Name.x" for a vector,
// "Name01.x" for element 1 of an array of vectors (numbered from 01 as the INI keys are).
std::string ScalarName(const FieldDescriptor& field, std::uint32_t index);
// Writes a value ReadFieldValue gave into scalar index of the field.
void WriteFieldValue(WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index,
                     const FieldValue& value);
// True when scalar index of the field already holds the value (floats bit for bit, so -0 differs
// from 0 and a NaN equals only the same NaN).
bool FieldHoldsValue(const WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index,
                     const FieldValue& value);

// The message a value error shows, the same wherever the value was typed: "Enter a number.",
// "Enter an integer between -32768 and 32767.", "Enter at most 63 characters." ...
std::u16string ValueErrorMessage(ValueError error, const FieldDescriptor& field);
// A short name of the error's kind for lists of bad values ("not a number", "too long").
std::string_view ValueErrorKind(ValueError error);

// Whether an integer box's text is acceptable for a field of this kind; the message when not.
std::optional<std::u16string_view> CheckIntegerText(FieldKind kind, std::u16string_view text);
// Whether a number box's text is acceptable; the message when not.
std::optional<std::u16string_view> CheckNumberText(std::u16string_view text);

} // namespace sv2::weapons
