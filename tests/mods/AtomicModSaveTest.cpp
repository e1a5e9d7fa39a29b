#include "ModWorkflowFixture.h"

#include "framework/SaveChangesPrompt.h"
#include "mods/FolderSelection.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/SaveJournal.h"
#include "platform/FileFaults.h"
#include "platform/TextEncoding.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

// Everything below a folder: each path with a file's bytes, or "<folder>".
using Tree = std::map<std::string, std::string>;

Tree ReadTree(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[rel] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            tree[rel] = bytes.str();
        }
    }
    return tree;
}

// The mod's weapons as a load sees them, field for field.
struct Loaded {
    std::vector<std::unique_ptr<weapons::WeaponRecord>> records;
    std::u16string recoveryNote;
    bool operator==(const Loaded& other) const {
        if (records.size() != other.records.size())
            return false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!weapons::RecordsEqual(*records[i], *other.records[i]))
                return false;
        }
        return true;
    }
};

class AtomicModSaveTest : public ModWorkflowTest {
protected:
    void SetUp() override {
        InstallGame(4);
        gun = MakeWeapon(3, u"Gun", 80.0f);
        old = MakeWeapon(5, u"Old", 120.0f);
        over = MakeWeapon(1, u"StockB", 999.0f);
    }

    // A mod with a weapon folder overriding a stock weapon, one of its own, one that the edit
    // removes (with an older retired file), and a list INI that every save deletes.
    void BuildMod(const std::string& savedGame) {
        tmp.MakeFolders(Saved(savedGame));
        tree.WriteWeaponFolder(Weapons(savedGame), "StockB", *over);
        tree.WriteWeaponFolder(Weapons(savedGame), "Gun", *gun);
        tree.WriteWeaponFolder(Weapons(savedGame), "Old", *old);
        tmp.WriteFile(Weapons(savedGame) + "/Old/Old_deleted.BAK", "older retired file");
        tmp.WriteFile(Weapons(savedGame) + "/WeaponData.ini", "[WeaponData001]\r\n");
    }

    // Loads the mod and makes the edit: Gun changed, New1 added, Old and StockA removed, StockB
    // renamed STOCKB (so the save writes three folders, a list file, retires one INI file, deletes
    // the list INI and respells a folder).
    void LoadAndEdit(const std::string& savedGame) {
        ws.list = weapons::WeaponList{};
        ASSERT_TRUE(mods::LoadModWeapons(ws, tmp.Internal(Saved(savedGame)), u""));
        mods::CopyModToList(ws);
        for (const std::u16string name : {u"Old", u"StockA"}) {
            ASSERT_NE(ws.list.Search([&](const weapons::WeaponRecord& r) {
                return weapons::FieldText(r.common.TypeName) == name;
            }),
                      nullptr);
            ws.list.RemoveCurrent();
        }
        ws.list
            .Search([](const weapons::WeaponRecord& r) {
                return weapons::FieldText(r.common.TypeName) == u"Gun";
            })
            ->common.Mass = 81.0f;
        ws.list.Append(MakeWeapon(1, u"New1", 85.0f));
        weapons::SetFieldText(ws.list
                                  .Search([](const weapons::WeaponRecord& r) {
                                      return weapons::FieldText(r.common.TypeName) == u"StockB";
                                  })
                                  ->common.TypeName,
                              u"STOCKB");
        prompt.SetModified(true);
        prompts.Clear();
    }

    mods::SaveOutcome Save(const mods::SaveProgress& progress = {}) {
        return mods::SaveToModFolder(ws, prompt, nullptr, progress);
    }

    Loaded Load(const std::string& savedGame) {
        mods::ModWorkspace fresh;
        for (const auto& r : ws.stock.Records()) {
            auto copy = weapons::CopyRecord(*r);
            fresh.stock.Append(copy);
        }
        EXPECT_TRUE(mods::LoadModWeapons(fresh, tmp.Internal(Saved(savedGame)), u""));
        Loaded loaded;
        for (const auto& r : fresh.mod.Records())
            loaded.records.push_back(weapons::CopyRecord(*r));
        loaded.recoveryNote = fresh.recoveryNote;
        return loaded;
    }
    fs::path W(const std::string& savedGame, const std::string& rest) const {
        return tmp.Path() / Weapons(savedGame) / rest;
    }
    Tree TreeOf(const std::string& savedGame) const { return ReadTree(tmp.Path() / Weapons(savedGame)); }

