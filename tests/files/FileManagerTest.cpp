/*
 * Runs the file manager against real files: a fixture test writes disk files and catalogs into its
 * temporary folder, mounts the catalogs, and compares the bytes, sizes, handles and catalog order
 * that come back. The manager carries state from call to call (mounted catalogs and their order,
 * open handles, directory stack, cache), so the steps inside a test build on each other and moving
 * one changes the values expected after it. Reported messages are checked by creating a
 * DebugCapture just before the calls concerned and comparing its whole log, so an extra line fails
 * as surely as a missing one. The checksum function and the shared instance are tested without the
 * fixture.
 */
#include "files/FileManager.h"

#include "CatalogTestSupport.h"
#include "DebugCapture.h"
#include "files/CatalogBuilder.h"
#include "files/Crc32.h"
#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::files;
using sv2::testing::Bytes;
using sv2::testing::BytesOf;
using sv2::testing::DebugCapture;
using sv2::testing::MakeCatalog;
using sv2::testing::TempFolder;
using sv2::testing::WriteBytes;

// A started file manager of its own and a temporary folder as its base.
class FileManagerTest : public ::testing::Test {
protected:
    // The base folder is set after Start because a started manager may have ".\\" as its base, as
    // LifecycleAndInstance shows. Plain names such as u"A.TXT" in the tests are then looked for in
    // the temporary folder.
    void SetUp() override {
        fm.Start();
        fm.SetBaseFolder(folder.Internal());
    }
    // Runs while the temporary folder still exists. UnmountWithOpenHandleIsDeferred has already
    // called Stop by then, so Stop must accept being called twice in a row.
    void TearDown() override { fm.Stop(); }

