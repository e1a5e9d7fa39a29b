/*
 * Exercises folder listings, existence and size queries, folder identity, and the making, renaming
 * and deleting of entries, on real folders built by TempFolder. Paths are often written in another
 * case than on disk, and std::filesystem or a listing then shows what really happened. Tests with
 * relative paths first call Enter, since the same path means something else from another current
 * directory. Where two functions answer the same question, they are compared with each other
 * rather than with a fixed answer.
 */
#include "platform/FileSystem.h"

#include "platform/FileIo.h"
#include "platform/TextEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace sv2::platform;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

// Keeps the order of the listing, so comparing the result checks the sorting as well as the names.
std::vector<std::u16string> Names(const std::vector<FolderEntry>& entries) {
    std::vector<std::u16string> names;
    for (const FolderEntry& e : entries)
        names.push_back(e.name);
    return names;
}

TEST(FileSystemTest, ListingIsInNtfsOrder) {
    TempFolder temp;
    // Created in an order unlike the expected one, so that directory order cannot pass by luck.
    temp.WriteFile("list/_x", "12345");
    temp.WriteFile("list/b", "");
    temp.MakeFolders("list/Sub");
    temp.WriteFile("list/a1", "1");
    temp.WriteFile("list/A", "abc");
    temp.WriteFile("list/\xC3\xA9t\xC3\xA9", "");
    const auto entries = ListFolder(temp.Internal("list"));
    ASSERT_TRUE(entries.has_value());
    // The order is that of the upper-cased names: A is a prefix of A1, then B, then SUB. The
    // underscore is 0x5F, after the capitals but before the small letters, so comparing in lower
    // case would put _x first. The accented name comes last, as its capital is 0xC9.
    EXPECT_EQ(Names(*entries),
              (std::vector<std::u16string>{u"A", u"a1", u"b", u"Sub", u"_x", u"\u00e9t\u00e9"}));
    ASSERT_EQ(entries->size(), 6u);
    // The indexes follow the sorted order: 0 is A with three bytes, 3 is the folder Sub and 4 is
    // _x with five bytes.
    EXPECT_EQ((*entries)[0].size, 3u);
    EXPECT_FALSE((*entries)[0].isFolder);
    EXPECT_TRUE((*entries)[3].isFolder);
    EXPECT_EQ((*entries)[4].size, 5u);
}

TEST(FileSystemTest, NamesDifferingInCaseOnlyKeepAFixedOrder) {
    TempFolder temp;
    temp.WriteFile("a", "");
    temp.WriteFile("B", "");
    temp.WriteFile("A", "");
    const auto entries = ListFolder(temp.Internal());
    ASSERT_TRUE(entries.has_value());
    // With case ignored, A and a are equal, so a second comparison by code unit has to decide:
    // 0x41 before 0x61. Without it their order would depend on how the directory happens to store
    // them.
    EXPECT_EQ(Names(*entries), (std::vector<std::u16string>{u"A", u"a", u"B"}));
}

TEST(FileSystemTest, ListingAMissingFolderFails) {
    TempFolder temp;
    EXPECT_FALSE(ListFolder(temp.Internal("missing")).has_value());
    temp.WriteFile("file", "x");
    // A file is no more listable than a missing folder; both give no result, which differs from
    // the empty list of an empty folder.
    EXPECT_FALSE(ListFolder(temp.Internal("file")).has_value());
}

TEST(FileSystemTest, ProcessFolderInInternalForm) {
    TempFolder temp;
    temp.MakeFolders("Game/Objects");
    temp.Enter("Game/Objects");
    EXPECT_EQ(GetProcessFolder(), temp.Internal("Game/Objects"));
    // Entering a second folder shows that the answer follows the current directory and is not
    // remembered from the first call.
    temp.Enter("Game");
    EXPECT_EQ(GetProcessFolder(), temp.Internal("Game"));
}

