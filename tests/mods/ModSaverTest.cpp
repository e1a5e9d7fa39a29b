/*
 * Checks what a save writes, retires, renames or leaves alone in a mod's weapons folder, and what
 * it reports. A test loads a mod into ws.mod, copies that to the editable ws.list, changes the
 * list and saves, then looks at the files on disk, the SaveOutcome, the message boxes and the
 * modified flag. Save() does it in one call, while tests that need to see the steps use
 * PlanModSave and then ExecuteModSave. Many tests finish by loading the mod again into a fresh
 * workspace, since a save is right only if the next load gives the same weapons back.
 */
#include "ModWorkflowFixture.h"

#include "files/FolderUtils.h"
#include "framework/SaveChangesPrompt.h"
#include "ini/IniFile.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/SavePlanLines.h"
#include "mods/StockComparison.h"
#include "platform/FileIo.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

class ModSaverTest : public ModWorkflowTest {
protected:
    // Loads a saved game's mod for editing, as the folder dialog's OK does.
    void LoadForEdit(const std::string& savedGame, std::u16string_view directory = u"") {
        // The order matters: the list is filled from ws.mod, so the mod has to be loaded first.
        mods::LoadModWeapons(ws, tmp.Internal(Saved(savedGame)), directory);
        mods::CopyModToList(ws);
        // Set by hand so that a test can see whether the save clears the flag or keeps it.
        prompt.SetModified(true);
    }
    mods::SaveOutcome Save() { return mods::SaveToModFolder(ws, prompt); }

    // Compares the name exactly, case included, and gives null when there is none. The result
    // points at the list's own record, so a change through it is an edit of the list. A successful
    // search also makes the record current, which RemoveFromList relies on.
    weapons::WeaponRecord* InList(std::u16string_view name) {
        return ws.list.Search(
            [&](const weapons::WeaponRecord& r) { return weapons::FieldText(r.common.TypeName) == name; });
    }
    void RemoveFromList(std::u16string_view name) {
        // A failed ASSERT leaves only this helper and not the calling test, but it does keep
        // RemoveCurrent from removing some other weapon.
        ASSERT_NE(InList(name), nullptr);
        ws.list.RemoveCurrent();
    }
    // Gives the full path for std::filesystem calls, while the tree and tmp helpers take paths
    // relative to the temporary folder.
    fs::path W(const std::string& savedGame, const std::string& rest = {}) const {
        return rest.empty() ? tmp.Path() / Weapons(savedGame) : tmp.Path() / Weapons(savedGame) / rest;
    }
    // The names in a list file on disk, or none when it cannot be read.
    Names_t ListFileNames(const fs::path& folder) {
        weapons::WeaponArray array;
        const auto bytes =
            platform::ReadWholeFile(platform::ToInternalPath((folder / "WeaponData.dat").string()));
        // A marker name keeps a missing file apart from a readable list without weapons.
        if (!bytes)
            return {u"<none>"};
        weapons::ParseWeaponList(*bytes, array, 0);
        return Names(array);
    }
    // Reloads the mod from disk into a fresh workspace with the same stock.
    Names_t ReloadNames(const std::string& savedGame) {
        // The workspace under test still holds the edited list, so a separate one makes sure the
        // names come from disk alone. It needs its own copies of the stock records, because the
        // loader builds on them.
        mods::ModWorkspace fresh;
        for (const auto& r : ws.stock.Records()) {
            auto copy = weapons::CopyRecord(*r);
            fresh.stock.Append(copy);
        }
        mods::LoadModWeapons(fresh, tmp.Internal(Saved(savedGame)), u"");
        return Names(fresh.mod);
    }
    // Keeps the order of the file, so that tests can check which section comes first.
    static std::vector<std::u16string> SectionNames(const fs::path& file) {
        ini::IniFile doc;
        doc.Open(platform::ToInternalPath(file.string()));
        std::vector<std::u16string> names;
        for (const ini::IniSection* s : doc.Sections())
            names.emplace_back(s->Name());
        return names;
    }
    static std::u16string IniValue(const fs::path& file, std::u16string_view section,
                                   std::u16string_view key) {
        ini::IniFile doc;
        doc.Open(platform::ToInternalPath(file.string()));
        // The fallback text tells an absent key from one with an empty value.
        return doc.GetString(section, key, u"<missing>");
    }

