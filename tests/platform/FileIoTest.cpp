/*
 * Exercises whole-file reads, atomic replacement, raw descriptors and reads through a held folder,
 * each in a fresh TempFolder on the real file system. Paths go in with backslashes, some in
 * another case than on disk, and most results are checked from the host side, so a mistake shared
 * by reader and writer would still show. The write tests also list the folder afterwards, because
 * a leftover temporary file would be visible there.
 */
#include "platform/FileIo.h"

#include "platform/FileSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sv2::platform;
using sv2::testing::AsBytes;
using sv2::testing::SortedNames;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

TEST(FileIoTest, WriteThenReadBack) {
    TempFolder temp;
    temp.MakeFolders("Mods");
    // The length is passed because a constructor given the pointer alone would stop at the zero
    // byte after the line break.
    const std::string content("line 1\r\n\0binary\xff", 15);
    ASSERT_TRUE(WriteFileAtomically(temp.Internal("Mods") + u"\\New.INI", AsBytes(content)));
    EXPECT_EQ(temp.ReadFile("Mods/New.INI"), content);
    const auto read = ReadWholeFile(temp.Internal("Mods") + u"\\new.ini");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::string(read->begin(), read->end()), content);
    EXPECT_EQ(SortedNames(temp.Path() / "Mods"), std::vector<std::string>{"New.INI"}); // no temporary left
}