    // The mod before the save and after a save that went through, on disk and as loaded.
    void MakeReferences() {
        BuildMod("before");
        oldTree = TreeOf("before");
        oldMod = Load("before");
        BuildMod("after");
        LoadAndEdit("after");
        ASSERT_TRUE(Save().Succeeded());
        newTree = TreeOf("after");
        // A save that went through leaves only the mod's own layout behind.
        for (const auto& [path, content] : newTree)
            EXPECT_EQ(path.find(".sv2-save"), std::string::npos) << path;
        EXPECT_EQ(newTree.count("New1/New1.INI"), 1u);
        EXPECT_EQ(newTree.count("WeaponData.dat"), 1u);
        EXPECT_EQ(newTree.count("WeaponData.ini"), 0u);
        EXPECT_EQ(newTree.count("Old/Old.INI"), 0u);
        EXPECT_EQ(newTree.count("STOCKB"), 1u);
        EXPECT_EQ(newTree.count("StockB"), 0u);
        newMod = Load("after");
        ASSERT_FALSE(oldMod == newMod);
        ASSERT_NE(oldTree, newTree);
    }

    // After whatever happened to a save of savedGame, a load sees the old mod or the new one,
    // and the folder holds exactly what that mod's folder holds. Returns which (true: new).
    bool ExpectOldOrNew(const std::string& savedGame) {
        const Loaded loaded = Load(savedGame);
        const Tree disk = TreeOf(savedGame);
        const bool isNew = loaded == newMod;
        EXPECT_TRUE(isNew || loaded == oldMod);
        EXPECT_EQ(disk, isNew ? newTree : oldTree);
        return isNew;
    }

    std::unique_ptr<weapons::WeaponRecord> gun, old, over;
    framework::SaveChangesPrompt prompt;
    Tree oldTree, newTree;
    Loaded oldMod, newMod;
};

// Whichever single call of a save fails, and with whichever error, the mod is afterwards the old
// one or the new one, never a mix, and nothing else is left in its folder. A save that reports
// success has left the new mod; one that fails names the reason and keeps the modified flag.
TEST_F(AtomicModSaveTest, AFailureAtAnyCallLeavesTheOldModOrTheNewOne) {
    MakeReferences();
    BuildMod("count");
    LoadAndEdit("count");
    platform::FileFaults counting;
    {
        platform::ScopedFileFaults scoped(counting);
        ASSERT_TRUE(Save().Succeeded());
    }
    const int calls = counting.counted;
    ASSERT_GT(calls, 20);

    const int errors[] = {EIO, ENOSPC, EACCES, EROFS};
    int sawOld = 0;
    int sawNew = 0;
    for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE("call " + std::to_string(k));
        const std::string savedGame = "k" + std::to_string(k);
        BuildMod(savedGame);
        LoadAndEdit(savedGame);
        platform::FileFaults faults;
        faults.failAt = k;
        faults.error = errors[k % std::size(errors)];
        mods::SaveOutcome outcome;
        {
            platform::ScopedFileFaults scoped(faults);
            outcome = Save();
        }
        const bool isNew = ExpectOldOrNew(savedGame);
        (isNew ? sawNew : sawOld)++;
        if (outcome.Succeeded()) {
            EXPECT_TRUE(isNew);
            EXPECT_FALSE(prompt.IsModified());
        } else {
            EXPECT_FALSE(outcome.unsettled);
            EXPECT_FALSE(isNew);
            EXPECT_TRUE(prompt.IsModified());
            ASSERT_FALSE(prompts.Messages().empty());
            const std::string reason = std::strerror(faults.error);
            EXPECT_NE(prompts.Messages().back().text.find(platform::Utf8ToUtf16("(" + reason + ")")),
                      std::u16string::npos)
                << platform::Utf16ToUtf8(prompts.Messages().back().text);
        }
    }
    // Failures before the commit and after it were both met.
    EXPECT_GT(sawOld, 10);
    EXPECT_GT(sawNew, 0);
}

