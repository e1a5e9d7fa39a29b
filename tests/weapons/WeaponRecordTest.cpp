/*
 * Checks the byte-level rules of WeaponRecord: its size by type, creation, copying, comparison and
 * text fields. The storage is 2024 bytes for every type, but the type code inside the record
 * decides how many of them count. Copying and comparing both go by that size, so a code outside 0
 * to 7, whose size is 0, affects them as well.
 */
#include "weapons/WeaponRecord.h"

#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace sv2::weapons;

TEST(WeaponRecordTest, RecordSizeFollowsTheTypeCode) {
    // Indexed by type code. The largest entry, 2024 for code 7, is also the size of the whole
    // storage checked below.
    const std::size_t expected[] = {1000, 2004, 1832, 1100, 1380, 1036, 1200, 2024};
    for (std::int32_t type = 0; type < kTypeCount; ++type)
        EXPECT_EQ(RecordSize(type), expected[type]) << "type " << type;
    EXPECT_EQ(RecordSize(-1), 0u);
    EXPECT_EQ(RecordSize(8), 0u);
    EXPECT_EQ(sizeof(WeaponRecord), 2024u);
}

TEST(WeaponRecordTest, NewRecordIsZeroFilledWithItsType) {
    for (std::int32_t type = 0; type < kTypeCount; ++type) {
        auto record = NewRecord(type);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->common.WeaponDataType, type);
        // Comparing the full storage, rather than calling RecordsEqual, also covers the bytes past
        // the type's own size.
        WeaponRecord expected;
        expected.common.WeaponDataType = type;
        EXPECT_TRUE(
            std::equal(std::begin(record->bytes), std::end(record->bytes), std::begin(expected.bytes)));
    }
    EXPECT_FALSE(NewRecord(8));
    EXPECT_FALSE(NewRecord(-1));
}

TEST(WeaponRecordTest, CopyIsByteForByteAndCompareSeesEveryByte) {
    auto missile = NewRecord(kTypeMissile);
    SetFieldText(missile->common.TypeName, u"AIM-X");
    missile->Motor().BoosterEffectHandle = -1;
    missile->bytes[2003] = 0x5a; // last byte of a missile
    auto copy = CopyRecord(*missile);
    ASSERT_TRUE(copy);
    EXPECT_EQ(RecordsEqual(*missile, *copy), 1);
    EXPECT_EQ(copy->bytes[2003], 0x5a);

    // A unit after the terminator of FullName counts.
    copy->common.FullName[100] = u'x';
    EXPECT_EQ(RecordsEqual(*missile, *copy), 0);
    // Each change is undone before the next one, so every mismatch comes from a single field.
    copy->common.FullName[100] = 0;
    // So do reserved bytes and run-time slots.
    copy->common.ReservedCommon3[1] = 1;
    EXPECT_EQ(RecordsEqual(*missile, *copy), 0);
    copy->common.ReservedCommon3[1] = 0;
    copy->common.RuntimePointer = 7;
    EXPECT_EQ(RecordsEqual(*missile, *copy), 0);
}

TEST(WeaponRecordTest, CompareLooksOnlyAtTheTypesSize) {
    auto a = NewRecord(kTypeBomb);
    auto b = NewRecord(kTypeBomb);
    b->bytes[1000] = 1; // beyond a bomb's 1000 bytes: not part of the record
    EXPECT_EQ(RecordsEqual(*a, *b), 1);
    b->bytes[999] = 1;
    EXPECT_EQ(RecordsEqual(*a, *b), 0);

    auto c = NewRecord(kTypeGunPod);
    EXPECT_EQ(RecordsEqual(*a, *c), 0) << "different types are never equal";

    // Invalid codes compare as size 0; copies of them are refused.
    a->common.WeaponDataType = 9;
    b->common.WeaponDataType = 9;
    // Byte 999 still differs between the two, so a result of 1 shows that with size 0 no byte is
    // compared.
    EXPECT_EQ(RecordsEqual(*a, *b), 1);
    EXPECT_FALSE(CopyRecord(*a));
}

TEST(WeaponRecordTest, TextFieldsAreCutAndTerminated) {
    WeaponRecord record;
    // TypeName holds 64 units, so 63 is the longest text that leaves room for the terminator. The
    // 66 units tried next lose their last three.
    const std::u16string sixtyThree(63, u'a');
    SetFieldText(record.common.TypeName, sixtyThree);
    EXPECT_EQ(FieldText(record.common.TypeName), sixtyThree);
    SetFieldText(record.common.TypeName, sixtyThree + u"bcd");
    EXPECT_EQ(FieldText(record.common.TypeName), sixtyThree);
    EXPECT_EQ(record.common.TypeName[63], u'\0');

    // A damaged field without a terminator reads as its whole capacity, never beyond.
    std::fill(std::begin(record.common.SpecificStationCode), std::end(record.common.SpecificStationCode),
              u'Z');
    EXPECT_EQ(FieldText(record.common.SpecificStationCode).size(), 16u);
}

} // namespace
