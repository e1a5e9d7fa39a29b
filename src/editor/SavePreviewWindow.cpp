/*
 * Shows what a save would do before it is done. The constructor asks the document for a save plan,
 * keeps it in m_plan, and lists its described lines in a table under a sentence that sums up the
 * outcome. Nothing is written here: Save merely accepts the dialog, and the caller can then take
 * the plan from Plan().
 */
#include "editor/SavePreviewWindow.h"

#include "editor/PathForDisplay.h"
#include "mods/SavePlanLines.h"
#include "mods/WeaponDocument.h"
#include "toolkit/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sv2::editor {

// The plan is made once, at construction, and the list is filled from that copy; a later change to
// the document does not show in an open preview.
SavePreviewWindow::SavePreviewWindow(const mods::WeaponDocument& document, QWidget* parent)
    : QDialog(parent), m_plan(document.PlanSave()) {
    setWindowTitle(tr("Preview Save - %1").arg(toolkit::ToQString(document.SavedGameName())));
    const std::vector<mods::SavePlanLine> lines = mods::DescribeSavePlan(m_plan);

    auto* intro = new QLabel(this);
    intro->setWordWrap(true);
    // Tested before the empty list, so that a folder that cannot be entered is not reported as one
    // where nothing differs.
    if (!m_plan.usable)
        intro->setText(tr("The mod folder cannot be entered: a save would write nothing."));
    else if (lines.empty())
        intro->setText(tr("Nothing differs from the mod folder: a save would write nothing."));
    else
        intro->setText(
            tr("A save into %1 would do this, in this order:").arg(PathForDisplay(m_plan.weaponsFolder)));

    auto* list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({tr("Action"), tr("File"), tr("Weapon")});
    for (const mods::SavePlanLine& line : lines) {
        // Constructing the item with the list as its parent appends it, which keeps the plan's
        // order, and hands its ownership to the list.
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, toolkit::ToQString(mods::SavePlanWhatText(line.what)));
        item->setText(1, toolkit::ToQString(line.file));
        item->setText(2, toolkit::ToQString(line.weapon));
    }
    list->setAccessibleName(tr("What the save would do"));
    // Measured once: a column that sized itself to its contents would measure every line of a big
    // mod's plan again at each layout.
    for (int column : {0, 1})
        list->resizeColumnToContents(column);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)
        ->setToolTip(tr("Carry out this plan now (Ctrl+S in the main window saves at once)"));
    // Disabled just for an unusable plan; a usable plan with no lines can still be accepted.
    buttons->button(QDialogButtonBox::Save)->setEnabled(m_plan.usable);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    // The stretch of 1 gives the list the extra height when the dialog is enlarged.
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    resize(640, 400);
}

} // namespace sv2::editor