// A save killed at any moment, while it writes its files or while it puts them into place, is
// settled by the next load: finished or undone, never a mix, and the load says so.
TEST_F(AtomicModSaveTest, ASaveKilledAtAnyPointIsSettledByTheNextLoad) {
    MakeReferences();
    BuildMod("count");
    LoadAndEdit("count");
    platform::FileFaults counting;
    int steps = 0;
    {
        platform::ScopedFileFaults scoped(counting);
        ASSERT_TRUE(Save([&](int, int total, mods::SaveStage) { steps = total; }).Succeeded());
    }
    struct KillPoint {
        int call = 0;      // kill before this file call, or
        int progress = -1; // at this progress report
    };
    std::vector<KillPoint> points;
    for (int call = 1; call <= counting.counted; call += 2)
        points.push_back({call, -1});
    for (int done = 0; done <= steps; ++done)
        points.push_back({0, done});

    int finished = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KillPoint point = points[i];
        SCOPED_TRACE("call " + std::to_string(point.call) + ", report " + std::to_string(point.progress));
        const std::string savedGame = "kill" + std::to_string(i);
        BuildMod(savedGame);
        LoadAndEdit(savedGame);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::FileFaults faults;
            faults.beforeCall = [&](platform::FileCall, int count) {
                if (count == point.call)
                    ::raise(SIGKILL);
            };
            platform::ScopedFileFaults scoped(faults);
            Save([&](int done, int, mods::SaveStage) {
                if (done == point.progress)
                    ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        const bool interrupted =
            fs::exists(W(savedGame, ".sv2-save")) || fs::exists(W(savedGame, ".sv2-save.journal"));
        const Loaded loaded = Load(savedGame);
        EXPECT_EQ(loaded.recoveryNote.empty(), !interrupted);
        if (interrupted) {
            EXPECT_NE(loaded.recoveryNote.find(u"an interrupted save of"), std::u16string::npos);
        }
        finished += ExpectOldOrNew(savedGame) ? 1 : 0;
    }
    EXPECT_GT(finished, 0);
    EXPECT_LT(finished, static_cast<int>(points.size()));
}

// Each kind of call that fails is named with what it was doing and why, as the system words it.
TEST_F(AtomicModSaveTest, FailuresNameTheFileAndTheReason) {
    struct Case {
        platform::FileCall call;
        int nth;
        int error;
        const char16_t* line;
    };
    // The files are written in the plan's order: the list file first, then STOCKB's, Gun's and
    // New1's.
    const Case cases[] = {
        {platform::FileCall::Create, 2, ENOSPC,
         u"Unable to create STOCKB\\STOCKB.INI for writing! (No space left on device)"},
        {platform::FileCall::Write, 5, EIO,
         u"Unable to create Gun\\Gun_data.INI for writing! (Input/output error)"},
        {platform::FileCall::MakeFolder, 1, EROFS,
         u"Unable to create the folder .sv2-save! (Read-only file system)"},
        {platform::FileCall::MakeFolder, 2, EACCES, u"Unable to create the folder New1! (Permission denied)"},
        // The first rename puts the journal in place; the plan's own renames follow it.
        {platform::FileCall::Rename, 1, EACCES,
         u"Unable to create .sv2-save.journal for writing! (Permission denied)"},
        {platform::FileCall::Rename, 3, EROFS,
         u"Unable to retire Old\\Old.INI as Old\\Old_deleted.BAK! (Read-only file system)"},
        // The respelling of a folder is the last.
        {platform::FileCall::Rename, 15, EROFS,
         u"Unable to rename the folder StockB to STOCKB! (Read-only file system)"},
    };
    BuildMod("before");
    oldTree = TreeOf("before");
    int n = 0;
    for (const Case& c : cases) {
        const std::string savedGame = "case" + std::to_string(n++);
        SCOPED_TRACE(savedGame);
        BuildMod(savedGame);
        LoadAndEdit(savedGame);
        platform::FileFaults faults;
        faults.calls = static_cast<unsigned>(c.call);
        faults.failAt = c.nth;
        faults.error = c.error;
        mods::SaveOutcome outcome;
        {
            platform::ScopedFileFaults scoped(faults);
            outcome = Save();
        }
        EXPECT_FALSE(outcome.Succeeded());
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0], c.line);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].caption, u"ERROR!");
        EXPECT_EQ(prompts.Messages()[0].text, std::u16string(c.line) +
                                                  u"\nThe mod folder was left as it was; the list keeps your "
                                                  u"changes, not yet saved.");
        EXPECT_TRUE(prompt.IsModified());
        EXPECT_EQ(TreeOf(savedGame), oldTree);
    }
}

