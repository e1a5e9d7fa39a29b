#pragma once

#include "mods/SavedGameListing.h"

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

namespace sv2::editor {

// The first window: the saved games whose mods this editor edits, each with its weapon count.
// OK (or a double-click) chooses the selected one; Cancel, Escape and the close box end the run.
class FolderSelectionWindow final : public QDialog {
    Q_OBJECT
public:
    explicit FolderSelectionWindow(const std::vector<mods::SavedGameRow>& rows, QWidget* parent = nullptr);

    // The chosen saved game's folder name after OK; empty when none was selected.
    [[nodiscard]] std::u16string Chosen() const;
    [[nodiscard]] QTreeWidget* List() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};

} // namespace sv2::editor
