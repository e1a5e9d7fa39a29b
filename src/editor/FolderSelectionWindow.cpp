#include "editor/FolderSelectionWindow.h"

#include "toolkit/QtText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sv2::editor {

FolderSelectionWindow::FolderSelectionWindow(const std::vector<mods::SavedGameRow>& rows, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Sky Vane 2 Weapons Editor"));

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Folder"), tr("Num Weapons")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->setColumnWidth(0, 200);
    m_list->header()->setStretchLastSection(true);
    for (const mods::SavedGameRow& row : rows) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, toolkit::ToQString(row.folderName));
        item->setText(1, QString::number(row.weaponCount));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* label = new QLabel(tr("Please select the Saved Game Folder"), this);
    label->setBuddy(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(420, 400);
    m_list->setFocus();
}

std::u16string FolderSelectionWindow::Chosen() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::u16string() : toolkit::ToU16(selected.front()->text(0));
}

} // namespace sv2::editor
