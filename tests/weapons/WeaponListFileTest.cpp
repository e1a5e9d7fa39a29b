/*
 * The tests take weapon lists through their binary form in memory, on disk and through the file
 * manager. FillMixedList supplies the common data, SerializeWeaponList turns a list into bytes,
 * and ParseWeaponList turns bytes into a WeaponArray. The bytes are a 16-bit count, a 16-bit
 * version of 5, then for each record a four-byte type tag and a body whose size depends on the
 * type. The last fixture swaps the global file manager for its own during a test and puts the old
 * one back afterwards.
 */
#include "weapons/WeaponListFile.h"

#include "files/CatalogBuilder.h"
#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace sv2::weapons;
namespace fs = std::filesystem;

// One record of every type, with fields of every kind set and derived values applied, plus a
// unit after a terminator and a reserved byte so that the round trip is seen to keep every byte.
void FillMixedList(WeaponList& list, int copies = 1) {
    // Records come out as one full round of types per copy, so with eight types the record of type
    // t in copy n has index n * 8 + t.
    for (int n = 0; n < copies; ++n) {
        for (std::int32_t type = 0; type < kTypeCount; ++type) {
            auto r = NewRecord(type);
            std::u16string name = u"Weapon ";
            name += static_cast<char16_t>(u'A' + type);
            // The number of x's repeats every five copies, so text lengths vary between copies.
            // Copy 2 of type 1 is named "Weapon Bxx".
            name += std::u16string(static_cast<std::size_t>(n % 5), u'x');
            SetFieldText(r->common.TypeName, name);
            r->common.FullName[120] = u'#';
            r->common.ReservedCommon1[2] = 0x7f;
            // Copies of one type all get different masses, so records of that type that were
            // swapped would not compare equal. Type 2 in copy 1 weighs 100.5 + 21 = 121.5.
            r->common.Mass = 100.5f + static_cast<float>(type * 10 + n);
            r->common.Diameter = 0.3f;
            r->common.Length = 2.5f;
            r->common.DragArea = 1.0f;
            r->common.AttachmentType = 0x5;
            switch (type) {
            case kTypeBomb:
            case kTypeMissile:
            case kTypeCruiseMissile:
                r->Guided().WarheadType = 0;
                r->Guided().Explosives = 250;
                r->Guided().GuidanceType = type == kTypeBomb ? 4 : 12;
                r->Guided().LaunchReliability = 90;
                r->Guided().SeekerRange = 15000;
                // Bombs share the guided fields with the missiles but are kept away from Motor(),
                // which is used for the two missile types.
                if (type != kTypeBomb) {
                    r->Motor().Duration = 40;
                    r->Motor().SustainerPosition = {1.0f, -2.0f, 0.5f};
                    SetFieldText(r->Motor().BoosterSoundName, u"boost.wav");
                }
                if (type == kTypeCruiseMissile)
                    r->cruiseMissile.cruise.IsDecoy = 1;
                break;
            case kTypeRocketPod:
                r->rocketPod.NumRockets = 19;
                r->rocketPod.ROF = 10;
                // Index 18 is the last of the 19 rockets, so the far end of the used positions is
                // covered. The rack below does the same with index 5 of 6.
                r->rocketPod.RocketPosition[18] = {0.1f, 0.2f, 0.3f};
                break;
            case kTypeGunPod:
                r->gunPod.EjectVelocity = {3, 2, 1};
                break;
            case kTypeStore:
                r->store.StoreType = 7;
                SetFieldText(r->store.SeekerNodeName, u"seeker");
                break;
            case kTypeFuelTank:
                r->fuelTank.MaxFuelAmount = 1200;
                break;
            case kTypeRack:
                r->common.StationClass = 32;
                r->rack.NumWeapons = 6;
                r->rack.AttachmentAngle[5] = {0.5f, 0, -0.5f};
                break;
            }
            // Deriving has to follow the type's own fields, and the weapon value comes last so
            // that it is computed from the finished record. Parsing replaces the stored value, so
            // any other number here would break the byte-for-byte comparisons.
            DeriveValues(*r);
            r->common.WeaponValue = ComputeWeaponValue(*r); // what a read will compute
            list.Append(std::move(r));
        }
    }
}

