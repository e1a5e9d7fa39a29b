#pragma once

// A description of every field of every record layout: name (the field's name in the record
// tables, which is also its INI key where it has one), offset, kind and extent. Generic code -
// the JSON dump, field-by-field views, future editors - walks these instead of naming each field.
// Each type's table lists the common part and then the type's own fields, in offset order, and
// covers every byte of the record exactly once.

#include <cstdint>
#include <span>
#include <string_view>

namespace sv2::weapons {

union WeaponRecord;

enum class FieldKind : std::uint8_t {
    Text,    // UTF-16 text of `count` units (terminated within them)
    Int16,   // int16
    Int32,   // int32
    UInt32,  // uint32 bits
    Float,   // float32
    Vector3, // `count` Vector3 values (an array when count > 1)
    Bytes,   // `count` reserved bytes
};

struct FieldDescriptor {
    std::string_view name; // empty: no field
    std::uint16_t offset = 0;
    FieldKind kind = FieldKind::Bytes;
    std::uint16_t count = 0; // text units, Vector3 elements or bytes; 1 for the other kinds

    friend bool operator==(const FieldDescriptor&, const FieldDescriptor&) = default;
};

// Byte width of a field.
std::uint32_t FieldWidth(const FieldDescriptor& field);

// The fields of a type's record; empty for an invalid code.
std::span<const FieldDescriptor> RecordFields(std::int32_t type);
// The fields of the common part alone (the first fields of every type's table).
std::span<const FieldDescriptor> CommonFields();

// Reads a scalar field of a record (the kind must match T's width; the bytes are copied, so any
// alignment is fine).
std::int16_t FieldInt16(const WeaponRecord& record, const FieldDescriptor& field);
std::int32_t FieldInt32(const WeaponRecord& record, const FieldDescriptor& field);
std::uint32_t FieldUInt32(const WeaponRecord& record, const FieldDescriptor& field);
float FieldFloat(const WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index = 0);
// Text up to its terminator (the whole field when it has none).
std::u16string_view FieldTextOf(const WeaponRecord& record, const FieldDescriptor& field);

// Writes a scalar field of a record: the typed counterparts of the readers above (the kind must
// match T's width).
void SetFieldInt16(WeaponRecord& record, const FieldDescriptor& field, std::int16_t value);
void SetFieldInt32(WeaponRecord& record, const FieldDescriptor& field, std::int32_t value);
void SetFieldUInt32(WeaponRecord& record, const FieldDescriptor& field, std::uint32_t value);
void SetFieldFloat(WeaponRecord& record, const FieldDescriptor& field, float value, std::uint32_t index = 0);
// Stores text cut to count - 1 units and terminated; the units after the terminator stay as they are
// (they are part of the record's bytes).
void SetFieldTextOf(WeaponRecord& record, const FieldDescriptor& field, std::u16string_view text);
// An edit of a text field: SetFieldTextOf, but a text that changes also clears the units after its
// terminator. They are what the field held before (part of the record's bytes and its comparison),
// which no INI file carries, so a renamed weapon would otherwise never compare equal to itself
// saved and loaded again. A text that stays as it was keeps them.
void ReplaceFieldTextOf(WeaponRecord& record, const FieldDescriptor& field, std::u16string_view text);

// The field of a type's record with this name; null when the type has none.
const FieldDescriptor* FindRecordField(std::int32_t type, std::string_view name);

} // namespace sv2::weapons