    // A successful save clears its modified flag; a failed one leaves it set, as the changes exist
    // only in the list.
    framework::SaveChangesPrompt prompt;
};

TEST_F(ModSaverTest, ANoChangeSaveWritesNothingAndDeletesBothListFiles) {
    InstallGame(4);
    auto gun = MakeWeapon(3, u"Gun", 80.0f);
    auto over = MakeWeapon(1, u"StockB", 999.0f);
    // The mod's list holds exactly the stock weapons; one folder overrides, one adds.
    tree.WriteListFile(Weapons("mod"), StockPointers());
    tmp.WriteFile(Weapons("mod") + "/WeaponData.ini", "[WeaponData001]\r\n");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun);
    tree.WriteWeaponFolder(Weapons("mod"), "StockB", *over);
    // Taken before the load and save, so an equal time afterwards shows that the unchanged Gun was
    // not rewritten.
    const auto gunIniTime = fs::last_write_time(W("mod", "Gun/Gun.INI"));
    LoadForEdit("mod");

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_TRUE(outcome.writtenWeapons.empty());
    EXPECT_FALSE(outcome.listFileNeeded);
    EXPECT_FALSE(fs::exists(W("mod", "WeaponData.dat")));
    EXPECT_FALSE(fs::exists(W("mod", "WeaponData.ini")));
    EXPECT_EQ(fs::last_write_time(W("mod", "Gun/Gun.INI")), gunIniTime);
    EXPECT_FALSE(prompt.IsModified());
    EXPECT_TRUE(prompts.Messages().empty());
    // Stock and the two folders are enough to rebuild the mod once the list files are gone.
    EXPECT_EQ(ReloadNames("mod"), (Names_t{u"StockA", u"StockB", u"StockC", u"StockD", u"Gun"}));
}

TEST_F(ModSaverTest, DeletingAStockWeaponWritesTheListFileAndRetiresItsFolder) {
    InstallGame(4);
    auto over = MakeWeapon(2, u"StockC", 321.0f);
    auto gun = MakeWeapon(3, u"Gun", 80.0f);
    tree.WriteWeaponFolder(Weapons("mod"), "StockC", *over);
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun);
    // A file already stands under the name that retiring needs; it must be replaced and must not
    // make the save fail.
    tmp.WriteFile(Weapons("mod") + "/StockC/StockC_deleted.BAK", "older retired file");
    LoadForEdit("mod");
    RemoveFromList(u"StockC");

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    // Folders can add or override weapons but cannot take a stock weapon away, so only a list file
    // can express the missing StockC.
    EXPECT_TRUE(outcome.listFileWritten);
    // The list file holds the whole list, including Gun, which has a folder of its own.
    EXPECT_EQ(ListFileNames(W("mod")), (Names_t{u"StockA", u"StockB", u"StockD", u"Gun"}));
    // Retiring takes away only the main file and leaves the data file. Without a main file the
    // folder gives no weapon, so StockC does not come back on the next load.
    EXPECT_FALSE(fs::exists(W("mod", "StockC/StockC.INI")));
    EXPECT_TRUE(fs::exists(W("mod", "StockC/StockC_data.INI")));
    EXPECT_NE(tmp.ReadFile(Weapons("mod") + "/StockC/StockC_deleted.BAK"), "older retired file");
    EXPECT_EQ(outcome.retiredFolders, Names_t{u"StockC"});
    EXPECT_EQ(ReloadNames("mod"), (Names_t{u"StockA", u"StockB", u"StockD", u"Gun"}));
}