// The data is the same on each call, so a test can compare a file or an array with a fresh call
// instead of keeping the original.
std::vector<std::uint8_t> MixedFileBytes(int copies = 1) {
    WeaponList list;
    FillMixedList(list, copies);
    return SerializeWeaponList(list);
}

TEST(WeaponListFileTest, BinaryRoundTripOfMixedRecords) {
    WeaponList list;
    FillMixedList(list, 2);
    // Gives the list a current node first, otherwise the check for -1 after writing could pass
    // without the writer having done anything.
    list.Seek(3);
    const std::vector<std::uint8_t> bytes = SerializeWeaponList(list);
    EXPECT_EQ(list.CurrentIndex(), -1) << "writing leaves the list without a current node";

    // Four bytes of header, then a four-byte tag and a body of the type's size for each record.
    std::size_t expectedSize = 4;
    for (const WeaponRecord* r : list)
        expectedSize += 4 + RecordSize(r->common.WeaponDataType);
    ASSERT_EQ(bytes.size(), expectedSize);
    // The count is stored low byte first: two copies of eight types give 16, 0. The version
    // follows as 5, 0.
    EXPECT_EQ(bytes[0], 16);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 5);
    EXPECT_EQ(bytes[3], 0);

    WeaponArray array;
    // The last argument asks for room beyond the records in the file, so 16 records and 3 extra
    // give a capacity of 19. The cursor ends on the last record read, index 15.
    const ListFileResult result = ParseWeaponList(bytes, array, 3);
    ASSERT_TRUE(result.Ok()) << DescribeListFileError(result.error);
    EXPECT_EQ(result.recordsRead, 16);
    EXPECT_EQ(result.offset, bytes.size());
    EXPECT_EQ(array.Capacity(), 19) << "count plus the extra room";
    EXPECT_TRUE(array.FixedCapacity());
    EXPECT_EQ(array.Cursor(), 15);
    int i = 0;
    for (const WeaponRecord* r : list) {
        ASSERT_NE(array.At(i), nullptr);
        EXPECT_EQ(RecordsEqual(*r, *array.At(i)), 1) << "record " << i;
        ++i;
    }
    // Writing what was read gives the same bytes again.
    WeaponList again;
    // The list owns its records, so it gets copies and the array keeps its own.
    for (const auto& r : array.Records())
        again.Append(CopyRecord(*r));
    EXPECT_EQ(SerializeWeaponList(again), bytes);
}

TEST(WeaponListFileTest, ReadingSetsOnlyRuntimePointerAndWeaponValue) {
    WeaponList list;
    auto bomb = NewRecord(kTypeBomb);
    // DeriveValues is not run on this record, so the file carries numbers that do not fit
    // together. Reading clears the pointer and recomputes the value, here 125 from 250 of
    // explosives in place of the stored -1, and leaves the other derived fields alone.
    bomb->common.RuntimePointer = 0xdeadbeef;
    bomb->common.WeaponValue = -1;
    bomb->Guided().Explosives = 250;
    bomb->common.StationClass = 1u << 20; // not what the derived step would give: kept
    bomb->common.CrossSectionArea = 42;   // likewise
    list.Append(std::move(bomb));
    WeaponArray array;
    ASSERT_TRUE(ParseWeaponList(SerializeWeaponList(list), array, 0).Ok());
    const WeaponRecord& read = *array.At(0);
    EXPECT_EQ(read.common.RuntimePointer, 0u);
    EXPECT_EQ(read.common.WeaponValue, 125.0f);
    EXPECT_EQ(read.common.StationClass, 1u << 20);
    EXPECT_EQ(read.common.CrossSectionArea, 42.0f);
}