    std::u16string Path(const std::string& relative) const { return folder.Internal(relative); }
    // The manager's current directory (the process's is never changed).
    std::u16string Current() {
        // npos is passed as the room available so that long paths come back whole;
        // ClearCacheLeavesTheCurrentDirectoryAlone compares one of more than 300 characters.
        std::u16string current;
        fm.GetCurrentDirectory(current, std::u16string::npos);
        return current;
    }
    // Without an argument it enters the temporary folder itself. A failed ASSERT returns from this
    // helper, not from the calling test, which then goes on in the old directory.
    void Enter(const std::string& relative = {}) { ASSERT_EQ(fm.ChangeDirectory(Path(relative)), 1); }
    void WriteCatalog(const std::string& name, const CatalogBuildOptions& options,
                      const std::vector<std::pair<std::u16string, Bytes>>& files) const {
        WriteBytes(folder, name, MakeCatalog(options, files));
    }
    std::string ReadAll(int handle) {
        std::string out;
        // Smaller than the test texts, so that reading takes several calls and the position kept
        // in the handle matters: the 12 bytes of "from catalog" arrive as 5, 5 and 2, and the next
        // Read gives 0 and ends the loop.
        char buffer[5];
        for (int n; (n = fm.Read(handle, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    std::string OpenAndRead(std::u16string_view name, int source) {
        const int handle = fm.Open(name, source);
        // The marker keeps a name that was not found apart from an empty file, which would read as
        // "".
        if (handle == -1)
            return "<none>";
        std::string text = ReadAll(handle);
        fm.Close(handle);
        return text;
    }

    // Declared before fm and therefore destroyed after it, so the folder outlives the manager
    // working in it.
    TempFolder folder;
    fmgFileManagerClass fm;
};

// Source 0 prefers the disk file, source 2 and "catalogs only" take the catalog, source 1 the disk.
TEST_F(FileManagerTest, DiskWinsForSourceZeroCatalogForSourceTwo) {
    // The same name exists on disk and in the catalog with texts of different length, 9 and 12
    // bytes, so that contents and size both show which source answered.
    folder.WriteFile("Objects/X.INI", "from disk");
    WriteCatalog("DATA.CAT", {},
                 {{u"OBJECTS\\X.INI", BytesOf("from catalog")}, {u"OBJECTS\\ONLY.INI", BytesOf("c")}});
    ASSERT_EQ(fm.MountCatalog(Path("DATA.CAT"), 1), 1);

    EXPECT_EQ(OpenAndRead(u"Objects\\X.INI", kSourceDiskThenCatalogs), "from disk");
    EXPECT_EQ(OpenAndRead(u"Objects\\X.INI", kSourceCatalogsOnly), "from catalog");
    EXPECT_EQ(OpenAndRead(u"Objects\\X.INI", kSourceDiskOnly), "from disk");
    EXPECT_EQ(fm.GetSize(u"Objects\\X.INI", kSourceDiskThenCatalogs), 9);
    EXPECT_EQ(fm.GetSize(u"Objects\\X.INI", kSourceCatalogsOnly), 12);
    // SetCatalogsOnly returns the setting it replaces: 0 here, 1 when it is switched off again
    // below. While it is on, a source 0 request takes the catalog's copy, so the size changes from
    // 9 to 12.
    EXPECT_EQ(fm.SetCatalogsOnly(1), 0);
    EXPECT_EQ(OpenAndRead(u"Objects\\X.INI", kSourceDiskThenCatalogs), "from catalog");
    EXPECT_EQ(fm.GetSize(u"Objects\\X.INI", kSourceDiskThenCatalogs), 12);
    EXPECT_EQ(fm.SetCatalogsOnly(0), 1);

    // Missing files: only the searches that asked the catalogs report "not found".
    {
        DebugCapture capture;
        // ONLY.INI is in the mounted catalog, yet a disk-only search neither finds it nor reports
        // anything.
        EXPECT_EQ(fm.Open(u"Objects\\ONLY.INI", kSourceDiskOnly), -1);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(fm.Open(u"Objects\\GONE.INI", kSourceDiskThenCatalogs), -1);
        EXPECT_EQ(fm.Open(u"Objects\\GONE.INI", kSourceCatalogsOnly), -1);
        EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"ERROR: File Objects\\GONE.INI not found!",
                                                             "ERROR: File Objects\\GONE.INI not found!"}));
    }
    EXPECT_EQ(fm.Exists(u"Objects\\ONLY.INI", kSourceDiskThenCatalogs), 1);
    EXPECT_EQ(fm.Exists(u"Objects\\ONLY.INI", kSourceDiskOnly), 0);
    EXPECT_EQ(fm.Exists(u"", kSourceDiskThenCatalogs), 0);
    EXPECT_EQ(fm.Open(u"", kSourceDiskThenCatalogs), -1);
    // The successful opens above went through OpenAndRead, which closes its handle, and the direct
    // ones returned -1. A count other than 0 would mean that a failed open kept a slot.
    EXPECT_EQ(fm.OpenHandleCount(), 0);
}

// The value of a handle tells its kind: disk handles lie in 0 to 65535, catalog handles are
// multiples of 65536 starting at 1 * 65536. Opening the two kinds in turn shows that they are
// numbered independently: the catalog handles are 65536, 131072 and 196608 despite the disk opens
// in between.
TEST_F(FileManagerTest, HandlesNeverCollide) {
    folder.WriteFile("A.TXT", "disk");
    WriteCatalog("H.CAT", {}, {{u"B.TXT", BytesOf("catalog")}});
    ASSERT_EQ(fm.MountCatalog(Path("H.CAT"), 0), 1);
    std::vector<int> disk, catalog;
    for (int i = 0; i < 3; ++i) {
        disk.push_back(fm.Open(u"A.TXT", kSourceDiskThenCatalogs));
        catalog.push_back(fm.Open(u"B.TXT", kSourceDiskThenCatalogs));
    }
    for (int h : disk) {
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 65536);
    }
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        EXPECT_EQ(catalog[i], static_cast<int>(i + 1) * 65536);
        // Three handles on one entry each give the full text, so each has its own read position.
        EXPECT_EQ(ReadAll(catalog[i]), "catalog");
    }
    // Catalog entries are read-only, and Tell answers -1 for them even while the handle is open; a
    // disk handle that has not been read is at 0.
    EXPECT_EQ(fm.Write(catalog[0], "x", 1), 0);
    EXPECT_EQ(fm.Tell(catalog[0]), -1);
    EXPECT_EQ(fm.Tell(disk[0]), 0);
    // ReadAll left this handle at its end, and seeking with origin 0 brings it back to offset 2 of
    // the entry. One more step from there with origin 1 gives offset 3, so "alog" is what remains
    // of "catalog".
    const int at = fm.Seek(catalog[1], 2, 0); // an absolute archive position
    EXPECT_GT(at, 24);
    EXPECT_EQ(fm.Seek(catalog[1], 1, 1), at + 1);
    EXPECT_EQ(ReadAll(catalog[1]), "alog");
    for (int h : disk)
        fm.Close(h);
    for (int h : catalog)
        fm.Close(h);
    // Unknown handles are ignored.
    char b[4];
    // 12345 lies in the range of disk handles but is not open. Read, Seek and Write answer 0,
    // while Tell answers -1, which differs from an open disk file at position 0.
    EXPECT_EQ(fm.Read(12345, b, 4), 0);
    EXPECT_EQ(fm.Seek(12345, 0, 0), 0);
    EXPECT_EQ(fm.Write(12345, b, 4), 0);
    EXPECT_EQ(fm.Tell(12345), -1);
    fm.Close(12345);
    EXPECT_EQ(fm.OpenHandleCount(), 0);
}