// A retired folder keeps only its _deleted.BAK; that the stock catalog holds a file of its INI
// name does not make one to retire, and the save must not fail over it.
TEST_F(ModSaverTest, AnIniNameOnlyACatalogHoldsIsNothingToRetire) {
    // The catalog offers Old.INI while the mod's Old folder on disk has none. A search that also
    // looks into catalogs would find a main file that cannot be renamed.
    InstallGame(2, {{u"Old.INI", "[WeaponData]\r\nObjectDataFile=Old_data.INI\r\n"}});
    tmp.WriteFile(Weapons("mod") + "/Old/Old_deleted.BAK", "retired earlier");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    LoadForEdit("mod");
    // An edit gives the save something to write, so it runs through its steps with the Old folder
    // present.
    InList(u"Gun")->common.Mass = 81.0f;

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_TRUE(outcome.retiredFolders.empty());
    EXPECT_EQ(outcome.writtenWeapons, Names_t{u"Gun"});
    EXPECT_EQ(tmp.ReadFile(Weapons("mod") + "/Old/Old_deleted.BAK"), "retired earlier");
    EXPECT_FALSE(prompt.IsModified());
}

TEST_F(ModSaverTest, NewWeaponsGetTheirFolderMainFileAndDataFile) {
    InstallGame(2);
    // Only the saved game's folder exists, so the save has to create Objects and Weapons itself.
    tmp.MakeFolders(Saved("mod"));
    LoadForEdit("mod");
    ws.list.Append(MakeWeapon(1, u"New1", 85.0f));
    ws.list.Append(MakeWeapon(0, u"Mk.82", 241.0f));

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(outcome.writtenWeapons, (Names_t{u"New1", u"Mk.82"}));
    EXPECT_FALSE(outcome.listFileNeeded);
    EXPECT_FALSE(fs::exists(W("mod", "WeaponData.dat")));
    struct Case {
        std::string folder, ini, data;
        std::u16string fullName;
    };
    // The main file is named after the text before the dot, the data file after the whole name:
    // Mk.82 gives Mk.INI and Mk.82_data.INI.
    const Case cases[] = {
        {"New1", "New1.INI", "New1_data.INI", u"New1 test store"},
        {"Mk.82", "Mk.INI", "Mk.82_data.INI", u"Mk.82 test store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path ini = W("mod", c.folder + "/" + c.ini);
        ASSERT_TRUE(fs::exists(ini));
        ASSERT_TRUE(fs::exists(W("mod", c.folder + "/" + c.data)));
        EXPECT_EQ(SectionNames(ini), Names_t{u"WeaponData"});
        EXPECT_EQ(IniValue(ini, u"WeaponData", u"ObjectFullName"), c.fullName);
        EXPECT_EQ(IniValue(ini, u"WeaponData", u"ObjectDataFile"), platform::Utf8ToUtf16(c.data));
    }
    // Weapons are written in list order, New1 first, but load in the order of the folder listing,
    // Mk.82 first. That difference alone does not call for a list file.
    EXPECT_EQ(ReloadNames("mod"), (Names_t{u"StockA", u"StockB", u"Mk.82", u"New1"}));
}

TEST_F(ModSaverTest, OtherSectionsOfAFolderIniAreKeptWithWeaponDataFirst) {
    InstallGame(2);
    auto gun = MakeWeapon(3, u"Gun", 80.0f);
    sv2::testing::ModTreeBuilder::FolderFiles files;
    // Puts a section ahead of WeaponData, so the save has to move WeaponData to the front and
    // still keep Model before Sound.
    files.extraIniTextBefore = "[Model]\r\nScale=2\r\n";
    files.extraIniTextAfter = "[Sound]\r\nFire=gun.wav\r\n";
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun, files);
    LoadForEdit("mod");
    InList(u"Gun")->common.Mass = 90.0f;

    const mods::SaveOutcome outcome = Save();

    EXPECT_EQ(outcome.writtenWeapons, Names_t{u"Gun"});
    const fs::path ini = W("mod", "Gun/Gun.INI");
    EXPECT_EQ(SectionNames(ini), (Names_t{u"WeaponData", u"Model", u"Sound"}));
    EXPECT_EQ(IniValue(ini, u"Model", u"Scale"), u"2");
    EXPECT_EQ(IniValue(ini, u"Sound", u"Fire"), u"gun.wav");
    EXPECT_EQ(IniValue(ini, u"WeaponData", u"ObjectDataFile"), u"Gun_data.INI");
    // Reads the folder back through the normal reader, which shows that the new mass reached the
    // data file and that the main file still leads to it.
    const auto back = weapons::ReadWeaponFolder(tmp.Internal(Weapons("mod") + "/Gun"), u"Gun");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->common.Mass, 90.0f);
}