TEST(WeaponListFileTest, VersionFourYieldsNothing) {
    std::vector<std::uint8_t> bytes = MixedFileBytes();
    // Byte 2 is the low byte of the version. The records behind it are intact, so an empty array
    // shows that the version is checked before any record is taken. The version found is still
    // reported.
    bytes[2] = 4;
    WeaponArray array;
    const ListFileResult result = ParseWeaponList(bytes, array, 0);
    EXPECT_EQ(result.error, ListFileError::BadVersion);
    EXPECT_EQ(result.version, 4);
    EXPECT_EQ(array.Count(), 0);
}

TEST(WeaponListFileTest, FileCutInItsThirdRecordKeepsTwo) {
    const std::vector<std::uint8_t> whole = MixedFileBytes();
    // Records 0 and 1 are a bomb (1000) and a missile (2004); the third starts after them.
    const std::size_t thirdStart = 4 + (4 + 1000) + (4 + 2004);
    // The third record starts at 4 + 1004 + 2008 = 3016. The cuts fall one byte into its tag,
    // right after the tag, and inside its body. All three report offset 3016, the start of the
    // broken record and not the place where the bytes ran out.
    for (std::size_t cut : {thirdStart + 1, thirdStart + 4, thirdStart + 4 + 1831}) {
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        WeaponArray array;
        const ListFileResult result = ParseWeaponList(bytes, array, 0);
        EXPECT_EQ(result.error, ListFileError::ShortRecord) << cut;
        EXPECT_EQ(result.offset, thirdStart);
        ASSERT_EQ(array.Count(), 2) << cut;
        EXPECT_EQ(array.At(1)->common.WeaponDataType, kTypeMissile);
    }
}

// Header and record bytes for the table below.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> header, int records = 0, int tag = 0) {
    std::vector<std::uint8_t> out;
    for (int b : header)
        out.push_back(static_cast<std::uint8_t>(b));
    // The number of records is independent of the count in the header, so the table can make the
    // two disagree. The bodies are zeros of the right size for the tag.
    for (int i = 0; i < records; ++i) {
        const std::int32_t t = tag;
        out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&t),
                   reinterpret_cast<const std::uint8_t*>(&t) + 4);
        out.resize(out.size() + RecordSize(tag), 0);
    }
    return out;
}

