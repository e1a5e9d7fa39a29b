/*
 * Drives a WeaponDocument through the commands of the weapon list and checks what each one did.
 * Make fills the shared list and builds a document over it; a test then runs a command, and Check
 * compares the list, the selection and the modified flag with the returned ListChange. Other tests
 * use the change to undo the command, or look at the files, settings and messages left behind.
 * List states tie it together: a document is unmodified when its state is the one last loaded or
 * saved.
 */
#include "ModWorkflowFixture.h"

#include "ini/IniFile.h"
#include "mods/ModLoader.h"
#include "mods/WeaponDocument.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniWriter.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using mods::ListChange;
using mods::SaveAnswer;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Kind = ListChange::Kind;
using Names_t = std::vector<std::u16string>;

// What a command must have done: the list, the selection, the flag and the report.
struct Expect {
    Names_t names;
    int selection;
    bool modified;
    Kind kind;
    // These three describe rows and keep their defaults when the change is None or Reset, for
    // which Check does not look at them.
    int first = -1;
    int count = 0;
    int to = -1;
};

// The document works on the fixture's list, so tests may look at either one. Make only appends: a
// test that calls it again must free ws.list first, or the old weapons stay in front of the new
// ones.
class WeaponDocumentTest : public ModWorkflowTest {
protected:
    // A loaded mod whose list holds the named weapons (each of type name length % 8), with row
    // `selected` selected and the flag as given.
    mods::WeaponDocument& Make(const Names_t& names, int selected = 0, bool modified = false) {
        for (const std::u16string& name : names)
            ws.list.Append(MakeWeapon(static_cast<int>(name.size() % 8), name, 100.0f));
        ws.savedGameName = u"Campaign";
        ws.modFolder = tmp.Internal(Saved("Campaign"));
        ws.modWeaponsFolder = tmp.Internal(Weapons("Campaign"));
        tmp.MakeFolders(Weapons("Campaign"));
        mods::EditorSettings settings;
        settings.settingsFilePath = tmp.Internal("user/settings.INI");
        // The three remembered folders start out equal, so a test can tell which of them a command
        // moved.
        settings.importDirectory = settings.saveAsDirectory = settings.openDirectory = tmp.Internal("user");
        // Replaces the document of an earlier Make, together with its selection and state.
        doc.emplace(ws, settings);
        if (modified) {
            // A real edit: the flag is the document's own and follows its changes.
            auto edited = weapons::CopyRecord(doc->At(0));
            // Uses row 0, so asking for a modified document needs at least one name.
            edited->common.Mass += 1.0f;
            doc->ReplaceRecord(0, std::move(edited));
        }
        // Comes after the edit because ReplaceRecord selects the row it was given.
        doc->Select(selected);
        return *doc;
    }
    Names_t ListNames() const { return Names(ws.list); }
    // Selection and flag are checked twice, in the document and in the report, because a caller
    // that relies on the report alone must not fall behind the document.
    void Check(const ListChange& change, const Expect& e) const {
        EXPECT_EQ(ListNames(), e.names);
        EXPECT_EQ(doc->Selection(), e.selection);
        EXPECT_EQ(change.selection, e.selection);
        EXPECT_EQ(doc->IsModified(), e.modified);
        EXPECT_EQ(change.modified, e.modified);
        EXPECT_EQ(change.kind, e.kind);
        if (e.kind != Kind::None && e.kind != Kind::Reset) {
            EXPECT_EQ(change.first, e.first);
            EXPECT_EQ(change.count, e.count);
        }
        // The target row means something only for a move.
        if (e.kind == Kind::Moved) {
            EXPECT_EQ(change.to, e.to);
        }
    }
    // A weapon list INI at a path below the temporary folder holding the named weapons.
    std::u16string WriteListIni(const std::string& relative, const Names_t& names) const {
        weapons::WeaponList list;
        for (const std::u16string& name : names)
            list.Append(MakeWeapon(1, name, 5.0f));
        // The folder has to exist before the list is written into it.
        tmp.MakeFolders(fs::path(relative).parent_path().string());
        const std::u16string path = tmp.Internal(relative);
        // The result 1 stands for success and not for the number of weapons; it is the same for a
        // list of three.
        EXPECT_EQ(weapons::WriteWeaponIniFile(path, list), 1);
        return path;
    }

