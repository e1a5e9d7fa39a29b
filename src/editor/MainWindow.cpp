#include "editor/MainWindow.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/FileChooser.h"
#include "platform/HostPaths.h"
#include "toolkit/PlainRowDelegate.h"
#include "toolkit/QtText.h"
#include "weapons/WeaponRowText.h"
#include "weapons/WeaponTables.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace sv2::editor {

namespace {

using Kind = mods::ListChange::Kind;

// Control ids of the window's buttons, as the commands are known.
constexpr int kNewButton = 1002;
constexpr int kEditButton = 1005;
constexpr int kCopyButton = 1016;
constexpr int kDeleteButton = 1006;
constexpr int kUp1Button = 1007;
constexpr int kUp10Button = 1018;
constexpr int kDown1Button = 1009;
constexpr int kDown10Button = 1020;
constexpr int kOpenButton = 1012;
constexpr int kSaveAsButton = 1014;
constexpr int kImportButton = 1228;
constexpr int kDeleteAllButton = 1011;
constexpr int kRestoreButton = 1229;
constexpr int kSaveButton = 1013;
constexpr int kCloseButton = 2;

const framework::FileFilter& WeaponFileFilter() {
    static const framework::FileFilter filter = {{u"Weapon Data Files (*.ini)", u"*.ini"},
                                                 {u"All Files (*.*)", u"*.*"}};
    return filter;
}

// The Data Type column shows one of a few fixed texts: it is made wide enough for the longest of
// them in the user's font, so that "Cruise Missile" is never cut to "Cruise Mis...".
int DataTypeColumnWidth(const QWidget& view) {
    int widest = 0;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type)
        widest = std::max(
            widest, view.fontMetrics().horizontalAdvance(toolkit::ToQString(weapons::WeaponTypeText(type))));
    // The text margin the rows keep on each side, and a little air.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return std::max(weapons::kWeaponColumns[1].width, widest + 2 * margin + 6);
}

QString LayoutFile(const std::u16string& folder) {
    std::u16string path;
    if (folder.empty() || !files::JoinPath(u"Skyvane2 WeaponsEditor Window.ini", folder, path))
        return {};
    const auto host = platform::ToHostPath(path);
    return host ? QString::fromStdString(*host) : QString();
}

} // namespace

