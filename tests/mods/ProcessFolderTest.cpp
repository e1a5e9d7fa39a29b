// Nothing the program does moves the process's current directory, and nothing it reads or writes
// is found through it: the current directory of the program is the file manager's own. Here the
// process sits in a folder that looks like a mod (a decoy), and a load, a save and the folder
// list of the real mod run as if it were not there.
#include "ModWorkflowFixture.h"

#include "files/FolderUtils.h"
#include "framework/SaveChangesPrompt.h"
#include "mods/FolderSelection.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/SavedGameListing.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

class ProcessFolderTest : public ModWorkflowTest {
protected:
    // A decoy mod in the process's folder: a weapons folder with a weapon of its own, an
    // Options.ini and a list file, which a relative path taken against the process's folder would
    // find.
    void MakeDecoyAndEnterIt() {
        tree.WriteSavedGame("decoy", "[Mods]\r\n");
        tree.WriteWeaponFolder("decoy/Objects/Weapons", "Decoy", *MakeWeapon(0, u"Decoy", 1.0f));
        tmp.WriteFile("decoy/Objects/Weapons/WeaponData.dat", "not a list");
        tmp.Enter("decoy");
    }
    std::vector<std::string> DecoyFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(tmp.Path() / "decoy"))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(ProcessFolderTest, LoadSaveAndListingLeaveTheProcessFolderAlone) {
    InstallGame(2);
    tree.WriteSavedGame(Saved("mod"), "[Mods]\r\n");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    MakeDecoyAndEnterIt();
    const fs::path processFolder = fs::current_path();
    const std::vector<std::string> decoyBefore = DecoyFiles();

    mods::FolderSelection selection;
    mods::GameFolderSources sources;
    sources.startFolder = tmp.Internal();
    sources.gameDirSetting = tmp.Host("game");
    selection.Start(tmp.Internal("user"), sources);
    ASSERT_EQ(selection.Rows().size(), 1u);
    EXPECT_EQ(selection.Rows()[0].weaponCount, 3);
    EXPECT_EQ(fs::current_path(), processFolder);

    ASSERT_TRUE(selection.OpenSavedGame(u"mod"));
    mods::ModWorkspace& loaded = selection.Workspace();
    EXPECT_EQ(Names(loaded.mod), (Names_t{u"StockA", u"StockB", u"Gun"}));
    EXPECT_TRUE(loaded.loadWarnings.empty());
    EXPECT_EQ(fs::current_path(), processFolder);

    loaded.list.Append(MakeWeapon(1, u"NewOne", 42.0f));
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::SaveOutcome outcome = mods::SaveToModFolder(loaded, prompt);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_TRUE(fs::exists(tmp.Path() / Weapons("mod") / "NewOne/NewOne.INI"));
    EXPECT_EQ(fs::current_path(), processFolder);
    EXPECT_EQ(DecoyFiles(), decoyBefore);

    // A relative name is taken in the file manager's current directory, not the process's.
    ASSERT_EQ(files::ChangeFolder(tmp.Internal(Weapons("mod"))), 1);
    EXPECT_EQ(files::FileExists(u"Gun\\Gun.INI", files::kSourceDiskOnly), 1);
    EXPECT_EQ(files::FileExists(u"Decoy\\Decoy.INI", files::kSourceDiskOnly), 0);
    EXPECT_EQ(files::FolderExists(u"Objects"), 0);
    EXPECT_EQ(fs::current_path(), processFolder);
    selection.Finish();
}

// A saved game that is not there has no mod root; its load and count must not fall back on
// relative names, which the current directory (here a decoy mod) would answer.
TEST_F(ProcessFolderTest, AMissingSavedGameReadsNothingElsewhere) {
    InstallGame(2);
    tree.WriteWeaponFolder("decoy/Objects/Weapons", "Decoy", *MakeWeapon(0, u"Decoy", 1.0f));
    ASSERT_TRUE(Enter("decoy"));
    EXPECT_TRUE(mods::LoadModWeapons(ws, tmp.Internal(Saved("missing")), u""));
    EXPECT_EQ(Names(ws.mod), Names(ws.stock));
    EXPECT_TRUE(ws.modFolder.empty());
    EXPECT_EQ(mods::CountModWeapons(u"", ws.stock), 2);
}

} // namespace
