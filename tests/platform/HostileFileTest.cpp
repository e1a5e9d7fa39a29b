/*
 * Exercises reading and writing on targets that are not plain writable files: FIFOs, devices,
 * folders, missing paths and files without write permission. Calls that could block on a FIFO or a
 * device run through FinishesWithin with a time limit. The tests look at the result, at the
 * FileError that gives the reason, and at the disk afterwards, where names, modes and old contents
 * must be unchanged. The read-only test puts several ways of writing behind one signature and runs
 * the same checks on each.
 */
#include "platform/FileIo.h"

#include "platform/Deadline.h"
#include "platform/WineRegistry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace sv2::platform;
using sv2::testing::AsBytes;
using sv2::testing::FinishesWithin;
using sv2::testing::kHangSeconds;
using sv2::testing::SortedNames;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

// Uses lstat, so a link would be reported as a link and not as what it leads to. When the path
// cannot be looked at the result is 0, which matches no file type, so S_ISFIFO is then false.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Things that are not regular files, under names a game file could have. Reading any of them
// used to hang (a FIFO without a writer) or never end (/dev/zero grows the buffer without limit).
TEST(HostileFileTest, ReadersRefuseWhatIsNotARegularFile) {
    TempFolder temp;
    ASSERT_EQ(::mkfifo(temp.Host("WeaponData.dat").c_str(), 0644), 0);
    fs::create_symlink(temp.Path() / "WeaponData.dat", temp.Path() / "Linked.dat");
    fs::create_symlink("/dev/zero", temp.Path() / "Options.ini");
    temp.MakeFolders("Folder.ini");
    struct Case {
        std::string name;
        std::u16string path;
        std::string message;
    };
    // Links are followed before the type is judged, so the message names what lies at the end of
    // the link. A missing file and a missing folder on the way give the same text, since the
    // system reports the same error for both.
    const Case cases[] = {
        {"a FIFO", temp.Internal("WeaponData.dat"), "is a FIFO, not a regular file"},
        {"a link to a FIFO", temp.Internal("Linked.dat"), "is a FIFO, not a regular file"},
        {"a link to /dev/zero", temp.Internal("Options.ini"), "is a character device, not a regular file"},
        {"/dev/zero", ToInternalPath("/dev/zero"), "is a character device, not a regular file"},
        {"/dev/urandom", ToInternalPath("/dev/urandom"), "is a character device, not a regular file"},
        {"a folder", temp.Internal("Folder.ini"), "is a folder, not a regular file"},
        {"a missing file", temp.Internal("none.ini"), "cannot be read: no such file or folder"},
        {"a missing folder", temp.Internal("none\\x.ini"), "cannot be read: no such file or folder"},
    };
    // Taken after the setup, so that comparing at the end shows whether a reader created or
    // removed anything.
    const std::vector<std::string> before = SortedNames(temp.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileError error;
        const auto bytes =
            FinishesWithin(kHangSeconds, "ReadWholeFile", [&] { return ReadWholeFile(c.path, &error); });
        EXPECT_FALSE(bytes.has_value());
        EXPECT_EQ(DescribeFileError(error), c.message);

        FileError openError;
        // No file has the size -7, so finding it again after the call proves that a failed open
        // leaves the caller's variable alone.
        std::int64_t size = -7;
        const int fd = FinishesWithin(kHangSeconds, "OpenFileForReading",
                                      [&] { return OpenFileForReading(c.path, &size, &openError); });
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(size, -7);
        EXPECT_EQ(DescribeFileError(openError), c.message);
    }
    EXPECT_EQ(SortedNames(temp.Path()), before);
    // The FIFO must still be one, neither consumed nor replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(ModeOf(temp.Path() / "WeaponData.dat")));
}

