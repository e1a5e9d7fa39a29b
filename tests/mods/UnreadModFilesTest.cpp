// Mod files the load finds but cannot read (here a FIFO where a file belongs, which even root
// cannot read): the load falls back as for a damaged file but says which file and why, and a save
// never deletes, retires or replaces what it could not read.
#include "ModWorkflowFixture.h"

#include "framework/SaveChangesPrompt.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "platform/Deadline.h"
#include "weapons/WeaponListFile.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Names_t = std::vector<std::u16string>;

class UnreadModFilesTest : public ModWorkflowTest {
protected:
    bool IsFifo(const fs::path& path) const { return fs::is_fifo(fs::symlink_status(path)); }
    fs::path W(const std::string& rest) const { return tmp.Path() / Weapons("mod") / rest; }
    // Puts a FIFO where a file of the mod's weapons folder belongs: found, but never readable.
    void MakeFifo(const std::string& rest) const {
        fs::remove(W(rest));
        ASSERT_EQ(::mkfifo(W(rest).c_str(), 0644), 0);
    }
    // Loads the saved game "mod"; a load that hangs on a FIFO fails the test instead.
    void LoadMod() {
        sv2::testing::FinishesWithin(sv2::testing::kHangSeconds, "loading a mod with a FIFO",
                                     [&] { mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u""); });
    }
    // Saves the list into the mod, with the same guard against a hang.
    mods::SaveOutcome SaveMod(framework::SaveChangesPrompt& prompt) {
        return sv2::testing::FinishesWithin(sv2::testing::kHangSeconds, "saving a mod with a FIFO",
                                            [&] { return mods::SaveToModFolder(ws, prompt); });
    }
};

TEST_F(UnreadModFilesTest, TheLoadSaysWhatItCouldNotReadAndTheSaveLeavesItAlone) {
    InstallGame(3);
    tree.WriteSavedGame(Saved("mod"), "");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    tree.WriteWeaponFolder(Weapons("mod"), "Pod", *MakeWeapon(2, u"Pod", 60.0f));
    MakeFifo("WeaponData.dat");
    MakeFifo("Gun/Gun.INI");
    LoadMod();
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"StockC", u"Pod"}));
    ASSERT_EQ(ws.loadWarnings.size(), 2u);
    EXPECT_NE(ws.loadWarnings[0].find(u"WeaponData.dat is a FIFO"), std::u16string::npos);
    EXPECT_NE(ws.loadWarnings[1].find(u"Gun.INI is a FIFO"), std::u16string::npos);

    // Removing a stock weapon needs a new list file: the unread one is not replaced, and the
    // folder whose INI could not be read is not retired.
    mods::CopyModToList(ws);
    ws.list.Take(0);
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::SaveOutcome outcome = SaveMod(prompt);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(outcome.keptFiles, (Names_t{u"Gun\\Gun.INI", u"WeaponData.dat"}));
    EXPECT_TRUE(outcome.retiredFolders.empty());
    EXPECT_TRUE(IsFifo(W("WeaponData.dat")));
    EXPECT_TRUE(IsFifo(W("Gun/Gun.INI")));
    EXPECT_TRUE(prompt.IsModified()) << "a save that left files behind is not a full save";
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_NE(prompts.Messages().back().text.find(u"could not be read when the mod was loaded"),
              std::u16string::npos);
}

// Includes a weapon folder's files leave out change what the weapon is; the load tells them with
// its other warnings, naming the file that holds the include line.
TEST_F(UnreadModFilesTest, IncludesAWeaponFolderLeavesOutAreLoadWarnings) {
    InstallGame(1);
    tree.WriteSavedGame(Saved("mod"), "");
    sv2::testing::ModTreeBuilder::FolderFiles files;
    files.extraIniTextAfter = "#include Missing.ini\r\n#include Gun.INI\r\n";
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f), files);
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"Gun"}));
    const std::u16string from = u" from " + platform::Utf8ToUtf16(W("Gun/Gun.INI").string()) + u": ";
    EXPECT_EQ(ws.loadWarnings, (Names_t{u"Skipping include Missing.ini" + from + u"it was not found",
                                        u"Skipping include Gun.INI" + from + u"it is already being loaded"}));
    EXPECT_TRUE(ws.unreadPaths.empty()) << "a missing or looping include is no unread file";
}

