/*
 * Checks the catalog reader against archives from two sources: MakeCatalog, which builds
 * well-formed ones from names and bytes, and RawWriter, which lays down single fields for archives
 * that are damaged or at a limit. A typical test reads the directory, looks a name up with
 * FindFile and then opens, seeks and reads the entry that was found, so the look-up has to come
 * before the entry calls. Failures are judged by the exact debug text as well as by the return
 * value. Further tests cover the name index, folder rules, listings, first use from several
 * threads, closing with open entries, and the builder's own limits.
 */
#include "files/Catalog.h"

#include "CatalogTestSupport.h"
#include "DebugCapture.h"
#include "files/CatalogBuilder.h"
#include "files/CatalogNameIndex.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sv2::files;
using sv2::testing::Bytes;
using sv2::testing::BytesOf;
using sv2::testing::DebugCapture;
using sv2::testing::MakeCatalog;
using sv2::testing::ReadInPieces;
using sv2::testing::TempFolder;
using sv2::testing::WriteBytes;

// Makes names readable in failure messages and lets them be joined with narrow text.
std::string Utf8(std::u16string_view s) {
    return sv2::platform::Utf16ToUtf8(s);
}

// Little-endian byte literals for hand-made archives.
struct RawWriter {
    // The archive so far; each writer below appends to it and returns the object, so that a record
    // can be written as one chain.
    Bytes bytes;
    RawWriter& U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // Lowest byte first: the shifts are 0, 8, 16 and 24, so 500 becomes F4 01 00 00.
    RawWriter& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Writes no length of its own; callers put it in front, in bytes and with the terminator. A.B
    // takes (3 + 1) * 2 = 8.
    RawWriter& Text(std::u16string_view s) { // UTF-16 and terminator
        for (char16_t c : s)
            U16(c);
        return U16(0);
    }
    // One byte per character, so here a length counts characters plus one: A\ONE takes 6.
    RawWriter& Ansi(std::string_view s) { // ANSI and terminator
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return *this;
    }
    // Never shortens the archive, since the larger size wins. The filler is not zero, so a reader
    // that runs into it sees a recognizable value: four bytes of it read as 0x5A5A5A5A, which is
    // 1515870810.
    RawWriter& PadTo(std::size_t size) {
        bytes.resize(std::max(bytes.size(), size), 0x5A);
        return *this;
    }
    // Current-form header: magic, version, flags, files, extensions, total size.
    RawWriter& Header(int version, int flags, std::uint32_t files, std::uint32_t extensions,
                      std::uint32_t total) {
        // The magic takes 8 bytes, version and flags 4 and the three numbers 12, so the header has
        // 24 bytes and the total size stands at offset 20.
        Text(u"CAT");
        U16(static_cast<std::uint16_t>(version)).U16(static_cast<std::uint16_t>(flags));
        return U32(files).U32(extensions).U32(total);
    }
};

// Names are in mixed case because the reader gives them back in capitals. The set includes entries
// of one and two bytes, a name with neither folder nor extension, and one pair with equal content,
// which the sharing check below counts on.
const std::vector<std::pair<std::u16string, Bytes>> kSampleFiles = {
    {u"OBJECTS\\WEAPONS\\WeaponData.dat", BytesOf("stock weapon list bytes")},
    {u"Objects\\Weapons\\AIM9\\AIM9.ini", BytesOf("[WeaponData]\r\nTypeName=AIM9\r\n")},
    {u"Objects\\Weapons\\AIM9\\AIM9_Data.ini", BytesOf("[MissileData]\r\nMass=85.5\r\n")},
    {u"Effects\\Smoke.FX", BytesOf("smoke effect, eleven+ bytes")},
    {u"Effects\\Trail.lst", BytesOf("a")},
    {u"Effects\\Copy.lst", BytesOf("ab")},
    {u"Effects\\Shared.ini", BytesOf("[MissileData]\r\nMass=85.5\r\n")}, // same bytes as AIM9_Data.ini
    {u"README", BytesOf("no extension, no folder")},
};

// Every layout and version the builder writes reads back with the same names, sizes and bytes.
TEST(CatalogTest, RoundTripEveryLayout) {
    struct Case {
        int version;
        bool scrambled;
        bool ansi;
        int catalogNumber;
        int expectedNumber;
    };
    // Version 1 and the ANSI layout give -1 whatever number was asked for (7 and 3 here); the
    // other versions return it, also when it is negative.
    const Case cases[] = {
        {1, false, false, 7, -1},     {2, false, false, 7, 7}, {3, false, false, -5, -5},
        {4, false, false, 12, 12},    {2, true, false, 7, 7},  {3, true, false, 99, 99},
        {4, true, false, 1234, 1234}, {4, false, true, 3, -1},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.scrambled ? " scrambled" : "") +
                     (c.ansi ? " ansi" : ""));
        CatalogBuildOptions options;
        options.version = c.version;
        options.scrambled = c.scrambled;
        options.ansi = c.ansi;
        options.catalogNumber = c.catalogNumber;
        // Has to equal the name the archive is read under: a scrambled catalog stores its own name
        // and is refused under another one.
        options.archiveFileName = u"ObjectData001.CAT";
        WriteBytes(folder, "ObjectData001.CAT", MakeCatalog(options, kSampleFiles));

        Catalog catalog;
        ASSERT_EQ(catalog.ReadDirectory(folder.Internal("ObjectData001.CAT")), 1);
        EXPECT_EQ(catalog.FileName(), u"ObjectData001.CAT");
        EXPECT_EQ(catalog.CatalogNumber(), c.expectedNumber);
        EXPECT_EQ(catalog.IsScrambled(), c.scrambled);
        EXPECT_EQ(catalog.IsAnsiLayout(), c.ansi);
        ASSERT_EQ(catalog.EntryCount(), static_cast<int>(kSampleFiles.size()));
        EXPECT_EQ(catalog.Header().fileCount, static_cast<int>(kSampleFiles.size()));
        EXPECT_FALSE(catalog.ArchiveOpen()); // closed after the directory is read
        int largest = 0;
        for (const auto& [name, data] : kSampleFiles) {
            // Look-ups compare names as they are given, and the catalog holds capitals, so the
            // name is raised first and its extension taken from the result.
            std::u16string upper = name;
            ToUpperInPlace(upper);
            std::u16string ext;
            GetExtension(upper, ext);
            // README has no folder part and would not be found by the folder-qualified look-up, so
            // it goes through the bare one.
            const int withFolder = upper.find(u'\\') != std::u16string::npos ? 1 : 0;
            // EntrySize speaks of the entry found last, so this look-up must come before it.
            ASSERT_EQ(catalog.FindFile(upper, ext, withFolder), 1) << Utf8(name);
            EXPECT_EQ(catalog.EntrySize(), static_cast<int>(data.size()));
            // Read once with a piece larger than any sample and once in pieces of 3 bytes, which
            // makes reads begin in the middle of an entry.
            EXPECT_EQ(ReadInPieces(catalog, upper, ext, withFolder, {4096}), data) << Utf8(name);
            EXPECT_EQ(ReadInPieces(catalog, upper, ext, withFolder, {3}), data) << Utf8(name);
            largest = std::max(largest, static_cast<int>(data.size()));
        }
        EXPECT_EQ(catalog.LargestEntry(), largest);
        // Identical bytes are stored once (not in the ANSI layout, whose sizes come from offsets).
        int shared = 0;
        for (int i = 0; i < catalog.EntryCount(); ++i)
            shared += (catalog.Entry(i).flags & kEntryShared) ? 1 : 0;
        // Of the two entries with equal bytes just one carries the flag, hence 1 and not 2.
        EXPECT_EQ(shared, c.ansi ? 0 : 1);
    }
}