// The size of an open file, whichever source it came from; a created file's size follows what
// was written.
TEST_F(FileManagerTest, OpenSizeOfEachKindOfHandle) {
    folder.WriteFile("Objects/X.INI", "from disk");
    WriteCatalog("DATA.CAT", {}, {{u"OBJECTS\\X.INI", BytesOf("from catalog")}});
    ASSERT_EQ(fm.MountCatalog(Path("DATA.CAT"), 1), 1);
    // Spelled in another case than the file on disk, so the disk lookup has to ignore case as
    // well; the size of 9 below proves that the disk copy was opened.
    const int disk = fm.Open(u"objects\\x.ini", kSourceDiskThenCatalogs);
    const int catalog = fm.Open(u"Objects\\X.INI", kSourceCatalogsOnly);
    const int created = fm.Create(u"OUT.BIN");
    ASSERT_NE(disk, -1);
    ASSERT_NE(catalog, -1);
    ASSERT_NE(created, -1);
    EXPECT_EQ(fm.GetOpenSize(disk), 9);
    EXPECT_EQ(fm.GetOpenSize(catalog), 12);
    EXPECT_EQ(fm.GetOpenSize(created), 0);
    // The size is asked for again without closing the file, so written bytes have to count at
    // once.
    EXPECT_EQ(fm.Write(created, "abc", 3), 3);
    EXPECT_EQ(fm.GetOpenSize(created), 3);
    for (const int handle : {disk, catalog, created})
        fm.Close(handle);
    // A closed handle gives -1 and not 0, since 0 is a valid size, as the newly created file
    // showed.
    EXPECT_EQ(fm.GetOpenSize(disk), -1);
    EXPECT_EQ(fm.GetOpenSize(catalog), -1);
}

TEST_F(FileManagerTest, CreateWriteSeekTell) {
    const int h = fm.Create(u"OUT.BIN");
    ASSERT_NE(h, -1);
    EXPECT_EQ(fm.Write(h, "hello world", 11), 11);
    EXPECT_EQ(fm.Tell(h), 11);
    fm.Close(h);
    // Read through the folder helper and not through the manager: this proves that the relative
    // name landed in the base folder and that the bytes are on disk after Close.
    EXPECT_EQ(folder.ReadFile("OUT.BIN"), "hello world");
    const int r = fm.Open(u"OUT.BIN", kSourceDiskOnly);
    // Offset 6 of "hello world" is the "w", so the first six bytes are skipped and "world" is
    // left.
    EXPECT_EQ(fm.Seek(r, 6, 0), 6);
    EXPECT_EQ(ReadAll(r), "world");
    fm.Close(r);
    DebugCapture capture;
    // Create does not make missing parent folders. Its message gives the full path below the base
    // folder, unlike the "not found" message of Open, which repeats the name as passed.
    EXPECT_EQ(fm.Create(u"NO\\SUCH\\FOLDER\\F.BIN"), -1);
    EXPECT_EQ(capture.Lines(),
              std::vector<std::string>{"ERROR: Unable to create file " +
                                       sv2::platform::Utf16ToUtf8(Path("NO/SUCH/FOLDER/F.BIN")) + "!"});
}

// Mounting twice needs two unmounts.
TEST_F(FileManagerTest, MountCounts) {
    WriteCatalog("TWICE.CAT", {}, {{u"A.DAT", BytesOf("a")}});
    DebugCapture capture;
    const std::u16string path = Path("TWICE.CAT");
    const std::string host = sv2::platform::Utf16ToUtf8(path);
    EXPECT_EQ(fm.MountCatalog(path, 1), 1);
    // A repeated mount succeeds too, but it raises the count of the existing entry instead of
    // adding another one, so the order still has one catalog. Counts are looked up by bare file
    // name, in either case.
    EXPECT_EQ(fm.MountCatalog(path, 1), 1);
    EXPECT_EQ(fm.MountCountOf(u"twice.cat"), 2);
    EXPECT_EQ(fm.CatalogOrder().size(), 1u);
    // Lowers the count from 2 to 1; the files must stay findable until the second unmount takes it
    // to 0.
    fm.UnmountCatalog(path);
    EXPECT_EQ(fm.MountCountOf(u"TWICE.CAT"), 1);
    EXPECT_EQ(fm.Exists(u"A.DAT", kSourceCatalogsOnly), 1);
    fm.UnmountCatalog(path);
    EXPECT_EQ(fm.MountCountOf(u"TWICE.CAT"), 0);
    EXPECT_TRUE(fm.CatalogOrder().empty());
    EXPECT_EQ(fm.Exists(u"A.DAT", kSourceCatalogsOnly), 0);
    fm.UnmountCatalog(path); // nothing mounted: nothing happens
    // Two lines for five calls: the second mount and the first unmount report, while the last real
    // unmount and the one with nothing mounted stay silent.
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"NOTICE: Catalog file " + host + " already opened...",
                                        "NOTICE: Catalog file " + host + " still in use..."}));
}

