/*
 * Checks which saved-game folders are listed, in what order, and how many weapons each is said to
 * have, using real folder trees in the temporary folder. The tests call InstallGame first, because
 * it fills the stock list that both ListSavedGames and CountModWeapons take as the base of their
 * counts. They then write option files, weapon folders or links and compare the rows with totals
 * worked out from that base. Folders that can't be looked into come back through a separate list
 * with a reason.
 */
#include "ModWorkflowFixture.h"

#include "files/FolderUtils.h"
#include "ini/IniFile.h"
#include "mods/SavedGameListing.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <utility>

namespace {

using namespace sv2;
using mods::SavedGameRow;
using sv2::testing::ModWorkflowTest;

// Adds nothing to the fixture; googletest builds a new one for each test, so folders and stock
// never carry over.
class SavedGameListingTest : public ModWorkflowTest {};

// The cases show an order of precedence. ModsEnabled set to FALSE or 0 excludes a folder even with
// a matching editor; a given Editors value then decides alone, whatever the titles say; without
// one, a MergedTitles section must name a known title, whose value may be empty.
TEST_F(SavedGameListingTest, OptionsRulesDecideWhichFoldersAreListed) {
    struct Case {
        const char* folder;
        const char* options; // nullptr: no Options.ini
        bool listed;
    };
    // The letter prefixes keep the table in name order, which is the order the rows are expected
    // in.
    const Case cases[] = {
        {"a_no_sections", "[Other]\r\nKey=1\r\n", true},
        {"b_empty_file", "", true},
        {"c_enabled_true", "[Mods]\r\nModsEnabled=TRUE\r\n", true},
        {"d_disabled_false", "[Mods]\r\nModsEnabled=FALSE\r\nEditors=Skyvane2\r\n", false},
        {"e_disabled_zero", "[Mods]\r\nModsEnabled=0\r\n[MergedTitles]\r\nSkyvane2=1\r\n", false},
        {"f_editor_any_case", "[Mods]\r\nEditors=sKyVaNe2\r\n[MergedTitles]\r\nOtherGame=1\r\n", true},
        {"g_other_editor",
         "[Mods]\r\nEditors=OtherTool\r\n[MergedTitles]\r\nSkyvane2=1\r\nSkyvane2 Monsoon=1\r\n"
         "Skyvane2 Frontier=1\r\nSkyvane2 Levant=1\r\n",
         false},
        {"h_empty_editor", "[Mods]\r\nEditors=\r\n", false},
        {"i_only_levant", "[MergedTitles]\r\nSkyvane2 Levant=\r\n", true},
        {"j_no_title_of_ours", "[MergedTitles]\r\nSkyvane1=1\r\n", false},
        {"k_empty_titles", "[Mods]\r\nModsEnabled=1\r\n[MergedTitles]\r\n", false},
        {"l_no_options", nullptr, false},
        {"m_number_enabled", "[Mods]\r\nModsEnabled=7\r\n", true},
    };
    InstallGame(3);
    for (const Case& c : cases) {
        // An empty string still writes an Options.ini and the folder is listed; nullptr makes the
        // bare folder, which is not.
        if (c.options)
            tree.WriteSavedGame(Saved(c.folder), c.options);
        else
            tmp.MakeFolders(Saved(c.folder));
    }
    // A plain file beside the folders must not produce a row.
    tmp.WriteFile("user/Keldrake/not_a_folder.txt", "x");

    const std::vector<SavedGameRow> rows = mods::ListSavedGames(tmp.Internal("user/Keldrake"), ws.stock);

    std::vector<std::u16string> expected;
    for (const Case& c : cases) {
        if (c.listed)
            expected.push_back(platform::Utf8ToUtf16(c.folder));
    }
    std::vector<std::u16string> names;
    for (const SavedGameRow& row : rows) {
        names.push_back(row.folderName);
        // No case writes a weapon folder, so the count is the three stock weapons.
        EXPECT_EQ(row.weaponCount, 3) << platform::Utf16ToUtf8(row.folderName);
    }
    EXPECT_EQ(names, expected);
}

TEST_F(SavedGameListingTest, CountsFollowTheModsOwnFiles) {
    // Gives StockA to StockE; the override named stockc below matches StockC when case is ignored.
    InstallGame(5);
    auto newGun = sv2::testing::MakeWeapon(3, u"NewGun", 80.0f);
    auto override3 = sv2::testing::MakeWeapon(2, u"stockc", 999.0f);
    auto own1 = sv2::testing::MakeWeapon(0, u"Own1", 10.0f);
    auto own2 = sv2::testing::MakeWeapon(0, u"Own2", 20.0f);

    // Stock plus one: a folder named like a stock weapon in other letter case, and a new one.
    tree.WriteSavedGame(Saved("plus_one"), "[Mods]\r\n");
    tree.WriteWeaponFolder(Weapons("plus_one"), "stockc", *override3);
    // The total is 6: five stock weapons plus this one, as stockc replaces a stock weapon instead
    // of adding one.
    tree.WriteWeaponFolder(Weapons("plus_one"), "NewGun", *newGun);
    // A folder without a readable weapon counts for nothing.
    tmp.MakeFolders(Weapons("plus_one") + "/Empty");

    // A Directory that does not exist: the saved-game folder itself is counted.
    tree.WriteSavedGame(Saved("missing_dir"), "[Mods]\r\nDirectory=NoSuchFolder\r\n");
    tree.WriteWeaponFolder(Weapons("missing_dir"), "NewGun", *newGun);

    // A Directory that exists: only its weapons count.
    tree.WriteSavedGame(Saved("with_dir"), "[Mods]\r\nDirectory=Mods\\Mine\r\n");
    // Lies outside the folder that Directory names, so it must not count: the total is 5 + 2 = 7,
    // not 8.
    tree.WriteWeaponFolder(Weapons("with_dir"), "Top", *newGun);
    // This folder and the next are written from the same record but count as two weapons.
    tree.WriteWeaponFolder(Saved("with_dir") + "/Mods/Mine/Objects/Weapons", "Deep1", *newGun);
    tree.WriteWeaponFolder(Saved("with_dir") + "/Mods/Mine/Objects/Weapons", "Deep2", *newGun);

    // A Directory that leaves the saved-game folder is not followed.
    tree.WriteSavedGame(Saved("escaping_dir"), "[Mods]\r\nDirectory=..\\with_dir\\Mods\\Mine\r\n");

    // The mod's own list replaces the stock list; one folder adds to it.
    tree.WriteSavedGame(Saved("own_list"), "[Mods]\r\n");
    tree.WriteListFile(Weapons("own_list"), {own1.get(), own2.get()});
    tree.WriteWeaponFolder(Weapons("own_list"), "NewGun", *newGun);
    // Matches Own1 of the mod's list when case is ignored, so the total is 2 + 1 = 3.
    tree.WriteWeaponFolder(Weapons("own_list"), "own1", *own1);

    // Objects without Weapons: the stock count.
    tree.WriteSavedGame(Saved("no_weapons"), "[Mods]\r\n");
    tmp.MakeFolders(Saved("no_weapons") + "/Objects");

    const std::vector<SavedGameRow> rows = mods::ListSavedGames(tmp.Internal("user/Keldrake"), ws.stock);
    // Stands in name order, not in the order the folders were written above.
    const std::vector<SavedGameRow> expected = {
        {u"escaping_dir", 5, {}}, {u"missing_dir", 6, {}}, {u"no_weapons", 5, {}},
        {u"own_list", 3, {}},     {u"plus_one", 6, {}},    {u"with_dir", 7, {}},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].folderName, expected[i].folderName);
        EXPECT_EQ(rows[i].weaponCount, expected[i].weaponCount) << platform::Utf16ToUtf8(rows[i].folderName);
    }
}

