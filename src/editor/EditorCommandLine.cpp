/*
 * Turns the program's arguments into one action with its options, and supplies the texts printed
 * for help, version and mistakes. Parsing reports a mistake in the returned line and prints
 * nothing itself. A saved game's name is only converted to UTF-16 there; FindSavedGame later
 * matches it against the listed rows, and UnknownSavedGameMessage words the answer when that gives
 * nullptr.
 */
#include "editor/EditorCommandLine.h"

#include "platform/CaseFolding.h"
#include "platform/TextEncoding.h"

#include "ProgramVersion.h"

namespace sv2::editor {

EditorCommandLine ParseEditorCommandLine(int argc, const char* const* argv) {
    EditorCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            // Help wins over everything else on the line, mistakes included.
            line.action = EditorCommandLine::Action::Help;
            return line;
        }
    }
    // Read left to right, and the first version request or mistake ends the parse: "--version
    // --bogus" gives the version, "--bogus --version" the error.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--version") {
            line.action = EditorCommandLine::Action::Version;
            return line;
        }
        if (word == "--screenshots") {
            if (i + 1 >= argc) {
                line.action = EditorCommandLine::Action::Error;
                line.error = "--screenshots needs a folder";
                return line;
            }
            // Takes the next word whatever it looks like, so "--screenshots --version" names a
            // folder called "--version". The increment keeps the loop from reading that word
            // again.
            line.screenshots = argv[++i];
        } else if (!word.empty() && word.front() == '-') {
            // An option the editor does not know is a mistake, never a saved game's name.
            line.action = EditorCommandLine::Action::Error;
            line.error = "unknown option '" + std::string(word) + "'";
            return line;
        } else if (line.savedGame) {
            // Tested before the empty name, so an empty second name is reported as one too many.
            line.action = EditorCommandLine::Action::Error;
            line.error = "only one saved game can be opened, not also '" + std::string(word) + "'";
            return line;
        } else if (word.empty()) {
            line.action = EditorCommandLine::Action::Error;
            line.error = "the saved game's name is empty";
            return line;
        } else {
            line.savedGame = platform::Utf8ToUtf16(word);
        }
    }
    return line;
}

std::string EditorUsage() {
    return "usage: sv2-weapons-editor [SAVED_GAME]\n"
           "       sv2-weapons-editor --help | --version\n"
           "\n"
           "Edits the weapons of a Sky Vane 2 mod. Without SAVED_GAME a window lists the saved games\n"
           "whose mods the editor can open; SAVED_GAME (a saved-game folder's name) opens that one at once.\n"
           "\n"
           "options:\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --screenshots DIR    draw every window into DIR as PNG files, then exit\n"
           "\n"
           "environment:\n"
           "  SV2_GAME_DIR         the game's install folder\n"
           "  SV2_USER_DIR         the per-user folder that holds Keldrake/ and its saved games\n"
           "  WINEPREFIX           the Wine prefix whose registry and drives are used\n"
           "  SV2_DEBUG_LOG        a file the diagnostic channels append to\n";
}

std::string EditorVersionLine() {
    return std::string("sv2-weapons-editor ") + kProgramVersion + "\n";
}

// The result points into rows, so it is valid only while that vector lives unchanged.
const mods::SavedGameRow* FindSavedGame(const std::vector<mods::SavedGameRow>& rows,
                                        std::u16string_view name) {
    for (const mods::SavedGameRow& row : rows) {
        if (row.folderName == name)
            return &row;
    }
    // A second pass, not a looser first one: with "Alpha" listed before "alpha", asking for
    // "alpha" must find the second row, while "ALPHA" matches neither exactly and gets the first.
    for (const mods::SavedGameRow& row : rows) {
        if (platform::EqualsNoCase(row.folderName, name))
            return &row;
    }
    return nullptr;
}

std::string UnknownSavedGameMessage(std::u16string_view name, const std::vector<mods::SavedGameRow>& rows) {
    std::string text = "sv2-weapons-editor: no saved game '" + platform::Utf16ToUtf8(name) +
                       "' with a mod for this editor\n";
    // Without this return an empty list would end in a heading with nothing under it.
    if (rows.empty())
        return text + "There are no saved games with a mod for this editor.\n";
    text += "The saved games are:\n";
    for (const mods::SavedGameRow& row : rows)
        text += "  " + platform::Utf16ToUtf8(row.folderName) + "\n";
    return text;
}

} // namespace sv2::editor
