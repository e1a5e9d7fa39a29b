// The command-line tool run as a user runs it: merging weapon files and saving a mod, each checked
// by its exit status, its messages and what it did (or did not do) to the files.
#include "mods/SaveJournal.h"
#include "support/ModTreeBuilder.h"

#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using sv2::testing::MakeWeapon;
using Names_t = std::vector<std::u16string>;

// The result of one run through Tool. A status of -1 means the shell did not exit normally, so it
// cannot be mistaken for one of the tool's own exit statuses, which lie between 0 and 255.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Googletest builds a new fixture object for each test, so each test works in a temporary folder
// of its own and may reuse simple names such as base.ini.
class CliTest : public ::testing::Test {
protected:
    CliTest() : tree(tmp) {}

    // Runs the tool with the words given, in the temporary folder, with HOME inside it and none of
    // the tool's settings from the environment. A run that hangs fails after a minute.
    ToolRun Tool(const std::vector<std::string>& words,
                 const std::vector<std::string>& environment = {}) const {
        // The words, assignments and paths are put between single quotes, so the shell passes
        // spaces and backslashes on as they are; none of them may contain a single quote itself.
        // The cd lets tests name files relative to the temporary folder.
        std::string command = "cd '" + tmp.Host() +
                              "' && env -u WINEPREFIX -u SV2_GAME_DIR -u SV2_USER_DIR HOME='" +
                              tmp.Host("home") + "'";
        // These follow the -u options on the env command line, so a test can set SV2_GAME_DIR or
        // SV2_USER_DIR to its own value although the inherited one was just removed.
        for (const std::string& assignment : environment)
            command += " '" + assignment + "'";
        // When the minute is over, timeout ends the tool and exits with 124, a status no test
        // expects, so a hang shows up as a failed status check. SV2_WEAPONS_TOOL is a string
        // literal joined to its neighbours at compile time.
        command += " timeout 60 '" SV2_WEAPONS_TOOL "'";
        for (const std::string& word : words)
            command += " '" + word + "'";
        command += " >'" + tmp.Host("run.out") + "' 2>'" + tmp.Host("run.err") + "'";
        ToolRun run;
        // std::system returns a wait status, not an exit code, so it has to be decoded with the
        // macros on the next line before it can be compared with 0, 1, 2 or 3.
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = tmp.ReadFile("run.out");
        run.err = tmp.ReadFile("run.err");
        // Both capture files lie in the folder that Snapshot walks. Left there, they would make a
        // snapshot taken after a run differ from the one before it, even if the tool had changed
        // nothing.
        fs::remove(tmp.Path() / "run.out");
        fs::remove(tmp.Path() / "run.err");
        return run;
    }

    // Every regular file below the temporary folder with its content, so a test sees exactly what
    // a run changed.
    std::map<std::string, std::string> Snapshot() const {
        // Keys are paths relative to the temporary folder. Folders have no entry, so an empty
        // folder a run makes goes unnoticed here and needs its own check. A FIFO is skipped too,
        // which matters because opening one to read would block.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(tmp.Path())) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), tmp.Path()).string()] =
                    tmp.ReadFile(fs::relative(entry.path(), tmp.Path()).string());
        }
        return files;
    }

    // The ASSERT inside returns from this helper only, not from the calling test, which goes on
    // with the failure recorded. ASSERT macros also require the helper to return void. The
    // expected 1 is the writer's result for success, not a count: base.ini with three weapons
    // gives 1 as well.
    void WriteIni(const std::string& relative, const Names_t& names, float mass = 5.0f) const {
        weapons::WeaponList list;
        for (const std::u16string& name : names)
            list.Append(MakeWeapon(1, name, mass));
        tmp.MakeFolders(fs::path(relative).parent_path().string());
        ASSERT_EQ(weapons::WriteWeaponIniFile(tmp.Internal(relative), list), 1);
    }
    // The mass of 7 is relied on by the import test, whose expected output shows 7 as the old
    // value. Unlike WriteIni, this makes no parent folders.
    void WriteDat(const std::string& relative, const Names_t& names) const {
        weapons::WeaponList list;
        for (const std::u16string& name : names)
            list.Append(MakeWeapon(2, name, 7.0f));
        ASSERT_EQ(weapons::WriteWeaponListFile(tmp.Internal(relative), list), 1);
    }
    // The same loader reads list files and INIs, so a test can check either kind of output. If
    // loading fails, the result is one marker name, which makes the comparison in the test fail
    // with a readable message instead of looking like an empty list.
    Names_t NamesIn(const std::string& relative) const {
        weapons::WeaponList list;
        if (!weapons::LoadWeaponListInput(tmp.Internal(relative), list).ok)
            return {u"<unreadable>"};
        Names_t names;
        for (const weapons::WeaponRecord* r : list)
            names.emplace_back(weapons::FieldText(r->common.TypeName));
        return names;
    }

    // tmp must stay declared before tree: members are constructed in the order of their
    // declaration, and the constructor hands tmp to tree.
    sv2::testing::TempFolder tmp;
    sv2::testing::ModTreeBuilder tree;
};

