/*
 * Checks how a weapon list is recognised from its first bytes and then loaded from disk. The first
 * test hands short byte sequences to SniffWeaponListKind. The second writes a good list in both
 * forms, loads each back, and then loads files that are cut, empty, absent or without weapons,
 * expecting a fitting error and an empty list.
 */
#include "weapons/WeaponListInput.h"

#include "WeaponIniFixtures.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using namespace sv2::weapons;
using sv2::weapons::testing::FileBytes;
using sv2::weapons::testing::TempFolder;

TEST(WeaponListInputTest, KindIsToldByContent) {
    struct Case {
        std::vector<std::uint8_t> head;
        ListInputKind kind;
    };
    // A binary head is two little-endian 16-bit numbers, the count and then the version. 0x5B 0x57
    // are also the letters "[W", so that case shows that a version of 5 in the next two bytes
    // outweighs a start that looks like text.
    const Case cases[] = {
        {{0xFF, 0xFE, '[', 0}, ListInputKind::Ini},        // UTF-16 text with its byte order mark
        {{'[', 'W', 'e', 'a'}, ListInputKind::Ini},        // ANSI text
        {{0x0A, 0x00, 0x05, 0x00}, ListInputKind::Binary}, // 10 records, version 5
        {{0x5B, 0x57, 0x05, 0x00}, ListInputKind::Binary}, // version 5 whatever the count
        {{0x02, 0x00, 0x04, 0x00}, ListInputKind::Binary}, // another version: still a list file
        {{'[', 'W'}, ListInputKind::Ini},                  // too short for a header
    };
    for (const Case& c : cases)
        EXPECT_EQ(SniffWeaponListKind(c.head), c.kind) << int(c.head[0]) << " " << int(c.head[1]);
}

TEST(WeaponListInputTest, ReadsBothKindsAndNamesWhatIsWrong) {
    TempFolder folder;
    WeaponList source;
    for (std::int32_t type : {kTypeBomb, kTypeRack, kTypeStore}) {
        auto r = NewRecord(type);
        DeriveValues(*r);
        source.Append(std::move(r));
    }
    // Everything below loads or cuts what this call writes, so a failure ends the test here.
    ASSERT_EQ(WriteWeaponList(folder.Internal("Both.ini"), source, kWriteBoth), 1);

    for (const char* name : {"Both.dat", "Both.INI"}) {
        WeaponList list;
        const ListInputResult result = LoadWeaponListInput(folder.Internal(name), list);
        EXPECT_TRUE(result.ok) << name << ": " << result.error;
        EXPECT_EQ(list.Count(), 3) << name;
    }

    auto bytes = FileBytes(folder.Host("Both.dat"));
    // The smallest record has 1000 bytes, so losing 10 damages just the last one; the whole
    // records before it must be dropped too.
    bytes.resize(bytes.size() - 10);
    {
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the load.
        std::ofstream(folder.Host("Cut.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder.Host("Empty.dat"), std::ios::binary);
        std::ofstream(folder.Host("Notes.txt"), std::ios::binary) << "[Notes]\r\nText=no weapons here\r\n";
    }
    struct Failure {
        const char* name;
        const char* error;
    };
    for (const Failure& f : {Failure{"Cut.dat", "is a weapon list file that ends inside a record"},
                             Failure{"Empty.dat", "is empty"}, Failure{"Missing.dat", "cannot be read"},
                             Failure{"Notes.txt", "holds no weapon"}}) {
        WeaponList list;
        const ListInputResult result = LoadWeaponListInput(folder.Internal(f.name), list);
        EXPECT_FALSE(result.ok) << f.name;
        // rfind from position 0 can match only at the start, so this tests for a prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(result.error.rfind(f.error, 0), 0u) << f.name << ": " << result.error;
        EXPECT_EQ(list.Count(), 0) << f.name; // nothing from a damaged file
    }
}

} // namespace
