/*
 * Checks how a mod's weapon list is built from three sources: the installed stock weapons, the
 * mod's own WeaponData.dat and its weapon folders. A typical test installs a small stock game,
 * writes a saved game into a temporary tree, loads it and compares ws.mod with the expected names
 * in order. The flags in ws.modFromFolder and the entries in ws.skippedFolders show where a weapon
 * came from and why a folder gave none. InstallGame comes before the load, because the loader
 * starts from ws.stock. The last suite drives the loader's progress callback, which can also
 * cancel the load.
 */
#include "ModWorkflowFixture.h"

#include "files/CatalogBuilder.h"
#include "mods/ModLoader.h"
#include "platform/FileSystem.h"
#include "weapons/WeaponListFile.h"

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

class ModLoaderTest : public ModWorkflowTest {
protected:
    // Loads the saved game by its path. The load changes no current directory: neither the
    // process's nor the file manager's.
    void Load(const std::string& savedGame, std::u16string_view directory) {
        // The file manager keeps a current folder of its own beside the process's, so both are
        // noted before the load and compared after it.
        const std::u16string before = CurrentFolder();
        const std::filesystem::path processBefore = std::filesystem::current_path();
        mods::LoadModWeapons(ws, tmp.Internal(Saved(savedGame)), directory);
        EXPECT_EQ(CurrentFolder(), before);
        EXPECT_EQ(std::filesystem::current_path(), processBefore);
    }
};

// The result is the index of the first match: "Beta" fits both beta at 2 and BETA at 3 and gives
// 2. An empty name is searched for like any other, so it finds the unnamed record at 1, and gives
// -1 only when no record has it.
TEST_F(ModLoaderTest, FindWeaponByNameIgnoresCase) {
    weapons::WeaponArray array;
    for (const char16_t* name : {u"Alpha", u"", u"beta", u"BETA"}) {
        auto r = MakeWeapon(0, name, 1.0f);
        array.Append(r);
    }
    EXPECT_EQ(mods::FindWeaponByName(u"ALPHA", array), 0);
    EXPECT_EQ(mods::FindWeaponByName(u"Beta", array), 2);
    EXPECT_EQ(mods::FindWeaponByName(u"", array), 1);
    EXPECT_EQ(mods::FindWeaponByName(u"gamma", array), -1);
    weapons::WeaponArray empty;
    EXPECT_EQ(mods::FindWeaponByName(u"", empty), -1);
}

TEST_F(ModLoaderTest, CopyStockToModCopiesInOrderWithRoom) {
    InstallGame(4);
    // The second argument is spare room for weapons to be added later: 4 stock weapons and room
    // for 3 give a capacity of 7.
    mods::CopyStockToMod(ws, 3);
    EXPECT_EQ(Names(ws.mod), Names(ws.stock));
    EXPECT_EQ(ws.mod.Capacity(), 7);
    EXPECT_EQ(ws.modFromFolder, std::vector<bool>(4, false));
    for (int i = 0; i < 4; ++i) {
        // The pointers differ while the contents are equal: the mod holds copies, so editing one
        // leaves the stock record alone.
        EXPECT_NE(ws.mod.At(i), ws.stock.At(i));
        EXPECT_EQ(weapons::RecordsEqual(*ws.mod.At(i), *ws.stock.At(i)), 1);
    }
}