// Required, refused and protected-only checks refuse at mount and add nothing.
TEST_F(FileManagerTest, CatalogNumberChecks) {
    CatalogBuildOptions five;
    five.version = 2;
    five.catalogNumber = 5;
    WriteCatalog("FIVE.CAT", five, {{u"A.DAT", BytesOf("a")}});
    // A copy of the first options, so both catalogs carry number 5. Under SetProtectedOnly the
    // number therefore cannot be the reason why one mounts and the other does not.
    CatalogBuildOptions secured = five;
    secured.scrambled = true;
    secured.archiveFileName = u"SECURE.CAT";
    WriteCatalog("SECURE.CAT", secured, {{u"A.DAT", BytesOf("a")}});
    const std::u16string fivePath = Path("FIVE.CAT");
    {
        DebugCapture capture;
        // The catalog has number 5 and 3 is required, so the mount returns 0, reports the number
        // found and leaves the order empty.
        fm.SetRequiredCatalogNumber(3);
        EXPECT_EQ(fm.MountCatalog(fivePath, 0), 0);
        EXPECT_TRUE(fm.CatalogOrder().empty());
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"ERROR: Catalog " + sv2::platform::Utf16ToUtf8(fivePath) +
                                           " is wrong version 5!"});
    }
    // -1 switches a number check off. Each check is cleared before the next one is tried, so that
    // a refusal has a single possible cause.
    fm.SetRequiredCatalogNumber(-1);
    fm.SetRefusedCatalogNumber(5);
    EXPECT_EQ(fm.MountCatalog(fivePath, 0), 0);
    fm.SetRefusedCatalogNumber(-1);
    EXPECT_EQ(fm.SetProtectedOnly(1), 0);
    {
        DebugCapture capture;
        // Refused like a wrong number, but without a message.
        EXPECT_EQ(fm.MountCatalog(fivePath, 0), 0);
        EXPECT_TRUE(capture.Lines().empty());
    }
    EXPECT_EQ(fm.MountCatalog(Path("SECURE.CAT"), 0), 1);
    EXPECT_EQ(fm.SetProtectedOnly(0), 1);
    // The catalog refused three times above mounts once the checks are off, so the refusals left
    // nothing behind that blocks it.
    EXPECT_EQ(fm.MountCatalog(fivePath, 0), 1);
    EXPECT_EQ(fm.GetCatalogNumber(u"FIVE.CAT"), 5);
    EXPECT_EQ(fm.GetCatalogNumber(u"SECURE.CAT"), 5);
    EXPECT_EQ(fm.GetCatalogNumber(u"NONE.CAT"), -1);
    {
        DebugCapture capture;
        // One failure gives two messages in a fixed order, the first with the bare name and the
        // second with the path as passed.
        EXPECT_EQ(fm.MountCatalog(Path("MISSING.CAT"), 0), 0);
        EXPECT_EQ(capture.Lines(),
                  (std::vector<std::string>{"ERROR: Unable to open catalog file MISSING.CAT!",
                                            "ERROR: Error opening catalog file " +
                                                sv2::platform::Utf16ToUtf8(Path("MISSING.CAT")) + "!"}));
    }
}