TEST(WeaponListFileTest, BadHeadersAndRecords) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ListFileError error;
        int recordsRead;
    };
    std::vector<std::uint8_t> badTagSecond = Bytes({2, 0, 5, 0}, 1, kTypeGunPod);
    // Tags run from 0 to 7, so 8 is the first one out of range. The 2024 bytes added after it make
    // sure the tag itself is what fails, not a lack of data.
    const std::int32_t eight = 8;
    badTagSecond.insert(badTagSecond.end(), reinterpret_cast<const std::uint8_t*>(&eight),
                        reinterpret_cast<const std::uint8_t*>(&eight) + 4);
    badTagSecond.resize(badTagSecond.size() + 2024, 0);
    std::vector<std::uint8_t> tagOnly = Bytes({1, 0, 5, 0});
    tagOnly.insert(tagOnly.end(), {3, 0, 0}); // three bytes of a tag
    std::vector<std::uint8_t> negativeTag = Bytes({1, 0, 5, 0});
    negativeTag.insert(negativeTag.end(), {0xff, 0xff, 0xff, 0xff});

    // A count of 0 or less, such as fd ff for -3, is an empty list and no error, even with records
    // behind it. Records beyond the count are ignored, while a count that is too high keeps the
    // whole records and reports ShortRecord. Both version bytes matter, so 0x0105 is refused.
    const Case cases[] = {
        {"empty file", {}, ListFileError::ShortHeader, 0},
        {"one byte", Bytes({1}), ListFileError::ShortHeader, 0},
        {"no version", Bytes({1, 0, 5}), ListFileError::ShortHeader, 0},
        {"version 4", Bytes({1, 0, 4, 0}, 1), ListFileError::BadVersion, 0},
        {"version 0x0105", Bytes({1, 0, 5, 1}, 1), ListFileError::BadVersion, 0},
        {"count 0", Bytes({0, 0, 5, 0}, 1), ListFileError::None, 0},
        {"negative count", Bytes({0xfd, 0xff, 5, 0}, 2), ListFileError::None, 0},
        {"count above the records", Bytes({3, 0, 5, 0}, 2), ListFileError::ShortRecord, 2},
        {"count below the records", Bytes({1, 0, 5, 0}, 2), ListFileError::None, 1},
        {"huge count, no records", Bytes({0xff, 0x7f, 5, 0}), ListFileError::ShortRecord, 0},
        {"bad tag second", badTagSecond, ListFileError::BadTag, 1},
        {"negative tag", negativeTag, ListFileError::BadTag, 0},
        {"cut inside a tag", tagOnly, ListFileError::ShortRecord, 0},
    };
    for (const Case& c : cases) {
        WeaponArray array;
        const ListFileResult result = ParseWeaponList(c.bytes, array, 2);
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(result.recordsRead, c.recordsRead) << c.what;
        EXPECT_EQ(array.Count(), c.recordsRead) << c.what;
        // The reservation never exceeds what the bytes can hold plus the extra room.
        const std::size_t holdable = c.bytes.size() > 4 ? (c.bytes.size() - 4) / 1004 : 0;
        // The count in the header is not trusted for memory. With a count of 0x7fff and no
        // records, nothing is holdable and the capacity may be 2 at most, not 32769. The divisor
        // 1004 is a tag plus a bomb's 1000 bytes.
        EXPECT_LE(static_cast<std::size_t>(array.Capacity()), holdable + 2) << c.what;
    }
}

TEST(WeaponListFileTest, ExtraRoomThatCannotBeReservedFailsTheRead) {
    WeaponArray array;
    // All eight records in the bytes are good, but when the room asked for cannot be reserved none
    // of them is read.
    const ListFileResult result = ParseWeaponList(MixedFileBytes(), array, 65535);
    EXPECT_EQ(result.error, ListFileError::NoRoom);
    EXPECT_EQ(array.Count(), 0);
}

TEST(WeaponListFileTest, UnwritableListsGiveNoBytes) {
    WeaponList invalid;
    FillMixedList(invalid);
    // One bad type refuses the whole list, not just that record. An empty result is a clear sign
    // of failure because a valid list without records still gives the four header bytes.
    invalid.Seek(2)->common.WeaponDataType = 9;
    EXPECT_TRUE(SerializeWeaponList(invalid).empty());

    WeaponList empty;
    EXPECT_EQ(SerializeWeaponList(empty), (std::vector<std::uint8_t>{0, 0, 5, 0}));
}

