#include "editor/ProblemsPanel.h"

#include <QHeaderView>
#include <QTableView>

namespace sv2::editor {

ProblemsPanel::ProblemsPanel(mods::WeaponDocument& document, QWidget* parent)
    : QDockWidget(parent), m_model(document) {
    setObjectName(QStringLiteral("problemsPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_view = new QTableView(this);
    m_view->setAccessibleName(tr("Problems"));
    m_view->setToolTip(tr("Enter or a double click opens the weapon's dialog"));
    // Fixed row heights from the font, set before the model (see the main list).
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->hide();
    m_view->setModel(&m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    const int em = m_view->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    m_view->setColumnWidth(toolkit::ProblemTableModel::kSeverityColumn, 8 * em);
    m_view->setColumnWidth(toolkit::ProblemTableModel::kWeaponColumn, 12 * em);
    m_view->setColumnWidth(toolkit::ProblemTableModel::kRuleColumn, 12 * em);
    setWidget(m_view);

    // activated: Enter, and the double click (or the single click where the style opens on one).
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const mods::Problem* problem = m_model.ProblemAt(index.row());
        if (problem)
            Q_EMIT ProblemOpened(m_model.WeaponRow(index.row()), QString::fromStdString(problem->field));
    });
    connect(&m_model, &toolkit::ProblemTableModel::ProblemsChanged, this, [this] { UpdateTitle(); });
    UpdateTitle();
}

void ProblemsPanel::UpdateTitle() {
    const int errors = m_model.Checker().ErrorCount();
    const int warnings = m_model.Checker().ProblemCount() - errors;
    setWindowTitle(errors + warnings == 0 ? tr("Problems: none")
                                          : tr("Problems: %1 errors, %2 warnings").arg(errors).arg(warnings));
}

} // namespace sv2::editor
