/*
 * Exercises the translation between internal paths, with drive letter, backslashes and UTF-16, and
 * host paths in UTF-8. ToHostPath matches names against the disk ignoring case, ToLiteralHostPath
 * keeps them as written, and ToInternalPath goes the other way. All drives but Z: depend on the
 * Wine prefix, a setting shared by the whole test program: a TempFolder switches it off, and
 * WinePrefixTest then sets one of its own. Tests of relative paths also depend on the current
 * directory set by Enter.
 */
#include "platform/HostPaths.h"

#include "platform/TextEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace sv2::platform;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

TEST(HostPathsTest, DriveZIsTheHostRoot) {
    TempFolder temp; // switches the Wine prefix off
    struct Case {
        std::u16string internal;
        std::string host;
    };
    // Roots that do not exist: nothing to resolve, the names stay as given.
    const Case cases[] = {
        {u"Z:\\", "/"},
        {u"Z:\\sv2-no-such-root\\Objects\\WeaponData.INI", "/sv2-no-such-root/Objects/WeaponData.INI"},
        {u"z:\\sv2-no-such-root\\A\\", "/sv2-no-such-root/A"},
        {u"Z:\\sv2-no-such-root\\.\\a\\b\\..\\c", "/sv2-no-such-root/a/c"}, // "." and ".." lexically
        {u"Z:\\..\\sv2-no-such-root", "/sv2-no-such-root"},                 // never above the root
        {u"Z:\\sv2-no-such-root\\\u00c9t\u00e9", "/sv2-no-such-root/\xC3\x89t\xC3\xA9"},
    };
    // Separators are turned round, a trailing one is dropped except for the root itself, and
    // U+00C9 becomes the two UTF-8 bytes C3 89.
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostPath(c.internal), c.host);
    }
    EXPECT_EQ(ToInternalPath("/"), u"Z:\\");
    EXPECT_EQ(ToInternalPath("/sv2-no-such-root/Objects/x.ini"), u"Z:\\sv2-no-such-root\\Objects\\x.ini");
    // The way back tidies the path as well: the double slash, the "." and the last slash vanish,
    // and "b/.." cancels out, which leaves a\c.
    EXPECT_EQ(ToInternalPath("/sv2-no-such-root//a/./b/../c/"), u"Z:\\sv2-no-such-root\\a\\c");
    EXPECT_EQ(ToInternalPath("/sv2-no-such-root/\xC3\x89t\xC3\xA9"), u"Z:\\sv2-no-such-root\\\u00c9t\u00e9");
}

TEST(HostPathsTest, PathsWithoutMeaningFail) {
    // Needed although its name is not used again: constructing it switches the prefix off, and
    // with a prefix C: could have a meaning.
    TempFolder temp;
    EXPECT_EQ(ToHostPath(u""), std::nullopt);
    EXPECT_EQ(ToHostPath(u"\\\\server\\share\\x"), std::nullopt); // UNC
    EXPECT_EQ(ToHostPath(u"C:\\windows"), std::nullopt);          // no prefix: only Z: exists
}

TEST(HostPathsTest, RelativePathsUseTheCurrentDirectory) {
    TempFolder temp;
    temp.MakeFolders("work/objects");
    temp.Enter("work");
    // Objects exists as objects and takes that spelling; x.ini does not exist and stays as given.
    EXPECT_EQ(ToHostPath(u"Objects\\x.ini"), temp.Host("work/objects/x.ini"));
    EXPECT_EQ(ToHostPath(u".\\Objects"), temp.Host("work/objects"));
    EXPECT_EQ(ToHostPath(u"..\\work\\objects"), temp.Host("work/objects"));
    // A single leading backslash is the root of the current drive.
    EXPECT_EQ(ToHostPath(u"\\sv2-no-such-root\\x"), "/sv2-no-such-root/x");
    // A relative host path is completed from the current directory too, so the result starts with
    // a drive.
    EXPECT_EQ(ToInternalPath("objects/x.ini"), temp.Internal("work/objects/x.ini"));
}