TEST_F(ModSaverTest, RenamingRetiresTheOldFolderIni) {
    InstallGame(1);
    auto old = MakeWeapon(0, u"Old", 10.0f);
    tree.WriteWeaponFolder(Weapons("mod"), "Old", *old);
    tmp.WriteFile(Weapons("mod") + "/Old/Old_deleted.BAK", "stale");
    // Kept from before the save, to compare with the retired file.
    const std::string oldIni = tmp.ReadFile(Weapons("mod") + "/Old/Old.INI");
    LoadForEdit("mod");
    // No weapon in the list is called Old any more, so its folder is retired and a new one is made
    // for Renamed.
    weapons::SetFieldText(InList(u"Old")->common.TypeName, u"Renamed");

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_FALSE(fs::exists(W("mod", "Old/Old.INI")));
    // The retired file has exactly the text of the old main file, and the stale one is gone.
    EXPECT_EQ(tmp.ReadFile(Weapons("mod") + "/Old/Old_deleted.BAK"), oldIni);
    EXPECT_TRUE(fs::exists(W("mod", "Renamed/Renamed.INI")));
    EXPECT_EQ(ReloadNames("mod"), (Names_t{u"StockA", u"Renamed"}));
}

TEST_F(ModSaverTest, WhichWeaponsAreWritten) {
    InstallGame(3);
    auto gun = MakeWeapon(3, u"Gun", 80.0f);
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun);
    LoadForEdit("mod");
    // Moving weapons about without removing a stock weapon writes nothing.
    ASSERT_NE(InList(u"StockA"), nullptr);
    // The search above left StockA current. RemoveCurrent hands the record over, and appending it
    // turns the order A, B, C, Gun into B, C, Gun, A.
    auto moved = ws.list.RemoveCurrent();
    ws.list.Append(std::move(moved));
    // A weapon edited and then edited back to exactly its stock values is not written.
    weapons::WeaponRecord* b = InList(u"StockB");
    const float mass = b->common.Mass;
    // What counts is the value at the time of the save, not that the field was touched.
    b->common.Mass = 1.0f;
    b->common.Mass = mass;
    // A changed stock weapon is.
    InList(u"StockC")->common.Length = 9.0f;

    const mods::SaveOutcome outcome = Save();

    // Gun is absent here too: its record still equals what its folder holds.
    EXPECT_EQ(outcome.writtenWeapons, Names_t{u"StockC"});
    EXPECT_FALSE(outcome.listFileNeeded);
    EXPECT_FALSE(fs::exists(W("mod", "StockB")));
    EXPECT_FALSE(fs::exists(W("mod", "StockA")));
}