// Relative paths reach the same files whether they are written as on disk or in another case,
// with ".." taken from the current directory.
TEST(FileSystemTest, RelativePathsAsWrittenOrIgnoringCase) {
    TempFolder temp;
    temp.WriteFile("Mod/Objects/W1/W1.INI", "abc");
    temp.WriteFile("Mod/Objects/a.txt", "12345");
    temp.MakeFolders("Mod/Objects/Sub");
    // The link's target is relative to the folder holding the link, so it leads to Mod/Objects/Sub
    // whatever the current directory is.
    fs::create_directory_symlink("Sub", temp.Path() / "Mod/Objects/Link");
    temp.Enter("Mod/Objects");

    struct Case {
        std::u16string path;
        std::optional<std::uint64_t> size; // nullopt: no such file
    };
    // Paths start at Mod/Objects. For example, "..\OBJECTS\w1\W1.ini" climbs to Mod and comes back
    // down through Objects, W1 and W1.INI, each found ignoring case, to the file of 3 bytes.
    const Case cases[] = {
        {u"W1\\W1.INI", 3},
        {u"w1\\w1.ini", 3},
        {u"..\\Objects\\W1\\W1.INI", 3},
        {u"..\\OBJECTS\\w1\\W1.ini", 3},
        {u"Sub\\..\\W1\\W1.INI", 3},
        {u".\\A.TXT", 5},
        {u"W1\\none", std::nullopt},
        {u"W1", std::nullopt}, // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        EXPECT_EQ(FileExists(c.path), c.size.has_value());
        EXPECT_EQ(GetFileSize(c.path), c.size);
        // The open reports the size too, so each existing file has its size checked in two ways,
        // by path and by descriptor. The value is compared only after a successful open.
        std::int64_t opened = -1;
        const int fd = OpenFileForReading(c.path, &opened);
        EXPECT_EQ(fd >= 0, c.size.has_value());
        if (fd >= 0) {
            EXPECT_EQ(opened, static_cast<std::int64_t>(*c.size));
            CloseFile(fd);
        }
    }

    const auto entries = ListFolder(u".");
    ASSERT_TRUE(entries);
    EXPECT_EQ(Names(*entries), (std::vector<std::u16string>{u"a.txt", u"Link", u"Sub", u"W1"}));
    const std::vector<bool> folders{false, true, true, true}; // a link to a folder counts as one
    // The check of the names does not stop the test, so both lengths bound the loop in case the
    // listing is shorter or longer than expected.
    for (std::size_t i = 0; i < entries->size() && i < folders.size(); ++i)
        EXPECT_EQ((*entries)[i].isFolder, folders[i]) << i;
    EXPECT_EQ((*entries)[0].size, 5u);

    // From W1 one ".." is Mod/Objects and two are Mod, so "..\SUB" means Mod/Objects/Sub and
    // "..\..\objects" is Mod/Objects itself.
    temp.Enter("Mod/Objects/W1");
    EXPECT_TRUE(FolderExists(u"..\\SUB"));
    EXPECT_TRUE(FolderExists(u"..\\link"));
    EXPECT_FALSE(FolderExists(u"W1.INI"));
    EXPECT_TRUE(FolderExists(u"..\\..\\objects"));
}

TEST(FileSystemTest, FoldersAreMadeOneLevelAtATime) {
    TempFolder temp;
    const std::u16string base = temp.Internal();
    EXPECT_FALSE(CreateFolder(base + u"\\A\\B")); // no intermediate folders
    EXPECT_TRUE(CreateFolder(base + u"\\A"));
    EXPECT_FALSE(CreateFolder(base + u"\\a")); // exists, whatever the case
    // The parent is found as A although written a, so B is made inside the existing folder and not
    // below a second one.
    EXPECT_TRUE(CreateFolder(base + u"\\a\\B"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "A/B"));
    EXPECT_TRUE(FolderExists(base + u"\\A\\b"));
    EXPECT_FALSE(FolderExists(base + u"\\A\\C"));
    EXPECT_FALSE(RemoveFolder(base + u"\\A")); // not empty
    // B has to go first, because a folder that still holds something is not removed.
    EXPECT_TRUE(RemoveFolder(base + u"\\A\\B"));
    EXPECT_TRUE(RemoveFolder(base + u"\\A"));
    EXPECT_FALSE(fs::exists(temp.Path() / "A"));
}