// h = 3: the 7 logical bytes come back in order whether read in one call or in 4 + 3 bytes, and the
// stored block really has its halves exchanged.
TEST(CatalogTest, ScrambledSevenByteEntry) {
    CatalogBuildOptions options;
    options.version = 3;
    options.scrambled = true;
    options.archiveFileName = u"S.CAT";
    const Bytes logical = BytesOf("ABCDEFG");
    // A single entry puts its 7 data bytes at the very end of the archive, where the next line
    // picks them up.
    const Bytes archive = MakeCatalog(options, {{u"DATA\\SEVEN.BIN", logical}});
    const std::string stored(archive.end() - 7, archive.end());
    // The first 3 bytes, ABC, are stored behind the other 4. Logical bytes 0 to 2 are thus at
    // stored places 4 to 6, and logical bytes 3 to 6 at 0 to 3.
    EXPECT_EQ(stored, "DEFGABC");

    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"S.CAT"), 1);
    EXPECT_EQ(ReadInPieces(catalog, u"DATA\\SEVEN.BIN", u"BIN", 1, {7}), logical);
    // The first read of 4 has to take ABC from the back of the block and then D from its front, so
    // it crosses the place where the halves meet.
    EXPECT_EQ(ReadInPieces(catalog, u"DATA\\SEVEN.BIN", u"BIN", 1, {4, 3}), logical);
    // Asking for 100 bytes must stop at the entry's 7.
    EXPECT_EQ(ReadInPieces(catalog, u"DATA\\SEVEN.BIN", u"BIN", 1, {100}), logical);
}

// Version 4 FX/LST entries: the data addends follow the entry's own byte numbering and spare its
// last two bytes, however the reads are split and wherever a seek lands; other extensions and
// version 3 carry no addends.
TEST(CatalogTest, HalvesAndDataAddendsAcrossSplitReads) {
    const Bytes logical = BytesOf("0123456789abcdefghijk"); // 21 bytes, h = 10
    // Version 3 exchanges the halves but adds nothing to the data, so a failure with version 4
    // alone points at the addends.
    for (int version : {3, 4}) {
        CatalogBuildOptions options;
        options.version = version;
        options.scrambled = true;
        options.archiveFileName = u"FX.CAT";
        const Bytes archive = MakeCatalog(options, {{u"FX\\A.FX", logical},
                                                    {u"FX\\B.LST", logical},
                                                    {u"FX\\C.TXT", logical},
                                                    {u"FX\\D.fx", BytesOf("xy")}});
        Catalog catalog;
        ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"FX.CAT"), 1);
        // With both addends zero the version 4 reads would succeed without undoing anything, and
        // the test would prove nothing.
        if (version == 4) {
            EXPECT_NE(catalog.Scramble().dataAddendA | catalog.Scramble().dataAddendB, 0);
        }
        for (const auto& [name, ext] :
             {std::pair{u"FX\\A.FX", u"FX"}, {u"FX\\B.LST", u"LST"}, {u"FX\\C.TXT", u"TXT"}}) {
            SCOPED_TRACE(Utf8(name));
            ASSERT_EQ(catalog.FindFile(name, ext, 1), 1);
            const bool flagged = (catalog.Entry(catalog.FoundEntry()).flags & kEntryBytesScrambled) != 0;
            // The view is needed for comparing text; ext itself is a pointer, and comparing that
            // would compare addresses.
            EXPECT_EQ(flagged, version == 4 && std::u16string_view(ext) != u"TXT");
            // Moves the end of the first read over all 21 positions, so that it falls before, on
            // and after the meeting point of the halves and inside the last two bytes.
            for (int first = 1; first <= 21; ++first)
                EXPECT_EQ(ReadInPieces(catalog, name, ext, 1, {first, 2}), logical) << "first read " << first;
            // Every start position after a seek, read in odd-sized pieces.
            ASSERT_EQ(catalog.FindFile(name, ext, 1), 1);
            // One handle serves all start positions below. Each round leaves it at the entry's
            // end, so each seek must really move it back.
            auto handle = catalog.OpenEntry(1 << 16);
            ASSERT_TRUE(handle);
            for (int from = 0; from < 21; ++from) {
                // The offset counts from the entry's start, while the result is a position in the
                // archive, hence handle->start + from.
                EXPECT_EQ(catalog.SeekEntry(*handle, from, 0), handle->start + from);
                Bytes got;
                std::uint8_t buf[3];
                // Runs until a read returns 0. From position 20 there is one byte left, so the
                // first read gives 1 and the second ends the loop.
                for (int n; (n = catalog.ReadEntry(*handle, buf, 3)) > 0;)
                    got.insert(got.end(), buf, buf + n);
                EXPECT_EQ(got, Bytes(logical.begin() + from, logical.end())) << "from " << from;
            }
            catalog.CloseEntry(std::move(handle));
        }
        // With two bytes the whole entry falls under the spared last two, so only the exchange of
        // halves is left to undo.
        EXPECT_EQ(ReadInPieces(catalog, u"FX\\D.FX", u"FX", 1, {1}), BytesOf("xy"));
    }
}

