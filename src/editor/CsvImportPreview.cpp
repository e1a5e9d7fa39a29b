/*
 * Shows what a CSV import would do as one stored plan, drawn as a table of changes, a table of bad
 * cells and a summary line. The constructor builds the widgets and then calls Replan, which runs
 * again whenever the check box is toggled and rebuilds everything from the kept table text and
 * list. The dialog changes no weapon itself. It holds the list by reference, so the list must
 * outlive it.
 */
#include "editor/CsvImportPreview.h"

#include "toolkit/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace sv2::editor {

namespace {

// The rows have no children, hence no root decoration, and uniform heights let Qt measure one row
// instead of all, which matters for a large table. The parent owns the result.
QTreeWidget* MakeTable(QWidget* parent, const QStringList& headings, const QString& name) {
    auto* table = new QTreeWidget(parent);
    table->setAccessibleName(name);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setHeaderLabels(headings);
    table->header()->setStretchLastSection(true);
    return table;
}

} // namespace

CsvImportPreview::CsvImportPreview(const weapons::WeaponList& list, std::string text, const QString& fileName,
                                   QWidget* parent)
    : QDialog(parent), m_list(list), m_text(std::move(text)) {
    setWindowTitle(tr("Import CSV - %1").arg(fileName));

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);

    m_addNew = new QCheckBox(tr("&Add weapons with new names"), this);
    m_addNew->setToolTip(tr("Rows whose TypeName no weapon of the list has become new weapons of their "
                            "WeaponDataType; otherwise such rows are bad cells"));

    m_changes = MakeTable(this, {tr("Weapon"), tr("Field"), tr("Old"), tr("New")}, tr("Changes"));
    m_changes->setColumnWidth(0, 180);
    m_changes->setColumnWidth(1, 170);
    m_changes->setColumnWidth(2, 110);

    m_errorsLabel = new QLabel(tr("Bad c&ells (nothing is imported while there are any):"), this);
    m_errors = MakeTable(this, {tr("Line"), tr("Column"), tr("Field"), tr("Problem")}, tr("Bad cells"));
    m_errors->setColumnWidth(0, 50);
    m_errors->setColumnWidth(1, 60);
    m_errors->setColumnWidth(2, 150);
    m_errorsLabel->setBuddy(m_errors);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("A&pply"));
    m_buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Make these changes, as one undo step"));
    // Goes through CanApply instead of straight to accept, so the button cannot accept a plan that
    // has errors or no changes.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (CanApply())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_addNew);
    layout->addWidget(m_changes, 2);
    layout->addWidget(m_errorsLabel);
    layout->addWidget(m_errors, 1);
    layout->addWidget(m_buttons);

    connect(m_addNew, &QCheckBox::toggled, this, [this] { Replan(); });
    // The toggled signal fires only on a change, so the first plan needs this direct call. It must
    // come after every widget is made, because Replan fills the tables, the labels and the Apply
    // button.
    Replan();
    resize(700, 480);
}

// A plan without errors but also without changes cannot be applied either. TakePlan moves the plan
// out, so ask this before taking it.
bool CsvImportPreview::CanApply() const {
    return m_plan.Ok() && !m_plan.changes.empty();
}

void CsvImportPreview::Replan() {
    m_plan = mods::PlanCsvImport(m_list, m_text, m_addNew->isChecked());
    m_changes->clear();
    m_errors->clear();
    std::set<std::u16string> weapons;
    int added = 0;
    for (const mods::CsvChange& change : m_plan.changes) {
        auto* item = new QTreeWidgetItem(
            m_changes, {toolkit::ToQString(change.weapon), QString::fromStdString(change.field),
                        change.added ? tr("(new weapon)") : QString::fromStdString(change.before),
                        QString::fromStdString(change.after)});
        if (change.added) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        // The insert has to stand first, so that existing weapons are recorded too; it succeeds
        // only on a name's first change. Two changed fields of one weapon and three of a new one
        // give 5 changes, 2 weapons and 1 new.
        if (weapons.insert(change.weapon).second && change.added)
            ++added;
    }
    for (const mods::CsvCellError& error : m_plan.errors) {
        auto* item =
            new QTreeWidgetItem(m_errors, {QString::number(error.line), QString::number(error.column),
                                           QString::fromStdString(error.columnName),
                                           QString::fromStdString(error.kind + ": " + error.message)});
        item->setToolTip(3, QString::fromStdString(mods::DescribeCsvError(error)));
    }
    const bool bad = !m_plan.errors.empty();
    // The label and its table are hidden together, and the layout then gives their space to the
    // changes.
    m_errorsLabel->setVisible(bad);
    m_errors->setVisible(bad);
    const int changes = static_cast<int>(m_plan.changes.size());
    if (bad)
        m_summary->setText(m_plan.errors.size() == 1
                               ? tr("The table has a bad cell: nothing can be imported. Correct it and "
                                    "import the table again.")
                               : tr("The table has %1 bad cells: nothing can be imported. Correct them and "
                                    "import the table again.")
                                     .arg(m_plan.errors.size()));
    else if (changes == 0)
        m_summary->setText(tr("The table holds the values the weapons have already: nothing changes."));
    else {
        const QString changed = changes == 1 ? tr("1 change") : tr("%1 changes").arg(changes);
        const QString touched = weapons.size() == 1 ? tr("1 weapon") : tr("%1 weapons").arg(weapons.size());
        // The two-argument call fills %1 and %2 in one pass, which leaves %3 as the lowest marker
        // for the count of new weapons.
        m_summary->setText(added > 0 ? tr("%1 to %2, %3 of them new:").arg(changed, touched).arg(added)
                                     : tr("%1 to %2:").arg(changed, touched));
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(CanApply());
}

} // namespace sv2::editor