// A weapon folder whose main file reads but whose data file cannot be read holds a weapon nobody
// has seen. It used to go missing in silence, and the next save retired its folder as if the
// weapon had been deleted.
TEST_F(UnreadModFilesTest, AFolderWhoseDataFileCannotBeReadIsNamedAndKeptBySaves) {
    InstallGame(2);
    tree.WriteSavedGame(Saved("mod"), "");
    sv2::testing::ModTreeBuilder::FolderFiles files;
    files.extraIniTextAfter = "#include Missing.ini\r\n#include Gun.INI\r\n";
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f), files);
    tree.WriteWeaponFolder(Weapons("mod"), "Pod", *MakeWeapon(2, u"Pod", 60.0f));
    MakeFifo("Gun/Gun_data.INI");
    const std::string mainFile = tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI");
    LoadMod();
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"StockB", u"Pod"}));
    const std::u16string from = u" from " + platform::Utf8ToUtf16(W("Gun/Gun.INI").string()) + u": ";
    EXPECT_EQ(ws.loadWarnings, (Names_t{u"Skipping include Missing.ini" + from + u"it was not found",
                                        u"Skipping include Gun.INI" + from + u"it is already being loaded",
                                        platform::Utf8ToUtf16(W("Gun/Gun_data.INI").string()) +
                                            u" is a FIFO, not a regular file"}));
    EXPECT_EQ(ws.unreadPaths, Names_t{tmp.Internal(Weapons("mod") + "/Gun/Gun_data.INI")});

    // Removing a stock weapon makes the save write a list file and retire what left the list: Gun
    // is not in the list, yet its folder is kept as it is.
    mods::CopyModToList(ws);
    ws.list.Take(0);
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::SaveOutcome outcome = SaveMod(prompt);
    EXPECT_TRUE(outcome.listFileWritten);
    EXPECT_TRUE(outcome.retiredFolders.empty());
    EXPECT_EQ(outcome.keptFiles, Names_t{u"Gun\\Gun.INI"});
    EXPECT_EQ(tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI"), mainFile);
    EXPECT_FALSE(fs::exists(W("Gun/Gun_deleted.BAK")));
    EXPECT_TRUE(IsFifo(W("Gun/Gun_data.INI")));
    EXPECT_TRUE(prompt.IsModified()) << "a save that left a weapon behind is not a full save";
}

// A weapon written under the name of a folder the load could not read would replace that
// folder's files, whose weapon nobody has seen (a data file without read permission may well hold
// one). The save writes the weapon into the list file instead and leaves the folder alone.
TEST_F(UnreadModFilesTest, AWeaponIsNotWrittenOverAFolderTheLoadCouldNotRead) {
    InstallGame(1);
    tree.WriteSavedGame(Saved("mod"), "");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    MakeFifo("Gun/Gun_data.INI");
    const std::string mainFile = tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI");
    LoadMod();
    ASSERT_EQ(Names(ws.mod), Names_t{u"StockA"});

    mods::CopyModToList(ws);
    ws.list.Append(MakeWeapon(3, u"gun", 95.0f));
    framework::SaveChangesPrompt prompt;
    prompt.SetModified(true);
    const mods::ModSavePlan plan = mods::PlanModSave(ws);
    for (const mods::SaveAction& action : plan.actions)
        EXPECT_NE(action.kind, mods::SaveAction::Kind::WriteWeapon) << platform::Utf16ToUtf8(action.shown);
    const mods::SaveOutcome outcome =
        sv2::testing::FinishesWithin(sv2::testing::kHangSeconds, "saving over a FIFO data file",
                                     [&] { return mods::ExecuteModSave(plan, ws, prompt); });
    EXPECT_TRUE(outcome.writtenWeapons.empty());
    EXPECT_EQ(outcome.keptFiles, Names_t{u"Gun\\Gun.INI"}) << "named as on disk";
    EXPECT_TRUE(outcome.listFileWritten) << "the new weapon is kept by the list file";
    weapons::WeaponArray saved;
    ASSERT_EQ(weapons::ReadWeaponListFile(files::kSourceDiskOnly, saved, 0, tmp.Internal(Weapons("mod"))), 1);
    EXPECT_EQ(Names(saved), (Names_t{u"StockA", u"gun"}));
    EXPECT_EQ(tmp.ReadFile(Weapons("mod") + "/Gun/Gun.INI"), mainFile);
    EXPECT_TRUE(IsFifo(W("Gun/Gun_data.INI")));
    EXPECT_TRUE(prompt.IsModified());
}

TEST_F(UnreadModFilesTest, FoldersDifferingOnlyInCaseAreNamed) {
    InstallGame(1);
    tree.WriteSavedGame(Saved("mod"), "");
    tree.WriteWeaponFolder(Weapons("mod"), "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    tmp.MakeFolders(Saved("mod") + "/Objects/weapons");
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    EXPECT_EQ(Names(ws.mod), (Names_t{u"StockA", u"Gun"}));
    ASSERT_EQ(ws.loadWarnings.size(), 1u);
    EXPECT_NE(ws.loadWarnings[0].find(u"differ only in case; only Weapons is read"), std::u16string::npos)
        << platform::Utf16ToUtf8(ws.loadWarnings[0]);
    EXPECT_TRUE(ws.unreadPaths.empty());
}

} // namespace