// Names are matched without regard to case against what the result already holds, including names
// added by an earlier input. The base is exempt: its Alpha and alpha both stay.
TEST_F(CliTest, MergeAddsTheNewNamesOfEachFileInOrder) {
    WriteIni("base.ini", {u"Alpha", u"Beta", u"alpha"});
    WriteDat("from1.dat", {u"beta", u"Gamma"});
    WriteIni("from2.ini", {u"GAMMA", u"Delta", u"alpha", u"Delta"});
    const auto before = Snapshot();

    // Traced by file: the base gives 3 weapons; from1.dat adds Gamma, as beta is already there;
    // from2.ini adds only the first Delta, as GAMMA and alpha are known by then and the second
    // Delta repeats the first. That makes 3 + 2 = 5 written and 2 added.
    const ToolRun run = Tool({"merge", "base.ini", "from1.dat", "from2.ini", "-o", "out.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5 weapons written, 2 added\n");
    EXPECT_EQ(NamesIn("out.dat"), (Names_t{u"Alpha", u"Beta", u"alpha", u"Gamma", u"Delta"}))
        << "the base keeps its own weapons, duplicates too";
    // The inputs are untouched and nothing but OUT was added beside them.
    auto after = Snapshot();
    // With the one expected new file taken out, the whole maps can be compared, which catches a
    // changed input as well as a stray extra file.
    after.erase("out.dat");
    EXPECT_EQ(after, before);

    // Without -o the base file is rewritten, in its own kind.
    EXPECT_EQ(Tool({"merge", "base.ini", "from2.ini"}).status, 0);
    // This merge leaves out from1.dat, so GAMMA is new here and keeps the spelling of from2.ini,
    // where the first merge had Gamma from the earlier file.
    EXPECT_EQ(NamesIn("base.ini"), (Names_t{u"Alpha", u"Beta", u"alpha", u"GAMMA", u"Delta"}));
    // FF FE is the UTF-16 little-endian byte order mark, found at the start of the INI form.
    EXPECT_EQ(tmp.ReadFile("base.ini").substr(0, 2), "\xff\xfe") << "still a list INI";
}

// The JSON of dump is printed record by record; it is exactly the text of the whole array dumped
// at once, which a reader parses back to the same records.
TEST_F(CliTest, DumpJsonIsOneArrayOfTheRecordsInOrder) {
    WriteDat("list.dat", {u"Alpha", u"Beta", u"Gamma"});
    const ToolRun run = Tool({"dump", "list.dat", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // ordered_json keeps keys in the order they were read. The plain json type would sort them,
    // and dumping the parsed value again could then not reproduce the tool's text.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(run.out);
    ASSERT_TRUE(parsed.is_array());
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[1]["TypeName"], "Beta");
    // The arguments fix the layout: an indent of two spaces, non-ASCII text left unescaped, and
    // invalid UTF-8 replaced rather than thrown on. The tool ends its output with one newline,
    // which dump does not add.
    EXPECT_EQ(run.out, parsed.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");

    // A list without records is the edge case for printing record by record: the brackets must
    // still come out, closed up as dump would write them.
    WriteDat("empty.dat", {});
    const ToolRun empty = Tool({"dump", "empty.dat", "--json"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "[]\n");
}

// diff compares each weapon of FILE with the stock weapon of its name, ignoring case, and names the
// stock weapons FILE lacks; a file it cannot read ends the run with status 2, naming it.
TEST_F(CliTest, DiffNamesChangedNewAndRemovedWeapons) {
    // Against these four stock weapons, mine.ini covers each outcome once by case: LANCE and
    // Hammer changed, Spear equal, Pike unknown to the stock, and Axe missing from the file.
    WriteIni("stock.ini", {u"Lance", u"Hammer", u"Spear", u"Axe"}, 5.0f);
    {
        weapons::WeaponList list;
        list.Append(MakeWeapon(1, u"LANCE", 5.0f));  // the name in other case: changed (its name bytes)
        list.Append(MakeWeapon(1, u"Hammer", 6.0f)); // changed: Mass and what derives from it
        list.Append(MakeWeapon(1, u"Spear", 5.0f));  // stock
        list.Append(MakeWeapon(1, u"Pike", 5.0f));   // new
        ASSERT_EQ(weapons::WriteWeaponIniFile(tmp.Internal("mine.ini"), list), 1);
    }
    const ToolRun text = Tool({"diff", "mine.ini", "--stock", "stock.ini"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Only text that ends in a newline becomes a line, so a last line without one would be dropped
    // and the count of four below would fail.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.out.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text.out.substr(start, end - start));
        return out;
    }();
    // Five names are involved but four lines are expected: Spear equals its stock weapon and gets
    // no line in the text form, while the JSON form does list it with an empty field list.
    ASSERT_EQ(lines.size(), 4u) << text.out;
    // rfind with position 0 can match only at the start, so this is a prefix test. It fixes the
    // first field named and leaves open which fields follow.
    EXPECT_EQ(lines[0].rfind("changed LANCE: TypeName", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("changed Hammer: Mass", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "new Pike");
    EXPECT_EQ(lines[3], "removed Axe");

    const ToolRun json = Tool({"diff", "mine.ini", "--stock", "stock.ini", "--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    // The pieces include line breaks and indentation, so they also tie each state to the name
    // directly above it; searching for the state alone could match another weapon.
    for (const char* part : {"\"name\": \"Spear\",\n    \"state\": \"stock\",\n    \"fields\": []",
                             "\"name\": \"Pike\",\n    \"state\": \"new\"",
                             "\"field\": \"Mass\",\n        \"stock\": 5.0,\n        \"value\": 6.0"})
        EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;

    // One case lacks the file to compare, the other the stock file. words[1] tells them apart when
    // the expected name is chosen below.
    for (const auto& words : {std::vector<std::string>{"diff", "missing.ini", "--stock", "stock.ini"},
                              std::vector<std::string>{"diff", "mine.ini", "--stock", "nostock.ini"}}) {
        const ToolRun failed = Tool(words);
        EXPECT_EQ(failed.status, 2);
        EXPECT_NE(failed.err.find(words[1] == "missing.ini" ? "missing.ini" : "nostock.ini"),
                  std::string::npos)
            << failed.err;
        EXPECT_TRUE(failed.out.empty());
    }
}

// Two kinds of refusal are told apart by status: 1 when an input cannot be used, 2 when the
// command line itself is wrong, such as too few files, an unsupported output extension or an
// unknown option.
TEST_F(CliTest, MergeRefusesBadInputsAndChangesNothing) {
    WriteIni("base.ini", {u"Alpha"});
    tmp.WriteFile("notes.txt", "these are not weapons\r\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string named; // what the message must name
    };
    const Case cases[] = {
        {{"merge", "base.ini", "missing.ini"}, 1, "missing.ini"},
        {{"merge", "base.ini", "notes.txt", "-o", "out.ini"}, 1, "notes.txt"},
        {{"merge", "nothing.ini", "base.ini", "-o", "out.ini"}, 1, "nothing.ini"},
        {{"merge", "base.ini"}, 2, "usage"},
        {{"merge", "base.ini", "base.ini", "-o", "out.txt"}, 2, ".dat or .ini"},
        {{"merge", "base.ini", "base.ini", "--force"}, 2, "--force"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.words);
        EXPECT_EQ(run.status, c.status) << c.words[2];
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Cases without -o would write to base.ini itself, so the snapshot shows that a refusal
        // leaves the base intact as well as creating no output file.
        EXPECT_EQ(Snapshot(), before) << c.words[2];
    }
}

// Adds a game and a saved game to the command-line fixture. Install is called by the tests rather
// than from SetUp, because one of them first runs the tool while no game exists.
class ModSaveCliTest : public CliTest {
protected:
    // Stock weapons StockA..StockD in the game's catalog; the saved game "mod" whose weapons folder
    // overrides StockC in a folder and adds Gun.
    void Install() {
        // The order fixes the indexes tests use later: stock[0] is StockA and stock[3] is StockD.
        // Each has a mass of 100, so a weapon made with another mass counts as changed.
        for (const char16_t* name : {u"StockA", u"StockB", u"StockC", u"StockD"})
            stock.push_back(MakeWeapon(0, name, 100.0f));
        // These pointers are borrowed. The records stay owned by stock, and since that vector
        // holds unique_ptrs, the records do not move when it grows.
        std::vector<const weapons::WeaponRecord*> pointers;
        for (const auto& r : stock)
            pointers.push_back(r.get());
        tree.WriteGameCatalog("game", pointers);
        tree.WriteSavedGame("user/Keldrake/mod", "[Mods]\r\nModsEnabled=TRUE\r\n");
        // The override differs from the stock StockC in its mass, 333 against 100. It replaces
        // that weapon instead of adding one, so the mod starts with five weapons: the four stock
        // names and Gun.
        tree.WriteWeaponFolder(kWeapons, "StockC", *MakeWeapon(0, u"StockC", 333.0f));
        tree.WriteWeaponFolder(kWeapons, "Gun", *MakeWeapon(3, u"Gun", 80.0f));
    }
    // The extra words start with the saved game's name and the list to save, then any options. The
    // folder options go last, so a run depends on neither HOME nor the environment to find its
    // folders.
    ToolRun Save(const std::vector<std::string>& extra) const {
        std::vector<std::string> words = {"mod", "save"};
        words.insert(words.end(), extra.begin(), extra.end());
        words.insert(words.end(), {"--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
        return Tool(words);
    }
    // The names `mod list` shows, one per line.
    Names_t Listed() const {
        // The status is not checked here: a run that fails and prints nothing yields no names, and
        // the comparison in the test then fails.
        const ToolRun run =
            Tool({"mod", "list", "mod", "--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
        Names_t names;
        std::size_t at = 0;
        while (at < run.out.size()) {
            const std::size_t end = run.out.find('\n', at);
            // For a last line without a newline, end is npos and the length runs past the text,
            // which substr cuts to what is left; at is then set to the size and the loop stops. A
            // line without a tab is taken whole as the name in the same way.
            const std::string line = run.out.substr(at, end - at);
            names.push_back(platform::Utf8ToUtf16(line.substr(0, line.find('\t'))));
            at = end == std::string::npos ? run.out.size() : end + 1;
        }
        return names;
    }

    static constexpr const char* kWeapons = "user/Keldrake/mod/Objects/Weapons";
    std::vector<std::unique_ptr<weapons::WeaponRecord>> stock;
};

TEST_F(ModSaveCliTest, ADryRunNamesExactlyWhatTheSaveThenDoes) {
    Install();
    // The edited list: StockC removed, StockB changed, Gun renamed GUN in case only, a new weapon.
    {
        // Records copied from stock are equal to the catalog's and should cause no change. StockB
        // differs by its mass of 150, and StockC is removed simply by not being in the list.
        weapons::WeaponList list;
        list.Append(weapons::CopyRecord(*stock[0]));
        list.Append(MakeWeapon(0, u"StockB", 150.0f));
        list.Append(weapons::CopyRecord(*stock[3]));
        list.Append(MakeWeapon(3, u"GUN", 80.0f));
        list.Append(MakeWeapon(1, u"New1", 12.0f));
        ASSERT_EQ(weapons::WriteWeaponIniFile(tmp.Internal("edited.ini"), list), 1);
    }
    // Taken after edited.ini is written, so that file does not appear among the changes later.
    const auto before = Snapshot();
    const ToolRun dry = Save({"mod", "edited.ini", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(Snapshot(), before) << "a dry run changes nothing";

    const ToolRun save = Save({"mod", "edited.ini"});
    ASSERT_EQ(save.status, 0) << save.err;
    // The plan and the report of the real save have to agree word for word. The parsing below can
    // therefore read either; it uses the dry run's.
    EXPECT_EQ(save.out, dry.out);

    // Every file the plan names changed, and nothing else did. A folder renamed takes its files
    // along: the plan names them, and they are compared, by the folder's new name.
    const auto after = Snapshot();
    // named maps each file in the plan to its verb, and renamed holds pairs of old and new folder
    // prefixes. Both use paths relative to the temporary folder, like Snapshot's keys, so the
    // absolute root is cut off each printed path.
    std::map<std::string, std::string> named;
    std::vector<std::pair<std::string, std::string>> renamed;
    std::size_t at = 0;
    const std::string root = tmp.Host() + "/";
    while (at < dry.out.size()) {
        const std::size_t end = dry.out.find('\n', at);
        std::string line = dry.out.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        std::string rest = line.substr(space + 1);
        // Snapshot records regular files only, so making a folder leaves nothing there to compare
        // this line with.
        if (verb == "make")
            continue;
        // A line with two paths has the form "rename A -> B". The separator is four characters
        // long, hence the + 4. Without an arrow, substr(0, npos) keeps the whole rest as one path.
        const std::size_t arrow = rest.find(" -> ");
        std::vector<std::string> paths = {rest.substr(0, arrow)};
        if (arrow != std::string::npos)
            paths.push_back(rest.substr(arrow + 4));
        for (std::string& p : paths)
            ASSERT_EQ(p.rfind(root, 0), 0u) << p;
        if (verb == "rename") {
            // The trailing slash makes the prefix match whole folder names: ".../Gun/" covers the
            // files in Gun but not those of a folder named Gunner.
            renamed.emplace_back(paths[0].substr(root.size()) + "/", paths[1].substr(root.size()) + "/");
            continue;
        }
        // When a verb other than rename carries two paths, both count as touched, the one the file
        // leaves and the one it arrives at.
        for (std::string& p : paths)
            named[p.substr(root.size())] = verb;
    }
    // Rewrites keys below a renamed folder to its new name, so ".../Gun/Gun_data.INI" becomes
    // ".../GUN/Gun_data.INI". The renames are applied in the plan's order, so a later one sees the
    // result of an earlier one. A key already under the new name stays as it is, because the
    // comparison respects case.
    auto moved = [&](std::map<std::string, std::string> files) {
        std::map<std::string, std::string> out;
        for (auto& [path, value] : files) {
            std::string p = path;
            for (const auto& [from, to] : renamed) {
                if (p.rfind(from, 0) == 0)
                    p = to + p.substr(from.size());
            }
            out[p] = value;
        }
        return out;
    };
    named = moved(named);
    std::map<std::string, std::string> changed;
    // The old state is compared under the new folder names. Without moving it first, each file of
    // Gun would be reported as gone under a path the rename accounts for.
    for (const auto& [path, content] : moved(before)) {
        const auto it = after.find(path);
        if (it == after.end())
            changed[path] = "gone";
        else if (it->second != content)
            changed[path] = "changed";
    }
    // Here before is used with its old names. Files below GUN therefore count as new even if their
    // content is the same, and the plan has to name them too. This loop may replace a "changed"
    // entry from the one above; only the path matters below.
    for (const auto& [path, content] : after) {
        if (!before.contains(path))
            changed[path] = "new";
    }
    // Just the paths are compared, since the plan's verbs and the kinds found here are different
    // words, such as "retire" and "gone". Both maps are sorted, so the two vectors come out in the
    // same order.
    std::vector<std::string> namedPaths, changedPaths;
    for (const auto& [p, v] : named)
        namedPaths.push_back(p);
    for (const auto& [p, v] : changed)
        changedPaths.push_back(p);
    EXPECT_EQ(namedPaths, changedPaths);
    // operator[] inserts an empty verb for a path that is missing, so a wrong plan fails the
    // check. That is harmless to the path comparison because namedPaths was filled before.
    EXPECT_EQ(named[std::string(kWeapons) + "/StockC/StockC.INI"], "retire");
    EXPECT_EQ(named[std::string(kWeapons) + "/WeaponData.dat"], "write");
    EXPECT_EQ(named[std::string(kWeapons) + "/New1/New1_data.INI"], "write");
    EXPECT_EQ(renamed, (std::vector<std::pair<std::string, std::string>>{
                           {std::string(kWeapons) + "/Gun/", std::string(kWeapons) + "/GUN/"}}));

    // The saved mod is loaded again as a final check. StockC stays away although the game's
    // catalog still has it, and GUN appears once, in its new spelling.
    EXPECT_EQ(Listed(), (Names_t{u"StockA", u"StockB", u"StockD", u"GUN", u"New1"}));
}

// Saving the weapons a mod already has must not rewrite its weapon folders. The one effect allowed
// is that WeaponData.dat and WeaponData.ini go away.
TEST_F(ModSaveCliTest, ANoChangeSaveOnlyDeletesTheModsListFiles) {
    Install();
    std::vector<const weapons::WeaponRecord*> pointers;
    for (const auto& r : stock)
        pointers.push_back(r.get());
    tree.WriteListFile(kWeapons, pointers);
    tmp.WriteFile(std::string(kWeapons) + "/WeaponData.ini", "[WeaponData001]\r\n");
    // The weapons exactly as the mod loads them: its list file, then Gun from its folder.
    fs::remove_all(tmp.Path() / kWeapons / "StockC");
    {
        // Gun is read from its own data file and given the folder's name, so the list holds what
        // the file yields rather than what MakeWeapon was asked for. Last() is that record, as the
        // load has just appended it. A failed ASSERT leaves only the lambda.
        const auto folderWeapon = [&](weapons::WeaponList& list, const std::string& folder) {
            ASSERT_TRUE(
                weapons::LoadWeaponListInput(
                    tmp.Internal(std::string(kWeapons) + "/" + folder + "/" + folder + "_data.INI"), list)
                    .ok);
            weapons::SetFieldText(list.Last()->common.TypeName, platform::Utf8ToUtf16(folder));
        };
        // The order follows the load: the four weapons of the list file first, then the folder
        // weapon. StockC is the stock record here, because its overriding folder was deleted
        // above.
        weapons::WeaponList loaded;
        loaded.Append(weapons::CopyRecord(*stock[0]));
        loaded.Append(weapons::CopyRecord(*stock[1]));
        loaded.Append(weapons::CopyRecord(*stock[2]));
        loaded.Append(weapons::CopyRecord(*stock[3]));
        folderWeapon(loaded, "Gun");
        ASSERT_EQ(weapons::WriteWeaponListFile(tmp.Internal("same.dat"), loaded), 1);
    }
    const auto before = Snapshot();
    const ToolRun save = Save({"mod", "same.dat"});
    ASSERT_EQ(save.status, 0) << save.err;
    // Starting from the old snapshot and erasing two entries also demands that Gun's files keep
    // their exact content.
    auto expected = before;
    expected.erase(std::string(kWeapons) + "/WeaponData.dat");
    expected.erase(std::string(kWeapons) + "/WeaponData.ini");
    EXPECT_EQ(Snapshot(), expected) << save.out;
}

// A dry run lists the files the save keeps because the load could not read them, as the save
// preview does.
TEST_F(ModSaveCliTest, ADryRunListsTheFilesTheSaveKeeps) {
    Install();
    // Gun's data file is a FIFO: the load cannot read Gun, so its folder is kept as it is.
    const std::string data = tmp.Host(std::string(kWeapons) + "/Gun/Gun_data.INI");
    // mkfifo fails if the path exists, so the regular file has to go first.
    fs::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0644), 0);
    // The list leaves Gun out, which would normally remove it. Its folder has to stay because the
    // load could not tell what was in it.
    WriteIni("edited.ini", {u"StockA", u"StockB", u"StockC", u"StockD"});
    const auto before = Snapshot();
    const ToolRun dry = Save({"mod", "edited.ini", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    // The line names Gun.INI, the ordinary file that shares the folder with the unreadable data
    // file: keeping applies to the folder's files, not only to the one that failed.
    const std::string keep = "keep " + tmp.Host(std::string(kWeapons) + "/Gun/Gun.INI") +
                             ": it could not be read when the mod was loaded\n";
    EXPECT_NE(dry.out.find(keep), std::string::npos) << dry.out;
    EXPECT_EQ(Snapshot(), before);
}

// Each of these commands is well formed but cannot be carried out, so the status is 1, where a
// setting that names no folder gives 2.
TEST_F(ModSaveCliTest, RefusalsChangeNothing) {
    Install();
    WriteIni("edited.ini", {u"StockA"});
    struct Case {
        const char* what;
        std::vector<std::string> words;
        bool withGame;
        std::string named;
    };
    const Case cases[] = {
        {"missing file", {"mod", "missing.ini"}, true, "missing.ini"},
        {"unknown saved game", {"nosuchgame", "edited.ini"}, true, "no such saved game"},
        {"a path for a saved game", {"../mod", "edited.ini"}, true, "not a saved-game folder name"},
        {"no game, so no stock weapons", {"mod", "edited.ini"}, false, "stock weapons"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> words = {"mod", "save"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // Without a game, --game-dir still names an existing folder, the user one. That passes the
        // check that the folder exists, and the run gets as far as finding no stock weapons there.
        words.insert(words.end(), {"--game-dir", c.withGame ? tmp.Host("game") : tmp.Host("user"),
                                   "--user-dir", tmp.Host("user")});
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ModSaveCliTest, SettingsThatNameNoFolderAreErrors) {
    Install();
    // A regular file in place of a folder: the path exists, so testing for existence alone would
    // not reject it.
    tmp.WriteFile("a-file", "x");
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> environment;
        std::string named;
    };
    const std::string game = tmp.Host("game"), user = tmp.Host("user");
    // The cases cover both ways to set each folder, by option and by environment variable. The
    // message has to name the one actually used, so the user knows which to correct.
    const Case cases[] = {
        {{"saved-games", "--game-dir", tmp.Host("nowhere"), "--user-dir", user},
         {},
         "--game-dir names " + tmp.Host("nowhere")},
        {{"saved-games", "--user-dir", user},
         {"SV2_GAME_DIR=" + tmp.Host("a-file")},
         "SV2_GAME_DIR names " + tmp.Host("a-file")},
        {{"mod", "list", "mod", "--game-dir", game},
         {"SV2_USER_DIR=" + tmp.Host("a-file")},
         "SV2_USER_DIR names"},
        {{"mod", "list", "mod", "--game-dir", game, "--user-dir", tmp.Host("nowhere")},
         {},
         "--user-dir names"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.words, c.environment);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Nothing on standard output means the settings are checked before any listing starts, so
        // a script reading it gets no partial result.
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(ModSaveCliTest, ReadingCommandsCreateNothingAndSayWhatTheyMissed) {
    // No game and an empty home: a warning, an empty listing, and no folder made anywhere.
    tmp.MakeFolders("home");
    const auto before = Snapshot();
    const ToolRun empty = Tool({"saved-games"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.err.find("no stock weapons were found"), std::string::npos) << empty.err;
    EXPECT_EQ(Snapshot(), before);
    // Needed beside the snapshot, which has no entries for folders: a run that made an empty
    // settings folder in HOME would pass the comparison above.
    EXPECT_TRUE(fs::is_empty(tmp.Path() / "home"));

    // A folder that cannot be a weapon, an include left out and a long saved-game name are named
    // with why.
    Install();
    // NUL is a reserved device name on Windows, but this host can create it, so the test can put a
    // folder in place that the tool has to skip.
    tmp.MakeFolders(std::string(kWeapons) + "/NUL");
    sv2::testing::ModTreeBuilder::FolderFiles withInclude;
    // An include that cannot be found costs only a warning; Inc itself is still loaded and is
    // counted in the listing further down.
    withInclude.extraIniTextAfter = "#include Missing.ini\r\n";
    tree.WriteWeaponFolder(kWeapons, "Inc", *MakeWeapon(1, u"Inc", 5.0f), withInclude);
    const ToolRun list =
        Tool({"mod", "list", "mod", "--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.err.find("skipped folder NUL: "), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("sv2-weapons: warning: Skipping include Missing.ini from " + tmp.Host(kWeapons) +
                            "/Inc/Inc.INI: it was not found\n"),
              std::string::npos)
        << list.err;
    // Saved-game folders the listing cannot look into are named on standard error.
    const std::string savedGames = "user/Keldrake";
    // Sized so that the path just passes the limit. If the internal form of the saved-games folder
    // has 60 characters, the name gets 200, and with the separator the path has 60 + 1 + 200 =
    // 261, above 259. The internal form is measured because it may differ in length from the host
    // path.
    const std::string overLimit(260 - platform::ToInternalPath(tmp.Host(savedGames)).size(), 'y');
    tmp.MakeFolders(savedGames + "/NUL");
    tmp.MakeFolders(savedGames + "/" + overLimit);
    const ToolRun listing =
        Tool({"saved-games", "--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
    EXPECT_EQ(listing.status, 0) << listing.err;
    // The 6 is the four stock names, Gun and Inc. The StockC folder overrides a stock weapon and
    // adds none, and the NUL folder is skipped. The two saved games that were skipped appear on
    // standard error only.
    EXPECT_EQ(listing.out, "mod\t6\n");
    EXPECT_NE(listing.err.find("sv2-weapons: skipped saved game NUL: the name is a reserved device name\n"),
              std::string::npos)
        << listing.err;
    EXPECT_NE(listing.err.find("sv2-weapons: skipped saved game " + overLimit +
                               ": its path is longer than the 259-character path limit\n"),
              std::string::npos)
        << listing.err;

    // With "user/Keldrake/" in front, 250 letters already make 264 characters, over 259 whatever
    // the temporary folder is called. No such folder is created: the name alone has to be refused.
    const std::string longName(250, 'x');
    const ToolRun tooLong =
        Tool({"mod", "list", longName, "--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.err.find("259-character path limit"), std::string::npos) << tooLong.err;
}

// Every command that opens a saved game first settles a save of it that was killed, and says so
// in one line on standard error.
TEST_F(ModSaveCliTest, ACommandThatOpensTheGameSettlesAKilledSaveAndSaysSo) {
    Install();
    WriteIni("edited.ini", {u"StockA", u"StockB", u"StockC", u"StockD", u"Gun"});
    // The folder options are added in the loop. The save also shows that settling comes first and
    // that its own work then goes on as usual.
    const std::vector<std::vector<std::string>> commands = {
        {"saved-games"},
        {"mod", "list", "mod"},
        {"mod", "save", "mod", tmp.Host("edited.ini")},
    };
    // Taken by value because the loop body appends options to the words.
    for (std::vector<std::string> words : commands) {
        SCOPED_TRACE(words[0] + " " + (words.size() > 1 ? words[1] : ""));
        // A killed save that had its journal written: one staged file still to be put in place.
        const fs::path weapons = tmp.Path() / kWeapons;
        tmp.MakeFolders(std::string(kWeapons) + "/.sv2-save");
        tmp.WriteFile(std::string(kWeapons) + "/.sv2-save/f1", "a staged file");
        // The previous round left Put.txt in place. Removing it makes each command prove that it
        // put the staged file in itself.
        fs::remove(weapons / "Put.txt");
        // The journal holds one step, moving the staged file to its final name. Its paths are
        // relative to the weapons folder and use backslashes, unlike the host paths around them.
        const std::vector<std::uint8_t> journal =
            mods::EncodeJournal({{mods::JournalStep::Kind::PutIn, u".sv2-save\\f1", u"Put.txt"}});
        tmp.WriteFile(std::string(kWeapons) + "/.sv2-save.journal",
                      std::string(journal.begin(), journal.end()));

        words.insert(words.end(), {"--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")});
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.status, 0) << run.err;
        // The message says finished, not undone: once the journal exists, the remaining steps are
        // carried out.
        const std::string line =
            "sv2-weapons: an interrupted save of " + tmp.Host(kWeapons) + " was finished\n";
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
        // The first and the last match being at the same place proves that the line is printed
        // exactly once.
        EXPECT_EQ(run.err.find(line), run.err.rfind(line)) << run.err;
        EXPECT_EQ(tmp.ReadFile(std::string(kWeapons) + "/Put.txt"), "a staged file");
        // Both traces must be gone, or the next command would settle the same save again.
        EXPECT_FALSE(fs::exists(weapons / ".sv2-save"));
        EXPECT_FALSE(fs::exists(weapons / ".sv2-save.journal"));
    }
}

} // namespace

// ---- problem checks and CSV tables ----

TEST_F(CliTest, CheckExitsByTheWorstProblemAndTwoForBadInput) {
    // The three lists stand for the three results: no problem, a warning only, and an error. AUX
    // is a reserved device name, and Alpha and ALPHA clash because names are compared without
    // case.
    WriteIni("clean.ini", {u"Alpha", u"Beta"});
    WriteIni("warned.ini", {u"Alpha", u"AUX"});
    WriteIni("twice.ini", {u"Alpha", u"ALPHA"});
    tmp.WriteFile("notes.txt", "these are not weapons\r\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string named; // on standard output for 0 and 1, on standard error for 2
    };
    // A warning alone leaves the status at 0 and an error makes it 1. Unusable input and a wrong
    // command line both give 2, including naming a file together with --mod, or neither of them.
    const Case cases[] = {
        {{"check", "clean.ini"}, 0, ""},
        {{"check", "warned.ini"}, 0, "AUX: warning: name-not-folder (TypeName)"},
        {{"check", "twice.ini"}, 1, "ALPHA: error: duplicate-name (TypeName)"},
        {{"check", "twice.ini", "--json"}, 1, "\"rule\": \"duplicate-name\",\n    \"severity\": \"error\""},
        {{"check", "missing.ini"}, 2, "missing.ini"},
        {{"check", "notes.txt"}, 2, "notes.txt"},
        {{"check"}, 2, "either FILE or --mod NAME"},
        {{"check", "clean.ini", "--mod", "game"}, 2, "either FILE or --mod NAME"},
        {{"check", "clean.ini", "other.ini"}, 2, "unexpected other.ini"},
        {{"check", "--mod", "../x"}, 2, "not a saved-game folder name"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.words);
        EXPECT_EQ(run.status, c.status) << c.words.back() << run.err;
        // Problems found are the command's result and go to standard output; a run that could not
        // check anything explains itself on standard error.
        EXPECT_NE((c.status == 2 ? run.err : run.out).find(c.named), std::string::npos)
            << c.words.back() << "\n"
            << run.out << run.err;
    }
    EXPECT_EQ(Snapshot(), before);
    // Both weapons of a clashing pair are reported: the text case above finds ALPHA, and here the
    // first entry of the array is Alpha, in list order.
    const ToolRun json = Tool({"check", "twice.ini", "--json"});
    EXPECT_EQ(json.out.rfind("[\n  {\n    \"weapon\": \"Alpha\",\n    \"rule\": \"duplicate-name\",", 0), 0u)
        << json.out;
}

TEST_F(CliTest, ExportThenImportChangesNothingAndAnEditChangesItsCells) {
    WriteDat("list.dat", {u"Alpha", u"Beta"});
    ToolRun run = Tool({"export", "list.dat", "-o", "list.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string csv = tmp.ReadFile("list.csv");
    EXPECT_EQ(csv.rfind("TypeName,WeaponDataType,FullName,", 0), 0u);
    // Taken after the export so that list.csv belongs to the expected state.
    const auto exported = Snapshot();

    // Read back unchanged: no change printed, nothing written.
    run = Tool({"import", "list.dat", "list.csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Snapshot(), exported);

    // A dry run prints the change and writes nothing; the real run writes it into the file.
    tmp.WriteFile("edit.csv", "TypeName,Mass,NumRockets\r\nbeta,12.5,\r\n");
    run = Tool({"import", "list.dat", "edit.csv", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "beta\tMass\t7\t12.5\ndry run: 1 change, nothing written\n");
    // edit.csv was written by the test after the snapshot, so it is added to the expected files by
    // hand.
    auto withEdit = exported;
    withEdit["edit.csv"] = tmp.ReadFile("edit.csv");
    EXPECT_EQ(Snapshot(), withEdit);
    run = Tool({"import", "list.dat", "edit.csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The same table now finds nothing to change, which shows that 12.5 reached list.dat and reads
    // back as the same value.
    EXPECT_EQ(Tool({"import", "list.dat", "edit.csv", "--dry-run"}).out,
              "dry run: 0 changes, nothing written\n");
    EXPECT_EQ(Tool({"export", "list.dat", "-o", "after.csv"}).status, 0);
    // Counts from 0, so 0 is the header, 1 is Alpha and 2 is Beta. The text must hold at least n
    // line ends.
    const auto Line = [](const std::string& text, int n) {
        std::size_t at = 0;
        for (int i = 0; i < n; ++i)
            at = text.find("\r\n", at) + 2;
        return text.substr(at, text.find("\r\n", at) - at);
    };
    const std::string after = tmp.ReadFile("after.csv");
    EXPECT_EQ(Line(after, 1), Line(csv, 1)) << "Alpha is as it was";
    EXPECT_NE(Line(after, 2), Line(csv, 2));
    EXPECT_NE(Line(after, 2).find(",12.5,"), std::string::npos);

    // A new name needs --add-new; -o writes an INI beside the list and leaves the list alone.
    tmp.WriteFile("new.csv", "TypeName,WeaponDataType,Mass\r\nGamma,5,300\r\n");
    // Status 3 means the table was read but its content refused, here because Gamma is not in the
    // list and --add-new was not given.
    EXPECT_EQ(Tool({"import", "list.dat", "new.csv", "-o", "out.ini"}).status, 3);
    run = Tool({"import", "list.dat", "new.csv", "--add-new", "-o", "out.ini"});
    EXPECT_EQ(run.status, 0) << run.err;
    // A new weapon starts with a mass of 0, so its 300 is printed as a change from 0, after the
    // line that says it was added.
    EXPECT_EQ(run.out, "Gamma\tadded\nGamma\tMass\t0\t300\n");
    EXPECT_EQ(NamesIn("out.ini"), (Names_t{u"Alpha", u"Beta", u"Gamma"}));
    EXPECT_EQ(NamesIn("list.dat"), (Names_t{u"Alpha", u"Beta"}));

    // One type only.
    EXPECT_EQ(Tool({"export", "out.ini", "--type", "fuel tank", "-o", "tanks.csv"}).status, 0);
    EXPECT_EQ(tmp.ReadFile("tanks.csv").find("Alpha"), std::string::npos);
    EXPECT_NE(tmp.ReadFile("tanks.csv").find("Gamma"), std::string::npos);
    EXPECT_EQ(Tool({"export", "out.ini", "--type", "tank engine", "-o", "x.csv"}).status, 2);
}

TEST_F(CliTest, ImportOfABadTableListsEveryBadCellAndWritesNothing) {
    WriteDat("list.dat", {u"Alpha", u"Beta"});
    tmp.WriteFile("bad.csv", "TypeName,Mass,StartYear,Colour\r\n"
                             "Alpha,heavy,1990,\r\n"
                             "Beta,5,99999,\r\n"
                             "Gamma,5,,\r\n"
                             "\"Delta,5,,\r\n");
    const auto before = Snapshot();
    const ToolRun run = Tool({"import", "list.dat", "bad.csv", "-o", "out.dat"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    for (const char* named :
         {"line 1, column 4: unknown column",
          "line 2, column 2 (Mass): not a number: \"heavy\": Enter a number.",
          "line 3, column 3 (StartYear): out of range", "line 4, column 1 (TypeName): unknown weapon",
          "line 5, column 1 (TypeName): broken quote", "nothing was written"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err;
    EXPECT_EQ(Snapshot(), before);
    // A table that cannot be opened, or none given, is bad input with status 2, unlike the 3 for a
    // table with bad cells.
    EXPECT_EQ(Tool({"import", "list.dat", "missing.csv"}).status, 2);
    EXPECT_EQ(Tool({"import", "list.dat"}).status, 2);
}

// Every command that finds the game says the same thing about a folder option without a folder.
TEST_F(CliTest, AFolderOptionWithoutAFolderGetsOneMessageEverywhere) {
    WriteIni("list.ini", {u"Alpha"});
    // In most cases the option is the last word, so nothing follows it. In the last one another
    // option follows, which must not be taken for the folder: the message has to be about
    // --user-dir.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"saved-games", "--game-dir"},
             {"mod", "list", "game", "--game-dir"},
             {"mod", "save", "game", "list.ini", "--game-dir"},
             {"check", "--mod", "game", "--game-dir"},
             {"diff", "list.ini", "--game-dir"},
             {"saved-games", "--user-dir", "--game-dir", "x"},
         }) {
        const ToolRun run = Tool(words);
        EXPECT_EQ(run.status, 2) << words[0];
        const std::string first = run.err.substr(0, run.err.find('\n'));
        const std::string option = words[1] == "--user-dir" ? "--user-dir" : "--game-dir";
        // The text up to the first ": " is the program's prefix; skipping it and its two
        // characters leaves the bare message, which must match in full.
        EXPECT_EQ(first.substr(first.find(": ") + 2), option + " needs a folder") << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST_F(ModSaveCliTest, CheckOfAModNamesItsProblemsAndAnUnknownSavedGameIsBadInput) {
    Install();
    // A mass of 0 breaks the rule that mass is positive. The rule counts as an error, so the run
    // ends with 1.
    tree.WriteWeaponFolder(kWeapons, "Heavy", *MakeWeapon(0, u"Heavy", 0.0f));
    const auto before = Snapshot();
    const std::vector<std::string> folders = {"--game-dir", tmp.Host("game"), "--user-dir", tmp.Host("user")};
    std::vector<std::string> words = {"check", "--mod", "mod", "--json"};
    words.insert(words.end(), folders.begin(), folders.end());
    const ToolRun run = Tool(words);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("\"weapon\": \"Heavy\",\n    \"rule\": \"mass-not-positive\","), std::string::npos)
        << run.out;
    words = {"check", "--mod", "nosuchgame"};
    words.insert(words.end(), folders.begin(), folders.end());
    const ToolRun missing = Tool(words);
    // An unknown saved game gives 2 here, while mod save answers the same mistake with 1: check
    // keeps 1 for problems found in the weapons.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no such saved game"), std::string::npos) << missing.err;
    EXPECT_EQ(Snapshot(), before);
}