TEST(HostPathsTest, ExistingComponentsResolveIgnoringCase) {
    TempFolder temp;
    temp.MakeFolders("objects/WEAPONS");
    const std::u16string base = temp.Internal();
    struct Case {
        std::u16string relative;
        std::string host;
    };
    // Each path is walked from the temporary folder. In "\Objects\Missing\Weapons" the first name
    // becomes objects, Missing is not there, and so Weapons keeps its spelling, although a WEAPONS
    // exists one level higher.
    const Case cases[] = {
        {u"\\Objects\\Weapons", "objects/WEAPONS"},
        {u"\\OBJECTS\\weapons\\", "objects/WEAPONS"},
        // The first missing component and everything after it stay as given.
        {u"\\Objects\\Weapons\\New1\\New1.INI", "objects/WEAPONS/New1/New1.INI"},
        {u"\\Objects\\Missing\\Weapons", "objects/Missing/Weapons"},
        {u"\\objects\\weapons\\..\\Weapons", "objects/WEAPONS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostPath(base + c.relative), temp.Host(c.host)) << temp.Host(c.host);
    }
}

TEST(HostPathsTest, ExactMatchWinsOverCaseInsensitiveOnes) {
    TempFolder temp;
    // Pairs such as a and A can exist side by side only where the file system tells case apart, so
    // this test needs one that does.
    temp.MakeFolders("a");
    temp.MakeFolders("A");
    temp.MakeFolders("Bb");
    temp.MakeFolders("bB");
    const std::u16string base = temp.Internal();
    EXPECT_EQ(ToHostPath(base + u"\\a"), temp.Host("a"));
    EXPECT_EQ(ToHostPath(base + u"\\A"), temp.Host("A"));
    EXPECT_EQ(ToHostPath(base + u"\\bB"), temp.Host("bB"));
    // No exact match: the first of the others in code-unit order ('B' 0x42 before 'b' 0x62).
    EXPECT_EQ(ToHostPath(base + u"\\BB"), temp.Host("Bb"));
    EXPECT_EQ(ToHostPath(base + u"\\bb"), temp.Host("Bb"));
}

// Case-insensitive matches at any depth, before or after components that exist as written, and
// a missing part below them.
TEST(HostPathsTest, MismatchesAtEveryDepthResolve) {
    TempFolder temp;
    temp.MakeFolders("deep/Level1/level2/LEVEL3");
    temp.WriteFile("deep/Level1/level2/LEVEL3/file.txt", "");
    // This pair lies below folders that some cases reach in the wrong case, so the choice between
    // L4 and l4 is also made after an inexact step.
    temp.MakeFolders("deep/Level1/level2/L4");
    temp.MakeFolders("deep/Level1/level2/l4");
    const std::u16string base = temp.Internal();
    struct Case {
        std::u16string relative;
        std::string host;
    };
    // The first path exists as written; the others differ at the top, in the middle, at the last
    // name or in several places. In "\deep\Level1\level2\level3\new.txt" the folder becomes
    // LEVEL3, while the missing new.txt stays as it is.
    const Case cases[] = {
        {u"\\deep\\Level1\\level2\\LEVEL3\\file.txt", "deep/Level1/level2/LEVEL3/file.txt"},
        {u"\\DEEP\\Level1\\level2\\LEVEL3\\file.txt", "deep/Level1/level2/LEVEL3/file.txt"},
        {u"\\deep\\LEVEL1\\LEVEL2\\level3\\FILE.TXT", "deep/Level1/level2/LEVEL3/file.txt"},
        {u"\\deep\\Level1\\level2\\LEVEL3\\File.Txt", "deep/Level1/level2/LEVEL3/file.txt"},
        {u"\\deep\\Level1\\level2\\level3\\new.txt", "deep/Level1/level2/LEVEL3/new.txt"},
        {u"\\deep\\Level1\\LEVEL2\\new\\x\\y", "deep/Level1/level2/new/x/y"},
        // After a case-insensitive step the exact name still wins over other matches.
        {u"\\DEEP\\level1\\LEVEL2\\l4", "deep/Level1/level2/l4"},
        {u"\\DEEP\\level1\\LEVEL2\\L4", "deep/Level1/level2/L4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostPath(base + c.relative), temp.Host(c.host)) << temp.Host(c.host);
    }
}

TEST(HostPathsTest, LiteralHostPathsKeepNamesAsWritten) {
    TempFolder temp;
    struct Case {
        std::u16string internal;
        std::optional<std::string> host;
    };
    // Dots are worked out on the text alone. In "a\..\..\..\b\c\.." the first ".." cancels a, two
    // are left over, and the last cancels c, giving "../../b". A relative path that cancels
    // completely becomes ".", while an absolute one cannot climb above "/".
    const Case cases[] = {
        {u"Objects\\x.ini", "Objects/x.ini"},
        {u".\\Objects\\.\\x.ini", "Objects/x.ini"},
        {u"a\\..\\..\\..\\b\\c\\..", "../../b"}, // leading ".." stay for the system
        {u".", "."},
        {u"a\\..", "."},
        {u"a\\b\\..\\..\\..\\c", "../c"},
        {u"Z:\\Fl\u00fcgel\\x\\..\\Bomb\u00e9.ini", "/Fl\xc3\xbcgel/Bomb\xc3\xa9.ini"},
        {u"Z:\\\U0001F680\\a\\..", "/\xf0\x9f\x9a\x80"},
        {u"Z:\\sv2-no-such-root\\A\\..\\B\\", "/sv2-no-such-root/B"},
        {u"Z:\\..\\x", "/x"},
        {u"z:", "/"},
        {u"", std::nullopt},
        {u"\\x", std::nullopt},           // needs the current drive
        {u"\\\\server\\x", std::nullopt}, // UNC
        {u"C:\\windows", std::nullopt},   // no prefix: only Z: exists
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToLiteralHostPath(c.internal), c.host) << sv2::platform::Utf16ToUtf8(c.internal);
    }
}

// A prefix laid out as Wine lays one out: drive_c, and dosdevices with one link per drive.
class WinePrefixTest : public ::testing::Test {
protected:
    // Folders come first, because a link can be made only in a folder that exists. The prefix is
    // set last, and necessarily after the construction of temp, which switches it off.
    void SetUp() override {
        temp.MakeFolders("prefix/drive_c/users/pilot/Saved Games");
        temp.MakeFolders("prefix/dosdevices");
        temp.MakeFolders("media/disc");
        // The target is relative to dosdevices, the folder holding the link, and so leads to
        // prefix/drive_c.
        fs::create_directory_symlink("../drive_c", temp.Path() / "prefix/dosdevices/c:");
        // This drive leads outside the prefix, so its files can be recognised only by following
        // the link.
        fs::create_directory_symlink(temp.Path() / "media/disc", temp.Path() / "prefix/dosdevices/d:");
        fs::create_directory_symlink("/", temp.Path() / "prefix/dosdevices/z:");
        SetWinePrefix(temp.Host("prefix"));
    }

    // GoogleTest builds a new fixture object for each test, so every test gets its own prefix and
    // may change its links freely.
    TempFolder temp;
};

TEST_F(WinePrefixTest, DrivesMapThroughDosdevices) {
    EXPECT_EQ(GetWinePrefix(), temp.Host("prefix"));
    // The host path goes through the link c: and does not name drive_c. Below it names are matched
    // ignoring case as usual: Pilot becomes pilot, and saved games becomes Saved Games.
    EXPECT_EQ(ToHostPath(u"C:\\users\\Pilot\\saved games"),
              temp.Host("prefix/dosdevices/c:/users/pilot/Saved Games"));
    EXPECT_EQ(ToHostPath(u"c:\\"), temp.Host("prefix/dosdevices/c:"));
    EXPECT_EQ(ToHostPath(u"D:\\Setup.exe"), temp.Host("prefix/dosdevices/d:/Setup.exe"));
    EXPECT_EQ(ToHostPath(u"E:\\x"), std::nullopt); // no such drive in the prefix
    // Z: stays the host root.
    EXPECT_EQ(ToHostPath(u"Z:\\sv2-no-such-root"), "/sv2-no-such-root");
}

TEST_F(WinePrefixTest, HostPathsInsideADriveGetItsLetter) {
    struct Case {
        std::string host;
        std::u16string internal;
    };
    // The link z: leads to "/" and so covers every path. The closer drive must win:
    // media/disc/a.cat lies below both z: and d: and gets D:, and Z: is left for paths that no
    // other drive holds.
    const Case cases[] = {
        {temp.Host("prefix/drive_c/users/pilot"), u"C:\\users\\pilot"},
        {temp.Host("prefix/drive_c"), u"C:\\"},
        {temp.Host("prefix/dosdevices/c:/users"), u"C:\\users"},
        {temp.Host("media/disc/a.cat"), u"D:\\a.cat"},
        {"/sv2-no-such-root/x", u"Z:\\sv2-no-such-root\\x"},
    };
    // The round trip checked after the loop keeps the folder but not the spelling:
    // prefix/drive_c/users/pilot comes back as prefix/dosdevices/c:/users/pilot.
    for (const Case& c : cases)
        EXPECT_EQ(ToInternalPath(c.host), c.internal) << c.host;
    // And back.
    EXPECT_EQ(ToHostPath(ToInternalPath(temp.Host("prefix/drive_c/users/pilot"))),
              temp.Host("prefix/dosdevices/c:/users/pilot"));
}

TEST_F(WinePrefixTest, DriveCFallsBackToDriveCFolder) {
    // This removes the link and not the folder it leads to, so drive_c is still there to fall back
    // on.
    fs::remove(temp.Path() / "prefix/dosdevices/c:");
    EXPECT_EQ(ToHostPath(u"C:\\users"), temp.Host("prefix/drive_c/users"));
    EXPECT_EQ(ToInternalPath(temp.Host("prefix/drive_c/users")), u"C:\\users");
}

TEST_F(WinePrefixTest, SwitchingThePrefixOff) {
    SetWinePrefix(std::nullopt);
    EXPECT_EQ(GetWinePrefix(), std::nullopt);
    EXPECT_EQ(ToHostPath(u"C:\\users"), std::nullopt);
    // The rest of the path depends on where the temporary folder lies, so only the three
    // characters of the drive are compared.
    EXPECT_EQ(ToInternalPath(temp.Host("prefix/drive_c/users")).substr(0, 3), u"Z:\\");
    SetWinePrefix(std::string()); // empty means none as well
    EXPECT_EQ(GetWinePrefix(), std::nullopt);
}

TEST_F(WinePrefixTest, DefaultComesFromTheEnvironment) {
    // The values are copied because setenv may invalidate the pointers from getenv. Afterwards the
    // pointers serve merely to tell whether a variable was set.
    const char* oldPrefix = std::getenv("WINEPREFIX");
    const std::string savedPrefix = oldPrefix ? oldPrefix : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("WINEPREFIX", temp.Host("prefix").c_str(), 1);
    // The environment takes effect when this is called, so each change of a variable below is
    // followed by another call.
    UseDefaultWinePrefix();
    EXPECT_EQ(GetWinePrefix(), temp.Host("prefix"));

    // Without WINEPREFIX: ~/.wine when it exists, else none.
    ::unsetenv("WINEPREFIX");
    temp.MakeFolders("home/.wine");
    ::setenv("HOME", temp.Host("home").c_str(), 1);
    UseDefaultWinePrefix();
    EXPECT_EQ(GetWinePrefix(), temp.Host("home/.wine"));
    ::setenv("HOME", temp.Host("media").c_str(), 1);
    // HOME is now a folder without .wine in it, which leaves no prefix at all.
    UseDefaultWinePrefix();
    EXPECT_EQ(GetWinePrefix(), std::nullopt);

    // Other tests share this environment. WINEPREFIX was unset above and needs restoring only if
    // it had a value, while HOME was overwritten and must be unset again if it had none.
    if (oldPrefix)
        ::setenv("WINEPREFIX", savedPrefix.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
