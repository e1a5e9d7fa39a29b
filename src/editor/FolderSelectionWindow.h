#pragma once

#include "mods/SavedGameListing.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QTreeWidget;

namespace sv2::editor {

// The first window: the saved games whose mods this editor edits, each with its weapon count.
// OK (or a double-click) chooses the selected one; Cancel, Escape and the close box end the run.
// Saved-game folders the listing could not look into are named below the list, with why.
// A count not known yet (kNotCounted) shows as an ellipsis until CountInBackground fills it in,
// so the window appears at once however many weapons the mods hold.
class FolderSelectionWindow final : public QDialog {
    Q_OBJECT
public:
    explicit FolderSelectionWindow(const std::vector<mods::SavedGameRow>& rows,
                                   const std::vector<mods::ModWorkspace::SkippedFolder>& skipped = {},
                                   QWidget* parent = nullptr);
    ~FolderSelectionWindow() override;

    // Counts the rows not counted yet, in order, on a thread of their own: count(row, stop) gives
    // row's count and each number appears in the list as soon as it is known. A count that sees
    // stop requested may end early with kNotCounted; its row keeps its ellipsis. The counting
    // starts once the window has been painted: on two processors its threads took the processor
    // from the window's own start, and the list came up later.
    void CountInBackground(std::function<int(std::size_t, std::stop_token)> count);
    // Stops the counting and waits for the count under way, which is asked to stop too (a mod of
    // thousands of weapons takes a noticeable while to count); the window's end does it too.
    void StopCounting();

    // The chosen saved game's folder name after OK; empty when none was selected.
    [[nodiscard]] std::u16string Chosen() const;
    [[nodiscard]] QTreeWidget* List() const { return m_list; }
    // The note below the list naming the skipped folders; hidden when there are none.
    [[nodiscard]] QLabel* SkippedNote() const { return m_skippedNote; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StartCounting(std::function<int(std::size_t, std::stop_token)> count);
    void ShowCount(std::size_t row, int count);

    QTreeWidget* m_list = nullptr;
    QLabel* m_skippedNote = nullptr;
    std::vector<std::size_t> m_notCounted;
    bool m_painted = false;
    // The counting asked for before the first paint, started after it.
    std::function<int(std::size_t, std::stop_token)> m_pendingCount;
    std::jthread m_counter;
};

} // namespace sv2::editor
