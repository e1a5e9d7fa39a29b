#pragma once

#include "mods/SavedGameListing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::editor {

// What the editor was asked to do on its command line. It is read before any window system is
// touched, so that --help, --version and a mistyped option answer on a terminal without a display.
struct EditorCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // For Error: what was wrong, for the line before the usage.
    std::string error;
    // --screenshots DIR: the folder as given (made absolute by the caller).
    std::optional<std::string> screenshots;
    // SAVED_GAME: the saved game to open at once instead of showing the folder window.
    std::optional<std::u16string> savedGame;
};

[[nodiscard]] EditorCommandLine ParseEditorCommandLine(int argc, const char* const* argv);

// The text of --help (also printed, to standard error, after a mistake).
[[nodiscard]] std::string EditorUsage();
// The line --version prints.
[[nodiscard]] std::string EditorVersionLine();

// The listed saved game whose folder is named name: the exact name first, else one that matches
// ignoring case (the game's own folders are compared that way). nullptr when none is listed.
[[nodiscard]] const mods::SavedGameRow* FindSavedGame(const std::vector<mods::SavedGameRow>& rows,
                                                      std::u16string_view name);

// The message for a SAVED_GAME that is not listed: what was asked for, then every saved game the
// folder window would have offered, one a line.
[[nodiscard]] std::string UnknownSavedGameMessage(std::u16string_view name,
                                                  const std::vector<mods::SavedGameRow>& rows);

} // namespace sv2::editor
