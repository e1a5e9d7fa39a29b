// sv2-weapons dialog run as a user runs it, on list files the test writes: what it prints, its exit
// status, and what it does (or leaves alone) on disk.

#include "DialogTestSupport.h"

#include "dialogs/DialogScript.h"
#include "platform/HostPaths.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace sv2;
using namespace sv2::dialogs::testing;

// One finished run of the tool. A status of -1 means that there was no normal exit to take a
// status from.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class DialogCommandTest : public ::testing::Test {
protected:
    DialogCommandTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep tests that run at the same time in
        // separate folders.
        m_folder =
            fs::temp_directory_path() / ("sv2-dialog-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an earlier process with the same id may have left, so that Snapshot sees
        // only files of this test.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    ~DialogCommandTest() override { fs::remove_all(m_folder); }

    std::string Host(const std::string& name) const { return (m_folder / name).string(); }
    // The weapon library takes paths in its internal form, while the shell and the standard
    // streams use the host path from Host.
    std::u16string Internal(const std::string& name) const { return platform::ToInternalPath(Host(name)); }

    std::string Read(const std::string& name) const {
        // Binary mode keeps the bytes as they are on disk, which the file comparisons rely on. A
        // file that cannot be opened reads as an empty string.
        std::ifstream in(m_folder / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        // Comparing two of these maps catches a file that was added, removed or altered.
        // Subfolders are not entered.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_folder))
            files[entry.path().filename().string()] = Read(entry.path().filename().string());
        return files;
    }

    // A list of an invented bomb "Harrow" and missile "Dart".
    void WriteList(const std::string& name) const {
        // The order matters to the tests: Harrow ends up at index 0 and Dart at index 1. The
        // extension picks the format, a .dat list file or otherwise an INI file. A failed ASSERT
        // in here leaves this helper but does not stop the test that called it.
        weapons::WeaponList list;
        auto bomb = InventedWeapon(weapons::kTypeBomb);
        weapons::SetFieldText(bomb->common.TypeName, u"Harrow");
        auto missile = InventedWeapon(weapons::kTypeMissile);
        weapons::SetFieldText(missile->common.TypeName, u"Dart");
        list.Append(std::move(bomb));
        list.Append(std::move(missile));
        if (name.ends_with(".dat"))
            ASSERT_EQ(weapons::WriteWeaponListFile(Internal(name), list), 1);
        else
            ASSERT_EQ(weapons::WriteWeaponIniFile(Internal(name), list), 1);
    }

    weapons::WeaponList Load(const std::string& name) const {
        weapons::WeaponList list;
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failed
        // load the list is still returned, so callers check its count before indexing.
        EXPECT_TRUE(weapons::LoadWeaponListInput(Internal(name), list).ok) << name;
        return list;
    }

    ToolRun Tool(const std::vector<std::string>& words) const {
        // The command changes into the test's folder first, so that the words can use bare file
        // names. The timeout ends a tool that hangs.
        std::string command = "cd '" + m_folder.string() + "' && timeout 60 '" SV2_WEAPONS_TOOL "'";
        // Single quotes keep a word such as "Mass (kg)=95.5" in one piece and its parentheses away
        // from the shell. A word must therefore contain no single quote itself.
        for (const std::string& word : words)
            command += " '" + word + "'";
        command += " >'" + Host("run.out") + "' 2>'" + Host("run.err") + "'";
        ToolRun run;
        const int raw = std::system(command.c_str());
        // system() returns a wait status, not the exit code. On Linux an exit with 2 arrives as
        // 512, so the value has to be decoded.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Read("run.out");
        run.err = Read("run.err");
        // The captured output lies in the same folder as the lists. It is removed once read, or a
        // Snapshot taken after a run would differ from the one before it.
        fs::remove(m_folder / "run.out");
        fs::remove(m_folder / "run.err");
        return run;
    }

    fs::path m_folder;
};

TEST_F(DialogCommandTest, ShowPrintsTheDialogAsJson) {
    WriteList("list.dat");
    // The weapon is stored as "Harrow", so this also goes through the search that ignores case.
    const ToolRun run = Tool({"dialog", "show", "list.dat", "harrow", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json shown = nlohmann::json::parse(run.out);
    EXPECT_EQ(shown["caption"], "Edit Bomb Data");
    // Without this flag the test would pass if the control were missing, because the checks in the
    // loop would simply not run.
    bool sawMultiplier = false;
    for (const nlohmann::json& control : shown["controls"]) {
        if (control["id"] == 1227) {
            sawMultiplier = true;
            EXPECT_EQ(control["label"], "Drag Area Multiplier");
            EXPECT_EQ(control["kind"], "number");
            EXPECT_EQ(control["enabled"], false);
            EXPECT_EQ(control["text"], "0");
        }
    }
    EXPECT_TRUE(sawMultiplier);
}

TEST_F(DialogCommandTest, ShowWithoutJsonListsOneControlALine) {
    WriteList("list.ini");
    const ToolRun run = Tool({"dialog", "show", "list.ini", "Dart"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Edit Missile Data");
    // The newlines on both sides pin the whole line: number, label and value, parted by tabs.
    // Typed values are shown in quotes, check boxes as 0 or 1, and lists as the index with its
    // text.
    EXPECT_NE(run.out.find("\n1032\tMass (kg)\t\"231.457\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n1035\tAir-to-Air\t1\t(disabled)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n1076\tGuidance Type\t13 Active Radar Homing\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n1088\tBooster Effect Position (x, y, z)\t\"0\"\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(Tool({"dialog", "show", "list.ini", "Nobody"}).status, 1);
}

TEST_F(DialogCommandTest, EditWritesTheChangedListWhereAsked) {
    WriteList("list.dat");
    const auto before = Snapshot();
    // One action names its control by label and the other by number. Control 1026 is the seeker
    // range in kilometres, so 40 is stored as 40000 below.
    ToolRun run = Tool({"dialog", "edit", "list.dat", "Dart", "Mass (kg)=95.5", "1026=40", "-o", "out.ini"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("list.dat"), before.at("list.dat")) << "FILE is left alone when OUT is given";
    weapons::WeaponList out = Load("out.ini");
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out.At(1).common.Mass, 95.5f);
    EXPECT_EQ(out.At(1).Guided().SeekerRange, 40000.0f);

    // Without -o the list file itself is rewritten, in its own kind.
    run = Tool({"dialog", "edit", "list.dat", "Harrow", "Retarded=1", "Drag Area Multiplier=6"});
    ASSERT_EQ(run.status, 0) << run.err;
    weapons::WeaponList edited = Load("list.dat");
    EXPECT_NE(edited.At(0).common.WeaponFlags & weapons::kFlagRetarded, 0u);
    // A rewritten .dat file must be exactly as long as the list serialized again, which an INI
    // text in its place would not be.
    EXPECT_EQ(weapons::SerializeWeaponList(edited).size(), Read("list.dat").size()) << "still a list file";
}

TEST_F(DialogCommandTest, OkWithoutActionsWritesTheSameRecords) {
    WriteList("list.ini");
    ASSERT_EQ(Tool({"dialog", "edit", "list.ini", "Dart", "-o", "same.ini"}).status, 0);
    // The INI text must match byte for byte, so values that the dialog shows rounded may not be
    // written back from their boxes.
    EXPECT_EQ(Read("same.ini"), Read("list.ini"));
}

TEST_F(DialogCommandTest, NewAppendsTheWeapon) {
    WriteList("list.dat");
    const ToolRun run =
        Tool({"dialog", "new", "list.dat", "Cruise Missile", "Type=Longbow", "Mass (kg)=1200"});
    ASSERT_EQ(run.status, 0) << run.err;
    weapons::WeaponList list = Load("list.dat");
    // The two weapons from WriteList keep their places, and the new one goes to the end at index
    // 2.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(weapons::FieldText(list.At(2).common.TypeName), u"Longbow");
    EXPECT_EQ(list.At(2).Type(), weapons::kTypeCruiseMissile);
    EXPECT_EQ(list.At(2).common.Mass, 1200.0f);
    EXPECT_EQ(list.At(2).Guided().ReleaseAnimationID, -1);
}

TEST_F(DialogCommandTest, FailuresSayWhyAndLeaveEveryFileAlone) {
    WriteList("list.dat");
    // Creates out.ini before the snapshot, so a failing command that is given "-o out.ini" would
    // be caught if it overwrote the existing file.
    Tool({"dialog", "edit", "list.dat", "Dart", "-o", "out.ini"});
    const auto before = Snapshot();
    // The statuses fall into four kinds: 1 when the weapon or its file is not found, 2 for a
    // mistake in the words, 3 for a value the dialog refuses, and 4 for a name already taken.
    const struct {
        std::vector<std::string> words;
        int status;
        const char* says;
    } cases[] = {
        {{"dialog", "edit", "list.dat", "Nobody", "Mass (kg)=1"}, 1, "no weapon named 'Nobody'"},
        {{"dialog", "edit", "list.dat", "Dart", "Weight=1", "-o", "out.ini"}, 2, "no control 'Weight'"},
        {{"dialog", "edit", "list.dat", "Dart", "Air-to-Air=1"},
         2,
         "control 1035 \"Air-to-Air\" is disabled"},
        {{"dialog", "edit", "list.dat", "Dart", "Mass (kg)=heavy", "-o", "out.ini"},
         3,
         "Enter a number. (control 1032 \"Mass (kg)\")"},
        {{"dialog", "edit", "list.dat", "Harrow", "Start Year=40000"},
         3,
         "Enter an integer between -32768 and 32767. (control 1253 \"Start Year\")"},
        {{"dialog", "new", "list.dat", "Missile", "Type=dart", "-o", "out.ini"},
         4,
         "Weapon Name dart already exists!"},
        {{"dialog", "new", "list.dat", "9", "Type=Rattle"}, 2, "is not a weapon type"},
        {{"dialog", "new", "list.dat", "Bomb", "Type=Rattle", "-o", "out.txt"},
         2,
         "must end in .dat or .ini"},
        {{"dialog", "edit", "list.dat", "Dart", "--force"}, 2, "unknown option '--force'"},
        {{"dialog", "show", "list.dat", "Dart", "--xml"}, 2, "unknown option '--xml'"},
        {{"dialog", "edit", "list.dat", "Dart", "-o"}, 2, "-o needs one OUT"},
        {{"dialog", "edit", "list.dat"}, 2, "expects FILE and NAME"},
        {{"dialog", "paint", "list.dat", "Dart"}, 2, "unknown mode 'paint'"},
        {{"dialog", "edit", "missing.dat", "Dart"}, 1, "missing.dat"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.words);
        EXPECT_EQ(run.status, c.status) << c.says << "\n" << run.err;
        // Searches for a part of the message, so the tool may put more text around it.
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(), before) << c.says;
    }
}

TEST_F(DialogCommandTest, UsageErrorsPrintTheUsageAndHelpSucceeds) {
    // The same usage text goes to the error stream with status 2 after a mistake, but to standard
    // output with status 0 when it was asked for.
    const ToolRun wrong = Tool({"dialog", "--nope"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("usage: sv2-weapons dialog show"), std::string::npos);
    const ToolRun help = Tool({"dialog", "edit", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: sv2-weapons dialog show"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
}

} // namespace
