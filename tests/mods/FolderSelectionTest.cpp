/*
 * Drives a folder selection through its whole life: start finds the game and lists the saved
 * games, opening one fills the workspace, and finishing releases the game's catalog. A row's
 * weapon count covers the stock weapons plus the mod's own, and it can be taken during listing or
 * asked for later, with a stop token. The catalog stays mounted from start to finish, so the tests
 * that start with a game finish the selection before they end.
 */
#include "ModWorkflowFixture.h"

#include "mods/FolderSelection.h"
#include "platform/FileSystem.h"
#include "weapons/WeaponListFile.h"

#include <stop_token>
#include <string>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

class FolderSelectionTest : public ModWorkflowTest {
protected:
    // The start folder is given in internal form and the game folder as a host path, as each field
    // is in the other uses of these sources. The setting names "game", which exists only if the
    // test wrote a catalog there.
    mods::GameFolderSources Sources() const {
        mods::GameFolderSources sources;
        sources.startFolder = tmp.Internal();
        sources.gameDirSetting = tmp.Host("game");
        return sources;
    }
};

TEST_F(FolderSelectionTest, StartListsOpenLoadsAndFinishUnmounts) {
    MakeStock(3);
    tree.WriteGameCatalog("game", StockPointers());
    auto extra = MakeWeapon(5, u"Tank9", 900.0f);
    tree.WriteSavedGame(Saved("Listed"), "[Mods]\r\nDirectory=Mod\r\n");
    tree.WriteWeaponFolder(Saved("Listed") + "/Mod/Objects/Weapons", "Tank9", *extra);
    // This saved game has its mods switched off, so it gets no row and the list below has one
    // entry, not two.
    tree.WriteSavedGame(Saved("Off"), "[Mods]\r\nModsEnabled=FALSE\r\n");
    tmp.MakeFolders("user");

    mods::FolderSelection selection;
    selection.Start(tmp.Internal("user"), Sources());
    EXPECT_TRUE(selection.Game().catalogMounted);
    EXPECT_EQ(selection.SavedGamesRoot(), tmp.Internal("user/Keldrake"));
    EXPECT_EQ(CurrentFolder(), tmp.Internal("game/Objects")) << "where finding the game left it";
    ASSERT_EQ(selection.Rows().size(), 1u);
    EXPECT_EQ(selection.Rows()[0].folderName, u"Listed");
    // Three stock weapons and Tank9 from the mod folder make four, the same number that opening
    // the saved game loads.
    EXPECT_EQ(selection.Rows()[0].weaponCount, 4);

    ASSERT_TRUE(selection.OpenSavedGame(u"Listed"));
    mods::ModWorkspace& ws = selection.Workspace();
    EXPECT_EQ(ws.savedGameName, u"Listed");
    EXPECT_EQ(ws.modFolder, tmp.Internal(Saved("Listed") + "/Mod"));
    EXPECT_EQ(Names(ws.list), (std::vector<std::u16string>{u"StockA", u"StockB", u"StockC", u"Tank9"}));
    EXPECT_EQ(ws.list.Count(), selection.Rows()[0].weaponCount);

    // A failed open also empties the workspace. The reference ws still refers to the same
    // workspace, so it shows that nothing of the earlier mod is left behind.
    EXPECT_FALSE(selection.OpenSavedGame(u"Missing"));
    EXPECT_EQ(ws.list.Count(), 0);
    EXPECT_EQ(ws.mod.Count(), 0);
    EXPECT_TRUE(ws.modFolder.empty());

    selection.Finish();
    EXPECT_EQ(ws.stock.Count(), 0);
    // Reading the stock list gives 0 once the catalog is unmounted.
    weapons::WeaponArray none;
    EXPECT_EQ(mods::ReadStockWeapons(none), 0);
}

// The folder window lists at once and counts afterwards: the rows come without counts, and each
// count, asked for later, is what the listing would have counted.
TEST_F(FolderSelectionTest, CountsCanBeLeftForLater) {
    MakeStock(3);
    tree.WriteGameCatalog("game", StockPointers());
    tree.WriteSavedGame(Saved("Listed"), "[Mods]\r\nDirectory=Mod\r\n");
    tree.WriteWeaponFolder(Saved("Listed") + "/Mod/Objects/Weapons", "Tank9",
                           *MakeWeapon(5, u"Tank9", 900.0f));
    tree.WriteSavedGame(Saved("Plain"), "");
    tmp.MakeFolders("user");

    mods::FolderSelection selection;
    selection.Start(tmp.Internal("user"), Sources(), false);
    ASSERT_EQ(selection.Rows().size(), 2u);
    EXPECT_EQ(selection.Rows()[0].weaponCount, mods::kNotCounted);
    // The mod's folder is already known before any counting, with the Directory key followed.
    EXPECT_EQ(selection.Rows()[0].modRoot, tmp.Internal(Saved("Listed") + "/Mod"));
    EXPECT_EQ(selection.CountRowWeapons(0), 4);
    EXPECT_EQ(selection.CountRowWeapons(1), 3);
    // There are only rows 0 and 1; a row past the end counts as 0.
    EXPECT_EQ(selection.CountRowWeapons(2), 0);
    selection.Finish();
}

// A count stopped on its way (the folder window closing) gives kNotCounted and is not kept: the
// row is counted in full when asked again. A mod without weapon folders has no walk to stop.
TEST_F(FolderSelectionTest, StoppedCountIsNotKept) {
    MakeStock(3);
    tree.WriteGameCatalog("game", StockPointers());
    tree.WriteSavedGame(Saved("Listed"), "");
    // With no Directory key the weapon folders lie directly in the saved game. They give the count
    // a walk that can be stopped, and raise the full count to 3 + 3 = 6.
    for (int i = 0; i < 3; ++i) {
        const std::u16string name = u"Extra" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        tree.WriteWeaponFolder(Saved("Listed") + "/Objects/Weapons", "Extra" + std::to_string(i),
                               *MakeWeapon(i, name, 100.0f));
    }
    tree.WriteSavedGame(Saved("Plain"), "");
    tmp.MakeFolders("user");

    mods::FolderSelection selection;
    selection.Start(tmp.Internal("user"), Sources(), false);
    ASSERT_EQ(selection.Rows().size(), 2u);
    std::stop_source stopped;
    // Stop is requested before the count begins, so the outcome does not depend on timing or a
    // second thread.
    stopped.request_stop();
    EXPECT_EQ(selection.CountRowWeapons(0, stopped.get_token()), mods::kNotCounted);
    EXPECT_EQ(selection.CountRowWeapons(0), 6);
    EXPECT_EQ(selection.CountRowWeapons(0, stopped.get_token()), 6) << "a finished count is kept";
    EXPECT_EQ(selection.CountRowWeapons(1, stopped.get_token()), 3);
    selection.Finish();
}

TEST_F(FolderSelectionTest, StartingCreatesNothing) {
    // Listing is read-only: the command line lists and loads without leaving folders behind. The
    // window makes the Keldrake folder itself, when it writes its settings.
    tmp.MakeFolders("user");
    mods::FolderSelection selection;
    // No game folder was written either, so the start must also cope with finding no catalog.
    selection.Start(tmp.Internal("user"), Sources());
    EXPECT_EQ(selection.SavedGamesRoot(), tmp.Internal("user/Keldrake"));
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "user" / "Keldrake"));
    EXPECT_FALSE(selection.Game().catalogMounted);
    EXPECT_TRUE(selection.Rows().empty());
}

} // namespace