// Three ANSI entries at 100, 150 and 400 with a data area of 500 bytes: sizes 50, 250, 200.
TEST(CatalogTest, AnsiLayoutDerivesSizes) {
    // This layout stores no sizes: each entry record has just an offset and a name. An entry ends
    // where the next begins, which gives 150 - 100 = 50 and 400 - 150 = 250.
    RawWriter w;
    w.Ansi("CAT");
    w.PadTo(16);
    w.U32(3).U32(1).U32(500);         // files, extensions, total size
    w.U32(100).U32(6).Ansi("A\\ONE"); // offset, name length, name
    w.U32(150).U32(6).Ansi("A\\TWO");
    w.U32(400).U32(10).Ansi("B\\TH\xC9.DAT"); // É in the ANSI code page
    w.U32(4).Ansi("DAT");
    // The first entry's offset of 100 plus the data size of 500 gives 600, so the last entry has
    // 600 - 400 = 200 bytes, and the archive really ends there.
    w.PadTo(600);
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(w.bytes, u"OLD.CAT"), 1);
    ASSERT_EQ(catalog.EntryCount(), 3);
    EXPECT_TRUE(catalog.IsAnsiLayout());
    EXPECT_EQ(catalog.CatalogNumber(), -1);
    EXPECT_EQ(catalog.Entry(0).size, 50);
    EXPECT_EQ(catalog.Entry(1).size, 250);
    EXPECT_EQ(catalog.Entry(2).size, 200);
    EXPECT_EQ(catalog.EntryName(2), u"B\\TH\u00C9.DAT");
    EXPECT_EQ(catalog.LargestEntry(), 250);
    // A\ONE and A\TWO have no extension and add nothing to this list.
    EXPECT_EQ(catalog.Extensions(), std::vector<std::u16string>{u"DAT"});
}

// Each damaged archive fails with its own text and leaves the catalog unloaded.
TEST(CatalogTest, HostileArchivesFailWithTheirText) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::string text;
    };
    // Builds a version 1 catalog with one entry whose three numbers the caller picks. The padding
    // to 200 bytes leaves enough to read, so that the chosen number is what fails and not the end
    // of the archive.
    auto entryCatalog = [](std::uint32_t offset, std::uint32_t size, std::uint32_t length) {
        RawWriter w;
        w.Header(1, 0, 1, 1, 10).U32(offset).U32(size).U32(length).Text(u"A.B");
        return w.PadTo(200).bytes;
    };
    std::vector<Case> cases;
    // The magic and version come to 10 bytes, fewer than the 24 of a full header.
    cases.push_back({"short header", RawWriter().Text(u"CAT").U16(1).bytes,
                     "ERROR: Error reading CatalogHeader for H.CAT!"});
    cases.push_back(
        {"wrong magic", RawWriter().Text(u"ZIP").PadTo(64).bytes, "ERROR: H.CAT is not a catalog file!"});
    cases.push_back(
        {"version 5", RawWriter().Header(5, 0, 0, 0, 0).bytes, "ERROR: H.CAT is not a correct version! (5)"});
    cases.push_back(
        {"version 0", RawWriter().Header(0, 0, 0, 0, 0).bytes, "ERROR: H.CAT is not a correct version! (0)"});
    // Lower-case letters still count as the ANSI magic: the error is about the header, which needs
    // 28 bytes in this layout and has 20.
    cases.push_back({"ansi short header", RawWriter().Ansi("cat").PadTo(20).bytes,
                     "ERROR: Error reading CatalogHeader for H.CAT!"});
    // The count in the header is not believed in advance: the reader fails at the first record,
    // whose length field is filler.
    cases.push_back({"millions of entries in 100 bytes",
                     RawWriter().Header(1, 0, 5'000'000, 0, 0).PadTo(100).bytes,
                     "ERROR: Error while reading catalog H.CAT: invalid filename length 1515870810!"});
    // 260 bytes would be 129 units and a terminator, one unit more than the builder accepts in a
    // name.
    cases.push_back({"name length 260", entryCatalog(100, 5, 260),
                     "ERROR: Error while reading catalog H.CAT: invalid filename length 260!"});
    cases.push_back({"name length 0", entryCatalog(100, 5, 0),
                     "ERROR: Error while reading catalog H.CAT: invalid filename length 0!"});
    cases.push_back({"offset 0", entryCatalog(0, 5, 8),
                     "ERROR: Error while reading catalog H.CAT: invalid file offset 0!"});
    // The size is read as a signed number, so 0xFFFFFFFF is -1.
    cases.push_back({"negative size", entryCatalog(100, 0xFFFFFFFF, 8),
                     "ERROR: Error while reading catalog H.CAT: invalid file filesize -1!"});
    // The length of 200 is within bounds, but the archive ends after the two letters and their
    // terminator.
    cases.push_back({"truncated name",
                     RawWriter().Header(1, 0, 1, 0, 0).U32(40).U32(1).U32(200).Text(u"AB").bytes,
                     "ERROR: Error while reading catalog H.CAT: unable to read filename 0!"});
    // Two entries are announced and one is there; the missing record counts as having length 0,
    // which is refused.
    cases.push_back({"entry table cut short",
                     RawWriter().Header(1, 0, 2, 0, 0).U32(60).U32(1).U32(8).Text(u"A.B").bytes,
                     "ERROR: Error while reading catalog H.CAT: invalid filename length 0!"});
    cases.push_back(
        {"extension length 300",
         RawWriter().Header(1, 0, 1, 1, 1).U32(60).U32(1).U32(8).Text(u"A.B").U32(300).PadTo(100).bytes,
         "ERROR: Error while reading catalog H.CAT: invalid extension length 300!"});
    // The second extension has its length but no text. Extensions are numbered from 0, so the
    // message says 1.
    cases.push_back(
        {"extension cut short",
         RawWriter().Header(1, 0, 1, 2, 1).U32(60).U32(1).U32(8).Text(u"A.B").U32(4).Text(u"B").U32(8).bytes,
         "ERROR: Error while reading catalog H.CAT: unable to read extension 1!"});
    // The field holds bytes and the message gives units: 600 / 2 = 300.
    cases.push_back(
        {"own name length 600",
         RawWriter().Header(2, 2, 0, 0, 0).U32(1).U32(2).U32(3).U32(4).U32(5).U32(600).PadTo(200).bytes,
         "ERROR: Secure filename check failed on H.CAT:! Invalid filename length! 300"});
    {
        CatalogBuildOptions renamed;
        renamed.version = 2;
        renamed.scrambled = true;
        renamed.archiveFileName = u"ORIGINAL.CAT";
        // The archive itself is in order. It fails because the loop below reads it as H.CAT while
        // it carries ORIGINAL.CAT inside.
        cases.push_back({"scrambled catalog renamed", MakeCatalog(renamed, {{u"A.B", BytesOf("x")}}),
                         "ERROR: Secure filename check failed on  H.CAT! Invalid filename ORIGINAL.CAT"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, made before the read, holds that case's messages and no
        // earlier ones.
        DebugCapture capture;
        Catalog catalog;
        EXPECT_EQ(catalog.ReadDirectoryFromMemory(c.bytes, u"H.CAT"), 0);
        EXPECT_FALSE(catalog.IsLoaded());
        EXPECT_EQ(catalog.EntryCount(), 0);
        // Compares the whole list, so a second message after the expected one would fail as well.
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{c.text});
    }
    DebugCapture capture;
    Catalog missing;
    // The message names the file without its folders.
    EXPECT_EQ(missing.ReadDirectory(u"Z:\\no\\such\\folder\\GONE.CAT"), 0);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: Unable to open catalog file GONE.CAT!"});
}

