/*
 * Checks the lookups that turn type codes and single bits into display text, and the functions
 * that build a list row from them. The plain lookups answer an unknown value with empty text,
 * while the station class column shows one space instead. WeaponColumnText picks a cell by index:
 * name, type, station class and weight.
 */
#include "weapons/WeaponTables.h"
#include "weapons/WeaponRowText.h"

#include "weapons/WeaponRecord.h"

#include <gtest/gtest.h>

namespace {

using namespace sv2::weapons;

TEST(WeaponTablesTest, TypeTexts) {
    EXPECT_EQ(WeaponTypeText(0), u"Bomb");
    EXPECT_EQ(WeaponTypeText(4), u"Misc. Store");
    EXPECT_EQ(WeaponTypeText(7), u"Cruise Missile");
    EXPECT_EQ(WeaponTypeText(8), u"");
    EXPECT_EQ(WeaponTypeText(-1), u"");
}

TEST(WeaponTablesTest, SingleBitLookups) {
    // The argument must have exactly one bit set. Bit 24 is the last entry, so bit 25 gives empty
    // text, as do 0 and 3, which has two bits.
    EXPECT_EQ(StationClassText(1u << 0), u"BOMB");
    EXPECT_EQ(StationClassText(1u << 15), u"RP");
    EXPECT_EQ(StationClassText(1u << 24), u"RFT");
    EXPECT_EQ(StationClassText(1u << 25), u"");
    EXPECT_EQ(StationClassText(0), u"");
    EXPECT_EQ(StationClassText(3), u"");

    EXPECT_EQ(NationWord(1u << 0), u"NATO");
    EXPECT_EQ(NationWord(1u << 18), u"YUGOSLAVIA");
    EXPECT_EQ(NationWord(1u << 19), u"");

    EXPECT_EQ(RackTypeText(1), u"2BR");
    EXPECT_EQ(RackTypeText(128), u"ATR");
    EXPECT_EQ(RackTypeText(256), u"");
    EXPECT_EQ(RackTypeText(3), u"");
    // The lines below dereference the result, so a null pointer has to end the test here.
    ASSERT_NE(FindRackType(16), nullptr);
    EXPECT_EQ(FindRackType(16)->carriedClasses, 512u);
    // The value is a mask that can name several classes: 320 is 256 + 64.
    EXPECT_EQ(FindRackType(128)->carriedClasses, 320u);
}

TEST(WeaponTablesTest, StationClassColumnFollowsTheRowRules) {
    struct Case {
        std::int32_t type;
        std::uint32_t stationClass;
        std::uint32_t flags;
        std::u16string_view expected;
    };
    // For a rack the same field is read through the rack table, so 8 gives TER and 1 << 8, one
    // past that table's last bit, gives a space. The unknown type 9 takes the ordinary station
    // class path.
    const Case cases[] = {
        {kTypeMissile, kStationIRM, kFlagRocketPod, u"[RP]"}, // rocket-pod missile whatever its class
        {kTypeMissile, 0, kFlagRocketPod, u"[RP]"},
        {kTypeMissile, kStationIRM, 0, u"IRM"},
        {kTypeBomb, kStationBOMB | kStationLGB, 0, u" "}, // two bits
        {kTypeBomb, 0, 0, u" "},
        {kTypeBomb, 1u << 30, 0, u" "},                     // beyond the table
        {kTypeBomb, kStationBOMB, kFlagRocketPod, u"BOMB"}, // only missiles show [RP]
        {kTypeRack, 8, 0, u"TER"},
        {kTypeRack, 1u << 8, 0, u" "},
        {kTypeRack, 0, 0, u" "},
        {kTypeFuelTank, kStationFT, 0, u"FT"},
        {9, kStationFT, 0, u"FT"},
    };
    for (const Case& c : cases) {
        WeaponRecord record;
        record.common.WeaponDataType = c.type;
        record.common.StationClass = c.stationClass;
        record.common.WeaponFlags = c.flags;
        EXPECT_EQ(StationClassColumnText(record), c.expected)
            << "type " << c.type << " class " << c.stationClass;
    }
}

TEST(WeaponTablesTest, RowTextsOfTheFourColumns) {
    struct Case {
        std::int32_t type;
        float mass;
        std::u16string_view dataType;
        std::u16string_view weight;
    };
    // Weights are rounded to the nearest whole number, not cut: 999.5 becomes 1000, while 226.4
    // and 0.49 go down to 226 and 0. Type 12 has no type text but still shows its weight.
    const Case cases[] = {
        {kTypeBomb, 226.4f, u"Bomb", u"226"},
        {kTypeMissile, 0.0f, u"Missile", u"0"},
        {kTypeCruiseMissile, 999.5f, u"Cruise Missile", u"1000"},
        {kTypeStore, 0.49f, u"Misc. Store", u"0"},
        {kTypeRack, 1500.0f, u"Weapons Rack", u"1500"},
        {12, 7.0f, u"", u"7"},
    };
    for (const Case& c : cases) {
        WeaponRecord record;
        record.common.WeaponDataType = c.type;
        record.common.Mass = c.mass;
        // One stored value serves all rows: its bit reads as BOMB in the station table and as 2BR
        // in the rack table.
        record.common.StationClass = kStationBOMB;
        SetFieldText(record.common.TypeName, u"Mk.82 Snakeye");
        EXPECT_EQ(WeaponColumnText(record, 0), u"Mk.82 Snakeye");
        EXPECT_EQ(WeaponColumnText(record, 1), c.dataType);
        EXPECT_EQ(WeaponColumnText(record, 2), c.type == kTypeRack ? u"2BR" : u"BOMB") << c.type;
        EXPECT_EQ(WeaponColumnText(record, 3), c.weight) << c.mass;
        // Indexes 0 to 3 are the columns, so 4 is the first one past the end and gives empty text.
        EXPECT_EQ(WeaponColumnText(record, 4), u"");
    }
    EXPECT_EQ(kWeaponColumns[3].heading, u"Weight (kg)");
}

} // namespace