// Gives each test a temporary folder with a random name, so that runs at the same time are
// unlikely to meet, and removes it with everything in it afterwards.
class WeaponListFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("sv2-listfile-" + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::u16string Internal(const std::string& name) const {
        return sv2::platform::ToInternalPath((m_dir / name).string());
    }
    // A file that cannot be opened gives an empty vector, so a missing file fails a comparison
    // with real contents instead of stopping the test.
    std::vector<std::uint8_t> Contents(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counts what lies directly in the folder, which shows temporary files left behind by a write.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    fs::path m_dir;
};

TEST_F(WeaponListFileOnDiskTest, WritesTheSerializedBytes) {
    WeaponList list;
    FillMixedList(list);
    ASSERT_EQ(WriteWeaponListFile(Internal("WeaponData.dat"), list), 1);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(Contents("WeaponData.dat"), MixedFileBytes());
}

// A write that fails part-way (here: the file-size limit is hit after 4096 bytes) reports 0 and
// leaves the previous file whole; no temporary file is left behind.
TEST_F(WeaponListFileOnDiskTest, WriteFailureKeepsTheOldFile) {
    WeaponList small;
    auto tank = NewRecord(kTypeFuelTank);
    SetFieldText(tank->common.TypeName, u"Old tank");
    small.Append(std::move(tank));
    ASSERT_EQ(WriteWeaponListFile(Internal("WeaponData.dat"), small), 1);
    const std::vector<std::uint8_t> before = Contents("WeaponData.dat");
    // The old file is 1044 bytes and fits under the 4096-byte limit set below. The mixed list does
    // not, since its first three records alone go beyond 4851 bytes.
    ASSERT_EQ(before.size(), 4u + 4 + 1036);

    WeaponList big;
    FillMixedList(big);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write call fails instead and the writer has an error to handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = WriteWeaponListFile(Internal("WeaponData.dat"), big);
    // The limit and the handler are restored before any check runs, so a failed check cannot leave
    // them in force for later tests or for the test program's own output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(Contents("WeaponData.dat"), before);
    EXPECT_EQ(EntryCount(), 1u);

    // A list that cannot be written as a valid file does not touch the old file either.
    big.Seek(0)->common.WeaponDataType = 12;
    EXPECT_EQ(WriteWeaponListFile(Internal("WeaponData.dat"), big), 0);
    EXPECT_EQ(Contents("WeaponData.dat"), before);
}

TEST_F(WeaponListFileOnDiskTest, MissingFolderIsAFailure) {
    WeaponList list;
    FillMixedList(list);
    // The writer does not create the missing folder.
    EXPECT_EQ(WriteWeaponListFile(Internal("no-such-folder/WeaponData.dat"), list), 0);
}

} // namespace

namespace {

using namespace sv2::weapons;
namespace fs = std::filesystem;

// A running file manager whose current directory is a temporary folder, for the length of a test.
class ReadThroughFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("sv2-listread-" + std::to_string(rd()));
        fs::create_directories(m_dir / "game");
        // Saved before the first check, because TearDown runs even when SetUp stops at a failed
        // ASSERT and would otherwise put back a null pointer.
        m_savedManager = sv2::framework::gFileManager;
        ASSERT_EQ(m_manager.Start(), 1);
        sv2::framework::gFileManager = &m_manager;
        // ReadWeaponListFile takes no path, so the current directory decides which WeaponData.dat
        // on the disk it finds.
        ASSERT_EQ(m_manager.ChangeDirectory(sv2::platform::ToInternalPath(m_dir.string())), 1);
    }
    void TearDown() override {
        // The global pointer is put back first so that it does not name a stopped manager. The
        // folder goes last, because a catalog mounted by the manager lies inside it.
        sv2::framework::gFileManager = m_savedManager;
        m_manager.Stop();
        fs::remove_all(m_dir);
    }
    void WriteDisk(const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the test reads it.
        std::ofstream(m_dir / "WeaponData.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void MountCatalogHolding(const std::vector<std::uint8_t>& bytes) {
        sv2::files::CatalogBuilder builder;
        // The catalog holds the list under the same name as the disk file, so the source argument
        // alone decides between them. A failed ASSERT in this helper ends the helper, not the
        // calling test.
        ASSERT_TRUE(builder.AddFile(u"WeaponData.dat", bytes));
        const std::u16string path =
            sv2::platform::ToInternalPath((m_dir / "game" / "ObjectData001.CAT").string());
        ASSERT_TRUE(builder.WriteTo(path));
        ASSERT_EQ(m_manager.MountCatalog(path, 1), 1);
    }

    fs::path m_dir;

private:
    sv2::files::fmgFileManagerClass m_manager;
    // Not owned: the manager that was in place before the test.
    sv2::files::fmgIFileManagerClass* m_savedManager = nullptr;
};