// A save that would not fit on the disk says how much it needs and how much is free, and touches
// nothing at all.
TEST_F(AtomicModSaveTest, TooLittleFreeSpaceIsRefusedBeforeAnythingChanges) {
    BuildMod("mod");
    const Tree before = TreeOf("mod");
    LoadAndEdit("mod");
    platform::FileFaults faults;
    faults.freeSpace = 2048;
    mods::SaveOutcome outcome;
    {
        platform::ScopedFileFaults scoped(faults);
        outcome = Save();
    }
    EXPECT_EQ(faults.counted, 0);
    EXPECT_FALSE(outcome.Succeeded());
    ASSERT_EQ(outcome.failures.size(), 1u);
    const std::u16string& line = outcome.failures[0];
    EXPECT_EQ(line.rfind(u"There is not enough free space on the disk to save the mod: the save needs ", 0),
              0u)
        << platform::Utf16ToUtf8(line);
    EXPECT_NE(line.find(u" KB, and 2 KB is free."), std::u16string::npos) << platform::Utf16ToUtf8(line);
    EXPECT_TRUE(prompt.IsModified());
    EXPECT_EQ(TreeOf("mod"), before);

    // With room enough the same save goes through.
    faults.freeSpace = std::uint64_t{1} << 30;
    platform::ScopedFileFaults scoped(faults);
    EXPECT_TRUE(Save().Succeeded());
}

// The interrupted save that the saved-game listing settles is told when that game is opened:
// counted as the list is made, or later (as the folder window counts), even counted twice.
TEST_F(AtomicModSaveTest, TheListingSettlesAnInterruptedSaveAndTheOpeningTellsIt) {
    tree.WriteSavedGame(Saved("mod"), "[Mods]\r\nModsEnabled=TRUE\r\n");
    BuildMod("mod");
    for (const bool countWhileListing : {true, false}) {
        SCOPED_TRACE(countWhileListing ? "counted while listing" : "counted later");
        LoadAndEdit("mod");
        platform::FileFaults faults;
        faults.calls = static_cast<unsigned>(platform::FileCall::Rename);
        // Stops between the renames: an unfinished journal stays, as after a kill.
        faults.beforeCall = [](platform::FileCall, int count) {
            if (count == 4)
                throw std::runtime_error("stopped");
        };
        {
            platform::ScopedFileFaults scoped(faults);
            EXPECT_THROW(Save(), std::runtime_error);
        }
        ASSERT_TRUE(fs::exists(W("mod", ".sv2-save.journal")));

        mods::FolderSelection selection;
        mods::GameFolderSources sources;
        sources.startFolder = tmp.Internal();
        sources.gameDirSetting = tmp.Host("game");
        selection.Start(tmp.Internal("user"), sources, countWhileListing);
        if (!countWhileListing) {
            const int count = selection.CountRowWeapons(0);
            EXPECT_EQ(selection.CountRowWeapons(0), count);
        }
        ASSERT_EQ(selection.RecoveredSavedGames().size(), 1u);
        EXPECT_EQ(selection.RecoveredSavedGames()[0].name, u"mod");
        EXPECT_FALSE(fs::exists(W("mod", ".sv2-save.journal")));
        EXPECT_FALSE(fs::exists(W("mod", ".sv2-save")));
        ASSERT_TRUE(selection.OpenSavedGame(u"mod"));
        const std::u16string& note = selection.Workspace().recoveryNote;
        EXPECT_EQ(note.rfind(u"an interrupted save of ", 0), 0u) << platform::Utf16ToUtf8(note);
        EXPECT_NE(note.find(u" was finished"), std::u16string::npos) << platform::Utf16ToUtf8(note);
        selection.Finish();
        // The next round starts from the mod as it was.
        fs::remove_all(tmp.Path() / Weapons("mod"));
        BuildMod("mod");
    }
}

