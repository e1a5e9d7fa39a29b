#pragma once

#include "toolkit/ProblemTableModel.h"

#include <QDockWidget>

class QTableView;

namespace sv2::editor {

// The "Problems" panel docked below the list: every problem the checks find in the weapons, kept
// up to date as the list changes. Enter or a double click on a problem asks for its weapon's
// edit dialog.
class ProblemsPanel final : public QDockWidget {
    Q_OBJECT
public:
    ProblemsPanel(mods::WeaponDocument& document, QWidget* parent = nullptr);

    [[nodiscard]] toolkit::ProblemTableModel& Model() { return m_model; }
    [[nodiscard]] QTableView* View() const { return m_view; }

Q_SIGNALS:
    // The list row of the weapon whose problem was opened, and the problem's field.
    void ProblemOpened(int row, const QString& field);

private:
    void UpdateTitle();

    toolkit::ProblemTableModel m_model;
    QTableView* m_view = nullptr;
};

} // namespace sv2::editor