TEST_F(ModLoaderTest, FolderOverridesInPlaceAndNewFoldersAppendInListingOrder) {
    InstallGame(6);
    // The record's own name is "ignored", yet the loaded weapon is called STOCKe: a folder's
    // weapon takes the folder's name.
    auto fifth = MakeWeapon(4, u"ignored", 555.0f);
    auto zeta = MakeWeapon(1, u"Zeta", 1.0f);
    auto alpha = MakeWeapon(5, u"alpha", 2.0f);
    tree.WriteSavedGame(Saved("mod"), "[Mods]\r\n");
    tree.WriteWeaponFolder(Weapons("mod"), "STOCKe", *fifth);
    tree.WriteWeaponFolder(Weapons("mod"), "Zeta", *zeta);
    tree.WriteWeaponFolder(Weapons("mod"), "alpha", *alpha);

    Load("mod", u"");

    // STOCKe matches StockE without regard to case and takes its place at index 4. The other two
    // go to the end as alpha, Zeta, although Zeta was written first and a capital Z sorts before a
    // small a by character code.
    EXPECT_EQ(Names(ws.mod),
              (Names_t{u"StockA", u"StockB", u"StockC", u"StockD", u"STOCKe", u"StockF", u"alpha", u"Zeta"}));
    EXPECT_FLOAT_EQ(ws.mod.At(4)->common.Mass, 555.0f);
    EXPECT_EQ(ws.mod.At(4)->common.WeaponDataType, 4);
    // The flag is set for the overridden weapon at 4 and for the added ones at 6 and 7.
    EXPECT_EQ(ws.modFromFolder, (std::vector<bool>{false, false, false, false, true, false, true, true}));
    EXPECT_EQ(ws.modFolder, tmp.Internal(Saved("mod")));
    EXPECT_EQ(ws.modWeaponsFolder, tmp.Internal(Weapons("mod")));

    mods::CopyModToList(ws);
    EXPECT_EQ(Names(ws.list), Names(ws.mod));
}

TEST_F(ModLoaderTest, TheModsListFileReplacesTheStockList) {
    InstallGame(5);
    auto a = MakeWeapon(0, u"OwnA", 1.0f);
    auto b = MakeWeapon(1, u"StockB", 2.0f);
    auto c = MakeWeapon(2, u"OwnC", 3.0f);
    tree.WriteListFile(Weapons("mod"), {a.get(), b.get(), c.get()});
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"OwnA", u"StockB", u"OwnC"}));
    // A mass of 2 shows that this StockB is the list file's record and not the stock one of the
    // same name.
    EXPECT_FLOAT_EQ(ws.mod.At(1)->common.Mass, 2.0f);
    // Weapons from the list file count as not coming from a folder, just like stock weapons.
    EXPECT_EQ(ws.modFromFolder, std::vector<bool>(3, false));
}

TEST_F(ModLoaderTest, AnUnreadableListFileFallsBackToStockAndFoldersStillApply) {
    InstallGame(3);
    auto a = MakeWeapon(0, u"OwnA", 1.0f);
    auto b = MakeWeapon(0, u"OwnB", 1.0f);
    auto gun = MakeWeapon(3, u"Gun", 1.0f);
    tree.WriteListFile(Weapons("mod"), {a.get(), b.get()});
    // Cut the file inside its second record.
    const auto path = tmp.Path() / Weapons("mod") / "WeaponData.dat";
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun);
    Load("mod", u"");
    // OwnA was still complete in the cut file but does not appear: a damaged list is dropped as a
    // whole, not used up to the break.
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"StockC", u"Gun"}));
}

TEST_F(ModLoaderTest, AListFileOnlyInACatalogIsIgnored) {
    InstallGame(3);
    // Another mounted catalog offers a WeaponData.dat of one weapon; the mod has none on disk.
    auto lone = MakeWeapon(0, u"FromCatalog", 1.0f);
    tree.WriteGameCatalog("other", {lone.get()});
    std::filesystem::rename(tmp.Path() / "other/Objects/ObjectData001.CAT", tmp.Path() / "other/Other.CAT");
    // Without a successful mount the test would pass while proving nothing, so it stops here on
    // failure.
    ASSERT_EQ(fm.MountCatalog(tmp.Internal("other/Other.CAT"), 2), 1);
    // The weapons folder exists but is empty, so it is the list file that is absent and not the
    // folder.
    tmp.MakeFolders(Weapons("mod"));
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"StockC"}));
}