    // Optional because a document needs its list and settings first, and because table tests build
    // a new one for each case.
    std::optional<mods::WeaponDocument> doc;
};

const Names_t kTen = {u"W0", u"W1", u"W2", u"W3", u"W4", u"W5", u"W6", u"W7", u"W8", u"W9"};

TEST_F(WeaponDocumentTest, MovesStepAndStopAtTheEnds) {
    // Steps beyond an end are cut off there. Up 10 from row 3 would be row -7 and stops at 0; down
    // 10 from row 8 would be 18 and stops at 9. A move that gets nowhere must report None and
    // leave the flag clear.
    struct Case {
        const char* what;
        int selected;
        bool up;
        int steps;
        Expect expect;
    };
    const Case cases[] = {
        {"up 10 on row 3 moves three rows",
         3,
         true,
         10,
         {{u"W3", u"W0", u"W1", u"W2", u"W4", u"W5", u"W6", u"W7", u"W8", u"W9"},
          0,
          true,
          Kind::Moved,
          3,
          1,
          0}},
        {"down 10 on the second-to-last row moves once",
         8,
         false,
         10,
         {{u"W0", u"W1", u"W2", u"W3", u"W4", u"W5", u"W6", u"W7", u"W9", u"W8"},
          9,
          true,
          Kind::Moved,
          8,
          1,
          9}},
        {"up 1",
         5,
         true,
         1,
         {{u"W0", u"W1", u"W2", u"W3", u"W5", u"W4", u"W6", u"W7", u"W8", u"W9"},
          4,
          true,
          Kind::Moved,
          5,
          1,
          4}},
        {"down 10 in the middle",
         2,
         false,
         10,
         {{u"W0", u"W1", u"W3", u"W4", u"W5", u"W6", u"W7", u"W8", u"W9", u"W2"},
          9,
          true,
          Kind::Moved,
          2,
          1,
          9}},
        {"up at the top does nothing", 0, true, 1, {kTen, 0, false, Kind::None}},
        {"down at the bottom does nothing", 9, false, 10, {kTen, 9, false, Kind::None}},
        {"no selection does nothing", -1, true, 10, {kTen, -1, false, Kind::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Make appends, so without this the second case would start with twenty weapons.
        ws.list.Free();
        auto& d = Make(kTen, c.selected);
        // Taken before the move, to find the same record again by its address. Row -1 has no
        // record to point to.
        const weapons::WeaponRecord* moved = c.selected >= 0 ? &d.At(c.selected) : nullptr;
        const ListChange change = c.up ? d.MoveUp(c.selected, c.steps) : d.MoveDown(c.selected, c.steps);
        Check(change, c.expect);
        if (moved && change.kind == Kind::Moved) {
            EXPECT_EQ(&d.At(change.to), moved) << "the record moves, it is not copied";
        }
    }
}

// Runs one command per case on a fresh document. A delete keeps the row number unless that row is
// gone: deleting row 2 of three selects row 1, and deleting the only row selects -1.
TEST_F(WeaponDocumentTest, DeleteCopyAndNewOnOneRow) {
    const std::u16string sixty(60, u'x');
    // "Copy of " has 8 characters, so the full name would have 68. Cut to 63, it keeps 55 of the
    // 60 letters.
    const std::u16string copyOfSixty = (u"Copy of " + sixty).substr(0, 63);
    struct Case {
        const char* what;
        Names_t names;
        int selected;
        std::function<ListChange(mods::WeaponDocument&)> run;
        Expect expect;
    };
    const Case cases[] = {
        {"delete the last row selects the new last row",
         {u"A", u"B", u"C"},
         2,
         [](auto& d) { return d.Delete(d.Selection()); },
         {{u"A", u"B"}, 1, true, Kind::Removed, 2, 1}},
        {"delete in the middle keeps the row number",
         {u"A", u"B", u"C"},
         1,
         [](auto& d) { return d.Delete(d.Selection()); },
         {{u"A", u"C"}, 1, true, Kind::Removed, 1, 1}},
        {"delete the only row leaves no selection",
         {u"A"},
         0,
         [](auto& d) { return d.Delete(d.Selection()); },
         {{}, -1, true, Kind::Removed, 0, 1}},
        {"delete on an empty list",
         {},
         -1,
         [](auto& d) { return d.Delete(d.Selection()); },
         {{}, -1, false, Kind::None}},
        {"copy on an empty list",
         {},
         -1,
         [](auto& d) { return d.Copy(d.Selection()); },
         {{}, -1, false, Kind::None}},
        {"copy appends and selects",
         {u"A", u"B"},
         0,
         [](auto& d) { return d.Copy(d.Selection()); },
         {{u"A", u"B", u"Copy of A"}, 2, true, Kind::Inserted, 2, 1}},
        {"a 60-character name gives a copy of 63",
         {sixty},
         0,
         [](auto& d) { return d.Copy(d.Selection()); },
         {{sixty, copyOfSixty}, 1, true, Kind::Inserted, 1, 1}},
        {"new appends and selects",
         {u"A", u"B"},
         0,
         [](auto& d) { return d.New(MakeWeapon(7, u"Cruiser", 10.0f)); },
         {{u"A", u"B", u"Cruiser"}, 2, true, Kind::Inserted, 2, 1}},
        {"new with a taken name in other case is refused",
         {u"Alpha", u"B"},
         1,
         [](auto& d) { return d.New(MakeWeapon(0, u"ALPHA", 10.0f)); },
         {{u"Alpha", u"B"}, 1, false, Kind::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.list.Free();
        // Drops the messages of the case before, so the checks after the loop see those of the
        // last case only. The refused name has to stay last in the table.
        prompts.Clear();
        auto& d = Make(c.names, c.selected);
        Check(c.run(d), c.expect);
    }
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, u"ERROR!");
    // The message shows the name as it was typed, not as the list spells it.
    EXPECT_EQ(prompts.Messages()[0].text, u"Weapon Name ALPHA already exists!");
}

// Unlike New, Copy does not refuse a name that is taken. Both calls name row 0, so the second
// copies X again although the first copy is selected by then.
TEST_F(WeaponDocumentTest, CopyingTwiceGivesTwoWeaponsOfOneName) {
    auto& d = Make({u"X", u"Y"}, 0);
    d.Copy(0);
    d.Copy(0);
    EXPECT_EQ(ListNames(), (Names_t{u"X", u"Y", u"Copy of X", u"Copy of X"}));
    EXPECT_EQ(d.Selection(), 3);
}

TEST_F(WeaponDocumentTest, ReplaceRecordChangesOnlyWhatDiffers) {
    auto& d = Make({u"A", u"B"}, 0);
    const ListChange same = d.ReplaceRecord(1, weapons::CopyRecord(d.At(1)));
    // An equal record changes nothing and leaves the flag clear, yet the selection still moves to
    // the row.
    Check(same, {{u"A", u"B"}, 1, false, Kind::None});

    auto edited = weapons::CopyRecord(d.At(1));
    edited->common.Mass = 321.0f;
    Check(d.ReplaceRecord(1, std::move(edited)), {{u"A", u"B"}, 1, true, Kind::Changed, 1, 1});
    EXPECT_FLOAT_EQ(d.At(1).common.Mass, 321.0f);
}

// Every command reports the records it took out of the list, and the inverse change, naming the
// state it returns to, gives back the same list and clears the flag when that state was the saved one.
TEST_F(WeaponDocumentTest, EachChangeReportsWhatItTookAndItsInverseRestoresTheState) {
    auto& d = Make({u"A", u"B", u"C"}, 0);
    // The state each undo has to return to. The cases share one document, so one that did not get
    // back here would also break those after it.
    const mods::ListState loaded = d.State();
    auto names = [](const weapons::WeaponList& list) { return Names(list); };
    struct Case {
        const char* what;
        std::function<ListChange()> run;
        Names_t taken;
        // Takes the change by a non-const reference because the inverse moves the taken records
        // back out of it.
        std::function<ListChange(ListChange&)> undo;
    };
    const Case cases[] = {
        {"delete",
         [&] { return d.Delete(1); },
         {u"B"},
         [&](ListChange& c) { return d.InsertRecords(1, std::move(c.taken), c.before); }},
        {"edit",
         [&] {
             auto edited = weapons::CopyRecord(d.At(0));
             edited->common.Mass = 5.0f;
             return d.ReplaceRecord(0, std::move(edited));
         },
         {u"A"},
         [&](ListChange& c) { return d.SwapRecord(0, c.taken.Take(0), c.before); }},
        {"up 10",
         [&] { return d.MoveUp(2, 10); },
         {},
         [&](ListChange& c) { return d.MoveRecord(c.to, c.first, c.before); }},
        {"copy",
         [&] { return d.Copy(2); },
         {},
         [&](ListChange& c) { return d.RemoveRecords(c.first, c.count, c.before); }},
        {"delete all",
         [&] { return d.DeleteAll(SaveAnswer::No); },
         {u"A", u"B", u"C"},
         [&](ListChange& c) { return d.ReplaceList(std::move(c.taken), 0, c.before); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy by value, since the record in row 0 is edited or taken out by some of the cases.
        const weapons::WeaponRecord before = d.At(0);
        ListChange change = c.run();
        EXPECT_NE(change.kind, Kind::None);
        EXPECT_EQ(change.before, loaded);
        EXPECT_NE(change.after, loaded);
        EXPECT_TRUE(d.IsModified());
        // Must come before the undo, which empties change.taken in several cases.
        EXPECT_EQ(names(change.taken), c.taken);
        // Each inverse gets change.before, which names the state it returns to. Without that the
        // list would look right and still count as modified.
        const ListChange undone = c.undo(change);
        EXPECT_EQ(ListNames(), (Names_t{u"A", u"B", u"C"}));
        EXPECT_EQ(weapons::RecordsEqual(d.At(0), before), 1);
        // The old state itself has to be back, not merely an equal list under a new state.
        EXPECT_EQ(d.State(), loaded);
        EXPECT_FALSE(d.IsModified());
        EXPECT_FALSE(undone.modified);
    }
}

// Follows one deletion across a save. The saved state is then the list without B: putting B back
// modifies the document, though that was its clean state before, and removing B again makes it
// clean.
TEST_F(WeaponDocumentTest, ASaveMovesTheCleanStateAndUndoingPastItModifies) {
    // Without stock weapons SaveToMod refuses to save.
    InstallGame(2);
    auto& d = Make({u"A", u"B"}, 0);
    ListChange deleted = d.Delete(1);
    ASSERT_TRUE(d.SaveToMod().Succeeded());
    EXPECT_FALSE(d.IsModified());
    EXPECT_FALSE(d.Prompt().IsModified());
    // Passes the state from before the deletion, which was clean when loaded but is no longer the
    // saved one.
    const ListChange undone = d.InsertRecords(1, std::move(deleted.taken), deleted.before);
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.Prompt().IsModified()) << "the save question follows the document";
    // Returns to the state the save recorded, so the flag clears without another save.
    d.RemoveRecords(1, 1, deleted.after);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(undone.after, deleted.before);
}

// Looks up the stock weapon ignoring case and puts a copy of it in the row, its spelling of the
// name included. The replaced record comes back in taken, which an undo would need.
TEST_F(WeaponDocumentTest, RevertToStockCopiesTheStockWeaponOfTheName) {
    InstallGame(2);
    auto& d = Make({u"stocka", u"Other"}, 0);
    EXPECT_EQ(d.StateOf(0), mods::StockState::Changed) << "the name matches ignoring case";
    EXPECT_EQ(d.StateOf(1), mods::StockState::New);
    const ListChange reverted = d.RevertToStock(0);
    EXPECT_EQ(reverted.kind, Kind::Changed);
    EXPECT_EQ(weapons::RecordsEqual(d.At(0), *ws.stock.At(0)), 1);
    EXPECT_EQ(d.StateOf(0), mods::StockState::Stock);
    EXPECT_EQ(weapons::FieldText(reverted.taken.At(0).common.TypeName), u"stocka");
    // The row is now equal to stock, so a second revert must not report a change or add a state.
    EXPECT_EQ(d.RevertToStock(0).kind, Kind::None) << "already stock";
    EXPECT_EQ(d.RevertToStock(1).kind, Kind::None) << "no stock weapon of that name";
}

// The document does not ask; the caller passes the user's answer in. Cancel keeps the list, No
// drops it unsaved, and Yes drops it only after a save that succeeded.
TEST_F(WeaponDocumentTest, QuestionsTakeTheCallersAnswer) {
    InstallGame(2);
    {
        auto& d = Make({u"A", u"B"}, 1, true);
        EXPECT_TRUE(d.NeedsSaveQuestion());
        Check(d.DeleteAll(SaveAnswer::Cancel), {{u"A", u"B"}, 1, true, Kind::None});
        // False tells the caller to stay open, and the list is still there.
        EXPECT_FALSE(d.Close(SaveAnswer::Cancel));
        EXPECT_EQ(ListNames(), (Names_t{u"A", u"B"}));
        // The flag stays set: an emptied list is not the saved state either.
        Check(d.DeleteAll(SaveAnswer::No), {{}, -1, true, Kind::Reset});
    }
    {
        // Yes saves first; the save into the mod folder clears the flag, then the list goes.
        ws.list.Free();
        auto& d = Make({u"A", u"B"}, 0, true);
        Check(d.DeleteAll(SaveAnswer::Yes), {{}, -1, true, Kind::Reset});
        EXPECT_TRUE(fs::exists(tmp.Path() / Weapons("Campaign") / "A/A.INI"));
    }
    {
        // A save that fails stops the command: nothing is dropped and the flag stays set.
        ws.list.Free();
        auto& d = Make({u"A", u"B"}, 0, true);
        // No folder can be made below a regular file, so a save into this path has to fail.
        tmp.WriteFile("blocker", "a file, not a folder");
        ws.modFolder = tmp.Internal("blocker");
        const ListChange change = d.DeleteAll(SaveAnswer::Yes);
        // Kind None alone would look like a command that had nothing to do; done tells the failure
        // apart.
        EXPECT_FALSE(change.done);
        Check(change, {{u"A", u"B"}, 0, true, Kind::None});
        EXPECT_FALSE(d.Close(SaveAnswer::Yes));
        EXPECT_EQ(ListNames(), (Names_t{u"A", u"B"}));
    }
}

TEST_F(WeaponDocumentTest, SaveIsRefusedWithoutTheStockWeapons) {
    // No game is installed here, so there are no stock weapons to compare the list with.
    auto& d = Make({u"A"}, 0, true);
    ASSERT_FALSE(d.HasStockWeapons());
    EXPECT_FALSE(d.SaveToMod().Succeeded());
    EXPECT_TRUE(d.IsModified());
    // The refusal has to come before anything is written: the folder of weapon A must not exist.
    EXPECT_FALSE(fs::exists(tmp.Path() / Weapons("Campaign") / "A"));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find(u"stock weapons"), std::u16string::npos);
}

TEST_F(WeaponDocumentTest, CloseWritesTheSettingsAndFreesTheList) {
    auto& d = Make({u"A"}, 0);
    const std::u16string other = WriteListIni("lists/other.ini", {u"Z"});
    // Opening a file elsewhere moves the open folder only, so the settings read below show one
    // changed and one unchanged entry.
    d.Open(other);
    // The opened list counts as modified; No lets the close go on without saving it.
    EXPECT_TRUE(d.Close(SaveAnswer::No));
    EXPECT_TRUE(ws.list.Empty());
    ini::IniFile settings;
    settings.Open(tmp.Internal("user/settings.INI"));
    // The last argument is what a missing key gives, so an entry that was not written fails with a
    // readable value.
    EXPECT_EQ(settings.GetString(u"Directory", u"OpenDirectory", u"<missing>"), tmp.Internal("lists"));
    EXPECT_EQ(settings.GetString(u"Directory", u"ImportDirectory", u"<missing>"), tmp.Internal("user"));
}

TEST_F(WeaponDocumentTest, OpenReplacesTheListAndRemembersItsFolder) {
    auto& d = Make({u"A", u"B"}, 1);
    const std::u16string elsewhere = WriteListIni("lists/set.ini", {u"P", u"Q", u"R"});
    // Opening selects row 0 and sets the flag, since the opened list is not what the mod holds.
    Check(d.Open(elsewhere), {{u"P", u"Q", u"R"}, 0, true, Kind::Reset});
    EXPECT_EQ(d.CurrentFilePath(), elsewhere);
    EXPECT_EQ(d.Settings().openDirectory, tmp.Internal("lists"));

    // From the mod's weapons folder: only the file name is kept, the remembered folder stays.
    const std::u16string inMod = WriteListIni(Weapons("Campaign") + "/mine.ini", {u"M"});
    Check(d.Open(inMod), {{u"M"}, 0, true, Kind::Reset});
    EXPECT_EQ(d.CurrentFilePath(), u"mine.ini");
    EXPECT_EQ(d.Settings().openDirectory, tmp.Internal("lists"));

    // A readable file without weapons empties the list.
    tmp.WriteFile("lists/empty.ini", "[Other]\r\nKey=1\r\n");
    // Empties the list because the file could be read. A file that cannot be read must keep the
    // list, as the next test shows.
    Check(d.Open(tmp.Internal("lists/empty.ini")), {{}, -1, true, Kind::Reset});
}

// A failed open must leave everything as it was: weapons, selection, flag and current file name.
TEST_F(WeaponDocumentTest, OpenOfAFileThatCannotBeReadKeepsTheList) {
    auto& d = Make({u"A", u"B"}, 1);
    const ListChange change = d.Open(tmp.Internal("lists/missing.ini"));
    EXPECT_FALSE(change.done);
    Check(change, {{u"A", u"B"}, 1, false, Kind::None});
    // The name a new document starts with.
    EXPECT_EQ(d.CurrentFilePath(), u"WeaponData.INI");
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].caption, u"ERROR!");
    // The message has to begin with the path on the host, not with the internal form that was
    // passed to Open.
    EXPECT_EQ(prompts.Messages()[0].text.rfind(
                  u"Unable to open " + platform::Utf8ToUtf16(tmp.Host("lists/missing.ini")), 0),
              0u)
        << "the message names the file as the user can find it";
}

TEST_F(WeaponDocumentTest, ImportMergeAddsOnlyNewNames) {
    auto& d = Make({u"A", u"C"}, 0);
    // A is in the list already; b' is B in other letter case.
    const std::u16string file = WriteListIni("lists/import.ini", {u"a", u"B", u"b"});
    // Names are checked against the list as it grows: a is already there as A, B is new, and b
    // then meets the B just added. One weapon is inserted at row 2, and the selection stays where
    // it was.
    Check(d.ImportMerge(file), {{u"A", u"C", u"B"}, 0, true, Kind::Inserted, 2, 1});
    EXPECT_EQ(d.Settings().importDirectory, tmp.Internal("lists"));

    // Importing it again adds nothing and changes nothing, not even the list's state.
    const mods::ListState state = d.State();
    // The flag is still set from the first import, not by this one.
    Check(d.ImportMerge(file), {{u"A", u"C", u"B"}, 0, true, Kind::None});
    EXPECT_EQ(d.State(), state);

    // On an unmodified list, a file with no new weapon or no weapon at all leaves it unmodified.
    ws.list.Free();
    // A new document, because the flag of the one above is already set and could not show that an
    // import leaves it clear.
    auto& fresh = Make({u"A", u"B", u"C"}, 1);
    Check(fresh.ImportMerge(file), {{u"A", u"B", u"C"}, 1, false, Kind::None});
    tmp.WriteFile("lists/none.ini", "[Other]\r\n");
    Check(fresh.ImportMerge(tmp.Internal("lists/none.ini")), {{u"A", u"B", u"C"}, 1, false, Kind::None});
}

// Without stock weapons the command still runs and leaves an empty list. With them it selects no
// row, unlike Open, which selects the first.
TEST_F(WeaponDocumentTest, RestoreDefaultCopiesTheStockWeapons) {
    auto& d = Make({u"A"}, 0);
    Check(d.RestoreDefault(), {{}, -1, true, Kind::Reset});
    InstallGame(3);
    Check(d.RestoreDefault(), {{u"StockA", u"StockB", u"StockC"}, -1, true, Kind::Reset});
    // Edits to the list would otherwise alter the stock weapons they are compared with.
    EXPECT_NE(&d.At(0), ws.stock.At(0)) << "the list holds copies";
}

// A save under another name is no save of the mod, so the flag stays set even after both files are
// written.
TEST_F(WeaponDocumentTest, SaveAsWritesBothFilesAndLeavesTheFlag) {
    auto& d = Make({u"A", u"B"}, 0, true);
    // Into the mod's weapons folder the files are the mod's own list files whatever was typed.
    Check(d.SaveAs(tmp.Internal(Weapons("Campaign") + "/MyList.ini")), {{u"A", u"B"}, 0, true, Kind::None});
    EXPECT_TRUE(fs::exists(tmp.Path() / Weapons("Campaign") / "WeaponData.dat"));
    EXPECT_TRUE(fs::exists(tmp.Path() / Weapons("Campaign") / "WeaponData.INI"));
    EXPECT_FALSE(fs::exists(tmp.Path() / Weapons("Campaign") / "MyList.ini"));
    // Saving into the mod's own folder does not change the remembered folder; the save to out
    // below does.
    EXPECT_EQ(d.Settings().saveAsDirectory, tmp.Internal("user"));
    EXPECT_EQ(d.CurrentFilePath(), u"WeaponData.INI");

    tmp.MakeFolders("out");
    d.SaveAs(tmp.Internal("out/set.ini"));
    // The typed ending is replaced: set.ini gives set.dat and set.INI.
    EXPECT_TRUE(fs::exists(tmp.Path() / "out/set.dat"));
    EXPECT_TRUE(fs::exists(tmp.Path() / "out/set.INI"));
    EXPECT_EQ(d.Settings().saveAsDirectory, tmp.Internal("out"));

    // The missing folder is not created; the save fails, reports it through done and shows a
    // message.
    const ListChange failed = d.SaveAs(tmp.Internal("no/such/folder/set.ini"));
    EXPECT_FALSE(failed.done);
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back().text.rfind(
                  u"Unable to create " + platform::Utf8ToUtf16(tmp.Host("no/such/folder")), 0),
              0u);
    EXPECT_NE(prompts.Messages().back().text.find(u"\n"), std::u16string::npos) << "and says why";
}

} // namespace
