/*
 * Runs one folder-selection session, from finding the game to loading a single mod. Start fills
 * the stock weapons, which CountRowWeapons needs later, and the saved-game rows. Row counts and
 * recovery notes sit in vectors parallel to the rows, so a row number indexes all three.
 * CloseSavedGame drops only the mod, so another can be opened without reading the stock again,
 * while Finish ends the session.
 */
#include "mods/FolderSelection.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "ini/IniFile.h"
#include "mods/ModLoader.h"

#include <utility>

namespace sv2::mods {

void FolderSelection::Start(std::u16string_view userFolder, const GameFolderSources& sources,
                            bool countWeapons) {
    // Ends an earlier run first, so its catalog is unmounted before FindGameFolder mounts one
    // again; on a fresh object it does nothing.
    Finish();
    m_started = true;
    m_savedGamesRoot = SavedGamesRootFor(userFolder);
    m_game = FindGameFolder(sources);
    // Needs the catalog FindGameFolder mounted, and must precede ListSavedGames, which takes the
    // stock weapons.
    ReadStockWeapons(m_workspace.stock);
    m_rows.clear();
    m_skippedSavedGames.clear();
    std::vector<ModWorkspace::SkippedFolder> recovered;
    if (!m_savedGamesRoot.empty())
        m_rows = ListSavedGames(m_savedGamesRoot, m_workspace.stock, &m_skippedSavedGames, countWeapons,
                                &recovered);
    m_rowCounts.clear();
    m_rowRecoveryNotes.assign(m_rows.size(), std::u16string());
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        m_rowCounts.push_back(m_rows[row].weaponCount);
        for (ModWorkspace::SkippedFolder& settled : recovered) {
            if (settled.name == m_rows[row].folderName)
                m_rowRecoveryNotes[row] = std::move(settled.reason);
        }
    }
}

int FolderSelection::CountRowWeapons(std::size_t row, std::stop_token stop) const {
    if (row >= m_rows.size())
        return 0;
    if (m_rowCounts[row] == kNotCounted) {
        // A later count finds nothing left to settle: what the first one told is kept.
        std::u16string note;
        // A stopped count stores kNotCounted again, so the next call repeats it; a finished one is
        // returned from then on without reading the mod again.
        m_rowCounts[row] = CountModWeapons(m_rows[row].modRoot, m_workspace.stock, 0, &note, std::move(stop));
        if (!note.empty())
            m_rowRecoveryNotes[row] = std::move(note);
    }
    return m_rowCounts[row];
}

std::vector<ModWorkspace::SkippedFolder> FolderSelection::RecoveredSavedGames() const {
    std::vector<ModWorkspace::SkippedFolder> recovered;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (!m_rowRecoveryNotes[row].empty())
            recovered.push_back({m_rows[row].folderName, m_rowRecoveryNotes[row]});
    }
    return recovered;
}

// The mod already open is dropped before the new folder is tried, so a failed call leaves neither
// loaded.
bool FolderSelection::OpenSavedGame(std::u16string_view folderName, const LoadProgress& progress) {
    CloseSavedGame();
    std::u16string joined;
    std::u16string folder;
    if (m_savedGamesRoot.empty() || folderName.empty() ||
        !files::JoinPath(folderName, m_savedGamesRoot, joined) || !files::ResolveFolder(joined, folder))
        return false;
    ini::IniFile options;
    options.SetFolder(folder);
    options.Open(kOptionsFileName);
    const bool loaded = LoadModWeapons(m_workspace, folder, ReadModDirectory(options), progress);
    options.Close();
    // A failed or cancelled load may have filled part of the workspace; CloseSavedGame empties it.
    if (!loaded) {
        CloseSavedGame();
        return false;
    }
    m_workspace.savedGameName = std::u16string(folderName.substr(0, files::kMaxPath - 1));
    // An interrupted save settled while the saved games were counted is told when the mod opens.
    for (std::size_t row = 0; row < m_rows.size() && m_workspace.recoveryNote.empty(); ++row) {
        // A note set by LoadModWeapons itself wins, since the loop runs only while recoveryNote is
        // empty.
        if (m_rows[row].folderName == folderName)
            m_workspace.recoveryNote = m_rowRecoveryNotes[row];
    }
    CopyModToList(m_workspace);
    return true;
}

void FolderSelection::CloseSavedGame() {
    m_workspace.list.Free();
    m_workspace.mod.Free();
    m_workspace.modFromFolder.clear();
    m_workspace.recoveryNote.clear();
    m_workspace.savedGameName.clear();
    m_workspace.modFolder.clear();
    m_workspace.modWeaponsFolder.clear();
}

void FolderSelection::Finish() {
    if (!m_started)
        return;
    // With the flag cleared, the destructor can follow an explicit Finish without unmounting
    // twice. The rows stay readable until the next Start.
    m_started = false;
    CloseSavedGame();
    m_workspace.stock.Free();
    UnmountGameCatalog();
}

} // namespace sv2::mods