// Lookup moves winners forward by priority; pinned catalogs stay ahead.
TEST_F(FileManagerTest, MostRecentlyUsedAndPinnedOrder) {
    // SHARED.DAT is in both A and B with different texts, so its contents tell which catalog won
    // the lookup.
    WriteCatalog("A.CAT", {}, {{u"A.DAT", BytesOf("a")}, {u"SHARED.DAT", BytesOf("from A")}});
    WriteCatalog("B.CAT", {}, {{u"B.DAT", BytesOf("b")}, {u"SHARED.DAT", BytesOf("from B")}});
    WriteCatalog("C.CAT", {}, {{u"C.DAT", BytesOf("c")}});
    WriteCatalog("P.CAT", {}, {{u"P.DAT", BytesOf("p")}});
    WriteCatalog("Z.CAT", {}, {{u"Z.DAT", BytesOf("z")}});
    using Order = std::vector<std::u16string>;
    ASSERT_EQ(fm.MountCatalog(Path("A.CAT"), 1), 1);
    ASSERT_EQ(fm.MountCatalog(Path("B.CAT"), 1), 1);
    ASSERT_EQ(fm.MountCatalog(Path("Z.CAT"), 0), 1);
    ASSERT_EQ(fm.MountCatalog(Path("P.CAT"), 2), 1); // pinned: to the front
    ASSERT_EQ(fm.MountCatalog(Path("C.CAT"), 1), 1);
    // Priorities 0 and 1 join at the back in mount order, giving A, B, Z and later C, while P with
    // priority 2 goes to the front although it was mounted fourth.
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"P.CAT", u"A.CAT", u"B.CAT", u"Z.CAT", u"C.CAT"}));
    EXPECT_EQ(fm.PinnedCount(), 1);

    EXPECT_EQ(fm.Exists(u"C.DAT", kSourceCatalogsOnly), 1); // priority 1: first behind the pinned
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"P.CAT", u"C.CAT", u"A.CAT", u"B.CAT", u"Z.CAT"}));
    EXPECT_EQ(fm.Exists(u"Z.DAT", kSourceCatalogsOnly), 1); // priority 0: stays
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"P.CAT", u"C.CAT", u"A.CAT", u"B.CAT", u"Z.CAT"}));
    // C holds no SHARED.DAT, so the search passes it and reaches A before B. The hit then moves A
    // to the place right behind P, ahead of C.
    EXPECT_EQ(OpenAndRead(u"SHARED.DAT", kSourceCatalogsOnly), "from A"); // first in order wins
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"P.CAT", u"A.CAT", u"C.CAT", u"B.CAT", u"Z.CAT"}));
    EXPECT_EQ(fm.Exists(u"B.DAT", kSourceCatalogsOnly), 1);
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"P.CAT", u"B.CAT", u"A.CAT", u"C.CAT", u"Z.CAT"}));
    // The same name now gives other bytes, because looking up B.DAT put B ahead of A. With a name
    // held by several priority 1 catalogs, the result depends on earlier lookups.
    EXPECT_EQ(OpenAndRead(u"SHARED.DAT", kSourceCatalogsOnly), "from B");

    // Priority changes.
    EXPECT_EQ(fm.SetCatalogPriority(u"Z.CAT", 3), 0); // pinned: to the front
    EXPECT_EQ(fm.PinnedCount(), 2);
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"Z.CAT", u"P.CAT", u"B.CAT", u"A.CAT", u"C.CAT"}));
    // SetCatalogPriority returns the priority it replaces, here the 3 set just before. Both 2 and
    // 3 count as pinned, so neither the order nor the pinned count changes.
    EXPECT_EQ(fm.SetCatalogPriority(u"Z.CAT", 2), 3); // still pinned: nothing moves
    EXPECT_EQ(fm.PinnedCount(), 2);
    EXPECT_EQ(fm.SetCatalogPriority(u"P.CAT", 1), 2); // unpinned: to the back
    EXPECT_EQ(fm.PinnedCount(), 1);
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"Z.CAT", u"B.CAT", u"A.CAT", u"C.CAT", u"P.CAT"}));
    EXPECT_EQ(fm.SetCatalogPriority(u"B.CAT", 0), 1); // priority 0: to the back
    EXPECT_EQ(fm.CatalogOrder(), (Order{u"Z.CAT", u"A.CAT", u"C.CAT", u"P.CAT", u"B.CAT"}));
    // An unknown catalog gives -1, which cannot be mistaken for one of the priorities 0 to 3 used
    // here.
    EXPECT_EQ(fm.SetCatalogPriority(u"NOPE.CAT", 1), -1);

    // A pinned catalog mounted twice stays counted until it really leaves.
    ASSERT_EQ(fm.MountCatalog(Path("Z.CAT"), 2), 1);
    // Z was mounted near the start and again just now, so this lowers its mount count from 2 to 1
    // and it remains the one pinned catalog. The next unmount removes it and takes the pinned
    // count to 0.
    fm.UnmountCatalog(Path("Z.CAT"));
    EXPECT_EQ(fm.PinnedCount(), 1);
    fm.UnmountCatalog(Path("Z.CAT"));
    EXPECT_EQ(fm.PinnedCount(), 0);
    fm.UnmountAllCatalogs();
    EXPECT_TRUE(fm.CatalogOrder().empty());
}

// Folder-qualified pass first, then bare names.
TEST_F(FileManagerTest, CatalogLookupPasses) {
    WriteCatalog("F.CAT", {},
                 {{u"OBJECTS\\WEAPONS\\W.INI", BytesOf("qualified")}, {u"LOOSE.INI", BytesOf("bare")}});
    ASSERT_EQ(fm.MountCatalog(Path("F.CAT"), 1), 1);
    // The drive and the leading Game folder are not part of the stored name; the entry is found by
    // the folders it does have, whatever their case.
    EXPECT_EQ(OpenAndRead(u"C:\\Game\\Objects\\Weapons\\w.ini", kSourceCatalogsOnly), "qualified");
    EXPECT_EQ(OpenAndRead(u"Somewhere\\Else\\loose.ini", kSourceCatalogsOnly), "bare");
    // W.INI is stored with a folder, so the pass over bare names does not find it under a
    // different one. LOOSE.INI, stored without a folder, was found under any path given.
    EXPECT_EQ(OpenAndRead(u"Elsewhere\\W.INI", kSourceCatalogsOnly), "<none>");
    EXPECT_EQ(fm.CountCatalogFiles(u"objects\\weapons", u"ini"), 1);
    PackedStringList list(260);
    // The last argument 1 drops the extension, so the list holds "W" and not "W.INI". The
    // extension to look for is passed without a dot.
    fm.ListCatalogFiles(list, u"Objects\\Weapons", u"INI", 1);
    list.Rewind();
    EXPECT_EQ(list.CurrentText(), u"W");
}

