#pragma once

#include "mods/GameFolders.h"
#include "mods/ModLoader.h"
#include "mods/ModWorkspace.h"
#include "mods/SavedGameListing.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::mods {

// What the folder-selection dialog does, without its widgets, so that the dialog and the command
// line share it. One object covers one run: Start finds the game, mounts its stock catalog, reads
// the stock weapons and lists the saved games; OpenSavedGame loads one mod for editing;
// CloseSavedGame drops it again; Finish (also run by the destructor) frees the stock weapons and
// unmounts the catalog.
class FolderSelection final {
public:
    FolderSelection() = default;
    ~FolderSelection() { Finish(); }
    FolderSelection(const FolderSelection&) = delete;
    FolderSelection& operator=(const FolderSelection&) = delete;

    // userFolder is the per-user base folder (the shell's user folder 2). Nothing is created: a
    // missing Keldrake folder lists no saved games. The current directory ends where
    // FindGameFolder leaves it; the listing itself changes none.
    // Without countWeapons the rows' weapon counts are left kNotCounted (see CountRowWeapons).
    void Start(std::u16string_view userFolder, const GameFolderSources& sources, bool countWeapons = true);
    // The weapon count of row `row` (CountModWeapons of its mod root), 0 for no such row; counted
    // once, then kept, so a folder window opened again after a cancelled load does not read every
    // mod again. It only reads the stock weapons and the disk, so a window may count on another
    // thread while it waits for the user; OpenSavedGame and Finish must not run meanwhile, nor
    // two counts of the same row at once. A count stopped through stop gives kNotCounted and is
    // not kept: the next call counts the row again.
    [[nodiscard]] int CountRowWeapons(std::size_t row, std::stop_token stop = {}) const;

    [[nodiscard]] const std::vector<SavedGameRow>& Rows() const { return m_rows; }
    // The saved-game folders the listing could not look into, each with why (see ListSavedGames).
    [[nodiscard]] const std::vector<ModWorkspace::SkippedFolder>& SkippedSavedGames() const {
        return m_skippedSavedGames;
    }
    // The saved games whose interrupted save the counting settled so far, each with what was done.
    [[nodiscard]] std::vector<ModWorkspace::SkippedFolder> RecoveredSavedGames() const;
    [[nodiscard]] const GameFolderResult& Game() const { return m_game; }
    [[nodiscard]] const std::u16string& SavedGamesRoot() const { return m_savedGamesRoot; }
    [[nodiscard]] ModWorkspace& Workspace() { return m_workspace; }

    // The dialog's OK on a row: reads the saved-game folder's Mods/Directory and loads the mod
    // (no current directory changes), sets the saved-game name and copies every loaded weapon into
    // the list. False, with nothing loaded, when the folder cannot be entered (a mod must never be loaded
    // from, and later saved into, some other folder). progress as for LoadModWeapons; a cancelled load also
    // returns false, with nothing loaded.
    bool OpenSavedGame(std::u16string_view folderName, const LoadProgress& progress = {});
    // After the main window: the list and the loaded mod weapons are freed.
    void CloseSavedGame();
    // The end of the dialog, by OK or Cancel: the stock weapons are freed and the catalog unmounted.
    void Finish();

private:
    ModWorkspace m_workspace;
    GameFolderResult m_game;
    std::u16string m_savedGamesRoot;
    std::vector<SavedGameRow> m_rows;
    std::vector<ModWorkspace::SkippedFolder> m_skippedSavedGames;
    // By row: the weapon count once known (kNotCounted before), and what counting settled.
    mutable std::vector<int> m_rowCounts;
    mutable std::vector<std::u16string> m_rowRecoveryNotes;
    bool m_started = false;
};

} // namespace sv2::mods