// A catalog holds at most 65534 entries and 65534 extensions; one more fails the append.
TEST(CatalogTest, ListLimits) {
    // Written by hand, since the builder refuses the empty names used here. A record takes 12
    // bytes of numbers and 2 of terminator, so 65535 of them stay below a megabyte.
    RawWriter entries;
    entries.Header(1, 0, 65535, 0, 0);
    for (int i = 0; i < 65535; ++i)
        entries.U32(100).U32(1).U32(2).U16(0); // an empty name: just the terminator
    // No entries at all, so that the reader gets to the extension list and fails there.
    RawWriter extensions;
    extensions.Header(1, 0, 0, 65535, 0);
    for (int i = 0; i < 65535; ++i)
        extensions.U32(2).U16(0);
    struct Case {
        // Points at the archives above, which outlive the cases, rather than copying them.
        const Bytes* bytes;
        std::string text;
    };
    const Case cases[] = {
        {&entries.bytes, "ERROR: Unable to append new file header to the header list!"},
        {&extensions.bytes, "ERROR: Unable to append new extension to the extension list!"}};
    for (const Case& c : cases) {
        DebugCapture capture;
        Catalog catalog;
        EXPECT_EQ(catalog.ReadDirectoryFromMemory(*c.bytes, u"BIG.CAT"), 0);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{c.text});
    }
}

// Offsets and sizes past the end of the archive are accepted by the directory read; reading such
// an entry returns only the bytes that exist.
TEST(CatalogTest, EntriesPastTheEndReadShort) {
    RawWriter w;
    w.Header(1, 0, 2, 1, 0);
    w.U32(60).U32(1000).U32(8).Text(u"A.B");               // 1000 bytes claimed, the file ends sooner
    // Offset and size together exceed the range of a signed 32-bit number, so an end computed in
    // 32 bits would overflow.
    w.U32(0x7FFFFFF0).U32(0x7FFFFFF0).U32(8).Text(u"C.B"); // far beyond the end
    w.U32(4).Text(u"B");
    w.PadTo(80);
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(w.bytes, u"P.CAT"), 1);
    // OpenEntry opens what the last successful look-up found, so each open has its own FindFile in
    // front.
    ASSERT_EQ(catalog.FindFile(u"A.B", u"B", 0), 1);
    auto a = catalog.OpenEntry(1 << 16);
    ASSERT_TRUE(a);
    std::vector<std::uint8_t> buffer(2000, 0);
    // From offset 60 to the archive's end at 80 there are 20 bytes. Only their number matters
    // here; they are the tail of the directory and the filler.
    EXPECT_EQ(catalog.ReadEntry(*a, buffer.data(), 2000), 20);
    EXPECT_EQ(catalog.ReadEntry(*a, buffer.data(), 2000), 0);
    catalog.CloseEntry(std::move(a));
    ASSERT_EQ(catalog.FindFile(u"C.B", u"B", 0), 1);
    auto c = catalog.OpenEntry(2 << 16);
    ASSERT_TRUE(c);
    EXPECT_EQ(catalog.ReadEntry(*c, buffer.data(), 2000), 0);
    // A seek before the entry's start reads nothing either.
    catalog.SeekEntry(*c, -100, 0);
    EXPECT_EQ(catalog.ReadEntry(*c, buffer.data(), 2000), 0);
    catalog.CloseEntry(std::move(c));
}