TEST_F(ModSaverTest, AWeaponOnlyInTheModsListFileIsNeverLost) {
    InstallGame(3);
    auto custom = MakeWeapon(1, u"Custom1", 44.0f);
    // The list file is written through plain pointers, so custom has to stay alive until
    // WriteListFile returns.
    std::vector<const weapons::WeaponRecord*> list = StockPointers();
    list.push_back(custom.get());
    tree.WriteListFile(Weapons("mod"), list);
    LoadForEdit("mod");

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    // Custom1 is neither a stock weapon nor in a folder. Dropping the list file, as a save does
    // when the list can be rebuilt without it, would lose the weapon.
    EXPECT_TRUE(outcome.listFileWritten);
    // An unchanged weapon from the list file stays there and is not given a folder.
    EXPECT_TRUE(outcome.writtenWeapons.empty());
    EXPECT_EQ(ListFileNames(W("mod")), (Names_t{u"StockA", u"StockB", u"StockC", u"Custom1"}));
    EXPECT_EQ(ReloadNames("mod"), (Names_t{u"StockA", u"StockB", u"StockC", u"Custom1"}));

    // Once it is deleted, nothing keeps the list file.
    LoadForEdit("mod");
    // Empties the list and fills it again from ws.mod, so that it holds just what was loaded
    // before Custom1 is removed.
    ws.list.Free();
    mods::CopyModToList(ws);
    RemoveFromList(u"Custom1");
    // Without Custom1 the list equals stock again, so the file is deleted.
    EXPECT_FALSE(Save().listFileNeeded);
    EXPECT_FALSE(fs::exists(W("mod", "WeaponData.dat")));
}

TEST_F(ModSaverTest, MixedLetterCaseOnDiskSavesIntoTheExistingFolders) {
    InstallGame(2);
    auto bomb = MakeWeapon(0, u"x", 340.0f);
    sv2::testing::ModTreeBuilder::FolderFiles files;
    files.iniFileName = "MK.ini";
    // Differs only in letter case from mk.82_data.INI, the name the save would choose, so the save
    // must find this file and not put a second one beside it.
    files.dataFileName = "mk.82_DATA.ini";
    tree.WriteWeaponFolder(Saved("mod") + "/objects/WEAPONS", "mk.82", *bomb, files);
    LoadForEdit("mod");
    InList(u"mk.82")->common.Mass = 350.0f;

    const mods::SaveOutcome outcome = Save();

    EXPECT_TRUE(outcome.Succeeded());
    // Collects the names as spelled on disk at three levels; a second Objects, Weapons or main
    // file in another case would show as an extra entry.
    std::vector<std::string> top, weapons, folder;
    for (const auto& e : fs::directory_iterator(tmp.Path() / Saved("mod")))
        top.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(tmp.Path() / Saved("mod") / "objects"))
        weapons.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(tmp.Path() / Saved("mod") / "objects/WEAPONS/mk.82"))
        folder.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order. After sorting, the capital M comes
    // before the small m.
    std::sort(folder.begin(), folder.end());
    EXPECT_EQ(top, std::vector<std::string>{"objects"});
    EXPECT_EQ(weapons, std::vector<std::string>{"WEAPONS"});
    EXPECT_EQ(folder, (std::vector<std::string>{"MK.ini", "mk.82_DATA.ini"}));
    // The value has the save's own spelling although the file keeps the one on disk. The read
    // below still finds the data file, as names are matched without regard to case.
    EXPECT_EQ(IniValue(tmp.Path() / Saved("mod") / "objects/WEAPONS/mk.82/MK.ini", u"WeaponData",
                       u"ObjectDataFile"),
              u"mk.82_data.INI");
    const auto back =
        weapons::ReadWeaponFolder(tmp.Internal(Saved("mod") + "/objects/WEAPONS/mk.82"), u"mk.82");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->common.Mass, 350.0f);
}

