#include "files/FileManager.h"

#include "CatalogTestSupport.h"
#include "DebugCapture.h"
#include "platform/Deadline.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::files;
using sv2::testing::BytesOf;
using sv2::testing::DebugCapture;
using sv2::testing::FinishesWithin;
using sv2::testing::kHangSeconds;
using sv2::testing::MakeCatalog;
using sv2::testing::TempFolder;
using sv2::testing::WriteBytes;

namespace fs = std::filesystem;

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fm.Start();
        fm.SetBaseFolder(folder.Internal());
        ASSERT_EQ(::mkfifo(folder.Host("WeaponData.dat").c_str(), 0644), 0);
    }
    void TearDown() override { fm.Stop(); }

    bool StillAFifo() const {
        struct stat st {};
        return ::lstat(folder.Host("WeaponData.dat").c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    TempFolder folder;
    fmgFileManagerClass fm;
};

// A FIFO on disk used to block Open (and Exists and GetSize, which open the file too) until some
// writer came; it is refused at once and said to be a FIFO, not "not found".
TEST_F(HostileFilesTest, OpenOnDiskRefusesAFifo) {
    const std::string host = folder.Host("WeaponData.dat");
    for (const int source : {kSourceDiskThenCatalogs, kSourceDiskOnly}) {
        SCOPED_TRACE(source);
        DebugCapture capture;
        sv2::platform::FileError why;
        const int handle = FinishesWithin(kHangSeconds, "Open of a FIFO",
                                          [&] { return fm.OpenExplained(u"WeaponData.dat", source, why); });
        EXPECT_EQ(handle, -1);
        EXPECT_EQ(why.kind, sv2::platform::FileError::Kind::NotRegular);
        EXPECT_EQ(capture.Lines(),
                  std::vector<std::string>{"ERROR: File " + host + " is a FIFO, not a regular file!"});
        EXPECT_EQ(FinishesWithin(kHangSeconds, "Exists of a FIFO",
                                 [&] { return fm.Exists(u"WeaponData.dat", source); }),
                  0);
        EXPECT_EQ(FinishesWithin(kHangSeconds, "GetSize of a FIFO",
                                 [&] { return fm.GetSize(u"WeaponData.dat", source); }),
                  0);
    }
    EXPECT_EQ(fm.OpenHandleCount(), 0);
    EXPECT_TRUE(StillAFifo());
}

// With disk first, a mounted catalog's file of the same name stands in for the refused one.
TEST_F(HostileFilesTest, ACatalogFileStandsInForARefusedDiskFile) {
    WriteBytes(folder, "STOCK.CAT", MakeCatalog({}, {{u"WeaponData.dat", BytesOf("stock list")}}));
    ASSERT_EQ(fm.MountCatalog(folder.Internal("STOCK.CAT"), 1), 1);
    sv2::platform::FileError why;
    const int handle = FinishesWithin(kHangSeconds, "Open of a FIFO", [&] {
        return fm.OpenExplained(u"WeaponData.dat", kSourceDiskThenCatalogs, why);
    });
    ASSERT_NE(handle, -1);
    EXPECT_FALSE(why);
    char buffer[16] = {};
    EXPECT_EQ(fm.Read(handle, buffer, sizeof buffer), 10);
    EXPECT_EQ(std::string(buffer, 10), "stock list");
    fm.Close(handle);
    EXPECT_TRUE(StillAFifo());
}

// A catalog archive that is a FIFO or a device is never read: mounting it fails at once.
TEST_F(HostileFilesTest, CatalogsThatAreNotFilesAreNotMounted) {
    fs::create_symlink("/dev/zero", folder.Path() / "ZERO.CAT");
    ASSERT_EQ(::mkfifo(folder.Host("PIPE.CAT").c_str(), 0644), 0);
    for (const char* name : {"ZERO.CAT", "PIPE.CAT"}) {
        SCOPED_TRACE(name);
        DebugCapture capture;
        EXPECT_EQ(FinishesWithin(kHangSeconds, "MountCatalog",
                                 [&] { return fm.MountCatalog(folder.Internal(name), 1); }),
                  0);
        EXPECT_TRUE(capture.Has(std::string("ERROR: Unable to open catalog file ") + name + "!"));
        EXPECT_EQ(fm.MountCountOf(folder.Internal(name)), 0);
    }
}

// The stack remembers whole paths only: a current directory longer than the path limit used to
// be stored cut to nothing, so the matching pop went nowhere.
TEST_F(HostileFilesTest, PushingAnOverLongDirectoryIsRefused) {
    // Nested folders until the internal path (Z:\ and the host path) passes 259 units.
    fs::path deep = folder.Path();
    while (sv2::platform::ToInternalPath(deep.string()).size() <= 259)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    fs::path fits = deep.parent_path();
    ASSERT_LE(sv2::platform::ToInternalPath(fits.string()).size(), 259u);

    struct Case {
        fs::path current;
        int pushed;
        int depth;
    };
    const Case cases[] = {
        {fits, 1, 1},
        {deep, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.string());
        fs::current_path(c.current);
        fmgFileManagerClass manager;
        manager.Start();
        DebugCapture capture;
        EXPECT_EQ(manager.PushDirectory(), c.pushed);
        EXPECT_EQ(manager.DirectoryStackDepth(), c.depth);
        if (c.pushed == 0) {
            EXPECT_EQ(capture.Lines(),
                      std::vector<std::string>{"ERROR: Error PushDirectory - the current directory " +
                                               c.current.string() + " is longer than 259 characters"});
            EXPECT_EQ(manager.IsFolder(folder.Internal()), 0); // it cannot push, so it does not change folder
        } else {
            EXPECT_TRUE(capture.Lines().empty());
            manager.ChangeDirectory(folder.Internal());
            manager.PopDirectory();
            EXPECT_EQ(fs::current_path(), c.current);
        }
        EXPECT_EQ(fs::current_path(), c.current);
        manager.Stop();
    }
}

} // namespace
