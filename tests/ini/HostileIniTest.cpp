/*
 * Feeds the INI reader and writer files that could hang it, loop or damage what is saved: devices,
 * FIFOs, include cycles, deep nesting, read-only files and line breaks inside names and values.
 * The tests build such files in a temporary folder, open or save a document and compare its
 * warnings, its unread files and its save error with exact texts. Debug output is captured as
 * well, since problems are reported there with a WARNING or ERROR prefix. Opens that could block
 * run under a time limit.
 */
#include "ini/IniFile.h"

#include "files/DebugCapture.h"
#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "platform/Deadline.h"
#include "platform/TextEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sv2::ini {
namespace {

using sv2::testing::DebugCapture;
using sv2::testing::FinishesWithin;
using sv2::testing::kHangSeconds;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

// Turned into UTF-8 so that the lists can be compared with the std::string texts that the tests
// build from host paths.
std::vector<std::string> Utf8(const std::vector<std::u16string>& texts) {
    std::vector<std::string> out;
    for (const std::u16string& t : texts)
        out.push_back(platform::Utf16ToUtf8(t));
    return out;
}

// Every include a document has to leave out, read once without and once through a running file
// manager (which is how the program reads them). Includes of /dev/zero and /dev/urandom used to
// read without end, one of a FIFO hung; missing ones were not reported at all.
TEST(HostileIniTest, IncludesLeftOutAreHandedToTheCaller) {
    for (const bool withFileManager : {false, true}) {
        SCOPED_TRACE(withFileManager ? "through the file manager" : "from disk");
        TempFolder folder;
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait for
        // ever.
        ASSERT_EQ(::mkfifo(folder.Host("Pipe.ini").c_str(), 0644), 0);
        // Options.ini includes this file and this file includes Options.ini, which closes the
        // cycle.
        folder.WriteFile("Loop.ini", "[Loop]\r\nk=1\r\n#include Options.ini\r\n");
        // A link, so the check has to look at the type of the target, not at the name or at the
        // link itself.
        fs::create_symlink("/dev/urandom", folder.Path() / "Random.ini");
        const std::string options = "#include /dev/zero\r\n"
                                    "[Main]\r\nkey=value\r\n"
                                    "#include \"Random.ini\"\r\n"
                                    "#include Pipe.ini\r\n"
                                    "#include Missing.ini\r\n"
                                    "#include Loop.ini\r\n";
        folder.WriteFile("Options.ini", options);
        folder.Enter();
        files::fmgFileManagerClass fm;
        if (withFileManager) {
            fm.Start();
            framework::gFileManager = &fm;
        }
        DebugCapture capture;
        IniFile doc;
        // The result is that of Open: refused includes do not make the load fail, and the
        // document's own keys and those of Loop.ini are still there.
        EXPECT_EQ(FinishesWithin(kHangSeconds, "Open", [&] { return doc.Open(u"Options.ini"); }), 1);
        // Taken out of the global before Stop. Stop runs in both rounds, so it is also called on a
        // manager that was not started.
        framework::gFileManager = nullptr;
        fm.Stop();

        EXPECT_EQ(doc.GetString(u"Main", u"key"), u"value");
        EXPECT_EQ(doc.GetInt(u"Loop", u"k", 0), 1);
        const std::string from = " from " + folder.Host("Options.ini") + ": ";
        // The file manager takes every name below its base folder, where there is no "/dev".
        const std::vector<std::string> expected = {
            "Skipping include /dev/zero" + from +
                (withFileManager ? "it was not found" : "it is a character device, not a regular file"),
            "Skipping include Random.ini" + from + "it is a character device, not a regular file",
            "Skipping include Pipe.ini" + from + "it is a FIFO, not a regular file",
            "Skipping include Missing.ini" + from + "it was not found",
            "Skipping include Options.ini from " + folder.Host("Loop.ini") + ": it is already being loaded",
        };
        EXPECT_EQ(Utf8(doc.Warnings()), expected);
        // Only the files that are there but refused are unread; missing and looping ones are not.
        std::vector<std::string> unread = {"Random.ini", "Pipe.ini"};
        // Put in front because it is the first include. Through the file manager the name is
        // simply missing, and missing files are not listed as unread.
        if (!withFileManager)
            unread.insert(unread.begin(), "/dev/zero");
        EXPECT_EQ(Utf8(doc.UnreadFiles()), unread);
        for (const std::string& warning : expected)
            EXPECT_TRUE(capture.Has("WARNING: " + warning)) << capture.All();
        EXPECT_EQ(folder.ReadFile("Options.ini"), options);

        // A new load starts with no warnings of its own.
        folder.WriteFile("Options.ini", "[Main]\r\nkey=clean\r\n");
        // No file manager is installed any more, so both rounds reload from disk.
        EXPECT_EQ(doc.Reload(), 1);
        EXPECT_TRUE(doc.Warnings().empty());
        EXPECT_TRUE(doc.UnreadFiles().empty());
    }
}

TEST(HostileIniTest, IncludesNestedTooDeeplyAreWarnedOf) {
    TempFolder folder;
    // The loop also writes the file at the limit itself, so that file is refused for its depth and
    // not because it is missing. With a limit of 3, L0 to L3 would exist, L0 to L2 would load, and
    // the line in L2 that includes L3 would give the one warning, leaving three sections.
    for (int i = 0; i <= IniFile::kMaxIncludeDepth; ++i)
        folder.WriteFile("L" + std::to_string(i) + ".ini", "[S" + std::to_string(i) +
                                                               "]\r\nk=1\r\n#include L" +
                                                               std::to_string(i + 1) + ".ini\r\n");
    folder.Enter();
    IniFile doc;
    ASSERT_EQ(doc.Open(u"L0.ini"), 1);
    const std::string last = std::to_string(IniFile::kMaxIncludeDepth);
    EXPECT_EQ(
        Utf8(doc.Warnings()),
        std::vector<std::string>{"Skipping include L" + last + ".ini from " +
                                 folder.Host("L" + std::to_string(IniFile::kMaxIncludeDepth - 1) + ".ini") +
                                 ": includes nest too deeply"});
    EXPECT_EQ(doc.SectionCount(), IniFile::kMaxIncludeDepth);
}

// The document's own file being a FIFO is not a missing file: it is refused at once and said so.
TEST(HostileIniTest, ADocumentThatIsNotAFileIsRefused) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Host("Options.ini").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder.Path() / "Zero.ini");
    struct Case {
        const char* name;
        std::string message;
    };
    // An empty message marks the case that has to stay silent.
    const Case cases[] = {
        {"Options.ini", folder.Host("Options.ini") + " is a FIFO, not a regular file"},
        {"Zero.ini", folder.Host("Zero.ini") + " is a character device, not a regular file"},
        {"Missing.ini", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugCapture capture;
        IniFile doc;
        EXPECT_EQ(FinishesWithin(kHangSeconds, "Open", [&] { return doc.Open(folder.Internal(c.name)); }), 0);
        EXPECT_EQ(doc.NotLoaded(), 1);
        EXPECT_EQ(doc.SectionCount(), 0);
        if (c.message.empty()) {
            EXPECT_TRUE(doc.Warnings().empty()); // a missing document is a normal case
            EXPECT_TRUE(doc.UnreadFiles().empty());
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            EXPECT_EQ(Utf8(doc.Warnings()), std::vector<std::string>{c.message});
            EXPECT_EQ(doc.UnreadFiles(), std::vector<std::u16string>{folder.Internal(c.name)});
            // The debug line wraps the same text that the document keeps as its warning.
            EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: INI file " + c.message + "!"});
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(folder.Host("Options.ini").c_str(), &st), 0);
    // Refusing the document must leave the FIFO in place, neither removed nor replaced by a
    // regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Save renames a new file over the old one, which would ignore the old file's mode.
TEST(HostileIniTest, SaveRefusesAReadOnlyFileAndSaysWhy) {
    for (const mode_t mode : {0444, 0000}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        folder.WriteFile("Options.ini", "[Main]\r\nkey=old\r\n");
        ASSERT_EQ(::chmod(folder.Host("Options.ini").c_str(), mode), 0);
        IniFile doc;
        // The result is not checked, because with mode 0000 the file may not be readable. The
        // document still has to take the new value, so that Save has something to write.
        doc.Open(folder.Internal("Options.ini"), 0, 1);
        doc.SetString(u"Main", u"key", u"new");
        // Starts after Open, so that the exact comparison below sees just what Save reports.
        DebugCapture capture;
        EXPECT_EQ(doc.Save(), 0);
        EXPECT_EQ(doc.SaveError().kind, platform::FileError::Kind::ReadOnly);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR: INI file " + folder.Host("Options.ini") +
                                                            " is read-only!"});
        struct stat st {};
        ASSERT_EQ(::stat(folder.Host("Options.ini").c_str(), &st), 0);
        // Save must not get its way by changing the mode.
        EXPECT_EQ(st.st_mode & 07777, mode);
        ::chmod(folder.Host("Options.ini").c_str(), 0644);
        EXPECT_EQ(folder.ReadFile("Options.ini"), "[Main]\r\nkey=old\r\n");

        // Once writable again the same document saves, and the error is gone.
        EXPECT_EQ(doc.Save(), 1);
        EXPECT_FALSE(doc.SaveError());
    }
    TempFolder folder;
    IniFile doc;
    // The folder in this path does not exist. Save has to report that and must not create it.
    doc.Open(folder.Internal("Missing\\Options.ini"), 0, 1);
    doc.SetInt(u"Main", u"k", 1);
    EXPECT_EQ(doc.Save(), 0);
    EXPECT_EQ(platform::DescribeFileError(doc.SaveError()), "cannot be written: no such file or folder");
    EXPECT_FALSE(fs::exists(folder.Path() / "Missing"));
}

