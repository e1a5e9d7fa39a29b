// Weapon and saved-game folders that are symbolic links: a linked folder loads like any other, a
// dangling link or a loop is skipped, and none of them derails the folders listed after it.
#include "ModWorkflowFixture.h"

#include "framework/SaveChangesPrompt.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/SavedGameListing.h"
#include "platform/FileSystem.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

class LinkedFoldersTest : public ModWorkflowTest {
protected:
    // A mod whose weapons folder holds, in listing order: Alpha (plain), Beta (a link to a folder
    // outside the mod), Dangling (a link to nothing), Delta (plain), Echo (a link to the folder Beta
    // leads to, which also holds an Echo.INI), Loop (a link to itself), Up (a link to the weapons
    // folder itself), Zeta (plain).
    void BuildLinkedMod(const std::string& savedGame) {
        tree.WriteSavedGame(Saved(savedGame), "[Mods]\r\n");
        const std::string weapons = Weapons(savedGame);
        for (const char* name : {"Alpha", "Delta", "Zeta"}) {
            records.push_back(MakeWeapon(0, platform::Utf8ToUtf16(name), 10.0f));
            tree.WriteWeaponFolder(weapons, name, *records.back());
        }
        records.push_back(MakeWeapon(1, u"Beta", 20.0f));
        tree.WriteWeaponFolder("shared", "Beta", *records.back());
        records.push_back(MakeWeapon(1, u"Echo", 30.0f));
        sv2::testing::ModTreeBuilder::FolderFiles echo;
        echo.iniFileName = "Echo.INI";
        echo.dataFileName = "Echo_data.INI";
        tree.WriteWeaponFolder("shared", "Beta", *records.back(), echo);

        const fs::path w = tmp.Path() / weapons;
        fs::create_directory_symlink(tmp.Path() / "shared/Beta", w / "Beta");
        fs::create_directory_symlink(tmp.Path() / "nowhere", w / "Dangling");
        fs::create_directory_symlink(w / "Loop", w / "Loop");
        fs::create_directory_symlink(tmp.Path() / "shared/Beta", w / "Echo");
        fs::create_directory_symlink(w, w / "Up");
        fs::create_directory(w / "CON"); // a device name, never a weapon folder
    }
    std::vector<std::unique_ptr<weapons::WeaponRecord>> records;
};

TEST_F(LinkedFoldersTest, LoadReadsLinkedFoldersAndSkipsDanglingLinksAndLoops) {
    InstallGame(2);
    BuildLinkedMod("mod");
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    // Echo leads to the folder Beta was read from, so it is not read a second time.
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"Alpha", u"Beta", u"Delta", u"Zeta"}));
    EXPECT_EQ(ws.mod.At(3)->common.WeaponDataType, 1);
    // Every folder passed over is named with why, for the user. (A dangling link and a link loop
    // are no folders at all, so they are not in the listing of subfolders.)
    std::vector<std::pair<std::u16string, bool>> skipped;
    for (const auto& s : ws.skippedFolders)
        skipped.emplace_back(s.name, s.reason.find(u"read already") != std::u16string::npos);
    EXPECT_EQ(skipped, (std::vector<std::pair<std::u16string, bool>>{
                           {u"CON", false}, {u"Echo", true}, {u"Up", true}}));
}

TEST_F(LinkedFoldersTest, SavedGameListingCountsAndListsPastLinks) {
    InstallGame(2);
    BuildLinkedMod("b_linked_weapons");
    tree.WriteSavedGame(Saved("a_plain"), "");
    tree.WriteSavedGame(Saved("z_plain"), "");
    tree.WriteSavedGame("elsewhere/c_linked_game", "");
    const fs::path root = tmp.Path() / "user/Keldrake";
    fs::create_directory_symlink(tmp.Path() / "elsewhere/c_linked_game", root / "c_linked_game");
    fs::create_directory_symlink(tmp.Path() / "elsewhere/c_linked_game", root / "d_same_game_again");
    fs::create_directory_symlink(tmp.Path() / "missing", root / "e_dangling");

    const auto rows = mods::ListSavedGames(tmp.Internal("user/Keldrake"), ws.stock);
    Names_t names;
    std::vector<int> counts;
    for (const auto& row : rows) {
        names.push_back(row.folderName);
        counts.push_back(row.weaponCount);
    }
    EXPECT_EQ(names, (Names_t{u"a_plain", u"b_linked_weapons", u"c_linked_game", u"z_plain"}));
    EXPECT_EQ(counts, (std::vector<int>{2, 6, 2, 2}));
}

TEST_F(LinkedFoldersTest, SaveAfterLoadRetiresNothingItShouldKeep) {
    InstallGame(2);
    BuildLinkedMod("mod");
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    mods::CopyModToList(ws);
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);

    const mods::SaveOutcome outcome = mods::SaveToModFolder(ws, prompt);

    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_TRUE(outcome.retiredFolders.empty());
    EXPECT_TRUE(outcome.writtenWeapons.empty());
    const fs::path w = tmp.Path() / Weapons("mod");
    for (const char* file :
         {"Alpha/Alpha.INI", "Beta/Beta.INI", "Beta/Echo.INI", "Delta/Delta.INI", "Zeta/Zeta.INI"})
        EXPECT_TRUE(fs::exists(w / file)) << file;
    EXPECT_FALSE(prompt.IsModified());
}

} // namespace