// Unmounting a catalog with an open entry defers freeing it to the handle's close: the handle
// keeps reading valid bytes, the catalog is no longer found, and closing frees it.
TEST_F(FileManagerTest, UnmountWithOpenHandleIsDeferred) {
    WriteCatalog("OPEN.CAT", {}, {{u"A.DAT", BytesOf("0123456789")}});
    ASSERT_EQ(fm.MountCatalog(Path("OPEN.CAT"), 1), 1);
    const int h = fm.Open(u"A.DAT", kSourceCatalogsOnly);
    ASSERT_NE(h, -1);
    char buf[4];
    // Reads "0123" before the unmount, so that the "456789" read afterwards also proves that the
    // handle kept its position.
    EXPECT_EQ(fm.Read(h, buf, 4), 4);
    {
        DebugCapture capture;
        fm.UnmountCatalog(Path("OPEN.CAT"));
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{
                                       "ERROR: Catalog file OPEN.CAT is still in use! (OpenFileCount = 1)"});
    }
    EXPECT_TRUE(fm.CatalogOrder().empty());
    EXPECT_EQ(fm.RetiredCatalogCount(), 1);
    EXPECT_EQ(fm.Exists(u"A.DAT", kSourceCatalogsOnly), 0);
    EXPECT_EQ(ReadAll(h), "456789");
    // It may be mounted afresh meanwhile.
    ASSERT_EQ(fm.MountCatalog(Path("OPEN.CAT"), 1), 1);
    // The fresh mount and the retired catalog exist side by side: this reads from the new one
    // while h still belongs to the old one.
    EXPECT_EQ(OpenAndRead(u"A.DAT", kSourceCatalogsOnly), "0123456789");
    // Closing the last handle frees the retired catalog and leaves the new mount alone, as the
    // next open by name shows.
    fm.Close(h);
    EXPECT_EQ(fm.RetiredCatalogCount(), 0);
    // The same through UnmountAllCatalogs and Stop.
    const int h2 = fm.Open(u"A.DAT", kSourceCatalogsOnly);
    fm.UnmountAllCatalogs();
    EXPECT_EQ(fm.RetiredCatalogCount(), 1);
    EXPECT_EQ(fm.Read(h2, buf, 4), 4);
    // Stop closes h2 as well, so reading from it afterwards gives 0 like any unknown handle.
    fm.Stop();
    EXPECT_EQ(fm.OpenHandleCount(), 0);
    EXPECT_EQ(fm.Read(h2, buf, 4), 0);
}

// Clearing the cache works on the cache folder's files by their full paths: it leaves the current
// directory and the directory stack alone (the changed flag stays clear), and a current directory
// too long for the stack does not stop it.
TEST_F(FileManagerTest, ClearCacheLeavesTheCurrentDirectoryAlone) {
    fm.SetCacheFolder(Path("cache"));
    fm.EnableCache(1);
    // Looks at the disk directly, so the answer depends on neither the manager's search order nor
    // its current directory.
    const auto cached = [&] { return std::filesystem::exists(folder.Path() / "cache/DATA.TXT"); };

    ASSERT_EQ(fm.WriteCacheFile(u"DATA.TXT", "cached", 6), 1);
    folder.MakeFolders("work");
    Enter("work");
    // With the flag cleared here, a directory change made inside ClearCache would show in
    // DirectoryChanged, even if it were undone before returning.
    ASSERT_EQ(fm.PushDirectory(), 1); // clears the changed flag
    fm.ClearCache();
    EXPECT_FALSE(cached());
    EXPECT_FALSE(fm.DirectoryChanged());
    EXPECT_EQ(fm.DirectoryStackDepth(), 1);
    EXPECT_EQ(Current(), Path("work"));
    fm.PopDirectory();

    // The first ClearCache deleted the file, so it is written again to give the second one
    // something to delete.
    ASSERT_EQ(fm.WriteCacheFile(u"DATA.TXT", "cached", 6), 1);
    // Two names, because the host allows at most 255 characters in one. Together they make 301
    // characters even before the temporary folder's own path is added.
    const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e');
    folder.MakeFolders(deep);
    Enter(deep);
    fm.ClearCache();
    EXPECT_FALSE(cached());
    EXPECT_EQ(Current(), Path(deep));
}

