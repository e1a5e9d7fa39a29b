/*
 * Lets the user pick one field, an operation and a value, and previews the effect on the selected
 * weapons before anything is accepted. A change to any of the three inputs plans the whole edit
 * again and rebuilds the summary and the list from that plan. The current plan is the shared
 * state: it fills the preview and decides whether OK is available. The code here does not write to
 * the weapons itself; it ends with an accepted dialog and a plan.
 */
#include "editor/BatchEditDialog.h"

#include "toolkit/QtText.h"
#include "weapons/WeaponList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sv2::editor {

BatchEditDialog::BatchEditDialog(const weapons::WeaponList& list, std::vector<int> rows, QWidget* parent)
    : QDialog(parent), m_list(list), m_rows(std::move(rows)) {
    setWindowTitle(tr("Batch Edit"));
    // Counted from the member, because the rows parameter has already been moved from.
    const int count = static_cast<int>(m_rows.size());
    auto* intro = new QLabel(count == 1 ? tr("Change one field of the selected weapon.")
                                        : tr("Change one field of the %1 selected weapons.").arg(count),
                             this);
    intro->setWordWrap(true);

    m_field = new QComboBox(this);
    // Only columns shared by the selected rows are offered, so the box can end up empty; Replan
    // has a branch for that.
    for (const mods::CsvColumn* column : mods::SharedColumns(m_list, m_rows))
        m_field->addItem(QString::fromStdString(column->name));
    m_field->setToolTip(tr("The fields every selected weapon has, named as in a CSV export"));
    auto* fieldLabel = new QLabel(tr("&Field:"), this);
    fieldLabel->setBuddy(m_field);

    m_operation = new QComboBox(this);
    // Each entry carries its enum value as item data. Replan reads that data, so neither the order
    // of the entries nor their translated text affects which operation runs.
    m_operation->addItem(tr("Set to"), static_cast<int>(mods::BatchOperation::Set));
    m_operation->addItem(tr("Add"), static_cast<int>(mods::BatchOperation::Add));
    m_operation->addItem(tr("Multiply by"), static_cast<int>(mods::BatchOperation::Multiply));
    m_operation->setToolTip(tr("Give every weapon the value, add it to each one's value, or multiply "
                               "each one's value by it"));
    auto* operationLabel = new QLabel(tr("O&peration:"), this);
    operationLabel->setBuddy(m_operation);

    m_value = new QLineEdit(this);
    m_value->setAccessibleName(tr("Value"));
    m_value->setToolTip(tr("Checked as the weapon dialogs check what is typed"));
    auto* valueLabel = new QLabel(tr("&Value:"), this);
    valueLabel->setBuddy(m_value);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_preview = new QTreeWidget(this);
    m_preview->setAccessibleName(tr("Weapons that change"));
    m_preview->setRootIsDecorated(false);
    m_preview->setUniformRowHeights(true);
    m_preview->setHeaderLabels({tr("Weapon"), tr("Old"), tr("New")});
    m_preview->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_preview->setColumnWidth(0, 200);
    m_preview->setColumnWidth(1, 120);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Change the weapons as listed, as one undo step"));
    // The plan is checked again on acceptance, so the dialog closes as accepted only with at least
    // one change to make, whatever the button's state.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (CanApply())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(fieldLabel, 0, 0);
    grid->addWidget(m_field, 0, 1);
    grid->addWidget(operationLabel, 1, 0);
    grid->addWidget(m_operation, 1, 1);
    grid->addWidget(valueLabel, 2, 0);
    grid->addWidget(m_value, 2, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addWidget(m_summary);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_buttons);

    // Connected after both combo boxes are filled, as adding the first entry changes the current
    // index and would run Replan while widgets it uses do not exist yet. The direct call below
    // then sets the opening summary and disables OK.
    connect(m_field, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(m_operation, &QComboBox::currentIndexChanged, this, [this] { Replan(); });
    connect(m_value, &QLineEdit::textChanged, this, [this] { Replan(); });
    Replan();
    m_field->setFocus();
    resize(520, 420);
}

QString BatchEditDialog::FieldName() const {
    return m_field->currentText();
}

// A plan that was not refused may still change nothing, so both conditions are needed.
bool BatchEditDialog::CanApply() const {
    return m_plan.Ok() && !m_plan.changes.empty();
}

// Old rows and the old plan are dropped first. The two early branches, no shared field and no
// value, therefore leave an empty change list, and OK goes off without further handling.
void BatchEditDialog::Replan() {
    m_preview->clear();
    m_plan = {};
    if (m_field->count() == 0) {
        m_summary->setText(tr("The selected weapons have no field in common."));
    } else if (m_value->text().isEmpty()) {
        m_summary->setText(tr("Type a value to see which weapons change."));
    } else {
        const mods::BatchEdit edit{m_field->currentText().toStdString(),
                                   static_cast<mods::BatchOperation>(m_operation->currentData().toInt()),
                                   toolkit::ToU16(m_value->text())};
        m_plan = mods::PlanBatchEdit(m_list, m_rows, edit);
        if (!m_plan.Ok()) {
            // A refusal without a weapon name shows its message alone; one with a name also tells
            // the user which weapon stopped the edit. Either way the preview stays empty.
            const mods::BatchRefusal& refusal = *m_plan.refused;
            m_summary->setText(
                refusal.weapon.empty()
                    ? tr("Nothing changes: %1").arg(toolkit::ToQString(refusal.message))
                    : tr("Nothing changes: %1 would get a value its field refuses. %2")
                          .arg(toolkit::ToQString(refusal.weapon), toolkit::ToQString(refusal.message)));
        } else if (m_plan.changes.empty()) {
            m_summary->setText(tr("Nothing changes: every selected weapon holds that value already."));
        } else {
            const int changed = static_cast<int>(m_plan.changes.size());
            // The total is worded before it goes into the sentence, so both numbers get the right
            // form: 1 of 1 gives "1 of 1 weapon changes:", 3 of 5 gives "3 of 5 weapons change:".
            const QString of = m_rows.size() == 1 ? tr("1 weapon") : tr("%1 weapons").arg(m_rows.size());
            m_summary->setText(changed == 1 ? tr("1 of %1 changes:").arg(of)
                                            : tr("%1 of %2 change:").arg(changed).arg(of));
            // Constructing an item with the tree as parent appends it and gives the tree
            // ownership; clear() deletes it on the next run.
            for (const mods::CsvChange& change : m_plan.changes)
                new QTreeWidgetItem(m_preview,
                                    {toolkit::ToQString(change.weapon), QString::fromStdString(change.before),
                                     QString::fromStdString(change.after)});
        }
    }
    // Reached from every branch, so the button always matches the plan just made.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(CanApply());
}

} // namespace sv2::editor