MainWindow::MainWindow(mods::WeaponDocument& document, std::u16string settingsFolder, QWidget* parent)
    : QDialog(parent), m_document(document), m_model(document), m_settingsFolder(std::move(settingsFolder)) {
    setWindowTitle(toolkit::ToQString(document.SavedGameName()) + QStringLiteral("[*]"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    document.Prompt().Initialize(static_cast<QWidget*>(this), document.Prompt().Title());

    m_view = new QTableView(this);
    // Rows take their height from the font once, never from their contents. Set before the model,
    // so that the header does not resize and announce every row of a big list once more.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // Hidden before the model too: a visible row header works out its width from the headings
    // of the rows as soon as the model is set.
    m_view->verticalHeader()->hide();
    m_view->setModel(&m_model);
    m_view->setItemDelegate(new toolkit::PlainRowDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < weapons::kWeaponColumnCount; ++c)
        m_view->setColumnWidth(c, weapons::kWeaponColumns[static_cast<std::size_t>(c)].width);
    m_view->setColumnWidth(1, DataTypeColumnWidth(*m_view));
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    auto* heading = new QLabel(tr("Weapon Data Editor"), this);
    heading->setBuddy(m_view);

    auto makeButton = [this](int id, const QString& text, const QString& tip, void (MainWindow::*command)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setAutoDefault(false);
        button->setDefault(false);
        if (!tip.isEmpty())
            button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, command);
        return button;
    };
    auto makeMove = [this](int id, const QString& text, const QString& tip, bool up, int steps) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setAutoDefault(false);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, [this, up, steps] { Move(up, steps); });
        return button;
    };

    auto* weaponGroup = new QGroupBox(this);
    auto* weaponLayout = new QVBoxLayout(weaponGroup);
    weaponLayout->addWidget(
        makeButton(kNewButton, tr("New Weapon"), tr("New weapon (Ins)"), &MainWindow::NewWeapon));
    weaponLayout->addWidget(makeButton(kEditButton, tr("Edit Weapon"), tr("Edit the selected weapon (Enter)"),
                                       &MainWindow::EditWeapon));
    weaponLayout->addWidget(makeButton(kCopyButton, tr("Copy Weapon"),
                                       tr("Copy the selected weapon (Ctrl+D)"), &MainWindow::CopyWeapon));
    weaponLayout->addWidget(makeButton(kDeleteButton, tr("Delete Weapon"),
                                       tr("Delete the selected weapon (Del)"), &MainWindow::DeleteWeapon));

    auto* moveGroup = new QGroupBox(this);
    auto* moveLayout = new QGridLayout(moveGroup);
    moveLayout->addWidget(makeMove(kUp1Button, tr("Up 1"), tr("Move up one row (Alt+Up)"), true, 1), 0, 0);
    moveLayout->addWidget(makeMove(kUp10Button, tr("Up 10"), tr("Move up ten rows (Alt+PgUp)"), true, 10), 0,
                          1);
    moveLayout->addWidget(makeMove(kDown1Button, tr("Dn 1"), tr("Move down one row (Alt+Down)"), false, 1), 1,
                          0);
    moveLayout->addWidget(
        makeMove(kDown10Button, tr("Dn 10"), tr("Move down ten rows (Alt+PgDown)"), false, 10), 1, 1);

    auto* fileGroup = new QGroupBox(this);
    auto* fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->addWidget(makeButton(kOpenButton, tr("Open DAT/INI"),
                                     tr("Replace the list by a weapon list INI (Ctrl+O)"),
                                     &MainWindow::OpenFile));
    fileLayout->addWidget(makeButton(kSaveAsButton, tr("Save DAT/INI"),
                                     tr("Write the list as a list file and a list INI (Ctrl+Shift+S)"),
                                     &MainWindow::SaveFileAs));
    fileLayout->addWidget(makeButton(kImportButton, tr("Import/Merge"),
                                     tr("Add the weapons of a list INI whose names are new (Ctrl+I)"),
                                     &MainWindow::ImportMerge));
    fileLayout->addSpacing(8);
    fileLayout->addWidget(
        makeButton(kDeleteAllButton, tr("Delete All"), tr("Delete every weapon"), &MainWindow::DeleteAll));
    fileLayout->addWidget(makeButton(kRestoreButton, tr("Restore Default"),
                                     tr("Replace the list by the game's stock weapons"),
                                     &MainWindow::RestoreDefault));
    fileLayout->addSpacing(8);
    fileLayout->addWidget(makeButton(kSaveButton, tr("Save"),
                                     tr("Save the changes into the mod folder (Ctrl+S)"),
                                     &MainWindow::SaveToMod));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("button%1").arg(kCloseButton));
    close->setAutoDefault(false);
    close->setToolTip(tr("Close the editor (Esc)"));
    connect(close, &QPushButton::clicked, this, &MainWindow::reject);
    fileLayout->addWidget(close);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(weaponGroup);
    buttons->addWidget(moveGroup);
    buttons->addWidget(fileGroup);
    buttons->addStretch(1);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(heading);
    listColumn->addWidget(m_view, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(listColumn, 1);
    body->addLayout(buttons);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(true);
    m_statusText = new QLabel(this);
    // Load notes name files by their full paths and can run long: they are cut at the window's
    // edge rather than making the window wider than the screen, and shown whole in the tooltip.
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_status->addWidget(m_statusText, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addWidget(m_status);
    outer->setContentsMargins(10, 10, 10, 0);

    const struct {
        QKeySequence keys;
        std::function<void()> run;
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveToMod(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenFile(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveFileAs(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_I), [this] { ImportMerge(); }},
        {QKeySequence(Qt::Key_Insert), [this] { NewWeapon(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_D), [this] { CopyWeapon(); }},
        {QKeySequence(Qt::ALT | Qt::Key_Up), [this] { Move(true, 1); }},
        {QKeySequence(Qt::ALT | Qt::Key_Down), [this] { Move(false, 1); }},
        {QKeySequence(Qt::ALT | Qt::Key_PageUp), [this] { Move(true, 10); }},
        {QKeySequence(Qt::ALT | Qt::Key_PageDown), [this] { Move(false, 10); }},
    };
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(s.keys, this);
        connect(shortcut, &QShortcut::activated, this, s.run);
    }

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_syncingSelection)
                    m_document.Select(current.isValid() ? current.row() : -1);
            });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            m_document.Select(index.row());
            EditWeapon();
        }
    });

    m_document.SetSaveProgress(
        [this](int done, int total, mods::SaveStage stage) { ShowSaveProgress(done, total, stage); });

    resize(660, 520);
    RestoreLayout();
    SelectRow(m_document.Selection(), false);
    UpdateStatus();
    m_view->setFocus();
}