TEST_F(FileManagerTest, DirectoryStackGrowsAndRefuses) {
    folder.MakeFolders("sub");
    Enter();
    const std::u16string start = Current();
    fm.PopDirectory(); // empty stack: nothing changes
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(fm.DirectoryStackCapacity(), 0);

    EXPECT_EQ(fm.PushDirectory(), 1);
    EXPECT_FALSE(fm.DirectoryChanged());
    // The stack has no room until the first push, then starts with 8 entries and doubles whenever
    // it is full.
    EXPECT_EQ(fm.DirectoryStackCapacity(), 8);
    EXPECT_EQ(fm.ChangeDirectory(u"sub"), 1);
    EXPECT_TRUE(fm.DirectoryChanged());
    EXPECT_EQ(Current(), Path("sub"));
    fm.PopDirectory();
    EXPECT_EQ(Current(), start);
    EXPECT_EQ(fm.ChangeDirectory(u""), 0);
    EXPECT_EQ(fm.ChangeDirectory(u"missing"), 0);

    // The pop above emptied the stack, so these eight pushes just fill it and the ninth has to
    // grow it to 16.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(fm.PushDirectory(), 1);
    EXPECT_EQ(fm.DirectoryStackCapacity(), 8);
    ASSERT_EQ(fm.PushDirectory(), 1);
    EXPECT_EQ(fm.DirectoryStackCapacity(), 16);
    // ASSERT is needed inside this loop: a failing push leaves the depth unchanged, and with
    // EXPECT the loop would never end.
    while (fm.DirectoryStackDepth() < 16384)
        ASSERT_EQ(fm.PushDirectory(), 1);
    EXPECT_EQ(fm.DirectoryStackCapacity(), 16384);
    {
        DebugCapture capture;
        EXPECT_EQ(fm.PushDirectory(), 0); // growing to 32768 is refused
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"ERROR: Error PushDirectory - unable to push directory " +
                                           sv2::platform::Utf16ToUtf8(start)});
        EXPECT_EQ(fm.IsFolder(u"sub"), 0); // cannot push, so it does not pop either
    }
    // IsFolder works by pushing, entering and popping, so on a full stack it answers 0 even for an
    // existing folder. Had it popped without having pushed, the depth would now be 16383.
    EXPECT_EQ(fm.DirectoryStackDepth(), 16384);
    while (fm.DirectoryStackDepth() > 0)
        fm.PopDirectory();
    EXPECT_EQ(fm.IsFolder(u"sub"), 1);
    EXPECT_EQ(fm.IsFolder(u"nothing"), 0);
    EXPECT_EQ(Current(), start);
}

TEST(Crc32Test, StandardCheckValue) {
    const std::string text = "123456789";
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    // The well-known CRC-32 check value for the digits 1 to 9.
    EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
    // Summing 4 bytes and then the other 5 gives the same value as one pass, so data can be summed
    // in pieces by handing each result to the next call, starting from 0.
    EXPECT_EQ(Crc32Update(Crc32Update(0, bytes.first(4)), bytes.subspan(4)), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST_F(FileManagerTest, CheckSums) {
    folder.WriteFile("NINE.TXT", "123456789");
    folder.WriteFile("EMPTY.TXT", "");
    WriteCatalog("SUM.CAT", {}, {{u"NINE.TXT", BytesOf("987654321")}, {u"CAT.TXT", BytesOf("123456789")}});
    ASSERT_EQ(fm.MountCatalog(Path("SUM.CAT"), 1), 1);
    // The sum is returned as a signed int, and 0xCBF43926 has its top bit set, so it arrives as a
    // negative number and is cast back before comparing.
    EXPECT_EQ(static_cast<std::uint32_t>(fm.GetFileCheckSum(u"NINE.TXT", kSourceDiskThenCatalogs)),
              0xCBF43926u);
    EXPECT_EQ(static_cast<std::uint32_t>(fm.GetFileCheckSum(u"CAT.TXT", kSourceCatalogsOnly)), 0xCBF43926u);
    // Source 2 sums the catalog's bytes, not the disk file of the same name.
    const std::string reversed = "987654321";
    EXPECT_EQ(static_cast<std::uint32_t>(fm.GetFileCheckSum(u"NINE.TXT", kSourceCatalogsOnly)),
              Crc32({reinterpret_cast<const std::uint8_t*>(reversed.data()), reversed.size()}));
    // A missing file gives -1, while an empty one gives 0, the sum of no bytes.
    EXPECT_EQ(fm.GetFileCheckSum(u"MISSING.TXT", kSourceDiskThenCatalogs), -1);
    EXPECT_EQ(fm.GetFileCheckSum(u"EMPTY.TXT", kSourceDiskThenCatalogs), 0);
    // Size and sum must both match: the next two calls get one of them wrong each, 8 for the size
    // and then 1 for the sum.
    EXPECT_EQ(fm.VerifyFile(u"NINE.TXT", 9, static_cast<int>(0xCBF43926u)), 1);
    EXPECT_EQ(fm.VerifyFile(u"NINE.TXT", 8, static_cast<int>(0xCBF43926u)), 0);
    EXPECT_EQ(fm.VerifyFile(u"NINE.TXT", 9, 1), 0);
    EXPECT_EQ(fm.fmgGetCheckSum(u"NINE.TXT", 0), 0);
    DebugCapture capture;
    // For a missing file this answers 0 where GetFileCheckSum answers -1, and it adds its own
    // message after the "not found" one.
    EXPECT_EQ(fm.fmgGetCheckSum(u"NONE.TXT", 5), 0);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"ERROR: File NONE.TXT not found!",
                                                         "ERROR: fmgGetCheckSum: unable to open NONE.TXT!"}));
}