TEST_F(ModLoaderTest, DirectoryChoosesTheModRoot) {
    InstallGame(2);
    auto top = MakeWeapon(0, u"Top", 1.0f);
    auto deep = MakeWeapon(0, u"Deep", 1.0f);
    tree.WriteSavedGame(Saved("mod"), "");
    // The three folders hold differently named weapons, so the loaded names tell which root was
    // used.
    tree.WriteWeaponFolder(Weapons("mod"), "Top", *top);
    tree.WriteWeaponFolder(Saved("mod") + "/Sub/Objects/Weapons", "Deep", *deep);
    tree.WriteWeaponFolder(Saved("other") + "/Objects/Weapons", "Elsewhere", *deep);

    struct Case {
        std::u16string directory;
        std::string root;
        Names_t names;
    };
    // The directory is taken relative to the saved game, in any letter case and with either
    // separator at its end. One that is missing, climbs out with ".." or is a full path falls back
    // to the saved game's own folder. The expected root has the spelling on disk, so "sub\" gives
    // Sub.
    const Case cases[] = {
        {u"", Saved("mod"), {u"StockA", u"StockB", u"Top"}},
        {u"NoSuchFolder", Saved("mod"), {u"StockA", u"StockB", u"Top"}},
        {u"Sub", Saved("mod") + "/Sub", {u"StockA", u"StockB", u"Deep"}},
        {u"sub\\", Saved("mod") + "/Sub", {u"StockA", u"StockB", u"Deep"}},
        {u"Sub/", Saved("mod") + "/Sub", {u"StockA", u"StockB", u"Deep"}},
        {u"Sub\\..\\..\\other", Saved("mod"), {u"StockA", u"StockB", u"Top"}},
        {u"Sub/../../other", Saved("mod"), {u"StockA", u"StockB", u"Top"}},
        {u"..\\other", Saved("mod"), {u"StockA", u"StockB", u"Top"}},
        {tmp.Internal(Saved("other")), Saved("mod"), {u"StockA", u"StockB", u"Top"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.directory));
        // All cases share one workspace, so this also shows that a load replaces the earlier
        // result instead of adding to it.
        Load("mod", c.directory);
        EXPECT_EQ(Names(ws.mod), c.names);
        EXPECT_EQ(ws.modFolder, tmp.Internal(c.root));
    }
}

TEST_F(ModLoaderTest, NoWeaponsFolderGivesExactlyTheStockWeapons) {
    InstallGame(3);
    tmp.MakeFolders(Saved("mod") + "/Objects");
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), Names(ws.stock));
    // Capacity equals the count, as there are no folders to leave room for.
    EXPECT_EQ(ws.mod.Capacity(), 3);
}

TEST_F(ModLoaderTest, MixedLetterCaseOnDiskLoads) {
    InstallGame(2);
    auto bomb = MakeWeapon(0, u"x", 340.0f);
    // Made on Windows: "objects", "WEAPONS", a main file MK.ini for the folder mk.82.
    sv2::testing::ModTreeBuilder::FolderFiles files;
    files.iniFileName = "MK.ini";
    // This name does not follow from the folder's, so the loader has to take it from the main
    // file.
    files.dataFileName = "Mk82Data.ini";
    tree.WriteWeaponFolder(Saved("mod") + "/objects/WEAPONS", "mk.82", *bomb, files);
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"mk.82"}));
    EXPECT_FLOAT_EQ(ws.mod.At(2)->common.Mass, 340.0f);
}