// A directory far larger than the first read comes in whole whatever the header's data size
// (from which the reader sizes its buffer) says, plain or scrambled.
TEST(CatalogTest, LargeDirectoryWhateverTheDataSizeSays) {
    constexpr int kFiles = 3000;
    std::vector<std::pair<std::u16string, Bytes>> files;
    for (int i = 0; i < kFiles; ++i) {
        const std::string n = std::to_string(i);
        // A hundred files share a folder: numbers 0 to 99 go to Folder0, and 3000 files make 30
        // folders.
        const std::string name = "Folder" + std::to_string(i / 100) + "\\file_" + n + ".dat";
        files.push_back({std::u16string(name.begin(), name.end()), BytesOf("content " + n)});
    }
    for (const bool scrambled : {false, true}) {
        CatalogBuildOptions options;
        options.scrambled = scrambled;
        options.archiveFileName = u"BIG.CAT";
        const Bytes good = MakeCatalog(options, files);
        const auto size = static_cast<std::uint32_t>(good.size());
        // The true archive size stands among values that are far too small, somewhat too small and
        // the largest the field holds; the directory must read the same with each.
        for (const std::uint32_t total : {0u, size, size - 1000, 0xFFFFFFFFu, 7u}) {
            SCOPED_TRACE(::testing::Message() << "scrambled " << scrambled << ", data size " << total);
            // Starts from the intact archive again, so that just one field differs from it.
            Bytes bytes = good;
            // Overwrites the four bytes of the total size, at offset 20 of the header, lowest byte
            // first.
            for (int k = 0; k < 4; ++k)
                bytes[20 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(total >> (8 * k));
            Catalog catalog;
            ASSERT_EQ(catalog.ReadDirectoryFromMemory(bytes, u"BIG.CAT"), 1);
            ASSERT_EQ(catalog.EntryCount(), kFiles);
            EXPECT_EQ(catalog.Folders().size(), static_cast<std::size_t>(kFiles / 100));
            // Takes every seventh file to keep the ten rounds short; each folder of a hundred
            // still gets at least 14 reads.
            for (int i = 0; i < kFiles; i += 7) {
                const std::string n = std::to_string(i);
                const std::string name = "FOLDER" + std::to_string(i / 100) + "\\FILE_" + n + ".DAT";
                EXPECT_EQ(ReadInPieces(catalog, std::u16string(name.begin(), name.end()), u"DAT", 1, {64}),
                          BytesOf("content " + n));
            }
        }
    }
}

// A record cut off far into a large directory fails with that record's number.
TEST(CatalogTest, LargeDirectoryCutShort) {
    constexpr std::uint32_t kFiles = 3000;
    const std::u16string name = u"OBJECTS\\WEAPONS\\SOME_LONGER_NAME.DAT";
    // The name has 36 units, so the length is (36 + 1) * 2 = 74 bytes and a whole record 12 + 74 =
    // 86.
    const auto length = static_cast<std::uint32_t>((name.size() + 1) * 2);
    // One value gives the reader no hint of the size and the other claims a gigabyte; neither may
    // change which record fails.
    for (const std::uint32_t total : {0u, 1u << 30}) {
        SCOPED_TRACE(total);
        RawWriter w;
        w.Header(1, 0, kFiles, 1, total);
        for (std::uint32_t i = 0; i < kFiles; ++i)
            w.U32(100).U32(1).U32(length).Text(name);
        // Keeps the header, the records 0 to 2499, and of record 2500 its three numbers and 5
        // bytes of its name. The length can therefore still be read and it is the name that fails.
        const std::size_t cut = 24 + 2500 * (12 + length) + 12 + 5;
        w.bytes.resize(cut);
        DebugCapture capture;
        Catalog catalog;
        EXPECT_EQ(catalog.ReadDirectoryFromMemory(w.bytes, u"H.CAT"), 0);
        // The 2500 records that were read whole are dropped too: a failed read leaves no partial
        // list.
        EXPECT_EQ(catalog.EntryCount(), 0);
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{
                      "ERROR: Error while reading catalog H.CAT: unable to read filename 2500!"});
    }
}

// The names, folders and flags are built on first use; that first use may come from several
// threads at once, and each sees the whole result.
TEST(CatalogTest, FirstUseFromSeveralThreads) {
    std::vector<std::pair<std::u16string, Bytes>> files;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        // The numbers modulo 13 give 13 folders, and the contents run from 1 to 50 bytes; this is
        // where the 13/50 at the end comes from.
        const std::string name = "F" + std::to_string(i % 13) + "\\N" + std::to_string(i) + ".INI";
        files.push_back({std::u16string(name.begin(), name.end()), BytesOf(std::string(1 + i % 50, 'x'))});
    }
    CatalogBuildOptions options;
    // Entries must keep the order of files, because expected is joined in that order.
    options.sortByName = false;
    const Bytes bytes = MakeCatalog(options, files);
    for (const auto& [name, data] : files)
        expected += Utf8(name) + "|";
    for (int round = 0; round < 3; ++round) {
        // Each round needs a fresh catalog, since the first use happens once per catalog. Nothing
        // here may ask for a name or folder before the threads start.
        Catalog catalog;
        ASSERT_EQ(catalog.ReadDirectoryFromMemory(bytes, u"T.CAT"), 1);
        // Each thread writes its own element, and the vector has its full size before the first
        // one starts, so the results need no lock.
        std::vector<std::string> seen(4);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t) {
            // The number t is captured by value because the loop changes it while threads run.
            threads.emplace_back([&catalog, &seen, t] {
                std::string s;
                for (int i = 0; i < catalog.EntryCount(); ++i)
                    s += Utf8(catalog.EntryName(i)) + "|";
                s += std::to_string(catalog.Folders().size()) + "/" + std::to_string(catalog.LargestEntry());
                seen[t] = s;
            });
        }
        // Joining comes before seen is read and before the catalog goes out of scope.
        for (std::thread& thread : threads)
            thread.join();
        std::string upper = expected;
        // Takes unsigned char because toupper is undefined for negative values other than EOF.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        for (const std::string& s : seen)
            EXPECT_EQ(s, upper + "13/50");
    }
}