TEST_F(FileManagerTest, CacheFolder) {
    folder.WriteFile("work/KEEP.TXT", "keep me");
    folder.WriteFile("DATA.TXT", "base copy");
    fm.SetCacheFolder(Path("cache"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "cache"));
    std::u16string cache;
    fm.GetCacheFolder(cache);
    EXPECT_EQ(cache, Path("cache"));
    EXPECT_EQ(fm.WriteCacheFile(u"SOME\\DIR\\DATA.TXT", "cached", 6), 0); // cache not enabled
    fm.EnableCache(1);
    // The folders in the name are dropped: the bytes land in cache/DATA.TXT, where a plain
    // DATA.TXT then finds them ahead of the copy in the base folder.
    EXPECT_EQ(fm.WriteCacheFile(u"SOME\\DIR\\DATA.TXT", "cached", 6), 1);
    EXPECT_EQ(fm.WriteCacheFile(u"X.TXT", "cached", 0), 0);
    EXPECT_EQ(folder.ReadFile("cache/DATA.TXT"), "cached");
    EXPECT_EQ(OpenAndRead(u"DATA.TXT", kSourceDiskThenCatalogs), "cached");
    Enter("work");
    const std::u16string work = Current();
    fm.ClearCache();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "cache/DATA.TXT"));
    EXPECT_EQ(Current(), work);
    EXPECT_EQ(OpenAndRead(u"DATA.TXT", kSourceDiskThenCatalogs), "base copy");
    // A cache folder that cannot be entered deletes nothing elsewhere.
    std::filesystem::remove_all(folder.Path() / "cache");
    // The current directory is still work, so a ClearCache that deleted files there when its own
    // folder is gone would take KEEP.TXT with it.
    fm.ClearCache();
    EXPECT_EQ(folder.ReadFile("work/KEEP.TXT"), "keep me");
    fm.SetCacheFolder(u"");
    fm.GetCacheFolder(cache);
    EXPECT_EQ(cache, u".\\");
    fm.SetBaseFolder(u"");
    std::u16string base;
    fm.GetBaseFolder(base);
    EXPECT_EQ(base, u".\\");
}

TEST_F(FileManagerTest, WriteCatalogListingMountsForTheListingOnly) {
    WriteCatalog("LIST.CAT", {}, {{u"A.DAT", BytesOf("a")}});
    // The catalog is not mounted at this point, so the call mounts it, writes the listing and
    // unmounts it again, leaving the order empty.
    EXPECT_EQ(fm.WriteCatalogListing(Path("LIST.CAT"), Path("LIST.TXT")), 1);
    EXPECT_TRUE(fm.CatalogOrder().empty());
    // FF FE is the byte order mark of little-endian UTF-16 text.
    EXPECT_EQ(folder.ReadFile("LIST.TXT").substr(0, 2), std::string("\xFF\xFE"));
    ASSERT_EQ(fm.MountCatalog(Path("LIST.CAT"), 1), 1);
    EXPECT_EQ(fm.WriteCatalogListing(Path("LIST.CAT"), Path("LIST2.TXT")), 1);
    // For a catalog that was already mounted, the listing must give back just its own mount, so
    // the count is 1 again.
    EXPECT_EQ(fm.MountCountOf(u"LIST.CAT"), 1);
}

TEST(FileManagerServiceTest, LifecycleAndInstance) {
    fmgFileManagerClass& fm = fmgFileManagerClass::Instance();
    EXPECT_EQ(&fm, &fmgFileManagerClass::Instance());
    sv2::framework::IServiceLifecycle& service = fm;
    // The interface is handed out as void*, so it has to be the address of the
    // fmgIFileManagerClass part, which can differ from the address of the whole object. Hence the
    // inner cast before the one to void*.
    EXPECT_EQ(service.ServiceInterface(), static_cast<void*>(static_cast<fmgIFileManagerClass*>(&fm)));
    EXPECT_EQ(service.StartService(), 1);
    std::u16string base;
    fm.GetBaseFolder(base);
    EXPECT_EQ(base, u".\\");
    // The instance is shared by the whole process, so it is stopped here and not left running for
    // later tests.
    service.StopService();
}

} // namespace