// The load names a weapon after its folder, so a weapon renamed in case only (here: put back to
// its stock spelling and values) is saved by giving the folder its spelling; it then loads back
// as saved, equal to stock, and the next save has nothing to do. Not beside another folder of the
// name in another case.
TEST_F(ModSaverTest, ACaseOnlyRenameRespellsTheWeaponFolder) {
    InstallGame(2);
    auto changed = MakeWeapon(0, u"stocka", 999.0f);
    tree.WriteWeaponFolder(Weapons("mod"), "stocka", *changed);
    LoadForEdit("mod");
    // The folder overrides StockA in place, so index 0 now carries the folder's spelling. The rest
    // of the test depends on this.
    ASSERT_EQ(weapons::FieldText(ws.list.At(0).common.TypeName), u"stocka");
    // Puts back the stock spelling and values together, by way of a copy, so the stock record
    // stays where it is.
    ws.list.Replace(0, weapons::CopyRecord(*ws.stock.At(0)));

    // Planning apart from executing lets the test look at the steps before any of them is carried
    // out.
    const mods::ModSavePlan plan = mods::PlanModSave(ws);
    ASSERT_FALSE(plan.actions.empty());
    EXPECT_EQ(plan.actions.back().kind, mods::SaveAction::Kind::RenameFolder);
    const std::vector<mods::SavePlanLine> lines = mods::DescribeSavePlan(plan);
    EXPECT_EQ(lines.back().what, mods::SavePlanLine::What::Rename);
    // The line pairs the folder's present name with the weapon's spelling, which the folder is to
    // take.
    EXPECT_EQ(lines.back().file, u"stocka");
    EXPECT_EQ(lines.back().weapon, u"StockA");
    const mods::SaveOutcome outcome = mods::ExecuteModSave(plan, ws, prompt);

    EXPECT_TRUE(outcome.Succeeded());
    std::vector<std::string> folders;
    for (const auto& e : fs::directory_iterator(W("mod")))
        folders.push_back(e.path().filename().string());
    // One entry means the folder was renamed and not copied to a second one.
    EXPECT_EQ(folders, std::vector<std::string>{"StockA"});
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    ASSERT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB"}));
    EXPECT_EQ(mods::StockComparison(ws.stock).StateOf(*ws.mod.At(0)), mods::StockState::Stock);
    mods::CopyModToList(ws);
    // An empty plan right after a save and reload shows that the result is stable; a folder left
    // as stocka would differ from stock by its name.
    EXPECT_TRUE(mods::PlanModSave(ws).actions.empty());

    // Beside another folder of the name in another case, the folder it is written into keeps its
    // spelling, whichever the weapon's: the rename could meet the other folder.
    tree.WriteWeaponFolder(Weapons("twins"), "stocka", *changed);
    // The two folders stand side by side only on a file system that tells letter case apart.
    tree.WriteWeaponFolder(Weapons("twins"), "StockA", *changed);
    LoadForEdit("twins");
    ws.list.At(0).common.Mass = 5.0f;
    // The spellings match the first folder, the second folder and neither of them; a rename must
    // not be planned for any of the three.
    for (const std::u16string spelling : {u"stocka", u"StockA", u"STOCKA"}) {
        weapons::SetFieldText(ws.list.At(0).common.TypeName, spelling);
        for (const mods::SaveAction& action : mods::PlanModSave(ws).actions)
            EXPECT_NE(action.kind, mods::SaveAction::Kind::RenameFolder)
                << platform::Utf16ToUtf8(action.shown);
    }
}

