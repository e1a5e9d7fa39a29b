#include "editor/FolderSelectionWindow.h"

#include "toolkit/QtText.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace sv2::editor {

namespace {

// A folder name as a label may show it: a control character would break or fake a line.
QString ShownName(std::u16string_view name) {
    QString text = toolkit::ToQString(name);
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    }
    return text;
}

} // namespace

FolderSelectionWindow::FolderSelectionWindow(const std::vector<mods::SavedGameRow>& rows,
                                             const std::vector<mods::ModWorkspace::SkippedFolder>& skipped,
                                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Sky Vane 2 Weapons Editor"));

    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(tr("Saved games"));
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
        if (row.weaponCount == mods::kNotCounted) {
            item->setText(1, QString(QChar(0x2026)));
            m_notCounted.push_back(static_cast<std::size_t>(m_list->topLevelItemCount() - 1));
        } else {
            item->setText(1, QString::number(row.weaponCount));
        }
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* label = new QLabel(tr("Please select the Saved Game Folder"), this);
    label->setBuddy(m_list);

    // Folders the listing could not look into are named, so that none is missing without a word.
    // A long name is shortened in its middle to the width of the Folder column (its start and end
    // tell names apart best); the tooltip holds the whole text.
    m_skippedNote = new QLabel(this);
    m_skippedNote->setWordWrap(true);
    const QFontMetrics metrics(m_skippedNote->font());
    QStringList shown, whole;
    for (const mods::ModWorkspace::SkippedFolder& folder : skipped) {
        const QString name = ShownName(folder.name);
        const QString reason = toolkit::ToQString(folder.reason);
        shown << tr("Skipped saved game %1: %2")
                     .arg(metrics.elidedText(name, Qt::ElideMiddle, m_list->columnWidth(0)), reason);
        whole << tr("Skipped saved game %1: %2").arg(name, reason);
    }
    m_skippedNote->setText(shown.join(QLatin1Char('\n')));
    m_skippedNote->setToolTip(whole.join(QLatin1Char('\n')));
    m_skippedNote->setVisible(!skipped.empty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_skippedNote);
    layout->addWidget(buttons);
    resize(420, 400);
    m_list->setFocus();
}

FolderSelectionWindow::~FolderSelectionWindow() {
    StopCounting();
}

void FolderSelectionWindow::CountInBackground(std::function<int(std::size_t, std::stop_token)> count) {
    StopCounting();
    if (m_notCounted.empty() || !count)
        return;
    if (m_painted)
        StartCounting(std::move(count));
    else
        m_pendingCount = std::move(count);
}

void FolderSelectionWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // Queued, so that the list and the buttons are painted and on screen before it starts; not
    // at all when the window was closed meanwhile.
    if (m_pendingCount)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pendingCount && isVisible())
                    StartCounting(std::exchange(m_pendingCount, {}));
            },
            Qt::QueuedConnection);
}

void FolderSelectionWindow::StartCounting(std::function<int(std::size_t, std::stop_token)> count) {
    m_counter = std::jthread([this, count = std::move(count), rows = m_notCounted](std::stop_token stop) {
        for (const std::size_t row : rows) {
            if (stop.stop_requested())
                return;
            const int n = count(row, stop);
            if (n == mods::kNotCounted)
                return;
            // The list is the window's thread's: the number goes there as a queued call, which
            // is dropped with the window.
            QMetaObject::invokeMethod(
                this, [this, row, n] { ShowCount(row, n); }, Qt::QueuedConnection);
        }
    });
}

void FolderSelectionWindow::StopCounting() {
    m_pendingCount = {};
    if (m_counter.joinable()) {
        m_counter.request_stop();
        m_counter.join();
    }
}

void FolderSelectionWindow::ShowCount(std::size_t row, int count) {
    if (QTreeWidgetItem* item = m_list->topLevelItem(static_cast<int>(row)))
        item->setText(1, QString::number(count));
}

std::u16string FolderSelectionWindow::Chosen() const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::u16string() : toolkit::ToU16(selected.front()->text(0));
}

} // namespace sv2::editor