// The host could open a weapon folder whose path is over the game's limit, but the game could
// not: it is skipped, and the reason says which limit, not "no permission".
TEST_F(ModLoaderTest, AWeaponFolderOverThePathLimitIsSkippedWithWhy) {
    InstallGame(1);
    // With a weapons folder path of 100 characters the name gets 160, and the whole path is 100 +
    // 1 + 160 = 261, two over the limit.
    const std::string longName(260 - tmp.Internal(Weapons("mod")).size(), 'x');
    tmp.MakeFolders(Weapons("mod") + "/" + longName);
    // A good folder beside the long one shows that skipping does not end the load.
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"Gun"}));
    ASSERT_EQ(ws.skippedFolders.size(), 1u);
    EXPECT_EQ(ws.skippedFolders[0].name, platform::Utf8ToUtf16(longName));
    EXPECT_EQ(ws.skippedFolders[0].reason, u"its path is longer than the 259-character path limit");
}

// A folder whose main file names a data file that is not there gives no weapon, and says so; a
// retired folder (no main file) and the bookkeeping of a save are passed over without a word.
TEST_F(ModLoaderTest, AWeaponFolderWithoutItsDataFileIsNamed) {
    InstallGame(1);
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    tree.WriteWeaponFolder(Weapons("mod"), "Lost", *MakeWeapon(3, u"Lost", 80.0f));
    tree.WriteWeaponFolder(Weapons("mod"), "Gone", *MakeWeapon(3, u"Gone", 80.0f));
    // Rewrites the main file so that the data file name it gives, which the reason quotes, is
    // known exactly.
    tmp.WriteFile(Weapons("mod") + "/Lost/Lost.INI", "[WeaponData]\r\nObjectDataFile=Lost_data.INI\r\n");
    std::filesystem::remove(tmp.Path() / Weapons("mod") / "Lost/Lost_data.INI");
    // Leaves Gone with a data file but no main file, the state a save leaves behind when it
    // retires a folder.
    std::filesystem::rename(tmp.Path() / Weapons("mod") / "Gone/Gone.INI",
                            tmp.Path() / Weapons("mod") / "Gone/Gone_deleted.BAK");
    tmp.MakeFolders(Weapons("mod") + "/.sv2-save/d1");
    // A file of that name where the file manager happens to stand is not the weapon's.
    tmp.WriteFile("elsewhere/Lost_data.INI", "[WeaponData]\r\n");
    // A lookup by bare name would now find the file in elsewhere and hide that Lost has none of
    // its own.
    ASSERT_EQ(files::ChangeFolder(tmp.Internal("elsewhere")), 1);
    Load("mod", u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"Gun"}));
    // Just one entry: neither Gone nor .sv2-save is reported.
    ASSERT_EQ(ws.skippedFolders.size(), 1u);
    EXPECT_EQ(ws.skippedFolders[0].name, u"Lost");
    EXPECT_EQ(ws.skippedFolders[0].reason, u"its data file Lost_data.INI is missing");
}

} // namespace

namespace {

using namespace sv2;

class ModLoadProgressTest : public sv2::testing::ModWorkflowTest {};

TEST_F(ModLoadProgressTest, ProgressCountsTheFoldersAndCanCancel) {
    InstallGame(2);
    tree.WriteSavedGame(Saved("mod"), "");
    for (const char16_t* name : {u"A", u"B", u"C"})
        tree.WriteWeaponFolder(Weapons("mod"), platform::Utf16ToUtf8(name),
                               *sv2::testing::MakeWeapon(0, name, 1.0f));

    std::vector<std::pair<int, int>> seen;
    EXPECT_TRUE(mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"", [&](int done, int total) {
        seen.emplace_back(done, total);
        return true;
    }));
    // Three folders give four reports, one before the first folder and one after each.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(ws.mod.Count(), 5);

    // Cancelled after the first folder: nothing is loaded, and the folder dialog's open fails.
    EXPECT_FALSE(
        mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"", [](int done, int) { return done < 1; }));
    // The callback agrees at 0 and refuses at 1. The five weapons of the earlier load are gone as
    // well, so a cancelled load leaves an empty mod and not the previous one.
    EXPECT_EQ(ws.mod.Count(), 0);
}

} // namespace