TEST_F(ModSaverTest, HostileNamesAreSkippedReportedAndKeptInTheListFile) {
    InstallGame(2);
    tmp.MakeFolders(Saved("mod"));
    LoadForEdit("mod");
    // Names that cannot be used for a folder: one climbing out of the weapons folder, a device
    // name with an extension, an empty name, one ending in dots and one with a separator inside.
    const char16_t* hostile[] = {u"..\\..\\..\\escaped", u"NUL.txt", u"", u"dots..", u"a/b"};
    for (const char16_t* name : hostile)
        ws.list.Append(MakeWeapon(0, name, 5.0f));
    ws.list.Append(MakeWeapon(0, u"Fine", 5.0f));

    const mods::SaveOutcome outcome = Save();

    // A skipped weapon is reported but does not count as a failure, because the list file still
    // holds it.
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(outcome.writtenWeapons, Names_t{u"Fine"});
    EXPECT_EQ(outcome.skippedWeapons.size(), std::size(hostile));
    EXPECT_TRUE(outcome.listFileWritten);
    // Skipping takes nothing out of the list: 2 stock weapons, 5 unusable names and Fine make 8.
    EXPECT_EQ(ws.list.Count(), 2 + static_cast<int>(std::size(hostile)) + 1);
    // Nothing was written outside the weapons folder, and only Fine got a folder.
    std::vector<std::string> entries;
    // Walks the whole temporary folder and not just the mod's, as a name with ".." would end up
    // somewhere above it.
    for (const auto& e : fs::recursive_directory_iterator(tmp.Path()))
        entries.push_back(fs::relative(e.path(), tmp.Path()).string());
    for (const std::string& e : entries) {
        // rfind with position 0 tests whether the path begins with the text. Everything below game
        // and the weapons folder is accepted, while the folders leading to them must match
        // exactly.
        const bool inside = e.rfind("game", 0) == 0 || e == "user" || e == "user/Keldrake" ||
                            e == Saved("mod") || e == Saved("mod") + "/Objects" ||
                            e.rfind(Weapons("mod"), 0) == 0;
        EXPECT_TRUE(inside) << e;
    }
    std::vector<std::string> inWeapons;
    for (const auto& e : fs::directory_iterator(W("mod")))
        inWeapons.push_back(e.path().filename().string());
    std::sort(inWeapons.begin(), inWeapons.end());
    EXPECT_EQ(inWeapons, (std::vector<std::string>{"Fine", "WeaponData.dat"}));
    // One box names every skipped weapon and why.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    const auto& box = prompts.Messages()[0];
    EXPECT_EQ(box.caption, u"ERROR!");
    for (const char16_t* part :
         {u"escaped", u"NUL.txt", u"dots..", u"a/b", u"reserved device name", u"\"\": the name is empty"})
        EXPECT_NE(box.text.find(part), std::u16string::npos) << platform::Utf16ToUtf8(part);
    // The flag is cleared because every weapon, skipped ones included, is stored on disk.
    EXPECT_FALSE(prompt.IsModified());
    // The list file keeps them for the next load.
    EXPECT_EQ(ReloadNames("mod").size(), 2 + std::size(hostile) + 1);
}

TEST_F(ModSaverTest, FailedWritesAreReportedAndKeepTheModifiedFlag) {
    InstallGame(2);
    auto gun = MakeWeapon(3, u"Gun", 80.0f);
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *gun);
    LoadForEdit("mod");
    InList(u"Gun")->common.Mass = 81.0f;
    RemoveFromList(u"StockA"); // forces the list file
    // Folders standing where the data file and the list file must go make both writes fail.
    fs::remove(W("mod", "Gun/Gun_data.INI"));
    tmp.MakeFolders(Weapons("mod") + "/Gun/Gun_data.INI/x");
    tmp.MakeFolders(Weapons("mod") + "/WeaponData.dat/x");
    // Read before the save, to show later that nothing was written to it.
    const std::string gunIni = tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI");

    const mods::SaveOutcome outcome = Save();

    EXPECT_FALSE(outcome.Succeeded());
    // The save does not stop at the first problem: both files are listed, the list file ahead of
    // the weapon's.
    EXPECT_EQ(outcome.failedFiles, (Names_t{u"WeaponData.dat", u"Gun\\Gun_data.INI"}));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, u"ERROR!");
    // One box gathers all failures, a line for each with its cause, and ends with what became of
    // the folder and the list.
    EXPECT_EQ(prompts.Messages()[0].text,
              u"Unable to create WeaponData.dat for writing! (Is a directory)\n"
              u"Unable to create Gun\\Gun_data.INI for writing! (Is a directory)\n"
              u"The mod folder was left as it was; the list keeps your changes, not yet saved.");
    EXPECT_TRUE(prompt.IsModified());
    // Both were found before anything was written: the changed weapon's main file is as it was.
    EXPECT_EQ(tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI"), gunIni);
    // The save's bookkeeping folder is not left behind either.
    EXPECT_FALSE(fs::exists(W("mod", ".sv2-save")));
}

TEST_F(ModSaverTest, AModFolderThatCannotHoldWeaponsIsReported) {
    InstallGame(1);
    tmp.MakeFolders(Saved("mod"));
    LoadForEdit("mod");
    // Put in place only after the load, so the load sees an ordinary empty saved game and just the
    // save runs into the file.
    tmp.WriteFile(Saved("mod") + "/Objects", "a file where the folder belongs");
    const mods::SaveOutcome outcome = Save();
    EXPECT_FALSE(outcome.weaponsFolderReady);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              u"Unable to create the folder Objects! (File exists)\n"
              u"The mod folder was left as it was; the list keeps your changes, not yet saved.");
    EXPECT_TRUE(prompt.IsModified());
}

