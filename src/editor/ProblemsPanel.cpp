/*
 * Shows the rows of a ProblemTableModel, built over the weapon document, in a dockable table. The
 * constructor sets up the view and its column widths, then wires two paths: activating a row emits
 * ProblemOpened with the weapon's list row and field, and a change in the model's problems
 * rewrites the counts in the dock's title.
 */
#include "editor/ProblemsPanel.h"

#include "toolkit/RowTableView.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace sv2::editor {

ProblemsPanel::ProblemsPanel(mods::WeaponDocument& document, QWidget* parent)
    : QDockWidget(parent), m_model(document) {
    // QMainWindow's saveState() and restoreState() know a dock by its object name, so changing it
    // loses the position in layouts saved that way.
    setObjectName(QStringLiteral("problemsPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_view = new toolkit::RowTableView(this);
    m_view->setAccessibleName(tr("Problems"));
    m_view->setToolTip(tr("Enter or a double click opens the weapon's dialog"));
    // Fixed row heights from the font, set before the model (see the main list).
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->hide();
    // Set before the column widths below, since a header ignores a width for a column that does
    // not exist yet.
    m_view->setModel(&m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next widget instead of stepping through the cells.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Severity and rule fit their longest texts in the user's font; the message takes the rest.
    const QFontMetrics metrics = m_view->fontMetrics();
    const int margin = 2 * m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 12;
    // Measures each rule id, so a longer id added to the rules widens the column without a change
    // here.
    int rule = 0;
    for (const mods::ProblemRule& r : mods::ProblemRules())
        rule = std::max(rule, metrics.horizontalAdvance(
                                  QString::fromLatin1(r.id.data(), static_cast<qsizetype>(r.id.size()))));
    // The wider of the two translated words, plus room for a small icon and a gap of 6 pixels
    // beside it.
    const int severity =
        std::max(metrics.horizontalAdvance(tr("Warning")), metrics.horizontalAdvance(tr("Error"))) +
        m_view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, m_view) + 6;
    m_view->setColumnWidth(toolkit::ProblemTableModel::kSeverityColumn, severity + margin);
    m_view->setColumnWidth(toolkit::ProblemTableModel::kWeaponColumn,
                           12 * metrics.horizontalAdvance(QLatin1Char('M')));
    m_view->setColumnWidth(toolkit::ProblemTableModel::kRuleColumn, rule + margin);
    setWidget(m_view);

    // activated: Enter, and the double click (or the single click where the style opens on one).
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // The activated row is a row of the problem table; WeaponRow() turns it into the weapon's
        // row in the list, which is what the signal carries. A row without a problem emits
        // nothing.
        const mods::Problem* problem = m_model.ProblemAt(index.row());
        if (problem)
            Q_EMIT ProblemOpened(m_model.WeaponRow(index.row()), QString::fromStdString(problem->field));
    });
    connect(&m_model, &toolkit::ProblemTableModel::ProblemsChanged, this, [this] { UpdateTitle(); });
    // No change has been signalled yet, so the first title is set by hand.
    UpdateTitle();
}

void ProblemsPanel::UpdateTitle() {
    const int errors = m_model.Checker().ErrorCount();
    // Whatever is not an error counts as a warning: 5 problems with 2 errors read "Problems: 2
    // errors, 3 warnings". A zero is still written out when the other count is not.
    const int warnings = m_model.Checker().ProblemCount() - errors;
    const QString errorText = errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors);
    const QString warningText = warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings);
    setWindowTitle(errors + warnings == 0 ? tr("Problems: none")
                                          : tr("Problems: %1, %2").arg(errorText, warningText));
}

} // namespace sv2::editor