// The spreading order: for n = 8 the steps are 4 and 2, then the rest in ascending order.
TEST(CatalogTest, NameIndexInsertionOrder) {
    // The list gives each index its turn: index 4 goes in first, then 2 and 6, then 0, 1, 3, 5 and
    // 7. So element 4 is 0, element 2 is 1 and element 0 is 3.
    EXPECT_EQ(CatalogNameIndex::InsertionRanks(8), (std::vector<std::int32_t>{3, 4, 1, 5, 0, 6, 2, 7}));
    EXPECT_EQ(CatalogNameIndex::InsertionRanks(1), (std::vector<std::int32_t>{0}));

    // The tree equals the one n insertions in that order build; compared by depth against a plain
    // insertion, for sorted and shuffled tables.
    std::mt19937 random(42);
    for (bool sorted : {true, false}) {
        std::vector<std::u16string> names;
        // With 3000 draws from 100000 values some names repeat, so the handling of namesakes is
        // tested too.
        for (int i = 0; i < 3000; ++i)
            names.push_back(u"OBJECTS\\N" + sv2::platform::Utf8ToUtf16(std::to_string(random() % 100000)));
        if (sorted)
            std::sort(names.begin(), names.end());
        // The views point into the strings, so they are made after the sort; sorting later would
        // change the text under them.
        std::vector<std::u16string_view> views(names.begin(), names.end());
        CatalogNameIndex index;
        index.Build(views);

        const auto rank = CatalogNameIndex::InsertionRanks(static_cast<int>(names.size()));
        std::vector<int> order(names.size());
        // Turns the ranks around: a rank of 0 at index 4 puts 4 at the front of order.
        for (std::size_t i = 0; i < names.size(); ++i)
            order[static_cast<std::size_t>(rank[i])] = static_cast<int>(i);
        // The reference tree, kept as child indexes with -1 for no child. It is never rebalanced,
        // so its shape depends on the insertion order alone.
        std::vector<int> left(names.size(), -1), right(names.size(), -1);
        int root = -1, depth = 0;
        std::vector<int> firstOfName(names.size(), -1);
        for (int i : order) {
            if (root < 0) {
                root = i;
                depth = 1;
                continue;
            }
            // While walking down, d is the depth a new node would get under the current one; it is
            // already 2 when the name is compared with the root.
            int node = root, d = 1;
            for (;;) {
                ++d;
                if (names[i] == names[node]) // a namesake: never found, leave it out (see the index)
                    break;
                // A reference, so that storing the index below links the new node into its parent
                // directly.
                int& next = names[i] < names[node] ? left[node] : right[node];
                if (next < 0) {
                    next = i;
                    depth = std::max(depth, d);
                    break;
                }
                node = next;
            }
        }
        EXPECT_EQ(index.Depth(), depth);
        // 3000 different names need at least 12 levels (11 levels hold 2047). The spreading order
        // keeps a sorted table near that, while a shuffled one is allowed more.
        EXPECT_LE(index.Depth(), sorted ? 20 : 40);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int found = index.Find(names[i]);
            ASSERT_GE(found, 0);
            // Compares the names and not the indexes, because a repeated name may be found at its
            // namesake.
            EXPECT_EQ(names[static_cast<std::size_t>(found)], names[i]);
        }
        EXPECT_EQ(index.Find(u"OBJECTS\\MISSING"), -1);
    }
}

// Among namesakes the entry inserted first is found: with 8 entries index 4 goes in before 0.
TEST(CatalogTest, NamesakeInsertedFirstIsFound) {
    CatalogBuildOptions options;
    // Sorting would move the entries and with them the index that decides which namesake goes in
    // first.
    options.sortByName = false;
    std::vector<std::pair<std::u16string, Bytes>> files;
    for (int i = 0; i < 8; ++i)
        files.emplace_back(i == 0 || i == 4
                               ? u"SAME.DAT"
                               : u"F" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".DAT",
                           BytesOf("entry " + std::to_string(i)));
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(MakeCatalog(options, files), u"D.CAT"), 1);
    ASSERT_EQ(catalog.FindFile(u"SAME.DAT", u"DAT", 0), 1);
    // By the insertion order for 8 entries, index 4 has turn 0 and index 0 turn 3.
    EXPECT_EQ(catalog.FoundEntry(), 4);
    EXPECT_EQ(ReadInPieces(catalog, u"SAME.DAT", u"DAT", 0, {64}), BytesOf("entry 4"));
}