// Only the main file name is cut at the dot. Mk.82 and Mk.83 would thus both have a Mk.INI, but in
// separate folders, so they do not clash; a hyphen is kept.
TEST_F(ModSaverTest, FileNamesOfAWeapon) {
    EXPECT_EQ(mods::WeaponIniFileName(u"Mk.82"), u"Mk.INI");
    EXPECT_EQ(mods::WeaponIniFileName(u"AIM-9"), u"AIM-9.INI");
    EXPECT_EQ(mods::WeaponDataFileName(u"Mk.82"), u"Mk.82_data.INI");
}

// A progress display is driven by these reports: one before every step, then exactly one end
// report, sent before any message box, however the save ends.
TEST_F(ModSaverTest, ProgressReportsEachStepAndTheEndOnce) {
    InstallGame(2);
    tmp.MakeFolders(Saved("good"));
    tmp.MakeFolders(Saved("broken"));
    tmp.WriteFile(Saved("broken") + "/Objects", "a file where the folder belongs");
    struct Case {
        const char* savedGame;
        bool fails; // Objects\Weapons cannot be made: the first step stops the save
    };
    for (const Case c : {Case{"good", false}, Case{"broken", true}}) {
        SCOPED_TRACE(c.savedGame);
        // Both rounds share one workspace, so weapons left from the first must not reach the
        // second.
        ws.list = weapons::WeaponList{};
        LoadForEdit(c.savedGame);
        ws.list.Append(MakeWeapon(1, u"New1", 85.0f));
        // Boxes are counted at the end of each round, so those of the round before are removed.
        prompts.Clear();
        const mods::ModSavePlan plan = mods::PlanModSave(ws);
        // Every step of the plan, then the commit.
        const int total = static_cast<int>(plan.actions.size()) + 1;
        // The checks further down look three reports back from the end, so the plan needs enough
        // steps for them to mean anything.
        ASSERT_GT(total, 3);

        std::vector<std::pair<int, int>> reports;
        std::vector<mods::SaveStage> stages;
        // A value no proper run gives: if the end report never comes, the check for 0 boxes fails.
        std::size_t boxesAtEnd = 99;
        const mods::SaveOutcome outcome =
            mods::ExecuteModSave(plan, ws, prompt, nullptr, [&](int done, int all, mods::SaveStage stage) {
                reports.emplace_back(done, all);
                stages.push_back(stage);
                // Done equals the total only in the end report, so this counts the boxes shown up
                // to that moment.
                if (done == all)
                    boxesAtEnd = prompts.Messages().size();
            });

        std::vector<std::pair<int, int>> expected;
        // With a total of 4, a good save reports 0, 1, 2, 3 and then 4 of 4. The broken one
        // reports 0 of 4, fails in that first step and goes straight to 4 of 4.
        for (int i = 0; i < (c.fails ? 1 : total); ++i)
            expected.emplace_back(i, total);
        expected.emplace_back(total, total);
        EXPECT_EQ(reports, expected);
        if (!c.fails) {
            ASSERT_GE(stages.size(), 2u);
            // The last entry is the end report, the one before it announces the commit, and the
            // one before that the last step of the plan.
            EXPECT_EQ(stages[stages.size() - 2], mods::SaveStage::Committing);
            EXPECT_EQ(stages[stages.size() - 3], mods::SaveStage::Writing);
        }
        EXPECT_EQ(boxesAtEnd, 0u);
        EXPECT_EQ(outcome.Succeeded(), !c.fails);
        // The broken save does show its box, but only after the end report, where boxesAtEnd was
        // still 0.
        EXPECT_EQ(prompts.Messages().size(), c.fails ? 1u : 0u);
    }
}

} // namespace
