/*
 * Checks the tables that describe weapon records field by field, and the accessors that read a
 * record through such a description. One test walks the table of each type against the record
 * size; the other fills a rack record through its struct members and reads it back by field name.
 */
#include "weapons/RecordFields.h"

#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace sv2::weapons;

// Every byte of every record is described exactly once, in offset order, under unique names.
TEST(RecordFieldsTest, FieldsTileEachRecord) {
    // Indexed by type, so a new type needs an entry here. Each sum starts with the 34 fields
    // common to the types; type 7 has the 26 and 30 of type 1 plus 5 of its own.
    const std::size_t expectedFieldCounts[] = {34 + 26, 34 + 26 + 30, 34 + 15, 34 + 10,
                                               34 + 23, 34 + 4,       34 + 11, 34 + 26 + 30 + 5};
    for (std::int32_t type = 0; type < kTypeCount; ++type) {
        const auto fields = RecordFields(type);
        EXPECT_EQ(fields.size(), expectedFieldCounts[type]) << "type " << type;
        // Holds the offset at which the next field must start. A gap or an overlap shows up as a
        // mismatch at the field after it.
        std::uint32_t next = 0;
        std::set<std::string_view> names;
        for (const FieldDescriptor& f : fields) {
            EXPECT_EQ(f.offset, next) << "type " << type << " field " << f.name;
            next = f.offset + FieldWidth(f);
            EXPECT_TRUE(names.insert(f.name).second) << "duplicate " << f.name;
        }
        EXPECT_EQ(next, RecordSize(type)) << "type " << type;
    }
    EXPECT_TRUE(RecordFields(8).empty());
}

// The pointer outlives the call, which works as long as RecordFields returns a view of lasting
// storage and not a container by value.
const FieldDescriptor* Find(std::int32_t type, std::string_view name) {
    for (const FieldDescriptor& f : RecordFields(type))
        if (f.name == name)
            return &f;
    return nullptr;
}

TEST(RecordFieldsTest, AccessorsReadTheRecordsFields) {
    WeaponRecord rack;
    rack.common.WeaponDataType = kTypeRack;
    SetFieldText(rack.common.TypeName, u"TER-9");
    rack.rack.NumWeapons = 3;
    rack.rack.AttachmentAngle[2] = {1.5f, 2.5f, 3.5f};
    rack.rack.MaxFuelAmount = 99.0f;
    rack.common.StationClass = 8;

    const FieldDescriptor* name = Find(kTypeRack, "TypeName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(FieldTextOf(rack, *name), u"TER-9");
    const FieldDescriptor* angles = Find(kTypeRack, "AttachmentAngle");
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles->kind, FieldKind::Vector3);
    EXPECT_EQ(angles->count, 6);
    // Elements are counted in floats, while count is in vectors: the third angle's y is 2 * 3 + 1
    // = 7.
    EXPECT_EQ(FieldFloat(rack, *angles, 2 * 3 + 1), 2.5f);
    EXPECT_EQ(FieldInt32(rack, *Find(kTypeRack, "NumWeapons")), 3);
    EXPECT_EQ(FieldFloat(rack, *Find(kTypeRack, "MaxFuelAmount")), 99.0f);
    EXPECT_EQ(FieldUInt32(rack, *Find(kTypeRack, "StationClass")), 8u);
    EXPECT_EQ(Find(kTypeRack, "RocketPosition"), nullptr);
    EXPECT_EQ(Find(kTypeRocketPod, "RocketPosition")->count, 32);
    EXPECT_EQ(Find(kTypeCruiseMissile, "IsDecoy")->offset, 2018);
    EXPECT_EQ(Find(kTypeStore, "JammerFlags")->kind, FieldKind::UInt32);
}

} // namespace
