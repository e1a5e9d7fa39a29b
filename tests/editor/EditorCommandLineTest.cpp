// The editor's command line, read before any window exists.
#include "editor/EditorCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sv2::editor::EditorCommandLine;
using Action = EditorCommandLine::Action;

// Puts the program name in front, as a real command line has it, so the two words Alpha and Beta
// arrive as a count of 3. No null pointer closes the array, unlike the one main receives, so the
// parser must go by the count.
EditorCommandLine Parse(std::vector<const char*> words) {
    words.insert(words.begin(), "sv2-weapons-editor");
    return sv2::editor::ParseEditorCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(EditorCommandLineTest, ReadsEachFormOfTheLine) {
    // errorPart is compared only for Error, and savedGame and screenshots only for Run. An empty
    // savedGame means that none is expected.
    struct Case {
        std::vector<const char*> words;
        Action action;
        std::string errorPart;
        std::u16string savedGame;
        std::string screenshots;
    };
    // No words at all is a plain run, while one empty word is an error. The accented name goes in
    // as two UTF-8 bytes and must come out as a single UTF-16 unit.
    const Case cases[] = {
        {{}, Action::Run, "", u"", ""},
        {{"My Campaign"}, Action::Run, "", u"My Campaign", ""},
        {{"--screenshots", "shots"}, Action::Run, "", u"", "shots"},
        {{"--screenshots", "shots", "Alpha"}, Action::Run, "", u"Alpha", "shots"},
        {{"Caf\xc3\xa9"}, Action::Run, "", u"Caf\u00e9", ""},
        {{"--help"}, Action::Help, "", u"", ""},
        {{"-h"}, Action::Help, "", u"", ""},
        // Help answers even after a mistake on the same line.
        {{"--bogus", "--help"}, Action::Help, "", u"", ""},
        {{"Alpha", "--version"}, Action::Version, "", u"", ""},
        {{"--bogus"}, Action::Error, "unknown option '--bogus'", u"", ""},
        {{"Alpha", "-x"}, Action::Error, "unknown option '-x'", u"", ""},
        {{"--screenshots"}, Action::Error, "needs a folder", u"", ""},
        {{"Alpha", "Beta"}, Action::Error, "'Beta'", u"", ""},
        {{""}, Action::Error, "empty", u"", ""},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the case without words gets its own label.
        const std::string label = c.words.empty() ? "(nothing)" : c.words.front();
        const EditorCommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action) << label;
        if (c.action == Action::Error) {
            // Only a part is looked for, which leaves the rest of the wording free to change.
            EXPECT_NE(line.error.find(c.errorPart), std::string::npos) << label << ": " << line.error;
            continue;
        }
        if (c.action != Action::Run)
            continue;
        EXPECT_EQ(line.savedGame.value_or(u""), c.savedGame) << label;
        // value_or above makes a missing name look like an empty one; this check tells them apart.
        EXPECT_EQ(line.savedGame.has_value(), !c.savedGame.empty()) << label;
        EXPECT_EQ(line.screenshots.value_or(""), c.screenshots) << label;
    }
}

TEST(EditorCommandLineTest, UsageAndVersionNameTheProgram) {
    const std::string usage = sv2::editor::EditorUsage();
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(usage.rfind("usage: sv2-weapons-editor [SAVED_GAME]\n", 0), 0u);
    for (const char* option : {"--help", "--version", "--screenshots DIR", "SV2_GAME_DIR", "SV2_USER_DIR"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    const std::string version = sv2::editor::EditorVersionLine();
    EXPECT_EQ(version.rfind("sv2-weapons-editor ", 0), 0u);
    // "name MAJOR.MINOR.PATCH\n"
    const std::string number = version.substr(19, version.size() - 20);
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << version;
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_EQ(version.back(), '\n');
}

TEST(EditorCommandLineTest, FindsTheSavedGameExactlyFirstThenIgnoringCase) {
    const std::vector<sv2::mods::SavedGameRow> rows = {
        {u"alpha", 3, {}}, {u"Alpha", 4, {}}, {u"Beta", 5, {}}};
    struct Case {
        std::u16string name;
        // Points into rows, so the test proves which row was found and not merely that a name
        // matches.
        const sv2::mods::SavedGameRow* expected;
    };
    // Alpha must pass over the earlier alpha to reach its exact match in row 1. ALPHA has no exact
    // match and takes the first that fits ignoring case, row 0. Alph shows that a beginning is not
    // enough.
    const Case cases[] = {
        {u"Alpha", &rows[1]}, {u"alpha", &rows[0]}, {u"ALPHA", &rows[0]},
        {u"beta", &rows[2]},  {u"Gamma", nullptr},  {u"Alph", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sv2::editor::FindSavedGame(rows, c.name), c.expected)
            << std::string(c.name.begin(), c.name.end());
}

TEST(EditorCommandLineTest, AnUnknownSavedGameListsTheSavedGames) {
    const std::string listed =
        sv2::editor::UnknownSavedGameMessage(u"Gamma", {{u"Alpha", 3, {}}, {u"Beta Two", 5, {}}});
    EXPECT_EQ(listed, "sv2-weapons-editor: no saved game 'Gamma' with a mod for this editor\n"
                      "The saved games are:\n  Alpha\n  Beta Two\n");
    // With no saved games the message says so, rather than printing a heading with nothing below
    // it.
    const std::string none = sv2::editor::UnknownSavedGameMessage(u"Gamma", {});
    EXPECT_NE(none.find("There are no saved games"), std::string::npos) << none;
}

} // namespace
