/*
 * Makes chosen file calls fail on purpose, then checks the reported error and what is left in the
 * folder. A FileFaults says which calls count, which of them fails and with what errno, and it
 * applies while a ScopedFileFaults built on it is alive. The settings are made before the scope
 * opens, and the count is read back from the same object. The last test needs no faults and asks
 * in advance whether a path can be replaced.
 */
#include "platform/FileFaults.h"

#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::platform;
using sv2::testing::AsBytes;
using sv2::testing::SortedNames;
using sv2::testing::TempFolder;
namespace fs = std::filesystem;

// Every call a replacing write makes can fail; each failure leaves the old file and no stray
// temporary file, and names the injected error.
TEST(FileFaultsTest, EveryCallOfAnAtomicWriteCanFailAndLeavesTheOldFile) {
    TempFolder temp;
    temp.WriteFile("A.INI", "old");
    const std::u16string path = temp.Internal("A.INI");
    // With failAt left alone this run only counts, which gives the loop below the number of
    // positions to fail.
    FileFaults counting;
    {
        ScopedFileFaults scoped(counting);
        ASSERT_TRUE(WriteFileAtomically(path, AsBytes("new one")));
    }
    // Create, write, fsync, rename and the folder's fsync.
    ASSERT_EQ(counting.counted, 5);
    for (int k = 1; k <= counting.counted; ++k) {
        SCOPED_TRACE(k);
        // The counting run left "new one" in the file, so the old content has to be put back
        // before a round can show that it survived.
        temp.WriteFile("A.INI", "old");
        // A new object for each round starts the count afresh, so failAt = k means the k-th call
        // of this write.
        FileFaults faults;
        faults.failAt = k;
        faults.error = ENOSPC;
        FileError error;
        bool ok = false;
        {
            // Closing the scope before the checks limits the faults to the write under test.
            ScopedFileFaults scoped(faults);
            ok = WriteFileAtomically(path, AsBytes("new one"), &error);
        }
        if (k == counting.counted) {
            // The folder's flush comes after the rename and is best effort.
            EXPECT_TRUE(ok);
            EXPECT_EQ(temp.ReadFile("A.INI"), "new one");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.code, ENOSPC);
            EXPECT_EQ(FileErrorReason(error), "No space left on device");
            EXPECT_EQ(temp.ReadFile("A.INI"), "old");
        }
        // Holds for the successful round too: a temporary file left behind would appear as a
        // second name.
        EXPECT_EQ(SortedNames(temp.Path()), std::vector<std::string>{"A.INI"});
    }
}

TEST(FileFaultsTest, OnlyTheChosenKindsAreCountedAndFailed) {
    TempFolder temp;
    temp.WriteFile("a", "x");
    struct Case {
        FileCall call;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {FileCall::MakeFolder, EROFS, "Read-only file system"},
        {FileCall::Rename, EACCES, "Permission denied"},
        {FileCall::Remove, EIO, "Input/output error"},
        {FileCall::Create, ENOSPC, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FileFaults faults;
        // Calls of other kinds are not counted, so failAt = 1 hits the first call of this kind,
        // wherever it falls in the operation.
        faults.calls = static_cast<unsigned>(c.call);
        faults.failAt = 1;
        faults.error = c.error;
        // The count is written back into faults, so that object has to outlive the scope;
        // declaring it first ensures this.
        ScopedFileFaults scoped(faults);
        FileError error;
        // Starts as true so that only a reported failure can satisfy the check below.
        bool ok = true;
        switch (c.call) {
        case FileCall::MakeFolder:
            ok = CreateFolder(temp.Internal("d"), &error);
            break;
        case FileCall::Rename:
            ok = RenameFile(temp.Internal("a"), temp.Internal("b"), &error);
            break;
        case FileCall::Remove:
            ok = DeleteFile(temp.Internal("a"), &error);
            break;
        default:
            ok = WriteNewFile(temp.Internal("n"), AsBytes("data"), &error);
            break;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(FileErrorReason(error), c.reason);
        EXPECT_EQ(faults.counted, 1);
        // The cases share one folder, and Remove needs the file that Rename failed to move, so
        // each case must leave "a" in place.
        EXPECT_EQ(SortedNames(temp.Path()), std::vector<std::string>{"a"});
    }
}

TEST(FileFaultsTest, FreeSpaceCanBeStoodInFor) {
    TempFolder temp;
    // Asked first without faults, to show that the folder has a real answer which the set value
    // then replaces.
    ASSERT_TRUE(FreeSpace(temp.Internal()).has_value());
    FileFaults faults;
    faults.freeSpace = 1234;
    ScopedFileFaults scoped(faults);
    EXPECT_EQ(FreeSpace(temp.Internal()), std::optional<std::uint64_t>(1234));
}

TEST(FileFaultsTest, NewFilesAreNeverWrittenOverAndFailuresLeaveNoFile) {
    TempFolder temp;
    temp.WriteFile("old", "keep");
    FileError error;
    EXPECT_FALSE(WriteNewFile(temp.Internal("old"), AsBytes("new"), &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(temp.ReadFile("old"), "keep");
    FileFaults faults;
    // Only the flush fails, which is late in the write, so the listing below shows that a file
    // already begun does not stay behind.
    faults.calls = static_cast<unsigned>(FileCall::Sync);
    faults.failAt = 1;
    faults.error = EIO;
    {
        ScopedFileFaults scoped(faults);
        EXPECT_FALSE(WriteNewFile(temp.Internal("n"), AsBytes("new"), &error));
    }
    EXPECT_EQ(error.code, EIO);
    EXPECT_EQ(SortedNames(temp.Path()), std::vector<std::string>{"old"});
    // The same name works once the faults are gone; a leftover would have been refused with
    // EEXIST, as "old" was above.
    EXPECT_TRUE(WriteNewFile(temp.Internal("n"), AsBytes("new"), &error));
    EXPECT_EQ(temp.ReadFile("n"), "new");
}

TEST(FileFaultsTest, ReplaceabilityIsKnownBeforeWriting) {
    TempFolder temp;
    temp.WriteFile("f", "x");
    temp.MakeFolders("d");
    EXPECT_FALSE(CheckReplaceable(temp.Internal("f")));
    // A missing target gives no error, since there is nothing in the way of the new file.
    EXPECT_FALSE(CheckReplaceable(temp.Internal("missing")));
    EXPECT_EQ(FileErrorReason(CheckReplaceable(temp.Internal("d"))), "Is a directory");
    // A POSIX rename goes by the folder's permissions and not the target's, so a read-only file is
    // noticed only because it is checked for.
    fs::permissions(temp.Path() / "f", fs::perms::owner_read);
    EXPECT_EQ(CheckReplaceable(temp.Internal("f")).kind, FileError::Kind::ReadOnly);
}

} // namespace