// One look at a folder says what GetFolderIdentity and FolderExists say of the same path.
TEST(FileSystemTest, LookAtFolderAgreesWithIdentityAndExistence) {
    TempFolder temp;
    temp.MakeFolders("Weapons/Mk82");
    temp.MakeFolders("Weapons/Closed");
    temp.WriteFile("Weapons/W.INI", "x");
    fs::create_directory_symlink(temp.Path() / "Weapons/Mk82", temp.Path() / "Weapons/Link");
    // Whether Closed can be entered depends on who runs the test, since the superuser passes any
    // mode. Its result is therefore compared with FolderExists instead of a fixed value.
    fs::permissions(temp.Path() / "Weapons/Closed", fs::perms::none);
    const std::u16string base = temp.Internal() + u"\\Weapons\\";
    const std::u16string paths[] = {u"Mk82", u"MK82", u"Link", u"Closed", u"W.INI", u"None", u"Mk82\\.."};
    for (const std::u16string& name : paths) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        const std::optional<FolderLook> look = LookAtFolder(base + name);
        const std::optional<FolderIdentity> identity = GetFolderIdentity(base + name);
        // Either both calls find the folder or neither does. The assertion also guards the
        // dereference of identity below.
        ASSERT_EQ(look.has_value(), identity.has_value());
        if (look) {
            EXPECT_EQ(look->identity, *identity);
            EXPECT_EQ(look->enterable, FolderExists(base + name));
        }
    }
    // Link leads to Mk82, so links are followed before the identity is taken, and two paths to one
    // folder can be recognised as such.
    EXPECT_EQ(LookAtFolder(base + u"link")->identity, LookAtFolder(base + u"Mk82")->identity);
    EXPECT_FALSE(LookAtFolder(base + u"W.INI"));
    EXPECT_TRUE(LookAtFolder(base + u"mk82")->enterable);

    // Through the open folder, a name as the listing gives it is looked at as by its path; it
    // is taken as written (the walk looks for other names by their paths).
    const std::optional<OpenFolder> folder = OpenFolder::Open(base);
    ASSERT_TRUE(folder);
    for (const std::u16string name : {u"Mk82", u"Link", u"Closed", u"W.INI", u"None"}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        const std::optional<FolderLook> look = folder->LookAt(name);
        const std::optional<FolderLook> byPath = LookAtFolder(base + name);
        ASSERT_EQ(look.has_value(), byPath.has_value());
        if (look) {
            EXPECT_EQ(look->identity, byPath->identity);
            EXPECT_EQ(look->enterable, byPath->enterable);
        }
    }
    // The same spelling was found by its path in the first loop; through the open folder it is
    // not, because no search ignoring case takes place there.
    EXPECT_FALSE(folder->LookAt(u"MK82"));
    EXPECT_FALSE(OpenFolder::Open(base + u"W.INI"));
    // Removing a tree has to open the folders in it, which mode 000 denies to an ordinary user, so
    // access is given back.
    fs::permissions(temp.Path() / "Weapons/Closed", fs::perms::owner_all);
}

TEST(FileSystemTest, FileQueries) {
    TempFolder temp;
    temp.WriteFile("Data/WeaponData.dat", "0123456789");
    const std::u16string base = temp.Internal();
    EXPECT_TRUE(FileExists(base + u"\\data\\WEAPONDATA.DAT"));
    EXPECT_FALSE(FileExists(base + u"\\Data")); // a folder is no file
    EXPECT_FALSE(FolderExists(base + u"\\Data\\WeaponData.dat"));
    EXPECT_EQ(GetFileSize(base + u"\\DATA\\weapondata.dat"), 10u);
    // A folder and a missing file both give nullopt, which leaves 0 free to mean a file that is
    // really empty.
    EXPECT_EQ(GetFileSize(base + u"\\Data"), std::nullopt);
    EXPECT_EQ(GetFileSize(base + u"\\Data\\none"), std::nullopt);
    EXPECT_FALSE(DeleteFile(base + u"\\Data")); // never a folder
    EXPECT_TRUE(DeleteFile(base + u"\\data\\weapondata.DAT"));
    EXPECT_FALSE(fs::exists(temp.Path() / "Data/WeaponData.dat"));
    // The first call removed the file, so a second one finds nothing and reports failure.
    EXPECT_FALSE(DeleteFile(base + u"\\data\\weapondata.DAT"));
}

TEST(FileSystemTest, RenameReplacesAnExistingTarget) {
    TempFolder temp;
    temp.WriteFile("W/Mk1.INI", "new");
    temp.WriteFile("W/Mk1_deleted.BAK", "old");
    const std::u16string base = temp.Internal();
    // The target exists as Mk1_deleted.BAK and is found ignoring case.
    EXPECT_TRUE(RenameFile(base + u"\\W\\mk1.ini", base + u"\\W\\MK1_DELETED.bak"));
    EXPECT_FALSE(fs::exists(temp.Path() / "W/Mk1.INI"));
    // The new contents sit under the old target's spelling: the name on disk wins over the one
    // passed in.
    EXPECT_EQ(temp.ReadFile("W/Mk1_deleted.BAK"), "new");
    EXPECT_FALSE(RenameFile(base + u"\\W\\missing", base + u"\\W\\other"));
}

TEST(FileSystemTest, RenameCanChangeTheCaseOfAName) {
    TempFolder temp;
    temp.WriteFile("weapon.ini", "x");
    const std::u16string base = temp.Internal();
    // Looked up ignoring case, the target is the source itself. Keeping the spelling on disk, as
    // for any other existing target, would make this rename do nothing, so here the new spelling
    // has to win.
    EXPECT_TRUE(RenameFile(base + u"\\weapon.ini", base + u"\\Weapon.INI"));
    // A listing shows the name as stored, whereas a query ignoring case would succeed with either
    // spelling.
    const auto entries = ListFolder(base);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(Names(*entries), (std::vector<std::u16string>{u"Weapon.INI"}));
    EXPECT_EQ(temp.ReadFile("Weapon.INI"), "x");
}

} // namespace