TEST_F(SavedGameListingTest, CountModWeaponsChangesNoCurrentDirectory) {
    InstallGame(2);
    auto gun = sv2::testing::MakeWeapon(3, u"Gun", 80.0f);
    tree.WriteWeaponFolder("mod/Objects/Weapons", "Gun", *gun);
    // Read after InstallGame, so that only the count lies between the two readings.
    const std::u16string before = CurrentFolder();
    EXPECT_EQ(mods::CountModWeapons(tmp.Internal("mod"), ws.stock), 3);
    EXPECT_EQ(CurrentFolder(), before);
    weapons::WeaponArray noStock;
    // With no stock the mod's single weapon is all there is to count.
    EXPECT_EQ(mods::CountModWeapons(tmp.Internal("mod"), noStock), 1);
}

// A saved-game folder the listing cannot look into used to be left out without a word, so a
// modder could not tell it from one that holds no mod.
TEST_F(SavedGameListingTest, FoldersTheListingCannotLookIntoAreNamedWithWhy) {
    InstallGame(2);
    const std::string root = "user/Keldrake";
    // With the separator the path comes to 261 characters, two over the limit. The root's path
    // must be shorter than 260 characters, or the unsigned subtraction wraps.
    const std::string longName(260 - tmp.Internal(root).size(), 'x');
    for (const std::string& folder : {std::string("a_ok"), std::string("CON"), longName})
        tree.WriteSavedGame(root + "/" + folder, "");
    // The link sorts after a_ok, so the real folder is read first and the link is the one passed
    // over.
    std::filesystem::create_directory_symlink(tmp.Path() / root / "a_ok", tmp.Path() / root / "b_again");

    std::vector<mods::ModWorkspace::SkippedFolder> skipped;
    const std::vector<SavedGameRow> rows = mods::ListSavedGames(tmp.Internal(root), ws.stock, &skipped);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].folderName, u"a_ok");
    std::vector<std::pair<std::u16string, std::u16string>> named;
    for (const auto& s : skipped)
        named.emplace_back(s.name, s.reason);
    // The order ignores case: b_again comes before CON, which a plain comparison of character
    // codes would put first.
    EXPECT_EQ(named,
              (std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"b_again", u"leads to a folder that was read already"},
                  {u"CON", u"the name is a reserved device name"},
                  {platform::Utf8ToUtf16(longName), u"its path is longer than the 259-character path limit"},
              }));
}

// Nothing here writes a saved game, and a missing root must give an empty result instead of a
// failure.
TEST_F(SavedGameListingTest, NoRootGivesNoRows) {
    InstallGame(1);
    EXPECT_TRUE(mods::ListSavedGames(tmp.Internal("user/Keldrake"), ws.stock).empty());
}

} // namespace