TEST_F(ReadThroughFileManagerTest, SourceSelectsDiskOrCatalog) {
    // The disk holds two copies of the mixed records, the catalog one copy.
    WriteDisk(MixedFileBytes(2));
    MountCatalogHolding(MixedFileBytes(1));

    WeaponArray disk;
    // Source 1 is the disk, 2 the catalog, and 0 tries the disk first. The counts, 16 on disk and
    // 8 in the catalog, show which one was read.
    EXPECT_EQ(ReadWeaponListFile(1, disk, 5), 1);
    EXPECT_EQ(disk.Count(), 16);
    EXPECT_EQ(disk.Capacity(), 21);

    WeaponArray stock;
    EXPECT_EQ(ReadWeaponListFile(2, stock, 0), 1);
    EXPECT_EQ(stock.Count(), 8);

    WeaponArray either;
    EXPECT_EQ(ReadWeaponListFile(0, either, 0), 1);
    EXPECT_EQ(either.Count(), 16) << "disk first";

    // What came through the file manager equals what the bytes parse to.
    WeaponArray parsed;
    ASSERT_TRUE(ParseWeaponList(MixedFileBytes(2), parsed, 0).Ok());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(RecordsEqual(*disk.At(i), *parsed.At(i)), 1) << i;
}

// A list larger than the reader's chunk, so that records and tags straddle chunk boundaries.
// Every record equals what the bytes parse to, and the room beyond a record's size is zero, as in
// any new record, whatever the memory held before.
TEST_F(ReadThroughFileManagerTest, LargeListReadsInChunksAndZeroFillsTheRest) {
    const std::vector<std::uint8_t> bytes = MixedFileBytes(150);
    // Guards the purpose of the test: if records became smaller, the list might fit into one chunk
    // and no record would cross a boundary.
    ASSERT_GT(bytes.size(), std::size_t{1} << 20);
    WriteDisk(bytes);
    WeaponArray disk;
    ASSERT_EQ(ReadWeaponListFile(1, disk, 0), 1);
    WeaponArray parsed;
    ASSERT_TRUE(ParseWeaponList(bytes, parsed, 0).Ok());
    ASSERT_EQ(disk.Count(), parsed.Count());
    for (int i = 0; i < disk.Count(); ++i) {
        ASSERT_EQ(RecordsEqual(*disk.At(i), *parsed.At(i)), 1) << i;
        for (const WeaponArray* array : {&disk, &parsed}) {
            const WeaponRecord& r = *array->At(i);
            // Each record has the same byte storage whatever its type. A bomb uses the first 1000
            // bytes, for example, and the rest has to be zero in both arrays.
            const std::size_t size = RecordSize(r.Type());
            ASSERT_TRUE(
                std::all_of(r.bytes + size, r.bytes + sizeof r.bytes, [](std::uint8_t b) { return b == 0; }))
                << "record " << i << " of type " << r.Type();
        }
    }
}

TEST_F(ReadThroughFileManagerTest, MissingOrDamagedFileGivesZero) {
    WeaponArray none;
    EXPECT_EQ(ReadWeaponListFile(1, none, 0), 0);
    // Without a mounted catalog source 2 has nothing to open. The detailed call names the reason
    // that the plain one reduces to 0.
    EXPECT_EQ(ReadWeaponListFileDetailed(2, none, 0).error, ListFileError::CannotOpen);

    std::vector<std::uint8_t> cut = MixedFileBytes();
    // Keeps the header, the bomb and the missile, then ten bytes of the third record: its tag and
    // six bytes of its body. The result is 0 but the two whole records stay in the array, so a
    // caller has to go by the result and not by the count.
    cut.resize(4 + 1004 + 2008 + 10);
    WriteDisk(cut);
    WeaponArray partial;
    EXPECT_EQ(ReadWeaponListFile(1, partial, 0), 0);
    EXPECT_EQ(partial.Count(), 2);
}

} // namespace
