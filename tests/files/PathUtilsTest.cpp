/*
 * Pins down how backslash-separated paths are split, given other extensions, joined and resolved,
 * mostly with tables of inputs and exact results. The helpers return 1 or 0 and write to an output
 * string, which many tests preset to "junk" so that an output left untouched is noticed. Sizes
 * such as kMaxPath include the terminator, so the longest path has 259 units. One test enters a
 * temporary folder, because its results depend on the current directory.
 */
#include "files/PathUtils.h"

#include "files/FolderUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sv2::files;

TEST(PathUtilsTest, FolderPart) {
    struct Case {
        std::u16string path;
        std::u16string folder;
        int result;
    };
    // The cut falls at the last backslash, which is dropped too, so "C:\B.INI" gives "C:". Result
    // 0 does not mean an empty output, since a bare name gives ".\", and "\B.INI" gives an empty
    // folder with result 1. Callers must therefore test the result, not the text.
    const Case cases[] = {
        {u"FILE.INI", u".\\", 0},
        {u"C:\\A\\B.INI", u"C:\\A", 1},
        {u"C:\\A\\", u"C:\\A", 1},
        {u"C:\\B.INI", u"C:", 1},
        {u"\\B.INI", u"", 1},
        {u"A/B.INI", u".\\", 0}, // '/' is no separator
        {u"", u"", 0},
    };
    for (const Case& c : cases) {
        std::u16string out = u"junk";
        EXPECT_EQ(GetFolderPart(c.path, out), c.result) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(out, c.folder);
        EXPECT_EQ(HasFolderPart(c.path), c.result == 1 ? 1 : 0);
    }
}