// Folder-qualified look-up takes the first catalog folder that is a suffix of the name's folder;
// a folder the catalog lacks gives absent even when the bare name is held.
TEST(CatalogTest, FindFileFolderRules) {
    CatalogBuildOptions options;
    // The folder list follows the order of entries, and the look-up takes its first match. Sorted,
    // OBJECTS\WEAPONS would come before WEAPONS and the expected results would change.
    options.sortByName = false;
    const Bytes archive = MakeCatalog(options, {{u"WEAPONS\\X.INI", BytesOf("short folder")},
                                                {u"OBJECTS\\WEAPONS\\X.INI", BytesOf("long folder")},
                                                {u"OBJECTS\\WEAPONS\\Y.INI", BytesOf("y")},
                                                {u"BARE.INI", BytesOf("bare")},
                                                {u"ODD\\\\Z.INI", BytesOf("doubled")}});
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"F.CAT"), 1);
    EXPECT_EQ(catalog.Folders(),
              (std::vector<std::u16string>{u"WEAPONS", u"OBJECTS\\WEAPONS", u".\\", u"ODD\\"}));
    struct Case {
        std::u16string name;
        int withFolder;
        int found;
        std::string content;
    };
    // A matching folder is joined with the bare file name and only that candidate is looked up; a
    // miss does not go on to the next folder. In the last two cases the given name of 314 units
    // shrinks to a candidate of 13 and is found, while the candidate of 272 units is over the
    // limit.
    const Case cases[] = {
        {u"C:\\GAME\\OBJECTS\\WEAPONS\\X.INI", 1, 1, "short folder"}, // WEAPONS is listed first
        {u"OBJECTS\\WEAPONS\\Y.INI", 1, 0, ""},                       // WEAPONS\Y.INI does not exist
        {u"XWEAPONS\\X.INI", 1, 1, "short folder"},                   // no separator check
        {u"OTHER\\BARE.INI", 1, 0, ""},                               // folder not held
        {u"OTHER\\BARE.INI", 0, 1, "bare"},                           // the bare pass finds it
        {u"BARE.INI", 1, 0, ""},                                      // no folder part
        {u"OBJECTS\\WEAPONS\\X.DAT", 1, 0, ""},                       // extension not held
        {u"x.ini", 0, 0, ""},
        {u"C:\\ODD\\\\Z.INI", 1, 1, "doubled"}, // folder ODD\ and then the name's own backslash
        {u"ODD\\Z.INI", 1, 0, ""},
        // The path limit holds for the candidate, not for the name it comes from.
        {std::u16string(300, u'P') + u"\\WEAPONS\\X.INI", 1, 1, "short folder"},
        {u"WEAPONS\\" + std::u16string(260, u'Q') + u".INI", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        std::u16string ext;
        GetExtension(c.name, ext);
        EXPECT_EQ(catalog.FindFile(c.name, ext, c.withFolder), c.found);
        // The catalog is shared by the cases, so a failed look-up must also clear the hit of the
        // case before it.
        EXPECT_EQ(catalog.Found(), c.found == 1);
        if (c.found) {
            EXPECT_EQ(ReadInPieces(catalog, c.name, ext, c.withFolder, {100}), BytesOf(c.content));
        }
    }
}

// The range filter skips names outside the catalog's first-four-unit bounds.
TEST(CatalogTest, NameRangeFilter) {
    std::vector<std::pair<std::u16string, Bytes>> files;
    for (int i = 0; i < 64; ++i)
        files.emplace_back(u"MM" + sv2::platform::Utf8ToUtf16(std::to_string(100 + i)) + u".DAT",
                           BytesOf("m"));
    files.emplace_back(u"MMZZ\\WEAPONS.DAT,1", BytesOf("w")); // keeps one parent: short name MMZZ\WEAPONS.DAT
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(MakeCatalog({}, files), u"R.CAT"), 1);
    // The two misses below would come out the same without the filter, so this line is what shows
    // that it is on.
    EXPECT_TRUE(catalog.RangeFilterActive());
    // The bounds are the first four units of the lowest and highest names: MM100.DAT gives MM10.
    // MM163.DAT has MM16 and lies between them, while AAAA and ZZ.D fall outside.
    EXPECT_EQ(catalog.LowestPrefix(), u"MM10");
    EXPECT_EQ(catalog.HighestPrefix(), u"MMZZ");
    EXPECT_EQ(catalog.FindFile(u"MM163.DAT", u"DAT", 0), 1);
    EXPECT_EQ(catalog.FindFile(u"AAAA.DAT", u"DAT", 0), 0);
    EXPECT_EQ(catalog.FindFile(u"ZZ.DAT", u"DAT", 0), 0);

    // Names spread over the alphabet switch the filter off.
    Catalog wide;
    ASSERT_EQ(wide.ReadDirectoryFromMemory(MakeCatalog({}, {{u"A.DAT", BytesOf("a")},
                                                            {u"Z.DAT", BytesOf("z")},
                                                            {u"M.DAT", BytesOf("m")},
                                                            {u"B.DAT", BytesOf("b")}}),
                                           u"W.CAT"),
              1);
    EXPECT_FALSE(wide.RangeFilterActive());
    // The highest name must still be found when no range is applied.
    EXPECT_EQ(wide.FindFile(u"Z.DAT", u"DAT", 0), 1);
}

TEST(CatalogTest, CountAndListEntries) {
    const Bytes archive = MakeCatalog({}, {{u"Objects\\Weapons\\A.ini", BytesOf("a")},
                                           {u"Objects\\Weapons\\B.INI", BytesOf("b")},
                                           {u"Objects\\Weapons\\C.dat", BytesOf("c")},
                                           {u"Objects\\Weapons\\Sub\\D.ini", BytesOf("d")},
                                           {u"E.ini", BytesOf("e")}});
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"L.CAT"), 1);
    // Folder and extension are matched without regard to case, but the folder must be the whole
    // one: the entry in Sub is not counted here, nor are any of them under OBJECTS.
    EXPECT_EQ(catalog.CountEntries(u"objects\\weapons", u"ini"), 2);
    EXPECT_EQ(catalog.CountEntries(u"OBJECTS\\WEAPONS", u"DAT"), 1);
    EXPECT_EQ(catalog.CountEntries(u"OBJECTS\\WEAPONS", u"TXT"), 0);
    EXPECT_EQ(catalog.CountEntries(u"OBJECTS", u"INI"), 0);
    EXPECT_EQ(catalog.CountEntries(u".\\", u"INI"), 0); // names without a folder never match
    PackedStringList list(10 * 260);
    catalog.ListEntries(list, u"OBJECTS\\WEAPONS", u"INI", 0);
    // The last argument of 1 leaves the extension off. This call adds to the list and does not
    // replace what the first one put there.
    catalog.ListEntries(list, u"OBJECTS\\WEAPONS", u"INI", 1);
    std::vector<std::u16string> names;
    // The walk starts with Rewind, so that it begins at the first name wherever the two calls left
    // the list.
    for (list.Rewind(); list.HasMore(); list.Next())
        names.emplace_back(list.CurrentText());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A.INI", u"B.INI", u"A", u"B"}));
}

