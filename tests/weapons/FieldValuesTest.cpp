// The value rules every editor of a field shares: what a text reads as, what a field refuses and
// with which message, and the typed writers that store what was read.

#include "weapons/FieldValues.h"

#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace sv2::weapons;

// Looks a field up by weapon type as well as by name, because the types have different parts:
// RocketPosition belongs to the rocket pod and MuzzlePosition to the gun pod.
const FieldDescriptor& Field(std::int32_t type, std::string_view name) {
    const FieldDescriptor* field = FindRecordField(type, name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

TEST(FieldValuesTest, EachKindRefusesWhatItCannotHoldWithTheDialogsMessages) {
    // Rows sit on both sides of each limit. An Int16 field takes -32768 but not 40000, and an
    // Int32 field takes 2147483647 but not one more. 1e39 exceeds the largest float, about 3.4e38,
    // and 1e400 exceeds a double too; both count as not finite. Spaces around a number and a
    // leading plus are accepted, hexadecimal is not. The station code stores 16 units including
    // the terminator, hence at most 15 characters.
    const struct {
        std::int32_t type;
        std::string_view field;
        std::u16string_view text;
        ValueError error;
        std::u16string_view message;
    } cases[] = {
        {kTypeBomb, "StartYear", u"1999", ValueError::None, u""},
        {kTypeBomb, "StartYear", u"-32768", ValueError::None, u""},
        {kTypeBomb, "StartYear", u"40000", ValueError::OutOfRange, kEnterInteger16},
        {kTypeBomb, "StartYear", u"19.5", ValueError::NotInteger, kEnterInteger},
        {kTypeBomb, "StartYear", u"abc", ValueError::NotInteger, kEnterInteger},
        {kTypeBomb, "ClusterBomblets", u"2147483647", ValueError::None, u""},
        {kTypeBomb, "ClusterBomblets", u"2147483648", ValueError::OutOfRange, kEnterInteger},
        {kTypeBomb, "ClusterBomblets", u"99999999999999999999999", ValueError::OutOfRange, kEnterInteger},
        {kTypeBomb, "WeaponFlags", u"4294967295", ValueError::None, u""},
        {kTypeBomb, "WeaponFlags", u"-1", ValueError::OutOfRange, kEnterUnsigned},
        {kTypeBomb, "Mass", u" 12.5 ", ValueError::None, u""},
        {kTypeBomb, "Mass", u"+3e2", ValueError::None, u""},
        {kTypeBomb, "Mass", u"twelve", ValueError::NotNumber, kEnterNumber},
        {kTypeBomb, "Mass", u"0x10", ValueError::NotNumber, kEnterNumber},
        {kTypeBomb, "Mass", u"inf", ValueError::NotFinite, kEnterNumber},
        {kTypeBomb, "Mass", u"nan", ValueError::NotFinite, kEnterNumber},
        {kTypeBomb, "Mass", u"1e39", ValueError::NotFinite, kEnterNumber},
        {kTypeBomb, "Mass", u"1e400", ValueError::NotFinite, kEnterNumber},
        {kTypeRocketPod, "RocketPosition", u"-0.25", ValueError::None, u""},
        {kTypeBomb, "TypeName", std::u16string_view(u"x", 1), ValueError::None, u""},
        {kTypeBomb, "SpecificStationCode", u"123456789012345", ValueError::None, u""},
        {kTypeBomb, "SpecificStationCode", u"1234567890123456", ValueError::TooLong,
         u"Enter at most 15 characters."},
        {kTypeBomb, "ReservedCommon1", u"0", ValueError::NotEditable, u"This field is reserved."},
    };
    for (const auto& c : cases) {
        const FieldDescriptor& field = Field(c.type, c.field);
        FieldValue value;
        const ValueError error = ReadFieldValue(field, c.text, value);
        // Error and message are checked separately because different errors can share a message:
        // on ClusterBomblets 2147483648 is OutOfRange, on StartYear 19.5 is NotInteger, and both
        // show kEnterInteger.
        EXPECT_EQ(error, c.error) << c.field << " " << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(ValueErrorMessage(error, field), c.message) << c.field;
    }
    // A name of 64 characters is one too many.
    FieldValue value;
    EXPECT_EQ(ReadFieldValue(Field(kTypeBomb, "TypeName"), std::u16string(64, u'a'), value),
              ValueError::TooLong);
    EXPECT_EQ(ValueErrorMessage(ValueError::TooLong, Field(kTypeBomb, "TypeName")),
              u"Enter at most 63 characters.");
    // The explicit length 3 keeps the zero unit inside the string; without it the literal would
    // end after the a. Such text is refused, since in a field that ends at its first zero the b
    // would be lost.
    EXPECT_EQ(ReadFieldValue(Field(kTypeBomb, "TypeName"), std::u16string(u"a\0b", 3), value),
              ValueError::NotEditable);
}

TEST(FieldValuesTest, TheBoxChecksAreTheFieldChecks) {
    // These checks return a message, or nullopt when the text is acceptable. The kind matters:
    // 40000 is too large for Int16 and fine for Int32.
    EXPECT_EQ(CheckIntegerText(FieldKind::Int16, u"40000"), kEnterInteger16);
    EXPECT_EQ(CheckIntegerText(FieldKind::Int32, u"40000"), std::nullopt);
    EXPECT_EQ(CheckIntegerText(FieldKind::Int32, u"4.5"), kEnterInteger);
    EXPECT_EQ(CheckNumberText(u"inf"), kEnterNumber);
    EXPECT_EQ(CheckNumberText(u"4.5"), std::nullopt);
}

TEST(FieldValuesTest, WritersStoreWhatWasReadAndNothingElse) {
    WeaponRecord record;
    record.common.WeaponDataType = kTypeRack;
    // Copied after the type is set, so the final comparison differs in nothing but what the
    // writers did.
    WeaponRecord before = record;
    const struct {
        std::string_view field;
        std::uint32_t index;
        std::u16string_view text;
    } writes[] = {{"StartYear", 0, u"-1200"},
                  {"NumWeapons", 0, u"5"},
                  {"WeaponFlags", 0, u"4294967295"},
                  {"Mass", 0, u"-0"},
                  {"AttachmentAngle", 3 * 4 + 2, u"1.5"},
                  {"RightModelName", 0, u"right.lod"}};
    for (const auto& w : writes) {
        const FieldDescriptor& field = Field(kTypeRack, w.field);
        FieldValue value;
        ASSERT_EQ(ReadFieldValue(field, w.text, value), ValueError::None) << w.field;
        // The record must not hold the value yet, or the write would prove nothing. For Mass this
        // also requires that -0 and the stored +0 count as different, although == on floats calls
        // them equal.
        EXPECT_FALSE(FieldHoldsValue(record, field, w.index, value)) << w.field;
        WriteFieldValue(record, field, w.index, value);
        EXPECT_TRUE(FieldHoldsValue(record, field, w.index, value)) << w.field;
    }
    EXPECT_EQ(record.common.StartYear, -1200);
    EXPECT_EQ(record.rack.NumWeapons, 5);
    EXPECT_EQ(record.common.WeaponFlags, 0xFFFFFFFFu);
    // Checks the sign bit, because comparing with 0 would also pass if the minus sign had been
    // lost.
    EXPECT_TRUE(std::signbit(record.common.Mass));
    // Scalars are numbered through the whole array, three to a vector: index 3 x 4 + 2 = 14 is the
    // z of element 4.
    EXPECT_EQ(record.rack.AttachmentAngle[4].z, 1.5f);
    EXPECT_EQ(FieldText(record.rack.RightModelName), u"right.lod");
    // Nothing else moved: put the six fields back and the records are equal.
    record.common.StartYear = 0;
    record.rack.NumWeapons = 0;
    record.common.WeaponFlags = 0;
    record.common.Mass = 0.0f;
    record.rack.AttachmentAngle[4].z = 0.0f;
    std::memset(record.rack.RightModelName, 0, sizeof record.rack.RightModelName);
    EXPECT_EQ(RecordsEqual(record, before), 1);
}

TEST(FieldValuesTest, TextWritersCutAndKeepTheUnitsAfterTheTerminator) {
    WeaponRecord record;
    const FieldDescriptor& code = Field(kTypeBomb, "SpecificStationCode");
    // Twenty letters are cut to 15, which leaves the last of the 16 units for the terminator.
    SetFieldTextOf(record, code, u"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(FieldTextOf(record, code), u"ABCDEFGHIJKLMNO");
    SetFieldTextOf(record, code, u"XY");
    EXPECT_EQ(FieldTextOf(record, code), u"XY");
    // Writing XY touches units 0 to 2 (X, Y and the terminator), so the D from the longer text is
    // still at unit 3.
    EXPECT_EQ(record.common.SpecificStationCode[3], u'D');

    // An edit (a dialog, an imported cell, a batch edit) that changes the text leaves nothing of
    // the old one; one that writes the same text keeps the record's bytes as they are.
    SetFieldTextOf(record, code, u"ABCDEFGHIJKLMNO");
    SetFieldTextOf(record, code, u"XY");
    // The text already reads XY, so nothing is rewritten and the D stays.
    ReplaceFieldTextOf(record, code, u"XY");
    EXPECT_EQ(record.common.SpecificStationCode[3], u'D');
    FieldValue shorter;
    shorter.text = u"Z";
    // Z differs from XY, so this write clears the rest of the field as well; the loop below finds
    // zeros from unit 1 to the end.
    WriteFieldValue(record, code, 0, shorter);
    EXPECT_EQ(FieldTextOf(record, code), u"Z");
    for (std::size_t i = 1; i < std::size(record.common.SpecificStationCode); ++i)
        EXPECT_EQ(record.common.SpecificStationCode[i], u'\0') << i;
}

TEST(FieldValuesTest, ShortestNumbersReadBackExactlyAndScalarsAreNamedLikeColumns) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so that entry is really 16777216. The other
    // entries cover negative zero, a fraction that does not end, and the smallest and largest
    // positive values.
    for (const float value : {0.1f, -0.0f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(), 1234567.0f}) {
        const std::string text = ShortestNumber(value);
        FieldValue read;
        ASSERT_EQ(ReadFieldValue(Field(kTypeBomb, "Mass"), std::u16string(text.begin(), text.end()), read),
                  ValueError::None)
            << text;
        // Compares the bytes, since == would accept +0 for -0.
        EXPECT_EQ(std::memcmp(&read.number, &value, sizeof value), 0) << text;
    }
    // Infinity and NaN can be written as text but not read back: ReadFieldValue refuses both as
    // NotFinite.
    EXPECT_EQ(ShortestNumber(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(ShortestNumber(std::nanf("")), "nan");
    EXPECT_EQ(ScalarName(Field(kTypeBomb, "Mass"), 0), "Mass");
    EXPECT_EQ(ScalarName(Field(kTypeGunPod, "MuzzlePosition"), 1), "MuzzlePosition.y");
    // Scalar 3 x 31 + 2 = 95 is the last of the 96. Names count from 1, so element 31 is called
    // 32. A field with a single vector, like MuzzlePosition, gets no number.
    EXPECT_EQ(ScalarName(Field(kTypeRocketPod, "RocketPosition"), 3 * 31 + 2), "RocketPosition32.z");
    EXPECT_EQ(FieldScalarCount(Field(kTypeRocketPod, "RocketPosition")), 96u);
    EXPECT_EQ(FieldScalarCount(Field(kTypeBomb, "ReservedCommon1")), 0u);
}

} // namespace