// The Wine prefix's registry is found by its host name; a system.reg that is a FIFO or a device
// must not hang the start of the program either.
TEST(HostileFileTest, TheRegistryFileIsReadOnlyWhenRegular) {
    TempFolder temp;
    ASSERT_EQ(::mkfifo(temp.Host("system.reg").c_str(), 0644), 0);
    const std::string paths[] = {temp.Host("system.reg"), "/dev/zero"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto registry = FinishesWithin(kHangSeconds, "WineRegistry::LoadFile",
                                             [&] { return WineRegistry::LoadFile(path); });
        EXPECT_FALSE(registry.has_value());
        // LoadFile returns no reason for its failure, so the same path is read once more with
        // ReadWholeHostFile, which does give one.
        FileError error;
        EXPECT_FALSE(ReadWholeHostFile(path, &error).has_value());
        EXPECT_EQ(error.kind, FileError::Kind::NotRegular);
    }
    EXPECT_TRUE(S_ISFIFO(ModeOf(temp.Path() / "system.reg")));
}

TEST(HostileFileTest, ALinkToARegularFileIsRead) {
    TempFolder temp;
    temp.WriteFile("real/WeaponData.dat", "list bytes");
    fs::create_symlink(temp.Path() / "real/WeaponData.dat", temp.Path() / "WeaponData.dat");
    FileError error;
    const auto bytes = ReadWholeFile(temp.Internal("WeaponData.dat"), &error);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "list bytes");
    // A FileError converts to true when it holds an error, so false here means that the read left
    // none.
    EXPECT_FALSE(error);
    std::int64_t size = -1;
    const int fd = OpenFileForReading(temp.Internal("WeaponData.dat"), &size, &error);
    ASSERT_GE(fd, 0);
    // This is the length of "list bytes" in the linked file; the link's own size would be the
    // length of the path stored in it.
    EXPECT_EQ(size, 10);
    // Left non-blocking, which changes nothing for a regular file, the descriptor reads it whole.
    std::string read(16, '\0');
    // 16 bytes are asked for and 10 exist, so the rest of the string keeps its zeros and is cut
    // off before comparing.
    EXPECT_EQ(ReadFromFile(fd, read.data(), read.size()), 10);
    EXPECT_EQ(read.substr(0, 10), "list bytes");
    CloseFile(fd);
}

// A rename over a file ignores the file's own mode, and the superuser passes every access test:
// a target without write permission must be refused by its mode bits, whoever runs the program.
TEST(HostileFileTest, WritersRefuseReadOnlyTargetsAndLeaveThem) {
    // Brings each way of writing to one form, taking a path and an error to fill and returning
    // success, so the loops below can treat them alike.
    struct Writer {
        const char* name;
        std::function<bool(std::u16string_view, FileError&)> write;
    };
    const Writer writers[] = {
        {"WriteFileAtomically with bytes",
         [](std::u16string_view path, FileError& e) {
             return WriteFileAtomically(path, AsBytes("new"), &e);
         }},
        {"WriteFileAtomically with a producer",
         [](std::u16string_view path, FileError& e) {
             return WriteFileAtomically(
                 path, [](AtomicFileWriter& w) { return w.Write(AsBytes("new")); }, &e);
         }},
        {"AtomicFileWriter",
         [](std::u16string_view path, FileError& e) {
             AtomicFileWriter writer;
             // The chain stops at the first step that fails, so Commit is not reached after a
             // failed Open or Write.
             const bool ok = writer.Open(path) && writer.Write(AsBytes("new")) && writer.Commit();
             // The error belongs to the writer, which is destroyed on return, so it is copied out
             // first.
             e = writer.Error();
             return ok;
         }},
        {"CreateFileForWriting",
         [](std::u16string_view path, FileError& e) {
             const int fd = CreateFileForWriting(path, &e);
             if (fd < 0)
                 return false;
             // The outcome of the write is stored first and CloseFile stands on the left of the
             // &&, so the descriptor is closed even when the write failed.
             const bool ok = WriteToFile(fd, "new", 3) == 3;
             return CloseFile(fd) == 0 && ok;
         }},
    };
    // None of these modes has a write bit for anyone. 0000 and 0044 also deny the owner reading,
    // so the refusal cannot depend on being able to read the old contents.
    const mode_t modes[] = {0444, 0400, 0000, 0555, 0044};
    for (const Writer& w : writers) {
        for (const mode_t mode : modes) {
            // The mode appears in decimal in a failure message: 0444 is shown as 292.
            SCOPED_TRACE(std::string(w.name) + " on mode " + std::to_string(mode));
            TempFolder temp;
            temp.WriteFile("Kept.ini", "old");
            ASSERT_EQ(::chmod(temp.Host("Kept.ini").c_str(), mode), 0);
            FileError error;
            EXPECT_FALSE(w.write(temp.Internal("Kept.ini"), error));
            EXPECT_EQ(error.kind, FileError::Kind::ReadOnly);
            EXPECT_EQ(DescribeFileError(error), "is read-only");
            // The mask keeps the permission bits and drops the file type. The mode has to be
            // compared before the next line changes it to 0600, which lets an ordinary user read
            // back even a file that had mode 0000.
            EXPECT_EQ(ModeOf(temp.Path() / "Kept.ini") & 07777, mode);
            ::chmod(temp.Host("Kept.ini").c_str(), 0600);
            EXPECT_EQ(temp.ReadFile("Kept.ini"), "old");
            EXPECT_EQ(SortedNames(temp.Path()), std::vector<std::string>{"Kept.ini"}); // no temporary left
        }
        // Through a link the linked file's mode counts; a writable file is replaced as before.
        TempFolder temp;
        temp.WriteFile("real.ini", "old");
        ASSERT_EQ(::chmod(temp.Host("real.ini").c_str(), 0444), 0);
        fs::create_symlink(temp.Path() / "real.ini", temp.Path() / "link.ini");
        FileError error;
        // On Linux the link itself shows mode 0777, so a check that did not follow it would let
        // this write through.
        EXPECT_FALSE(w.write(temp.Internal("link.ini"), error));
        EXPECT_EQ(DescribeFileError(error), "is read-only");
        ::chmod(temp.Host("real.ini").c_str(), 0644);
        EXPECT_EQ(temp.ReadFile("real.ini"), "old");
        // The error still holds the refusal from the call before, so the check after this one also
        // shows that a successful write clears it.
        EXPECT_TRUE(w.write(temp.Internal("link.ini"), error));
        EXPECT_FALSE(error);
        EXPECT_EQ(temp.ReadFile("real.ini"), "new");
    }
}