TEST(CatalogTest, ListingText) {
    CatalogBuildOptions options;
    options.version = 2;
    const Bytes archive =
        MakeCatalog(options, {{u"A\\ONE.DAT", BytesOf("12345")}, {u"A\\TWO.DAT", BytesOf("12345")}});
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(archive, u"LIST.CAT"), 1);
    // Taken from the catalog, since it depends on the length of the directory. Both entries have
    // the same bytes and are stored once, so one offset serves both lines and the total size is 5,
    // not 10.
    const int dataStart = catalog.Entry(0).offset;
    const std::u16string expected =
        u"Current time and date = Tue Dec 15 11:14:55 2026\n"
        u"Cat Filename          = LIST.CAT\n"
        u"Number of files       = 2\n"
        u"Number of extensions  = 1\n"
        u"Total size            = 5\n"
        u"------------------------------------------\n"
        u"HeaderList Size       = 2\n"
        u"     0: Offset=" +
        sv2::platform::Utf8ToUtf16(std::string(10 - std::to_string(dataStart).size(), ' ') +
                                   std::to_string(dataStart)) +
        u", Size=         5, A\\ONE.DAT\n"
        u"     1: Offset=" +
        sv2::platform::Utf8ToUtf16(std::string(10 - std::to_string(dataStart).size(), ' ') +
                                   std::to_string(dataStart)) +
        u", Size=         5, A\\TWO.DAT\n";
    // The time is passed in, which keeps the text predictable. The offsets are right-aligned in 10
    // columns, which the padding in expected imitates.
    EXPECT_EQ(catalog.ListingText(u"Tue Dec 15 11:14:55 2026"), expected);
    // The current time can be checked by its length alone; the fixed sample above has 24
    // characters as well.
    EXPECT_EQ(Catalog::CurrentDateTimeText().size(), 24u);

    TempFolder folder;
    ASSERT_EQ(catalog.WriteListing(folder.Internal("LIST.TXT")), 1);
    const std::string written = folder.ReadFile("LIST.TXT");
    ASSERT_GE(written.size(), 4u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(written.substr(0, 2), std::string("\xFF\xFE"));
    // ListingText ends its lines with a bare line feed, and the file has a carriage return in
    // front of it. The explicit length of 4 is needed because the pattern contains zero bytes.
    EXPECT_NE(written.find(std::string("\r\0\n\0", 4)), std::string::npos);
    EXPECT_EQ(catalog.WriteListing(u""), 0);
}

// Reset refuses while entries are open and keeps the directory; the archive closes only when no
// entry is open.
TEST(CatalogTest, ResetAndCloseWithOpenEntries) {
    Catalog catalog;
    ASSERT_EQ(catalog.ReadDirectoryFromMemory(MakeCatalog({}, {{u"A.DAT", BytesOf("abc")}}), u"U.CAT"), 1);
    ASSERT_EQ(catalog.FindFile(u"A.DAT", u"DAT", 0), 1);
    auto handle = catalog.OpenEntry(1 << 16);
    ASSERT_TRUE(handle);
    EXPECT_EQ(catalog.OpenEntryCount(), 1);
    // With an entry open this call leaves the archive as it is.
    catalog.CloseArchiveFile();
    EXPECT_TRUE(catalog.ArchiveOpen());
    {
        DebugCapture capture;
        EXPECT_FALSE(catalog.Reset());
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"ERROR: Catalog file U.CAT is still in use! (OpenFileCount = 1)"});
    }
    EXPECT_TRUE(catalog.IsLoaded());
    std::uint8_t buf[8];
    // The handle must still work after both refused calls; it returns the entry's 3 bytes although
    // 8 were asked for.
    EXPECT_EQ(catalog.ReadEntry(*handle, buf, 8), 3);
    // Gives the handle back, which brings the count to 0; only then do closing and Reset go
    // through.
    catalog.CloseEntry(std::move(handle));
    EXPECT_EQ(catalog.OpenEntryCount(), 0);
    catalog.CloseArchiveFile();
    EXPECT_FALSE(catalog.ArchiveOpen());
    EXPECT_TRUE(catalog.Reset());
    EXPECT_FALSE(catalog.IsLoaded());
}

TEST(CatalogTest, BuilderRefusesWhatTheFormatCannotHold) {
    struct Case {
        CatalogBuildOptions options;
        std::u16string name;
        Bytes data;
        bool added;
    };
    CatalogBuildOptions ansi;
    ansi.ansi = true;
    // In the UTF-16 layout 128 units and a terminator take 258 bytes, and one unit more would
    // reach the 260 the reader refuses. The ANSI layout uses one byte per character and so takes
    // 258 characters, but not one that its code page lacks.
    const Case cases[] = {
        {{}, u"", BytesOf("x"), false},
        {{}, u"EMPTY.DAT", Bytes{}, false},
        {{}, std::u16string(128, u'N'), BytesOf("x"), true},
        {{}, std::u16string(129, u'N'), BytesOf("x"), false},
        {ansi, std::u16string(258, u'N'), BytesOf("x"), true},
        {ansi, u"\u4E2D.DAT", BytesOf("x"), false},
    };
    for (const Case& c : cases) {
        CatalogBuilder builder(c.options);
        EXPECT_EQ(builder.AddFile(c.name, c.data), c.added) << Utf8(c.name);
    }
    // A scrambled catalog has to carry its own file name, and none is set here. AddFile still
    // accepts the entry; the failure comes from Build, which returns no archive and fills in the
    // error text.
    CatalogBuildOptions noName;
    noName.scrambled = true;
    CatalogBuilder builder(noName);
    ASSERT_TRUE(builder.AddFile(u"A.B", BytesOf("x")));
    std::u16string error;
    EXPECT_FALSE(builder.Build(&error).has_value());
    EXPECT_FALSE(error.empty());
}

} // namespace