// No name or value may start a line of its own in the saved file.
TEST(HostileIniTest, LineBreaksAreSavedAsSingleBlanks) {
    struct Case {
        std::u16string_view value;
        std::u16string_view saved;
    };
    // CR LF counts as one break and gives one blank, while LF CR counts as two. So "a\n\rb" gets
    // two blanks, and so does the double CR LF before the c.
    const Case cases[] = {
        {u"A\r\nB", u"A B"},       {u"\nMass=1", u" Mass=1"},
        {u"x\r[Sec]", u"x [Sec]"}, {u"a\n\rb\r\n\r\nc", u"a  b  c"},
        {u"plain", u"plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.saved));
        TempFolder folder;
        IniFile doc;
        doc.Open(folder.Internal("Doc.ini"), 0, 1);
        doc.SetString(u"Main", u"Name", c.value);
        doc.SetInt(u"Main", u"Mass", 7);
        // A break in a key name is replaced too, while the equals sign in it is written as it is.
        doc.SetString(u"Main", u"Key\r\nWith=Break", u"v");
        ASSERT_EQ(doc.Save(), 1);
        const std::string bytes = folder.ReadFile("Doc.ini");
        // The file is UTF-16, two bytes to a unit. It is copied because the byte string need not
        // be aligned for char16_t.
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        EXPECT_EQ(text, u"\uFEFF[Main]\r\nName=" + std::u16string(c.saved) +
                            u"\r\nMass=7\r\nKey With=Break=v\r\n\r\n");

        IniFile read;
        ASSERT_EQ(read.Open(folder.Internal("Doc.ini")), 1);
        EXPECT_EQ(read.SectionCount(), 1);
        // Had the break in "\nMass=1" been kept, the file would hold a line Mass=1 ahead of
        // Mass=7, and both this count and the value below could change.
        EXPECT_EQ(read.KeyCount(u"Main"), 3);
        EXPECT_EQ(read.GetInt(u"Main", u"Mass", 0), 7);
    }
}

} // namespace
} // namespace sv2::ini