MainWindow::~MainWindow() {
    m_document.SetSaveProgress({});
}

QPushButton* MainWindow::Button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

void MainWindow::SetLoadNotes(QString notes) {
    m_loadNotes = std::move(notes);
    // As rich text, so that the tooltip wraps its lines.
    m_statusText->setToolTip(
        m_loadNotes.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(m_loadNotes.toHtmlEscaped()));
    UpdateStatus();
}

void MainWindow::SelectRow(int row, bool scrollTo) {
    m_syncingSelection = true;
    if (row >= 0 && row < m_model.rowCount()) {
        const QModelIndex index = m_model.index(row, 0);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        if (scrollTo)
            m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clear();
    }
    m_syncingSelection = false;
}

void MainWindow::Show(const mods::ListChange& change, bool scrollTo) {
    SelectRow(change.selection, scrollTo);
    UpdateStatus();
}

void MainWindow::UpdateStatus() {
    setWindowModified(m_document.IsModified());
    const int count = m_document.Count();
    QString text = count == 1 ? tr("1 weapon") : tr("%1 weapons").arg(count);
    text += tr("  |  Mod: %1").arg(toolkit::ToQString(m_document.SavedGameName()));
    text += m_document.IsModified() ? tr("  |  Modified") : tr("  |  Saved");
    if (!m_loadNotes.isEmpty())
        text += QStringLiteral("  |  ") + m_loadNotes;
    m_statusText->setText(text);
}

void MainWindow::ShowSaveProgress(int done, int total, mods::SaveStage stage) {
    if (done >= total) {
        m_saveProgress.reset();
        return;
    }
    if (!m_saveProgress) {
        m_saveProgress = std::make_unique<QProgressDialog>(
            tr("Saving the weapons of %1...").arg(toolkit::ToQString(m_document.SavedGameName())), QString(),
            0, total, this);
        m_saveProgress->setWindowTitle(windowTitle().remove(QStringLiteral("[*]")));
        // No Cancel: a save stopped half way would leave the mod neither as it was nor as the list.
        m_saveProgress->setCancelButton(nullptr);
        m_saveProgress->setWindowModality(Qt::WindowModal);
        m_saveProgress->setMinimumDuration(500); // shown only when the save takes a while
    }
    const QString name = toolkit::ToQString(m_document.SavedGameName());
    m_saveProgress->setLabelText(stage == mods::SaveStage::Committing
                                     ? tr("Putting the new files of %1 into place...").arg(name)
                                     : tr("Saving the weapons of %1...").arg(name));
    m_saveProgress->setMaximum(total);
    m_saveProgress->setValue(done);
}

