/*
 * Tests the folder functions on real temporary folders: wildcard matching, counting and listing,
 * and creating, moving and deleting. Most tests build a small tree and enter it, since relative
 * names are resolved against the process's current folder. Names are often spelled in another case
 * than on disk, so the lookups have to ignore case even where the host does not.
 */
#include "files/FolderUtils.h"

#include "files/PackedStringList.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::files;
using sv2::testing::TempFolder;

namespace fs = std::filesystem;

// Rewinds first, so the list's position on entry does not matter, and leaves it past the last
// name. The names are copied, so the result survives a later Clear.
std::vector<std::u16string> ReadAll(PackedStringList& list) {
    std::vector<std::u16string> out;
    for (list.Rewind(); list.HasMore() != 0; list.Next())
        out.emplace_back(list.CurrentText());
    return out;
}

TEST(FolderUtilsTest, Wildcards) {
    struct Case {
        std::u16string name;
        std::u16string pattern;
        bool match;
    };
    const Case cases[] = {
        {u"WeaponData.INI", u"*.ini", true},
        {u"WeaponData.INI", u"*.INI", true},
        {u"WeaponData.dat", u"*.INI", false},
        {u"README", u"*.*", true},
        {u"README", u"*", true},
        {u"Mk.82", u"Mk.??", true},
        {u"Mk.8", u"Mk.??", false},
        {u"README", u"README.*", true},
        {u"README.TXT", u"README.*", true},
        {u"README", u"*.", true},
        {u"README.TXT", u"*.", false},
        {u"a.b.c", u"*.c", true},
        {u"abc", u"a*b*c", true},
        {u"abxc", u"a*b?c", true},
        {u"abc", u"a*d", false},
        {u"\u00e9T\u00c9.ini", u"\u00c9t\u00e9.*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match)
            << std::string(c.name.begin(), c.name.end()) << " ~ "
            << std::string(c.pattern.begin(), c.pattern.end());
}

TEST(FolderUtilsTest, CountAndListFiles) {
    TempFolder temp;
    temp.WriteFile("W/b.ini", "");
    temp.WriteFile("W/A.INI", "");
    temp.WriteFile("W/c.dat", "");
    temp.WriteFile("W/Mk.82", "");
    temp.MakeFolders("W/Folder.INI"); // a folder is never counted as a file
    temp.Enter("W");
    EXPECT_EQ(CountFiles(u"*.INI"), 2);
    EXPECT_EQ(CountFiles(u"*.*"), 4);
    EXPECT_EQ(CountFiles(u"*.txt"), 0);

    PackedStringList list(4 * 260);
    ListFiles(list, u"*.ini", 0);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"A.INI", u"b.ini"}));
    list.Clear();
    // The 1 strips the extension, which for Mk.82 is ".82". Names come sorted without regard to
    // case, so "A" precedes "b".
    ListFiles(list, u"*.*", 1);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"A", u"b", u"c", u"Mk"}));

    // A list that is too small holds fewer names.
    PackedStringList small(12); // room for two of the names
    // Two names of five units take 10 of the 12 units and a third would need 15, so it is left out
    // whole, not cut short.
    ListFiles(small, u"*.*", 0);
    EXPECT_EQ(ReadAll(small), (std::vector<std::u16string>{u"A.INI", u"b.ini"}));

    // A pattern with a folder part looks there instead of in the current directory.
    temp.Enter();
    EXPECT_EQ(CountFiles(u"w\\*.ini"), 2);
}

TEST(FolderUtilsTest, Subfolders) {
    TempFolder temp;
    temp.WriteFile("OnlyFiles/a.ini", "");
    temp.WriteFile("OnlyFiles/b.ini", "");
    temp.Enter("OnlyFiles");
    EXPECT_EQ(CountSubfolders(), 0);

    temp.MakeFolders("Mod/zeta");
    temp.MakeFolders("Mod/Alpha");
    temp.MakeFolders("Mod/beta");
    temp.WriteFile("Mod/file", "");
    temp.Enter("Mod");
    EXPECT_EQ(CountSubfolders(), 3);
    PackedStringList list(3 * 260);
    ListSubfolders(list);
    EXPECT_EQ(ReadAll(list), (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta"}));
}

TEST(FolderUtilsTest, FoldersAndFiles) {
    TempFolder temp;
    temp.MakeFolders("Game/objects");
    temp.Enter("Game");
    std::u16string current;
    ASSERT_EQ(GetCurrentFolder(current), 1);
    EXPECT_EQ(current, temp.Internal("Game"));
    // For a path of n units the room needed is n + 1, so passing n fails, and the output is
    // emptied instead of keeping the old path.
    EXPECT_EQ(GetCurrentFolder(current, current.size()), 0); // one unit short of room
    EXPECT_TRUE(current.empty());

    EXPECT_EQ(FolderExists(u"Objects"), 1);
    EXPECT_EQ(FolderExists(u"Weapons"), 0);
    EXPECT_EQ(FolderExists(u""), 0);
    EXPECT_EQ(MakeFolder(u"OBJECTS\\Weapons"), 1);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Game/objects/Weapons"));
    EXPECT_EQ(MakeFolder(u"Objects\\Weapons"), 0); // exists
    // A does not exist, and MakeFolder does not create the missing parent.
    EXPECT_EQ(MakeFolder(u"A\\B"), 0);             // one level only
    EXPECT_EQ(MakeFolder(u""), 0);
    EXPECT_EQ(RemoveFolder(u"objects\\weapons"), 1);
    EXPECT_FALSE(fs::exists(temp.Path() / "Game/objects/Weapons"));

    temp.WriteFile("Game/objects/Mk1.INI", "ini");
    // The new name comes first and the existing file second; swapped arguments would look for a
    // source that does not exist.
    EXPECT_EQ(MoveFileTo(u"objects\\Mk1_deleted.BAK", u"Objects\\mk1.ini"), 1);
    EXPECT_EQ(temp.ReadFile("Game/objects/Mk1_deleted.BAK"), "ini");
    EXPECT_EQ(MoveFileTo(u"objects\\x", u"objects\\none"), 0);
    EXPECT_EQ(DeleteFileAt(u"OBJECTS\\MK1_DELETED.BAK"), 1);
    EXPECT_FALSE(fs::exists(temp.Path() / "Game/objects/Mk1_deleted.BAK"));
    // The folder exists, so the 0 comes from it not being a file.
    EXPECT_EQ(DeleteFileAt(u"objects"), 0); // never a folder
}

TEST(FolderUtilsTest, PathsOfTheLimitAreRefused) {
    TempFolder temp;
    temp.Enter();
    const std::u16string name(260, u'n'); // one unit more than a fixed buffer holds
    EXPECT_EQ(MakeFolder(name), 0);
    EXPECT_TRUE(fs::is_empty(temp.Path()));
    // Shows that a long name is accepted as such, so the refusal above is a matter of length.
    EXPECT_EQ(MakeFolder(name.substr(0, 200)), 1); // within the limit (the host allows 255)
}

} // namespace