TEST(PathUtilsTest, NameExtensionAndTitle) {
    struct Case {
        std::u16string path;
        std::u16string name;
        std::u16string extension;
        int hasExtension;
        std::u16string stripped;
        std::u16string title;
    };
    // A dot starts an extension only within the last five units, which allows four characters
    // after it: "NAME.JPEG" has one, "X.ABCDE" has none. Of several dots the last counts, so
    // "ARCHIVE.TAR.GZ" loses just ".GZ".
    const Case cases[] = {
        {u"C:\\A\\NAME.JPEG", u"NAME.JPEG", u"JPEG", 1, u"C:\\A\\NAME", u"NAME"},
        {u"ARCHIVE.TAR.GZ", u"ARCHIVE.TAR.GZ", u"GZ", 1, u"ARCHIVE.TAR", u"ARCHIVE.TAR"},
        {u"V1.2 BACKUP", u"V1.2 BACKUP", u"", 0, u"V1.2 BACKUP", u"V1.2 BACKUP"},
        {u"C:\\V1.5\\README", u"README", u"", 0, u"C:\\V1.5\\README", u"README"}, // dot in a folder
        {u"Mk.82", u"Mk.82", u"82", 1, u"Mk", u"Mk"},
        {u"W\\.INI", u".INI", u"INI", 1, u"W\\", u""},
        {u"README.", u"README.", u"", 1, u"README", u"README"},
        {u"A.B/C", u"A.B/C", u"B/C", 1, u"A", u"A"},              // '/' is an ordinary character
        {u"X.ABCDE", u"X.ABCDE", u"", 0, u"X.ABCDE", u"X.ABCDE"}, // dot outside the last five
        {u"C:\\DIR\\", u"", u"", 0, u"C:\\DIR\\", u""},
        {u"", u"", u"", 0, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        std::u16string out = u"junk";
        EXPECT_EQ(GetFileName(c.path, out), 1);
        EXPECT_EQ(out, c.name);
        // Preset again, since GetFileName has filled it and a missing extension must empty it.
        out = u"junk";
        EXPECT_EQ(GetExtension(c.path, out), c.hasExtension);
        EXPECT_EQ(out, c.extension);
        EXPECT_EQ(StripExtension(c.path, out), 1);
        EXPECT_EQ(out, c.stripped);
        EXPECT_EQ(GetFileTitle(c.path, out), 1);
        EXPECT_EQ(out, c.title);
        if (c.hasExtension == 1) {
            // The lower-case copy shows that case is ignored. "README." matches an empty extension
            // because its dot is there.
            EXPECT_EQ(HasExtension(c.path, ToLowerCopy(c.extension)), 1);
            // The whole extension must match, not just its beginning.
            EXPECT_EQ(HasExtension(c.path, c.extension + u"X"), 0);
        } else {
            // Without a dot, even an empty extension does not match.
            EXPECT_EQ(HasExtension(c.path, u""), 0);
        }
    }
}

TEST(PathUtilsTest, ChangeAndAppendExtension) {
    struct Case {
        std::u16string path;
        std::u16string ext;
        std::u16string result;
    };
    // The old extension is cut off before the new one is joined. A dot is put between them unless
    // ext has one near its own end: "DAT" gets a dot and ".dat" does not, while an empty ext adds
    // nothing.
    const Case cases[] = {
        {u"WEAPONDATA.INI", u"DAT", u"WEAPONDATA.DAT"},
        {u"WEAPONDATA.INI", u"", u"WEAPONDATA"},
        {u"WEAPONDATA.INI", u".dat", u"WEAPONDATA.dat"},
        {u"Mk.82", u"INI", u"Mk.INI"}, // the digits after the dot count as an extension
        {u"C:\\V1.5\\README", u"TXT", u"C:\\V1.5\\README.TXT"},
        {u"NAME", u".TAR.GZ", u"NAME.TAR.GZ"},
        {u"NAME", u"TAR.GZ", u"NAMETAR.GZ"}, // ext has a dot near its end: no dot is added
    };
    for (const Case& c : cases) {
        std::u16string out;
        EXPECT_EQ(ChangeExtension(c.path, c.ext, out), 1);
        EXPECT_EQ(out, c.result);
    }
    for (std::u16string ext : {u"INI", u".INI"}) {
        std::u16string path = u"X";
        // The size comes first here, whereas AppendPathComponent takes it after the path.
        EXPECT_EQ(AppendExtension(kMaxPath, path, ext), 1);
        EXPECT_EQ(path, u"X.INI");
    }
    // The output may be the input.
    std::u16string same = u"A\\B.INI";
    // This holds only while the path is read before the output is cleared or overwritten.
    EXPECT_EQ(ChangeExtension(same, u"BAK", same), 1);
    EXPECT_EQ(same, u"A\\B.BAK");
}

TEST(PathUtilsTest, JoiningComponents) {
    struct Case {
        std::u16string name;
        std::u16string folder;
        std::u16string joined;
    };
    const Case cases[] = {
        {u"B.INI", u"C:\\A\\", u"C:\\A\\B.INI"},
        {u"\\B.INI", u"C:\\A", u"C:\\A\\B.INI"},
        {u"B.INI", u"C:\\A", u"C:\\A\\B.INI"},
        {u"B.INI", u"", u"B.INI"},
        {u"", u"C:\\A", u"C:\\A"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        EXPECT_EQ(JoinPath(c.name, c.folder, out), 1);
        EXPECT_EQ(out, c.joined);
    }
    struct Append {
        std::u16string path;
        std::u16string name;
        std::u16string result;
    };
    // The name may hold several components. "C:\" keeps its single backslash, and an empty path
    // gives a relative result.
    const Append appends[] = {
        {u"", u"Objects", u"Objects"},
        {u"C:\\", u"Objects", u"C:\\Objects"},
        {u"C:\\Game", u"Objects\\Weapons", u"C:\\Game\\Objects\\Weapons"},
        {u"C:\\Game", u"", u"C:\\Game\\"},
    };
    for (const Append& a : appends) {
        std::u16string path = a.path;
        EXPECT_EQ(AppendPathComponent(path, kMaxPath, a.name), 1);
        EXPECT_EQ(path, a.result);
    }
}

TEST(PathUtilsTest, NameWithParents) {
    struct Case {
        std::u16string path;
        int levels;
        std::u16string result;
    };
    // Each level keeps one more component to the left of the file name, and the drive counts as
    // one: "C:\A\B.TXT" needs 2 levels to come back whole. More levels than there are give the
    // whole path, and a negative count acts as 0.
    const Case cases[] = {
        {u"A\\B\\C\\D.TXT", 0, u"D.TXT"},          {u"A\\B\\C\\D.TXT", 1, u"C\\D.TXT"},
        {u"A\\B\\C\\D.TXT", 2, u"B\\C\\D.TXT"},    {u"A\\B\\C\\D.TXT", 3, u"A\\B\\C\\D.TXT"},
        {u"A\\B\\C\\D.TXT", 9, u"A\\B\\C\\D.TXT"}, {u"C:\\A\\B.TXT", 1, u"A\\B.TXT"},
        {u"C:\\A\\B.TXT", 2, u"C:\\A\\B.TXT"},     {u"D.TXT", 1, u"D.TXT"},
        {u"A\\B\\C\\D.TXT", -1, u"D.TXT"},         {u"", 1, u""},
    };
    for (const Case& c : cases) {
        std::u16string out = u"junk";
        EXPECT_EQ(GetNameWithParents(c.path, out, kMaxPath, c.levels), 1);
        EXPECT_EQ(out, c.result) << c.levels;
    }
}

TEST(PathUtilsTest, ResolvePath) {
    struct Case {
        std::u16string base;
        std::u16string relative;
        std::u16string result;
        int ok;
    };
    // Leading ".\" components are dropped and each leading "..\" removes the last folder of the
    // base. For "C:\GAME\MODS\" and "..\..\X" the base shrinks to "C:\GAME", then to "C:", which
    // gives "C:\X". A relative path with its own drive ignores the base. With an empty or ".\"
    // base, a path that has folders is taken as it is, while a bare name gets ".\" in front.
    const Case cases[] = {
        {u"C:\\GAME\\MODS", u"..\\DATA\\X.INI", u"C:\\GAME\\DATA\\X.INI", 1},
        {u"C:\\GAME", u"D:\\X.INI", u"D:\\X.INI", 1},
        {u"", u"A\\B", u"A\\B", 1},
        {u".\\", u"A\\B", u"A\\B", 1},
        {u".\\", u"X.INI", u".\\X.INI", 1},
        {u"", u"X.INI", u".\\X.INI", 1},
        {u"C:\\GAME", u"X.INI", u"C:\\GAME\\X.INI", 1},
        {u"C:\\GAME\\", u"X.INI", u"C:\\GAME\\X.INI", 1},
        {u"C:\\GAME", u".\\A\\B", u"C:\\GAME\\A\\B", 1},
        {u"C:\\GAME\\MODS\\", u"..\\..\\X", u"C:\\X", 1},
        {u"C:\\GAME", u"..\\..\\..\\X", u"C:\\X", 1},     // never above the drive root
        {u"C:\\X", u"A\\..\\B", u"C:\\X\\A\\..\\B", 1},   // only leading components are resolved
        {u"C:\\GAME", u"\\A\\B", u"A\\B", 1},             // an empty component restarts
        {u"C:\\GAME", u"A\\\\B", u"C:\\GAME\\A\\\\B", 1}, // not leading: kept
        {u"GAME\\MODS", u"..\\..\\C", u"C", 1},
        {u"C:\\GAME\\MODS", u"..\\", u"C:\\GAME\\", 1},
        {u"C:\\GAME", u"", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.relative.begin(), c.relative.end()));
        std::u16string out = u"junk";
        // The empty relative path is the one failing case: it returns 0 and empties the output
        // instead of giving the base.
        EXPECT_EQ(ResolvePath(c.base, c.relative, out), c.ok);
        EXPECT_EQ(out, c.result);
    }
}

TEST(PathUtilsTest, ResolveWithExtension) {
    struct Case {
        std::u16string relative;
        std::u16string ext;
        std::u16string result;
    };
    // The extension is added only where the path has none, so ".dat" stays although INI is asked
    // for. An empty extension adds no dot.
    const Case cases[] = {
        {u"Weapons\\WeaponData", u"INI", u"C:\\GAME\\Weapons\\WeaponData.INI"},
        {u"Weapons\\WeaponData.dat", u"INI", u"C:\\GAME\\Weapons\\WeaponData.dat"},
        {u"WeaponData", u"", u"C:\\GAME\\WeaponData"},
        {u"", u"INI", u""},
    };
    for (const Case& c : cases) {
        std::u16string out = u"junk";
        // An empty result in the table stands for failure, so the expected return value is derived
        // from it.
        EXPECT_EQ(ResolvePathWithExtension(u"C:\\GAME", c.relative, c.ext, out), c.result.empty() ? 0 : 1);
        EXPECT_EQ(out, c.result);
    }
}

TEST(PathUtilsTest, ResolveFromCurrentFolder) {
    sv2::testing::TempFolder temp;
    temp.MakeFolders("Game");
    // The folder must exist before it is entered, and it must be current before the calls below,
    // which take it as their base.
    temp.Enter("Game");
    std::u16string out;
    ASSERT_EQ(ResolveFromCurrentFolder(u"Objects\\X.INI", out), 1);
    EXPECT_EQ(out, temp.Internal("Game") + u"\\Objects\\X.INI");
    // The leading "..\" cancels "Game", which leaves the temporary folder itself.
    ASSERT_EQ(ResolveFromCurrentFolder(u"..\\X.INI", out), 1);
    EXPECT_EQ(out, temp.Internal() + u"\\X.INI");
}

// Paths are never cut: a result beyond 259 units is an error and leaves the output empty, while a
// result of exactly 259 units is fine.
TEST(PathUtilsTest, PathsBeyondTheLimitAreErrors) {
    const std::u16string folder = u"C:\\" + std::u16string(240, u'F'); // 243 units
    const std::u16string fits(15, u'n');                               // folder + '\' + 15 = 259
    const std::u16string tooLong(16, u'n');                            // 260
    std::u16string out;

    EXPECT_EQ(JoinPath(fits, folder, out), 1);
    EXPECT_EQ(out.size(), 259u);
    // Preset so that the check for an empty output proves that the failing call cleared it.
    out = u"junk";
    EXPECT_EQ(JoinPath(tooLong, folder, out), 0);
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(ResolvePath(folder, fits, out), 1);
    EXPECT_EQ(out.size(), 259u);
    EXPECT_EQ(ResolvePath(folder, tooLong, out), 0);
    EXPECT_TRUE(out.empty());
    // "A\" replaces two of the 16 units, so the total is still 243 + 1 + 16 = 260, now with a
    // folder in the relative part.
    EXPECT_EQ(ResolvePath(folder, u"A\\" + tooLong.substr(2), out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ResolvePath(u"", std::u16string(255, u'x') + u"\\abcd", out), 0); // copied as is, too long
    EXPECT_TRUE(out.empty());

    std::u16string path = folder;
    // The path is changed in place, so a failure loses the folder as well; a caller who still
    // needs it must keep a copy.
    EXPECT_EQ(AppendPathComponent(path, kMaxPath, tooLong), 0);
    EXPECT_TRUE(path.empty());

    path = folder + u"\\" + std::u16string(11, u'n');      // 255 units
    EXPECT_EQ(AppendExtension(kMaxPath, path, u"INI"), 1); // 259
    EXPECT_EQ(path.size(), 259u);
    // One unit more than before: 256 + 4 for ".INI" = 260.
    path = folder + u"\\" + std::u16string(12, u'n');
    EXPECT_EQ(AppendExtension(kMaxPath, path, u"INI"), 0);
    EXPECT_TRUE(path.empty());

    out = u"junk";
    // The input has only 258 units. Without ".X" it has 256, and ".INI" brings the result to 260,
    // so the result's length decides.
    EXPECT_EQ(ChangeExtension(folder + u"\\" + std::u16string(12, u'n') + u".X", u"INI", out), 0);
    EXPECT_TRUE(out.empty());
    // Resolving alone gives 256 units, which fits; the added extension passes the limit.
    EXPECT_EQ(ResolvePathWithExtension(folder, std::u16string(12, u'n'), u"INI", out), 0);
    EXPECT_TRUE(out.empty());

    // A smaller buffer size works the same way.
    EXPECT_EQ(JoinPath(u"B.INI", u"C:\\A", out, 11), 1);
    // "C:\A\B.INI" has 10 units and fits size 11 with its terminator; one more letter does not.
    EXPECT_EQ(JoinPath(u"BB.INI", u"C:\\A", out, 11), 0);
    EXPECT_TRUE(out.empty());
    // The name has 12 units and size 8 leaves room for 7, so it is refused, not shortened.
    EXPECT_EQ(GetFileName(u"C:\\LONGNAME.INI", out, 8), 0);
    EXPECT_TRUE(out.empty());
}

} // namespace