// A journal that cannot be read is neither carried out nor removed, and no save goes over it:
// its staged files may be all that is left of the mod's new state.
TEST_F(AtomicModSaveTest, ADamagedJournalIsLeftAloneAndStopsTheSave) {
    BuildMod("mod");
    tmp.MakeFolders(Weapons("mod") + "/.sv2-save");
    tmp.WriteFile(Weapons("mod") + "/.sv2-save/f1", "staged");
    tmp.WriteFile(Weapons("mod") + "/.sv2-save.journal", "sv2-weapons save journal 1\nP\t");
    const Tree before = TreeOf("mod");
    LoadAndEdit("mod");
    EXPECT_NE(ws.recoveryNote.find(u" is damaged; an interrupted save of "), std::u16string::npos)
        << platform::Utf16ToUtf8(ws.recoveryNote);
    const mods::SaveOutcome outcome = Save();
    EXPECT_FALSE(outcome.Succeeded());
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(
        outcome.failures[0].rfind(u"An earlier save of this mod could be neither finished nor undone", 0),
        0u);
    EXPECT_TRUE(prompt.IsModified());
    EXPECT_EQ(TreeOf("mod"), before);
}

// Both spellings of a respelt folder lead to it: whether the respelling was made is told by the
// name the folder bears, whether the interrupted save is then finished or undone.
TEST_F(AtomicModSaveTest, AnInterruptedRespellingIsToldByTheFoldersName) {
    using Step = mods::JournalStep;
    struct Case {
        const char* onDisk;
        std::vector<Step> steps;
        const char* settled;
    };
    const Case cases[] = {
        {"gun", {{Step::Kind::Respell, u"gun", u"GUN"}}, "GUN"}, // not made: made now
        {"GUN", {{Step::Kind::Respell, u"gun", u"GUN"}}, "GUN"}, // made already
        // Made, then a later step cannot be made (the folder it puts its file in is missing):
        // undone.
        {"GUN",
         {{Step::Kind::Respell, u"gun", u"GUN"}, {Step::Kind::PutIn, u".sv2-save\\f1", u"GUN\\none\\x.INI"}},
         "gun"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string savedGame = "respell" + std::to_string(n++);
        SCOPED_TRACE(savedGame);
        tmp.MakeFolders(Weapons(savedGame) + "/" + c.onDisk);
        tmp.WriteFile(Weapons(savedGame) + "/.sv2-save/f1", "staged");
        const std::vector<std::uint8_t> journal = mods::EncodeJournal(c.steps);
        tmp.WriteFile(Weapons(savedGame) + "/.sv2-save.journal", std::string(journal.begin(), journal.end()));

        const mods::RecoveryResult result = mods::RecoverInterruptedSave(tmp.Internal(Weapons(savedGame)));

        EXPECT_NE(result.kind, mods::RecoveryResult::Kind::Failed) << platform::Utf16ToUtf8(result.message);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp.Path() / Weapons(savedGame)))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{c.settled});
    }
}

TEST(SaveJournalTest, AJournalReadsBackAndOnlyWhole) {
    const std::vector<mods::JournalStep> steps = {
        {mods::JournalStep::Kind::TakeOut, u"Gun\\Gun.INI", u".sv2-save\\o1"},
        {mods::JournalStep::Kind::PutIn, u".sv2-save\\f2", u"Gun\\Gun.INI"},
        {mods::JournalStep::Kind::Retire, u"Öl\\Öl.INI", u"Öl\\Öl_deleted.BAK"},
        // Two dots inside a name stay in the folder.
        {mods::JournalStep::Kind::Retire, u"Mk..82\\Mk..INI", u"Mk..82\\Mk..82_deleted.BAK"},
        {mods::JournalStep::Kind::Respell, u"öl", u"Öl"},
    };
    const std::vector<std::uint8_t> bytes = mods::EncodeJournal(steps);
    EXPECT_EQ(mods::ParseJournal(bytes), steps);
    // Cut anywhere, it is no journal.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(mods::ParseJournal(std::span(bytes).first(size))) << size;
    // Nor is one that leaves the weapons folder, or that respells a folder as another one.
    for (const std::string body :
         {"P\t.sv2-save\\f1\t..\\..\\x", "C\tGun\tOld", "C\tGun\\Gun.INI\tGUN\\Gun.INI"}) {
        const std::string text = "sv2-weapons save journal 1\n" + body + "\nend 1\n";
        EXPECT_FALSE(
            mods::ParseJournal(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
            << body;
    }
}

} // namespace
