/*
 * Feeds awkward files to the weapon list readers and writers and checks both the result and the
 * wording of the message. Valid lists are built in memory, serialized and then altered, or INI
 * text is written by hand, and each case works in a temporary folder. Reading is tried through the
 * parser, the file manager and the tools' list input, which must agree on how many weapons there
 * are and what was left unread. The file manager is reached through the global gFileManager, so a
 * test sets it after Start and clears it before Stop.
 */
#include "weapons/WeaponListFile.h"

#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "platform/Deadline.h"
#include "platform/TextEncoding.h"
#include "support/TempFolder.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListInput.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sv2::weapons {
namespace {

using sv2::testing::FinishesWithin;
using sv2::testing::kHangSeconds;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Creates a record of the given type with its name filled in; the caller owns it until it is
// passed to a list.
std::unique_ptr<WeaponRecord> Named(std::int32_t type, const char16_t* name) {
    auto r = NewRecord(type);
    SetFieldText(r->common.TypeName, name);
    return r;
}

// A valid list file of the given weapons.
Bytes ListBytes(std::initializer_list<const char16_t*> names) {
    WeaponList list;
    for (const char16_t* name : names)
        list.Append(Named(kTypeBomb, name));
    return SerializeWeaponList(list);
}

void SetCount(Bytes& bytes, std::int16_t count) {
    // Overwrites the 16-bit weapon count at the very start of the file. The records stay as they
    // are, so header and content can be made to disagree.
    std::memcpy(bytes.data(), &count, sizeof count);
}

void Write(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
    // Built from a pair of iterators, the string keeps the zero bytes a binary list contains.
    folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string Read(const TempFolder& folder, const std::string& name) {
    return folder.ReadFile(name);
}

// Reading stops where the header's count says, as before; what follows is now made known.
TEST(HostileListTest, BytesAfterTheCountedRecordsAreReported) {
    // Each record takes four more bytes in the file than RecordSize gives, so two uncounted bombs
    // leave 2 x (4 + RecordSize) bytes unread.
    const std::size_t record = 4 + RecordSize(kTypeBomb);
    struct Case {
        const char* name;
        // count is what the header claims, records is how many the file really holds, tail is the
        // number of stray bytes after them, and read is how many weapons must arrive.
        std::int16_t count;
        int records;
        std::size_t tail;
        int read;
        std::string warning;
    };
    const Case cases[] = {
        {"count 0 hides both records", 0, 2, 0, 0,
         "the header counts 0 weapons; " + std::to_string(2 * record) + " bytes after them were not read"},
        {"negative count", -3, 1, 0, 0,
         "the header counts -3 weapons; " + std::to_string(record) + " bytes after them were not read"},
        {"count 1 of 2", 1, 2, 0, 1,
         "the header counts 1 weapon; " + std::to_string(record) + " bytes after them were not read"},
        {"bytes after the last record", 2, 2, 3, 2,
         "the header counts 2 weapons; 3 bytes after them were not read"},
        {"one byte after it", 1, 1, 1, 1, "the header counts 1 weapon; 1 byte after them were not read"},
        {"exactly the counted records", 2, 2, 0, 2, ""},
        {"an empty list", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.records == 2   ? ListBytes({u"A", u"B"})
                      : c.records == 1 ? ListBytes({u"A"})
                                       : ListBytes({});
        // Changed after serializing, because SerializeWeaponList gives a valid file whose count
        // matches its records.
        SetCount(bytes, c.count);
        bytes.insert(bytes.end(), c.tail, std::uint8_t{0x5A});

        WeaponArray array;
        const ListFileResult parsed = ParseWeaponList(bytes, array, 0);
        // Unread bytes are no error: parsing succeeds, even with a count of -3, and they show up
        // in the description alone.
        EXPECT_TRUE(parsed.Ok());
        EXPECT_EQ(parsed.recordsRead, c.read);
        EXPECT_EQ(array.Count(), c.read);
        EXPECT_EQ(DescribeUnreadBytes(parsed), c.warning);

        // The same through the file manager, and through the list input of the tools.
        TempFolder folder;
        Write(folder, "WeaponData.dat", bytes);
        // The file manager is given no path, so the folder has to be the current directory before
        // the file is read.
        folder.Enter();
        files::fmgFileManagerClass fm;
        fm.Start();
        framework::gFileManager = &fm;
        WeaponArray fromFile;
        const ListFileResult detailed = ReadWeaponListFileDetailed(files::kSourceDiskOnly, fromFile, 0);
        // fm is a local of this loop pass, so the global pointer must be cleared before fm is
        // stopped and destroyed; otherwise it would outlive the object it points to.
        framework::gFileManager = nullptr;
        fm.Stop();
        EXPECT_TRUE(detailed.Ok());
        EXPECT_EQ(detailed.recordsRead, c.read);
        EXPECT_EQ(DescribeUnreadBytes(detailed), c.warning);

        WeaponList list;
        const ListInputResult input = LoadWeaponListInput(folder.Internal("WeaponData.dat"), list);
        EXPECT_TRUE(input.ok);
        EXPECT_EQ(list.Count(), c.read);
        // An exactly counted file must give no warning at all, not an empty one.
        EXPECT_EQ(input.warnings,
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        // Loading must leave the file byte for byte as it was.
        EXPECT_EQ(Read(folder, "WeaponData.dat"), std::string(bytes.begin(), bytes.end()));
    }
}

// List input opens regular files only; a FIFO or a device hung it or read without end.
TEST(HostileListTest, ListInputRefusesWhatIsNotAFile) {
    TempFolder folder;
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. The device /dev/zero is the opposite case: it opens at once and never reaches an
    // end.
    ASSERT_EQ(::mkfifo(folder.Host("WeaponData.dat").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(folder.Host("Options.ini").c_str(), 0644), 0);
    // One include stands before the only section and one after it. Both are skipped with a warning
    // and the weapon between them must still be loaded, so a bad include does not cost the list
    // its records.
    folder.WriteFile("List.ini",
                     "#include /dev/zero\r\n[WeaponData001]\r\nWeaponDataType=0\r\nTypeName=Mk 1\r\n"
                     "#include Options.ini\r\n");
    struct Case {
        std::u16string path;
        bool ok;
        std::string error;
        std::vector<std::string> warnings;
    };
    folder.Enter(); // includes are taken against the current directory
    const std::string from = " from " + folder.Host("List.ini") + ": it is ";
    const Case cases[] = {
        {folder.Internal("WeaponData.dat"), false, "is a FIFO, not a regular file", {}},
        {platform::ToInternalPath("/dev/zero"), false, "is a character device, not a regular file", {}},
        {folder.Internal("List.ini"),
         true,
         "",
         {"Skipping include /dev/zero" + from + "a character device, not a regular file",
          "Skipping include Options.ini" + from + "a FIFO, not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.path));
        WeaponList list;
        // The time limit turns a reader that blocks on the FIFO or never finishes /dev/zero into a
        // failed test rather than a stuck run.
        const ListInputResult input = FinishesWithin(kHangSeconds, "LoadWeaponListInput",
                                                     [&] { return LoadWeaponListInput(c.path, list); });
        EXPECT_EQ(input.ok, c.ok);
        EXPECT_EQ(input.error, c.error);
        EXPECT_EQ(input.warnings, c.warnings);
        EXPECT_EQ(list.Count(), c.ok ? 1 : 0);
    }

    // The program's own reading of WeaponData.dat through the file manager.
    files::fmgFileManagerClass fm;
    fm.Start();
    framework::gFileManager = &fm;
    WeaponArray array;
    const ListFileResult result = FinishesWithin(kHangSeconds, "ReadWeaponListFileDetailed",
                                                 [&] { return ReadWeaponListFileDetailed(0, array, 0); });
    framework::gFileManager = nullptr;
    fm.Stop();
    // The file manager's route reports that the file cannot be opened; it does not wait on the
    // FIFO.
    EXPECT_EQ(result.error, ListFileError::CannotOpen);
    struct stat st {};
    // Confirms that the FIFO is still there, so the error above came from its kind and not from a
    // missing file. stat does not open it and so cannot block.
    ASSERT_EQ(::stat(folder.Host("WeaponData.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Every list writer replaces its file by a rename, which ignores the old file's mode.
TEST(HostileListTest, WritersRefuseReadOnlyFilesAndSayWhy) {
    struct Writer {
        const char* name;
        const char* file; // the file the writer replaces
        std::function<int(const std::u16string&, WeaponList&, platform::FileError&)> write;
    };
    // Each entry gets a path without extension and adds its own. WriteWeaponList is handed
    // List.ini but writes List.dat or List.INI depending on the mode, so file names the one that
    // is really replaced.
    const Writer writers[] = {
        {"WriteWeaponListFile", "List.dat",
         [](const std::u16string& base, WeaponList& l, platform::FileError& e) {
             return WriteWeaponListFile(base + u".dat", l, &e);
         }},
        {"WriteWeaponIniFile", "List.INI",
         [](const std::u16string& base, WeaponList& l, platform::FileError& e) {
             return WriteWeaponIniFile(base + u".INI", l, &e);
         }},
        {"WriteWeaponList, binary only", "List.dat",
         [](const std::u16string& base, WeaponList& l, platform::FileError& e) {
             return WriteWeaponList(base + u".ini", l, kWriteBinaryOnly, &e);
         }},
        {"WriteWeaponList, INI only", "List.INI",
         [](const std::u16string& base, WeaponList& l, platform::FileError& e) {
             return WriteWeaponList(base + u".ini", l, kWriteIniOnly, &e);
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        TempFolder folder;
        folder.WriteFile(w.file, "kept");
        // A rename needs write permission on the folder, not on the file it replaces, so it would
        // succeed in spite of mode 0444. The writer therefore has to look at the mode itself.
        ASSERT_EQ(::chmod(folder.Host(w.file).c_str(), 0444), 0);
        WeaponList list;
        list.Append(Named(kTypeBomb, u"Mk 1"));
        platform::FileError error;
        // The writers return 0 on failure and put the reason into error.
        EXPECT_EQ(w.write(folder.Internal("List"), list, error), 0);
        EXPECT_EQ(platform::DescribeFileError(error), "is read-only");
        EXPECT_EQ(folder.ReadFile(w.file), "kept");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        // The old file must be the folder's sole entry, so a refused write may not leave a
        // temporary file behind.
        EXPECT_EQ(names, std::vector<std::string>{w.file});

        // A folder that is not there: the reason is the system's.
        EXPECT_EQ(w.write(folder.Internal("Missing\\List"), list, error), 0);
        EXPECT_EQ(platform::DescribeFileError(error), "cannot be written: no such file or folder");
    }

    // Both files: the read-only one is named, the other is still written.
    TempFolder folder;
    folder.WriteFile("List.dat", "kept");
    ASSERT_EQ(::chmod(folder.Host("List.dat").c_str(), 0444), 0);
    WeaponList list;
    list.Append(Named(kTypeBomb, u"Mk 1"));
    platform::FileError error;
    // The result is 0 as soon as one of the two files fails, even though List.INI is written. A
    // caller cannot conclude from 0 that nothing changed on disk.
    EXPECT_EQ(WriteWeaponList(folder.Internal("List.ini"), list, kWriteBoth, &error), 0);
    EXPECT_EQ(error.kind, platform::FileError::Kind::ReadOnly);
    EXPECT_EQ(folder.ReadFile("List.dat"), "kept");
    EXPECT_TRUE(fs::exists(folder.Path() / "List.INI"));
}

// Text the INI reader cannot read used to be told of as a bad version or as missing sections.
TEST(HostileListTest, ForeignTextEncodingsAreNamed) {
    const std::string ansi = "[WeaponData001]\r\nWeaponDataType=0\r\nTypeName=Mk 1\r\n";
    // Widens the ASCII text to two bytes per character, with the zero byte first for big-endian
    // and last for little-endian, and puts the byte order mark in front if asked.
    auto utf16 = [&](bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char ch : ansi) {
            out += bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
        }
        return out;
    };
    // The length is given because the mark contains zero bytes. Its first two bytes are also the
    // UTF-16 little-endian mark, so a reader has to look for the longer mark first or it would
    // name the wrong encoding.
    const std::string utf32Mark("\xFF\xFE\0\0", 4);
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
        int weapons;
    };
    const std::string advice =
        ", which is not supported (save it as UTF-16 little-endian with a byte order mark, or "
        "as ANSI text)";
    const Case cases[] = {
        {"UTF-16 big-endian", utf16(true, true), "is UTF-16 big-endian text" + advice, 0},
        {"UTF-16 big-endian unmarked", utf16(true, false),
         "is UTF-16 big-endian text without a byte order mark" + advice, 0},
        {"UTF-16 little-endian unmarked", utf16(false, false),
         "is UTF-16 little-endian text without a byte order mark" + advice, 0},
        {"UTF-32 little-endian", utf32Mark + "[\0\0\0", "is UTF-32 little-endian text" + advice, 0},
        {"UTF-8 whose mark spoils the first section", "\xEF\xBB\xBF" + ansi,
         "is UTF-8 text with a byte order mark" + advice, 0},
        {"UTF-8 that still reads", "\xEF\xBB\xBF; a comment\r\n" + ansi, "", 1},
        {"UTF-16 little-endian", utf16(false, true), "", 1},
        {"ANSI", ansi, "", 1},
    };
    // The two UTF-8 rows differ in what the mark sticks to. Directly before [WeaponData001] it
    // spoils the section line, and the file is refused by name; before a comment it harms nothing,
    // and the weapon is read without an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.WriteFile("List.ini", c.bytes);
        WeaponList list;
        const ListInputResult input = LoadWeaponListInput(folder.Internal("List.ini"), list);
        EXPECT_EQ(input.ok, c.weapons > 0);
        EXPECT_EQ(input.error, c.error);
        EXPECT_EQ(list.Count(), c.weapons);
        // A refused file must not be converted or rewritten on the way.
        EXPECT_EQ(folder.ReadFile("List.ini"), c.bytes);
    }
}

} // namespace
} // namespace sv2::weapons