TEST(HostileFileTest, WriteErrorsSayWhy) {
    TempFolder temp;
    temp.WriteFile("File", "a file, not a folder");
    temp.MakeFolders("Folder.ini");
    struct Case {
        const char* name;
        std::u16string path;
        std::string message;
    };
    // The first two paths fail in different ways: Missing does not exist at all, while File exists
    // but is a regular file and cannot be passed through. The third names an existing folder,
    // which a file must not replace.
    const Case cases[] = {
        {"missing folder", temp.Internal("Missing\\X.INI"), "cannot be written: no such file or folder"},
        {"a file on the way", temp.Internal("File\\X.INI"),
         "cannot be written: a part of the path is not a folder"},
        {"a folder as target", temp.Internal("Folder.ini"), "cannot be written: it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileError error;
        EXPECT_FALSE(WriteFileAtomically(c.path, AsBytes("x"), &error));
        EXPECT_EQ(DescribeFileError(error), c.message);
        const int fd = CreateFileForWriting(c.path, &error);
        EXPECT_EQ(fd, -1);
        // System marks a failure reported by the operating system, as opposed to the ReadOnly and
        // NotRegular kinds seen in the tests above.
        EXPECT_EQ(error.kind, FileError::Kind::System);
    }
    // Neither the missing folder nor a temporary file may have been created by the failed
    // attempts.
    EXPECT_EQ(SortedNames(temp.Path()), (std::vector<std::string>{"File", "Folder.ini"}));
    EXPECT_EQ(temp.ReadFile("File"), "a file, not a folder");

    // A folder the user may not write in; the superuser may write anywhere, so only for others.
    if (::geteuid() != 0) {
        temp.MakeFolders("Locked");
        // With read and execute but no write permission the folder can still be found and entered,
        // so the failure comes from creating a file in it.
        fs::permissions(temp.Path() / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
        FileError error;
        EXPECT_FALSE(WriteFileAtomically(temp.Internal("Locked\\X.INI"), AsBytes("x"), &error));
        EXPECT_EQ(DescribeFileError(error), "cannot be written: permission denied");
        fs::permissions(temp.Path() / "Locked", fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(temp.Path() / "Locked"));
    }
}

} // namespace
