#include "mods/FolderSelection.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "ini/IniFile.h"
#include "mods/ModLoader.h"

namespace sv2::mods {

void FolderSelection::Start(std::u16string_view userFolder, const GameFolderSources& sources,
                            bool countWeapons) {
    Finish();
    m_started = true;
    m_savedGamesRoot = SavedGamesRootFor(userFolder);
    m_game = FindGameFolder(sources);
    ReadStockWeapons(m_workspace.stock);
    m_rows.clear();
    m_skippedSavedGames.clear();
    m_recoveredSavedGames.clear();
    if (!m_savedGamesRoot.empty())
        m_rows = ListSavedGames(m_savedGamesRoot, m_workspace.stock, &m_skippedSavedGames, countWeapons,
                                &m_recoveredSavedGames);
    m_rowRecoveryNotes.assign(m_rows.size(), std::u16string());
}

int FolderSelection::CountRowWeapons(std::size_t row) const {
    // Each row is counted by one thread at a time, and its note is read only once counting has
    // stopped, so the notes need no lock.
    return row < m_rows.size()
               ? CountModWeapons(m_rows[row].modRoot, m_workspace.stock, 0, &m_rowRecoveryNotes[row])
               : 0;
}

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
    if (!loaded) {
        CloseSavedGame();
        return false;
    }
    m_workspace.savedGameName = std::u16string(folderName.substr(0, files::kMaxPath - 1));
    // An interrupted save settled while the saved games were listed is told when the mod opens.
    for (ModWorkspace::SkippedFolder& recovered : m_recoveredSavedGames) {
        if (m_workspace.recoveryNote.empty() && recovered.name == folderName)
            m_workspace.recoveryNote = recovered.reason;
    }
    for (std::size_t row = 0; row < m_rows.size() && row < m_rowRecoveryNotes.size(); ++row) {
        if (m_workspace.recoveryNote.empty() && m_rows[row].folderName == folderName)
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
    m_started = false;
    CloseSavedGame();
    m_workspace.stock.Free();
    UnmountGameCatalog();
}

} // namespace sv2::mods