TEST(FileIoTest, ReplacesTheExistingFileOfAnyCase) {
    TempFolder temp;
    temp.WriteFile("weapon.ini", "old contents");
    ::chmod(temp.Host("weapon.ini").c_str(), 0640);
    // The target is looked up ignoring case, so the existing weapon.ini is replaced under its own
    // spelling and no second file called Weapon.INI appears beside it.
    ASSERT_TRUE(WriteFileAtomically(temp.Internal() + u"\\Weapon.INI", AsBytes("new")));
    EXPECT_EQ(SortedNames(temp.Path()), std::vector<std::string>{"weapon.ini"});
    EXPECT_EQ(temp.ReadFile("weapon.ini"), "new");
    // 0640 differs from the 0644 a plain create gives under the common umask 022 and from the 0600
    // of mkstemp, so a mode not carried over from the old file would fail here.
    struct stat st {};
    ASSERT_EQ(::stat(temp.Host("weapon.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // permissions kept
}

TEST(FileIoTest, FailedWritesLeaveTheOldFile) {
    TempFolder temp;
    temp.WriteFile("W/Data.INI", "precious");
    const std::u16string target = temp.Internal("W") + u"\\Data.INI";

    // The producer fails half way.
    EXPECT_FALSE(WriteFileAtomically(target, [](AtomicFileWriter& w) {
        // The write itself has to succeed, so that the failure comes from the producer returning
        // false.
        EXPECT_TRUE(w.Write(AsBytes("partial")));
        return false;
    }));
    EXPECT_EQ(temp.ReadFile("W/Data.INI"), "precious");
    EXPECT_EQ(SortedNames(temp.Path() / "W"), std::vector<std::string>{"Data.INI"});

    // A writer dropped without Commit.
    {
        // The inner block ends the writer's life before the checks below, so its destructor has
        // already run when the folder is listed.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        EXPECT_TRUE(writer.Write(AsBytes("abandoned")));
        EXPECT_EQ(writer.Position(), 9u);
    }
    EXPECT_EQ(temp.ReadFile("W/Data.INI"), "precious");
    EXPECT_EQ(SortedNames(temp.Path() / "W"), std::vector<std::string>{"Data.INI"});

    // The target is a folder.
    temp.MakeFolders("W/Sub");
    EXPECT_FALSE(WriteFileAtomically(temp.Internal("W") + u"\\Sub", AsBytes("x")));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "W/Sub"));
}

TEST(FileIoTest, MissingFolderIsAFailure) {
    TempFolder temp;
    EXPECT_FALSE(WriteFileAtomically(temp.Internal() + u"\\Missing\\X.INI", AsBytes("x")));
    EXPECT_FALSE(fs::exists(temp.Path() / "Missing"));
    AtomicFileWriter writer;
    EXPECT_FALSE(writer.Open(temp.Internal() + u"\\Missing\\X.INI"));
    // After a failed Open, Write and Commit report failure as well, so a caller may chain the
    // three calls and test the end result.
    EXPECT_FALSE(writer.Write(AsBytes("x")));
    EXPECT_FALSE(writer.Commit());
}

TEST(FileIoTest, WritesThroughALinkReplaceTheLinkedFile) {
    TempFolder temp;
    temp.WriteFile("real/Options.ini", "old");
    fs::create_symlink(temp.Path() / "real/Options.ini", temp.Path() / "link.ini");
    // Renaming a temporary over link.ini would turn the link into a plain file and leave the real
    // one old, so the link must be resolved before the replacement.
    ASSERT_TRUE(WriteFileAtomically(temp.Internal() + u"\\link.ini", AsBytes("new")));
    EXPECT_TRUE(fs::is_symlink(temp.Path() / "link.ini"));
    EXPECT_EQ(temp.ReadFile("real/Options.ini"), "new");
}

TEST(FileIoTest, ReadingMissingOrFolderFails) {
    TempFolder temp;
    EXPECT_FALSE(ReadWholeFile(temp.Internal() + u"\\none").has_value());
    EXPECT_FALSE(ReadWholeFile(temp.Internal()).has_value());
    temp.WriteFile("empty", "");
    const auto empty = ReadWholeFile(temp.Internal() + u"\\EMPTY");
    // An empty file gives a present but empty result, which keeps it apart from a failed read.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(FileIoTest, Descriptors) {
    TempFolder temp;
    const std::u16string path = temp.Internal() + u"\\handle.bin";
    const int out = CreateFileForWriting(path);
    ASSERT_GE(out, 0);
    EXPECT_EQ(WriteToFile(out, "0123456789", 10), 10);
    EXPECT_EQ(TellFile(out), 10);
    EXPECT_EQ(CloseFile(out), 0);

    const int in = OpenFileForReading(temp.Internal() + u"\\HANDLE.BIN");
    ASSERT_GE(in, 0);
    EXPECT_EQ(GetOpenFileSize(in), 10);
    // Origins 0, 1 and 2 count from the start, the current position and the end: 4, then 4 + 2 =
    // 6. From there 10 - 6 = 4 bytes are left of the 8 asked for, the next read gives 0, and -3
    // from the end is 7.
    EXPECT_EQ(SeekFile(in, 4, 0), 4);
    EXPECT_EQ(SeekFile(in, 2, 1), 6);
    char buffer[8] = {};
    EXPECT_EQ(ReadFromFile(in, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(ReadFromFile(in, buffer, sizeof buffer), 0);
    EXPECT_EQ(SeekFile(in, -3, 2), 7);
    EXPECT_EQ(SeekFile(in, 0, 5), -1); // unknown origin
    EXPECT_EQ(CloseFile(in), 0);

    EXPECT_EQ(OpenFileForReading(temp.Internal() + u"\\none"), -1);
    EXPECT_EQ(OpenFileForReading(temp.Internal()), -1); // a folder
    EXPECT_EQ(CreateFileForWriting(temp.Internal() + u"\\Missing\\x"), -1);
    EXPECT_EQ(ReadFromFile(-1, buffer, 1), -1);
}

// What a file holds, read by its internal path; "(none)" when it cannot be read.
std::string Contents(const std::u16string& path) {
    const auto bytes = ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

TEST(FileIoTest, ReadingBelowAHeldFolderGoesThroughIt) {
    TempFolder temp;
    temp.WriteFile("Weapons/Mk82/Mk82.INI", "below");
    // Cut after the held folder's name and one more character, this sibling's path would name a
    // file below the held folder: it must be read by its own path.
    temp.WriteFile("Weaponsxy/Mk82.INI", "sibling");
    // Cutting "Weapons" and one more character off "Weaponsxy\Mk82.INI" leaves "y\Mk82.INI", which
    // names this file below the held folder. Getting "decoy" would mean that the prefix was
    // matched without checking for a separator after it.
    temp.WriteFile("Weapons/y/Mk82.INI", "decoy");
    const std::u16string base = temp.Internal();
    const std::u16string below = base + u"\\Weapons\\Mk82\\Mk82.INI";
    const std::optional<OpenFolder> weapons = OpenFolder::Open(base + u"\\Weapons");
    ASSERT_TRUE(weapons);

    // The held folder is moved away: only a read through it still finds the file by its old path.
    fs::rename(temp.Path() / "Weapons", temp.Path() / "Moved");
    EXPECT_EQ(Contents(below), "(none)");
    {
        const ReadingBelow reading(&*weapons);
        EXPECT_EQ(Contents(below), "below");
        EXPECT_EQ(Contents(base + u"\\Weaponsxy\\Mk82.INI"), "sibling");
        EXPECT_EQ(Contents(base + u"\\Moved\\Mk82\\Mk82.INI"), "below"); // by its whole path
        {
            // A null folder must leave the outer guard in force, both while this inner one lives
            // and after it has ended.
            const ReadingBelow none(nullptr); // changes nothing
            EXPECT_EQ(Contents(below), "below");
        }
        EXPECT_EQ(Contents(below), "below");
        std::string elsewhere;
        // Joining at once makes the thread's write to elsewhere complete before the check reads
        // it.
        std::thread([&] { elsewhere = Contents(below); }).join();
        EXPECT_EQ(elsewhere, "(none)"); // another thread reads by whole paths
    }
    // The guard is gone, so the old path is resolved whole again and Weapons no longer exists
    // under that name.
    EXPECT_EQ(Contents(below), "(none)");
}

} // namespace
