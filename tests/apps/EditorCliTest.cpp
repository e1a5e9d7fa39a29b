// The editor started as a user starts it: help and version without a display, and a saved game
// named on the command line, opened at once or refused with the list of those there are.
#include "support/ModTreeBuilder.h"

#include "ProgramVersion.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sv2::testing::MakeWeapon;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class EditorCliTest : public ::testing::Test {
protected:
    EditorCliTest() : tree(tmp) {}

    // Runs a program in the temporary folder with none of the editor's settings and no display
    // from the environment; environment adds assignments. A run that hangs fails after two minutes.
    ProgramRun Start(const char* program, const std::vector<std::string>& words,
                     const std::vector<std::string>& environment = {}) const {
        std::string command = "cd '" + tmp.Host() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WINEPREFIX "
                              "-u SV2_GAME_DIR -u SV2_USER_DIR HOME='" +
                              tmp.Host() + "'";
        for (const std::string& assignment : environment)
            command += " '" + assignment + "'";
        command += " timeout 120 '" + std::string(program) + "'";
        for (const std::string& word : words)
            command += " '" + word + "'";
        command += " >'" + tmp.Host("run.out") + "' 2>'" + tmp.Host("run.err") + "'";
        ProgramRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = tmp.ReadFile("run.out");
        run.err = tmp.ReadFile("run.err");
        fs::remove(tmp.Path() / "run.out");
        fs::remove(tmp.Path() / "run.err");
        return run;
    }

    // A game with two stock weapons and the saved games Alpha (adding one weapon) and Beta.
    std::vector<std::string> Install() {
        for (const char16_t* name : {u"StockA", u"StockB"})
            stock.push_back(MakeWeapon(0, name, 100.0f));
        std::vector<const sv2::weapons::WeaponRecord*> pointers;
        for (const auto& r : stock)
            pointers.push_back(r.get());
        tree.WriteGameCatalog("game", pointers);
        tree.WriteSavedGame("user/Keldrake/Alpha", "[Mods]\r\nModsEnabled=TRUE\r\n");
        tree.WriteWeaponFolder("user/Keldrake/Alpha/Objects/Weapons", "Gun", *MakeWeapon(3, u"Gun", 80.0f));
        tree.WriteSavedGame("user/Keldrake/Beta", "[Mods]\r\nModsEnabled=TRUE\r\n");
        return {"QT_QPA_PLATFORM=offscreen", "SV2_GAME_DIR=" + tmp.Host("game"),
                "SV2_USER_DIR=" + tmp.Host("user")};
    }

    sv2::testing::TempFolder tmp;
    sv2::testing::ModTreeBuilder tree;
    std::vector<std::unique_ptr<sv2::weapons::WeaponRecord>> stock;
};

TEST_F(EditorCliTest, HelpVersionAndMistakesNeedNoDisplay) {
    const std::string version = sv2::kProgramVersion;
    struct Case {
        const char* program;
        std::vector<std::string> words;
        int status;
        std::string outStart; // standard output begins with this
        std::string errPart;  // standard error holds this (empty: standard error is empty)
    };
    const Case cases[] = {
        {SV2_EDITOR, {"--help"}, 0, "usage: sv2-weapons-editor", ""},
        {SV2_EDITOR, {"-h"}, 0, "usage: sv2-weapons-editor", ""},
        {SV2_EDITOR, {"--version"}, 0, "sv2-weapons-editor " + version + "\n", ""},
        {SV2_EDITOR, {"--bogus"}, 2, "", "unknown option '--bogus'"},
        {SV2_EDITOR, {"Alpha", "Beta"}, 2, "", "usage: sv2-weapons-editor"},
        {SV2_WEAPONS_TOOL, {"--version"}, 0, "sv2-weapons " + version + "\n", ""},
        {SV2_WEAPONS_TOOL, {"--help"}, 0, "usage: sv2-weapons", ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Start(c.program, c.words);
        const std::string label = std::string(c.program) + " " + c.words.front();
        EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << label << ": " << run.out;
        if (c.errPart.empty()) {
            EXPECT_EQ(run.err, "") << label;
        } else {
            EXPECT_NE(run.err.find(c.errPart), std::string::npos) << label << ": " << run.err;
        }
        if (c.words.front() == "--version") {
            EXPECT_EQ(run.out.size(), c.outStart.size()) << label << ": " << run.out;
        }
    }
    // Nothing of the run is left behind, neither in the current folder nor in HOME.
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

TEST_F(EditorCliTest, AnUnknownSavedGameExitsTwoListingTheSavedGames) {
    const std::vector<std::string> environment = Install();
    const ProgramRun run = Start(SV2_EDITOR, {"Gamma"}, environment);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no saved game 'Gamma'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\n  Alpha\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\n  Beta\n"), std::string::npos) << run.err;
}

TEST_F(EditorCliTest, ANamedSavedGameOpensWithoutTheFolderWindow) {
    const std::vector<std::string> environment = Install();
    for (const std::string name : {"Alpha", "alpha"}) {
        const std::string shots = tmp.Host("shots-" + name);
        const ProgramRun run = Start(SV2_EDITOR, {"--screenshots", shots, name}, environment);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_FALSE(fs::exists(fs::path(shots) / "folder-selection.png")) << name;
        EXPECT_TRUE(fs::exists(fs::path(shots) / "main-window.png")) << name;
        EXPECT_TRUE(fs::exists(fs::path(shots) / "edit-gun-pod.png")) << name;
    }
    // Without a name the folder window comes first, as before.
    const std::string shots = tmp.Host("shots");
    const ProgramRun run = Start(SV2_EDITOR, {"--screenshots", shots}, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(fs::path(shots) / "folder-selection.png"));
}

} // namespace
