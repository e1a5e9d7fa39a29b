/*
 * Checks how the game's folder is found and how its stock weapons are read. The sources are tried
 * in order: the setting, the registry hive, then a folder beside the start folder. A find that
 * succeeds also enters the Objects folder and mounts the catalog, and reading the stock weapons
 * depends on that mount until it is undone. Since the mount and the current folder outlast the
 * call, the table test unmounts after each case. Each test game gets its own number of weapons
 * where it matters which one was found.
 */
#include "ModWorkflowFixture.h"

#include "files/FolderUtils.h"
#include "mods/GameFolders.h"
#include "platform/FileSystem.h"

namespace {

using namespace sv2;
using mods::GameFolderResult;
using sv2::testing::ModWorkflowTest;

class GameFoldersTest : public ModWorkflowTest {
protected:
    // A game folder whose catalog holds `count` stock weapons, so each folder is recognisable.
    void MakeGame(const std::string& folder, int count) {
        // The vector owns the records while the catalog is written from plain pointers to them, so
        // it must live until that call returns.
        std::vector<std::unique_ptr<weapons::WeaponRecord>> records;
        std::vector<const weapons::WeaponRecord*> pointers;
        for (int i = 0; i < count; ++i) {
            // The weapons are named Wa, Wb and so on, which the stock list test relies on.
            records.push_back(sv2::testing::MakeWeapon(0, u"W" + std::u16string(1, u'a' + i), 50.0f));
            pointers.push_back(records.back().get());
        }
        tree.WriteGameCatalog(folder, pointers);
    }
    // A hive whose "Path" names SkyVane2.exe in folder, in the native or the 32-bit view.
    std::string WriteHive(const std::string& folder, bool wow) {
        std::string escaped;
        // Backslashes are doubled inside the quoted value, as the text form of a registry hive
        // requires. The key names below are doubled for the same reason, hence four in the source
        // for each separator.
        for (char c : platform::Utf16ToUtf8(tmp.Internal(folder) + u"\\SkyVane2.exe")) {
            if (c == '\\')
                escaped += "\\\\";
            else
                escaped += c;
        }
        const std::string key =
            wow ? "Software\\\\Wow6432Node\\\\Keldrake\\\\Sky Vane 2" : "Software\\\\Keldrake\\\\Sky Vane 2";
        // Both views write to this one file, so a second call replaces the first hive.
        tmp.WriteFile("prefix/system.reg",
                      "WINE REGISTRY Version 2\n\n[" + key + "] 1700000000\n\"Path\"=\"" + escaped + "\"\n");
        return tmp.Host("prefix/system.reg");
    }
};

TEST_F(GameFoldersTest, EachSourceIsTriedInTurn) {
    MakeGame("games/FromSetting", 1);
    MakeGame("games/FromRegistry", 2);
    MakeGame("games/FromWow", 3);
    MakeGame("apps/Sky Vane 2", 4);
    tmp.MakeFolders("apps/bin");
    const std::string nativeHive = WriteHive("games/FromRegistry", false);
    const std::string copyNative = tmp.Host("native.reg");
    // The native hive is copied aside because the next WriteHive call overwrites it.
    std::filesystem::copy_file(nativeHive, copyNative);
    const std::string wowHive = WriteHive("games/FromWow", true);
    // This value is a bare file name with no folder part, so it cannot lead to a game and the
    // search must go on.
    tmp.WriteFile("nofolder.reg", "[Software\\\\Keldrake\\\\Sky Vane 2]\n\"Path\"=\"SkyVane2.exe\"\n");

    struct Case {
        const char* what;
        std::optional<std::string> setting;
        std::optional<std::string> hive;
        GameFolderResult::Source source;
        std::string folder;
        int stock;
    };
    // The weapon count tells the folders apart: 1 for the setting, 2 and 3 for the two registry
    // views, 4 for the fallback. A setting that names a missing folder is passed over, and the
    // registry's folder with 2 weapons is used instead.
    const Case cases[] = {
        {"setting", tmp.Host("games/FromSetting"), copyNative, GameFolderResult::Source::Setting,
         "games/FromSetting", 1},
        {"native registry view", std::nullopt, copyNative, GameFolderResult::Source::Registry,
         "games/FromRegistry", 2},
        {"32-bit registry view", std::nullopt, wowHive, GameFolderResult::Source::Registry, "games/FromWow",
         3},
        {"setting that cannot be entered", tmp.Host("games/Missing"), copyNative,
         GameFolderResult::Source::Registry, "games/FromRegistry", 2},
        {"no registry", std::nullopt, tmp.Host("none.reg"), GameFolderResult::Source::BesideStartFolder,
         "apps/Sky Vane 2", 4},
        {"value without a folder", std::nullopt, tmp.Host("nofolder.reg"),
         GameFolderResult::Source::BesideStartFolder, "apps/Sky Vane 2", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mods::GameFolderSources sources;
        sources.startFolder = tmp.Internal("apps/bin");
        sources.gameDirSetting = c.setting;
        sources.registryHiveFile = c.hive;
        const GameFolderResult result = mods::FindGameFolder(sources);
        EXPECT_EQ(result.source, c.source);
        EXPECT_EQ(result.gameFolder, tmp.Internal(c.folder));
        EXPECT_TRUE(result.objectsEntered);
        EXPECT_TRUE(result.catalogMounted);
        EXPECT_EQ(CurrentFolder(), tmp.Internal(c.folder + "/Objects"));
        weapons::WeaponArray stock;
        EXPECT_EQ(mods::ReadStockWeapons(stock), 1);
        EXPECT_EQ(stock.Count(), c.stock);
        // Without this the catalog would stay mounted into the next case, and its weapons could be
        // taken for those of the folder found there.
        mods::UnmountGameCatalog();
        weapons::WeaponArray none;
        EXPECT_EQ(mods::ReadStockWeapons(none), 0);
        EXPECT_EQ(none.Count(), 0);
    }
}

TEST_F(GameFoldersTest, WithoutObjectsNothingIsMountedAndTheStockListStaysEmpty) {
    tmp.MakeFolders("apps/bin");
    tmp.MakeFolders("apps/Sky Vane 2");
    mods::GameFolderSources sources;
    sources.startFolder = tmp.Internal("apps/bin");
    const GameFolderResult result = mods::FindGameFolder(sources);
    // The folder is still reported although it holds no Objects folder, so a caller has to look at
    // catalogMounted and not just at the folder name.
    EXPECT_EQ(result.gameFolder, tmp.Internal("apps/Sky Vane 2"));
    EXPECT_FALSE(result.objectsEntered);
    EXPECT_FALSE(result.catalogMounted);
    weapons::WeaponArray stock;
    EXPECT_EQ(mods::ReadStockWeapons(stock), 0);
    EXPECT_EQ(stock.Count(), 0);
}

TEST_F(GameFoldersTest, TheFallbackIsBesideTheStartFolderAsNamedNotBesideALinksTarget) {
    // The program's folder is a link into another tree; the game stands beside the link.
    MakeGame("apps/Sky Vane 2", 1);
    tmp.MakeFolders("real/bin");
    // Following the link would put the start folder at real/bin and look for the game in real,
    // where there is none.
    std::filesystem::create_directory_symlink(tmp.Path() / "real/bin", tmp.Path() / "apps/bin");
    mods::GameFolderSources sources;
    sources.startFolder = tmp.Internal("apps/bin");
    const GameFolderResult result = mods::FindGameFolder(sources);
    EXPECT_EQ(result.gameFolder, tmp.Internal("apps/Sky Vane 2"));
    EXPECT_TRUE(result.catalogMounted);
}

TEST_F(GameFoldersTest, TheStockListComesFromCatalogsOnly) {
    MakeGame("game", 2);
    // A list file on disk in the Objects folder is not the stock list.
    tree.WriteListFile("game/Objects", {sv2::testing::MakeWeapon(1, u"DiskOnly", 10.0f).get()});
    mods::GameFolderSources sources;
    sources.startFolder = tmp.Internal();
    sources.gameDirSetting = tmp.Host("game");
    // Stops here if nothing was mounted, since the stock list read below needs the catalog.
    ASSERT_TRUE(mods::FindGameFolder(sources).catalogMounted);
    weapons::WeaponArray stock;
    EXPECT_EQ(mods::ReadStockWeapons(stock), 1);
    // DiskOnly must be absent, although its list file lies in the very folder the search has just
    // entered.
    EXPECT_EQ(Names(stock), (std::vector<std::u16string>{u"Wa", u"Wb"}));
}

TEST_F(GameFoldersTest, SavedGamesRootIsMadeBelowTheUserFolder) {
    tmp.MakeFolders("user");
    EXPECT_EQ(mods::StockCatalogName(), u"ObjectData001.CAT");
    // Unlike starting a folder selection, this call creates the folder as well as naming it.
    const std::u16string root = mods::EnsureSavedGamesRoot(tmp.Internal("user"));
    EXPECT_EQ(root, tmp.Internal("user/Keldrake"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "user" / "Keldrake"));
    // An empty user folder gives an empty root, not a bare relative folder name.
    EXPECT_EQ(mods::SavedGamesRootFor(u""), u"");
}

} // namespace
