#pragma once

#include "mods/SavedGameListing.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QTreeWidget;

namespace sv2::editor {

// The first window: the saved games whose mods this editor edits, each with its weapon count.
// OK (or a double-click) chooses the selected one; Cancel, Escape and the close box end the run.
// Saved-game folders the listing could not look into are named below the list, with why.
class FolderSelectionWindow final : public QDialog {
    Q_OBJECT
public:
    explicit FolderSelectionWindow(const std::vector<mods::SavedGameRow>& rows,
                                   const std::vector<mods::ModWorkspace::SkippedFolder>& skipped = {},
                                   QWidget* parent = nullptr);

    // The chosen saved game's folder name after OK; empty when none was selected.
    [[nodiscard]] std::u16string Chosen() const;
    [[nodiscard]] QTreeWidget* List() const { return m_list; }
    // The note below the list naming the skipped folders; hidden when there are none.
    [[nodiscard]] QLabel* SkippedNote() const { return m_skippedNote; }

private:
    QTreeWidget* m_list = nullptr;
    QLabel* m_skippedNote = nullptr;
};

} // namespace sv2::editor