mods::SaveAnswer MainWindow::AskSaveChanges() {
    if (!m_document.NeedsSaveQuestion())
        return mods::SaveAnswer::No;
    switch (m_document.Prompt().AskSaveChanges(m_document.SavedGameName())) {
    case framework::kAnswerYes:
        return mods::SaveAnswer::Yes;
    case framework::kAnswerNo:
        return mods::SaveAnswer::No;
    default:
        return mods::SaveAnswer::Cancel;
    }
}

void MainWindow::NewWeapon() {
    if (!m_newWeapon)
        return;
    Show(m_newWeapon(*this, m_document));
}

void MainWindow::EditWeapon() {
    if (!m_editWeapon || m_document.Selection() < 0)
        return;
    Show(m_editWeapon(*this, m_document));
    m_view->setFocus();
}

void MainWindow::CopyWeapon() {
    Show(m_document.Copy());
}

void MainWindow::DeleteWeapon() {
    Show(m_document.Delete(), true);
}

void MainWindow::Move(bool up, int steps) {
    Show(up ? m_document.MoveUp(steps) : m_document.MoveDown(steps), true);
}

void MainWindow::OpenFile() {
    if (!m_document.SettleUnsavedChanges(AskSaveChanges())) {
        UpdateStatus();
        return;
    }
    files::ChangeFolder(m_document.Settings().openDirectory);
    std::u16string file = m_document.CurrentFilePath();
    if (!framework::ChooseFileToOpen(static_cast<QWidget*>(this), file, nullptr, WeaponFileFilter())) {
        UpdateStatus();
        return;
    }
    Show(m_document.Open(file));
}

void MainWindow::SaveFileAs() {
    files::ChangeFolder(m_document.Settings().saveAsDirectory);
    std::u16string file = m_document.CurrentFilePath();
    if (!framework::ChooseFileToSave(static_cast<QWidget*>(this), file, nullptr, WeaponFileFilter(), u"ini"))
        return;
    Show(m_document.SaveAs(file));
}

void MainWindow::ImportMerge() {
    files::PushFolder();
    files::ChangeFolder(m_document.Settings().importDirectory);
    std::u16string file;
    if (framework::ChooseFileToOpen(static_cast<QWidget*>(this), file, nullptr, WeaponFileFilter()))
        Show(m_document.ImportMerge(file));
    files::PopFolder();
}

void MainWindow::DeleteAll() {
    Show(m_document.DeleteAll(AskSaveChanges()));
}

void MainWindow::RestoreDefault() {
    Show(m_document.RestoreDefault());
}

void MainWindow::SaveToMod() {
    m_document.SaveToMod();
    UpdateStatus();
}

bool MainWindow::TryClose() {
    if (m_closed)
        return true;
    if (!m_document.Close(AskSaveChanges())) {
        UpdateStatus();
        return false;
    }
    SaveLayout();
    m_closed = true;
    return true;
}

void MainWindow::reject() {
    if (TryClose())
        QDialog::reject();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (TryClose())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EditWeapon();
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                DeleteWeapon();
                return true;
            }
        }
    }
    if (watched == m_view && event->type() == QEvent::FocusIn) {
        // Gaining the focus keeps the selection, or selects the last row.
        if (m_document.Selection() < 0) {
            m_document.SelectForFocus();
            SelectRow(m_document.Selection(), true);
        }
    }
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_view->indexAt(mouse->position().toPoint()).isValid()) {
            // A click below the rows keeps the selection, or selects the last row.
            m_view->setFocus(Qt::MouseFocusReason);
            m_document.SelectForFocus();
            SelectRow(m_document.Selection(), true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::RestoreLayout() {
    const QString file = LayoutFile(m_settingsFolder);
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    const QByteArray geometry = settings.value(QStringLiteral("MainWindow/Geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray header = settings.value(QStringLiteral("MainWindow/Columns")).toByteArray();
    if (!header.isEmpty())
        m_view->horizontalHeader()->restoreState(header);
}

void MainWindow::SaveLayout() const {
    const QString file = LayoutFile(m_settingsFolder);
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("MainWindow/Columns"), m_view->horizontalHeader()->saveState());
}

} // namespace sv2::editor
