/*
 * Puts a filtered table, menus and buttons over one weapon document and makes its commands
 * undoable. A command is one QAction found by its id, which menu and button share. A command that
 * changes the list takes the selected row, calls the document and hands the returned change to
 * Record, which pushes the undo step, selects the row and refreshes the status. Rows have two
 * numberings: the document and the commands use list rows, the table uses view rows, and m_filter
 * converts between them. m_syncingSelection and m_applyingFilter hold back the signal handlers
 * while the window itself changes the selection or the filter.
 */
#include "editor/MainWindow.h"

#include "editor/EditorIcon.h"
#include "editor/ListUndoStep.h"
#include "editor/ProblemsPanel.h"
#include "editor/SavePreviewWindow.h"
#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "framework/FileChooser.h"
#include "framework/UserPrompts.h"
#include "platform/HostPaths.h"
#include "toolkit/PlainRowDelegate.h"
#include "toolkit/QtText.h"
#include "toolkit/RowTableView.h"
#include "weapons/WeaponRowText.h"
#include "weapons/WeaponTables.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QUndoStack>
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

// The commands that depend on the order of the rows. This one array decides their menu order, ties
// their shortcuts to the list, keeps their buttons from taking the focus on a click and switches
// them off while the filter hides rows.
constexpr int kMoveIds[] = {kUp1Button, kUp10Button, kDown1Button, kDown10Button};

const framework::FileFilter& WeaponFileFilter() {
    static const framework::FileFilter filter = {{u"Weapon Data Files (*.ini)", u"*.ini"},
                                                 {u"All Files (*.*)", u"*.*"}};
    return filter;
}

// The Data Type column shows one of a few fixed texts: it is made wide enough for the longest of
// them in the user's font, in bold as changed and new rows show it, so that "Cruise Missile" is
// never cut to "Cruise Mis...".
int DataTypeColumnWidth(const QWidget& view) {
    // Measures every type text in bold and adds the margins, but does not go below the column's
    // set width. With a widest text of 100 pixels and a style margin of 2, margin is 3 and the
    // text needs 100 + 6 + 6 = 112; a set width of 120 would then win.
    QFont bold = view.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type)
        widest =
            std::max(widest, metrics.horizontalAdvance(toolkit::ToQString(weapons::WeaponTypeText(type))));
    // The text margin the rows keep on each side, and a little air.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return std::max(weapons::kWeaponColumns[1].width, widest + 2 * margin + 6);
}

// The State column fits its widest text in bold.
int StateColumnWidth(const QWidget& view) {
    // Measured in bold like the type column, but with no set width as a lower limit: a widest text
    // of 50 with a margin of 3 gives 50 + 6 + 10 = 66.
    QFont bold = view.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const auto state : {mods::StockState::Stock, mods::StockState::Changed, mods::StockState::New})
        widest = std::max(widest, metrics.horizontalAdvance(toolkit::ToQString(mods::StockStateText(state))));
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return widest + 2 * margin + 10;
}

// Gives an empty string when there is no settings folder or its path cannot be built or converted.
// RestoreLayout and SaveLayout take that as having nowhere to keep the layout and do nothing.
QString LayoutFile(const std::u16string& folder) {
    std::u16string path;
    if (folder.empty() || !files::JoinPath(u"Skyvane2 WeaponsEditor Window.ini", folder, path))
        return {};
    const auto host = platform::ToHostPath(path);
    return host ? QString::fromStdString(*host) : QString();
}

// The tooltip of a command with its shortcut after it, as the buttons have always shown it.
QString WithKeys(const QString& tip, const QString& keys) {
    return keys.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, keys);
}

} // namespace

// The order of the steps matters. The table gets its model before its selection signals are
// connected, the actions exist before the menus, filter bar and buttons look them up by id, and
// the panels stand before RestoreLayout puts them in place. The document is held by reference and
// must outlive the window.
MainWindow::MainWindow(mods::WeaponDocument& document, std::u16string settingsFolder, QWidget* parent)
    : QMainWindow(parent), m_document(document), m_model(document), m_filter(m_model),
      m_settingsFolder(std::move(settingsFolder)) {
    // Qt shows its modified mark in place of [*] when UpdateStatus calls setWindowModified.
    setWindowTitle(toolkit::ToQString(document.SavedGameName()) + QStringLiteral("[*]"));
    InstallEditorIcon();
    document.SetOwner(static_cast<QWidget*>(this));
    m_undo = new QUndoStack(this);

    m_view = new toolkit::RowTableView(this);
    m_view->setAccessibleName(tr("Weapons"));
    // Rows take their height from the font once, never from their contents. Set before the model,
    // so that the header does not resize and announce every row of a big list once more.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // Hidden before the model too: a visible row header works out its width from the headings
    // of the rows as soon as the model is set.
    m_view->verticalHeader()->hide();
    // Setting the model gives the view a new selection model, so the connections to
    // selectionModel() further down must come after this line.
    m_view->setModel(&m_filter);
    m_view->setItemDelegate(new toolkit::PlainRowDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several weapons may be selected for a batch edit; the other commands act on the current one.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(false);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < weapons::kWeaponColumnCount; ++c)
        m_view->setColumnWidth(c, weapons::kWeaponColumns[static_cast<std::size_t>(c)].width);
    // Set after the loop, which has just given this column its fixed width.
    m_view->setColumnWidth(1, DataTypeColumnWidth(*m_view));
    m_view->setColumnWidth(toolkit::WeaponTableModel::kStateColumn, StateColumnWidth(*m_view));
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Both are watched because key presses and focus changes reach the view itself, while mouse
    // presses reach its viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // The menus and the buttons find their actions by id, and Action gives null for an id not yet
    // entered, so the actions are built first.
    BuildActions();
    BuildTableActions();
    BuildMenus();

    auto* heading = new QLabel(tr("Weapon Data Editor"), this);
    heading->setBuddy(m_view);

    auto* weaponGroup = new QGroupBox(this);
    auto* weaponLayout = new QVBoxLayout(weaponGroup);
    for (int id : {kNewButton, kEditButton, kCopyButton, kDeleteButton})
        weaponLayout->addWidget(MakeButton(id));

    auto* moveGroup = new QGroupBox(this);
    auto* moveLayout = new QGridLayout(moveGroup);
    moveLayout->addWidget(MakeButton(kUp1Button), 0, 0);
    moveLayout->addWidget(MakeButton(kUp10Button), 0, 1);
    moveLayout->addWidget(MakeButton(kDown1Button), 1, 0);
    moveLayout->addWidget(MakeButton(kDown10Button), 1, 1);

    auto* fileGroup = new QGroupBox(this);
    auto* fileLayout = new QVBoxLayout(fileGroup);
    for (int id : {kOpenButton, kSaveAsButton, kImportButton})
        fileLayout->addWidget(MakeButton(id));
    fileLayout->addSpacing(8);
    for (int id : {kDeleteAllButton, kRestoreButton})
        fileLayout->addWidget(MakeButton(id));
    fileLayout->addSpacing(8);
    fileLayout->addWidget(MakeButton(kSaveButton));
    fileLayout->addWidget(MakeButton(kCloseButton));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(weaponGroup);
    buttons->addWidget(moveGroup);
    buttons->addWidget(fileGroup);
    buttons->addStretch(1);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(heading);
    listColumn->addWidget(BuildFilterBar());
    listColumn->addWidget(m_view, 1);

    auto* central = new QWidget(this);
    auto* body = new QHBoxLayout(central);
    body->addLayout(listColumn, 1);
    body->addLayout(buttons);
    body->setContentsMargins(10, 6, 10, 0);
    setCentralWidget(central);
    BuildProblemsPanel();

    statusBar()->setSizeGripEnabled(true);
    m_statusText = new QLabel(this);
    // Load notes name files by their full paths and can run long: they are cut at the window's
    // edge rather than making the window wider than the screen, and shown whole in the tooltip.
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_statusText, 1);

    // Tab order: filter bar, list, then the buttons in their columns.
    setTabOrder(m_filterText, m_filterType);
    setTabOrder(m_filterType, m_filterStation);
    setTabOrder(m_filterStation, m_filterChanged);
    setTabOrder(m_filterChanged, m_view);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Ctrl+arrows move the current row without selecting it: the document's
        // selection is the weapon the commands act on, the current row when selected.
        if (!m_syncingSelection)
            m_document.Select(SelectedListRow());
        UpdateActions();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_syncingSelection)
            m_document.Select(SelectedListRow());
        UpdateActions();
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            // The clicked index belongs to the filter, so its row is turned into a list row first.
            // Selecting it makes it the weapon that EditWeapon then picks up.
            SelectListRow(m_filter.ToListRow(index.row()), false);
            EditWeapon();
        }
    });
    // Rows the filter lets in or out as the list changes keep the counts and the actions right.
    // A new filter reports its rows range by range; it updates the status once when it is done.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(&m_filter, signal, this, [this] {
            if (!m_applyingFilter)
                UpdateStatus();
        });
    }
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_applyingFilter)
            UpdateStatus();
    });
    // Pushing, undoing and redoing move the stack's index, so the title, the counts and the clean
    // mark follow each of them from this one connection.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { SyncCleanState(); });

    m_document.SetSaveProgress(
        [this](int done, int total, mods::SaveStage stage) { ShowSaveProgress(done, total, stage); });

    resize(760, 560);
    // Comes after the default size and the computed column widths, so that a stored layout wins
    // over both.
    RestoreLayout();
    // Takes over the row the document already has selected; if there is none, the table's
    // selection is cleared.
    SelectListRow(m_document.Selection(), false);
    UpdateStatus();
    m_view->setFocus();
}

MainWindow::~MainWindow() {
    // The callback holds this window's address, and the document may go on after the window is
    // gone.
    m_document.SetSaveProgress({});
    // The steps hold records and refer to the document: they go before the window's members.
    m_undo->clear();
}

// Starts the file chooser in the remembered folder. If none is remembered, or it does not resolve,
// the current folder is used instead.
std::u16string MainWindow::ChooserFolder(std::u16string_view remembered) {
    std::u16string folder;
    if (remembered.empty() || !files::ResolveFolder(remembered, folder))
        files::GetCurrentFolder(folder, std::u16string::npos);
    return folder;
}

// Makes the action for one command and enters it under its id. The tooltip shows shownKeys if
// given, otherwise the first of the command's shortcuts, otherwise no keys at all. The status tip
// keeps the plain text, from which UpdateActions later rebuilds the tooltips of the move commands.
QAction* MainWindow::AddCommand(const Command& command, QWidget* scope, const QString& shownKeys) {
    auto* action = new QAction(command.text, this);
    action->setShortcuts(command.keys);
    // A command scoped to the window answers wherever the focus is within it; one scoped to
    // another widget answers while that widget or a child of it has the focus.
    action->setShortcutContext(scope == this ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    const QString keys = !shownKeys.isEmpty()     ? shownKeys
                         : command.keys.isEmpty() ? QString()
                                                  : command.keys.front().toString(QKeySequence::NativeText);
    action->setToolTip(WithKeys(command.tip, keys));
    action->setStatusTip(command.tip);
    connect(action, &QAction::triggered, this, command.run);
    // The shortcut's context is judged by the widgets the action is added to, so the action has to
    // be added to scope and not merely be owned by the window.
    scope->addAction(action);
    // Ids must differ from one another: a repeated one would take the earlier action's place here,
    // and MakeButton builds the button's object name from the same number.
    m_actions[command.id] = action;
    return action;
}

void MainWindow::BuildActions() {
    const Command specs[] = {
        {kNewButton,
         tr("&New Weapon"),
         tr("New weapon"),
         {QKeySequence(Qt::Key_Insert)},
         [this] { NewWeapon(); }},
        {kEditButton, tr("&Edit Weapon"), tr("Edit the selected weapon"), {}, [this] { EditWeapon(); }},
        {kCopyButton,
         tr("&Copy Weapon"),
         tr("Copy the selected weapon"),
         {QKeySequence(Qt::CTRL | Qt::Key_D)},
         [this] { CopyWeapon(); }},
        {kDeleteButton,
         tr("&Delete Weapon"),
         tr("Delete the selected weapon"),
         {QKeySequence(Qt::Key_Delete)},
         [this] { DeleteWeapon(); }},
        {kUp1Button,
         tr("&Up 1"),
         tr("Move up one row"),
         {QKeySequence(Qt::ALT | Qt::Key_Up)},
         [this] { Move(true, 1); }},
        {kUp10Button,
         tr("U&p 10"),
         tr("Move up ten rows"),
         {QKeySequence(Qt::ALT | Qt::Key_PageUp)},
         [this] { Move(true, 10); }},
        {kDown1Button,
         tr("Dn &1"),
         tr("Move down one row"),
         {QKeySequence(Qt::ALT | Qt::Key_Down)},
         [this] { Move(false, 1); }},
        {kDown10Button,
         tr("Dn 1&0"),
         tr("Move down ten rows"),
         {QKeySequence(Qt::ALT | Qt::Key_PageDown)},
         [this] { Move(false, 10); }},
        {kOpenButton,
         tr("&Open DAT/INI"),
         tr("Replace the list by a weapon list INI"),
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         [this] { OpenFile(); }},
        {kSaveAsButton,
         tr("Save &DAT/INI"),
         tr("Write the list as a list file and a list INI"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         [this] { SaveFileAs(); }},
        {kImportButton,
         tr("&Import/Merge"),
         tr("Add the weapons of a list INI whose names are new"),
         {QKeySequence(Qt::CTRL | Qt::Key_I)},
         [this] { ImportMerge(); }},
        {kDeleteAllButton, tr("Delete &All"), tr("Delete every weapon"), {}, [this] { DeleteAll(); }},
        {kRestoreButton,
         tr("&Restore Default"),
         tr("Replace the list by the game's stock weapons"),
         {},
         [this] { RestoreDefault(); }},
        {kSaveButton,
         tr("&Save"),
         tr("Save the changes into the mod folder"),
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         [this] { SaveToMod(); }},
        {kCloseButton,
         tr("&Close"),
         tr("Close the editor"),
         {QKeySequence(Qt::Key_Escape)},
         [this] {
             // Escape in the filter box clears the filter first.
             if (m_filterText->hasFocus() && !m_filterText->text().isEmpty()) {
                 m_filterText->clear();
                 return;
             }
             close();
         }},
        {kRevertCommand,
         tr("&Revert to Stock..."),
         tr("Make the selected weapon an exact copy of the game's stock weapon of its name"),
         {},
         [this] { RevertToStock(); }},
        {kPreviewCommand,
         tr("&Preview Save..."),
         tr("Show what a save into the mod folder would write"),
         {},
         [this] { PreviewSave(); }},
        {kFindCommand,
         tr("&Filter..."),
         tr("Filter the list by name"),
         {QKeySequence(Qt::CTRL | Qt::Key_F)},
         [this] { FocusFilter(); }},
        {kClearFilterCommand,
         tr("C&lear Filter"),
         tr("Show every weapon"),
         {},
         [this] {
             // One pass of the filter for the four boxes, not one for each.
             {
                 // With its signals blocked, a box calls neither ApplyFilter nor the link between
                 // the check box and its menu item.
                 const QSignalBlocker text(m_filterText), type(m_filterType), station(m_filterStation),
                     changed(m_filterChanged);
                 m_filterText->clear();
                 m_filterType->setCurrentIndex(0);
                 m_filterStation->setCurrentIndex(0);
                 m_filterChanged->setChecked(false);
                 // Cleared by hand because the check box's toggled signal, which normally carries
                 // the state over to the menu item, is blocked here.
                 Action(kChangedOnlyCommand)->setChecked(false);
             }
             ApplyFilter();
         }},
    };
    for (const Command& spec : specs) {
        // Alt+arrows move rows only while the list has the focus: in the filter's lists they
        // open the list, as everywhere else.
        const bool moves = std::find(std::begin(kMoveIds), std::end(kMoveIds), spec.id) != std::end(kMoveIds);
        // Edit has no shortcut of its own, because eventFilter handles Enter in the list; its
        // tooltip names the key all the same.
        AddCommand(spec, moves ? static_cast<QWidget*>(m_view) : this,
                   spec.id == kEditButton ? tr("Enter") : QString());
    }
    auto* changedOnly = new QAction(tr("&Changed Only"), this);
    changedOnly->setCheckable(true);
    changedOnly->setToolTip(tr("Show only the weapons that differ from stock or are new"));
    // Entered directly, not through AddCommand, as it has a checked state and nothing to run.
    // BuildFilterBar ties it to the check box, so it must exist before the filter bar is built.
    m_actions[kChangedOnlyCommand] = changedOnly;

    // Actions made by the stack enable themselves and add the step's name to their text, so
    // UpdateActions has nothing to do for them.
    m_undoAction = m_undo->createUndoAction(this, tr("Undo"));
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction = m_undo->createRedoAction(this, tr("Redo"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {m_undoAction, m_redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

// The menus hold the same QAction objects that the buttons trigger, so a command that is disabled
// or gets a new tooltip changes in both places. Filter stands in two menus as one action.
void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    for (int id : {kOpenButton, kSaveAsButton, kImportButton})
        file->addAction(Action(id));
    file->addSeparator();
    file->addAction(Action(kExportCsvCommand));
    file->addAction(Action(kImportCsvCommand));
    file->addSeparator();
    file->addAction(Action(kPreviewCommand));
    file->addAction(Action(kSaveButton));
    file->addSeparator();
    file->addAction(Action(kRestoreButton));
    file->addSeparator();
    file->addAction(Action(kCloseButton));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);
    edit->addSeparator();
    edit->addAction(Action(kFindCommand));

    m_weaponMenu = menuBar()->addMenu(tr("&Weapon"));
    for (int id : {kNewButton, kEditButton, kCopyButton, kDeleteButton})
        m_weaponMenu->addAction(Action(id));
    m_weaponMenu->addSeparator();
    for (int id : kMoveIds)
        m_weaponMenu->addAction(Action(id));
    m_weaponMenu->addSeparator();
    m_weaponMenu->addAction(Action(kBatchEditCommand));
    m_weaponMenu->addAction(Action(kRevertCommand));
    m_weaponMenu->addAction(Action(kDeleteAllButton));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(Action(kFindCommand));
    view->addAction(Action(kChangedOnlyCommand));
    view->addAction(Action(kClearFilterCommand));
    view->addSeparator();
    view->addAction(Action(kProblemsCommand));
    // Qt menus hide tooltips unless told otherwise; here they also say why the move commands are
    // off while the filter hides rows.
    for (QMenu* menu : {file, edit, m_weaponMenu, view})
        menu->setToolTipsVisible(true);
}

QWidget* MainWindow::BuildFilterBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_filterText = new QLineEdit(bar);
    m_filterText->setPlaceholderText(tr("Filter by name"));
    m_filterText->setClearButtonEnabled(true);
    m_filterText->setToolTip(
        tr("Show the weapons whose name or full name holds this text (Ctrl+F; Esc clears)"));
    m_filterText->installEventFilter(this);
    auto* label = new QLabel(tr("F&ilter:"), bar);
    label->setBuddy(m_filterText);

    m_filterType = new QComboBox(bar);
    // Each entry carries the value the filter works with, -1 for no limit, so ApplyFilter reads
    // the data and does not depend on the entries' positions.
    m_filterType->addItem(tr("All types"), -1);
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type)
        m_filterType->addItem(toolkit::ToQString(weapons::WeaponTypeText(type)), type);
    m_filterType->setToolTip(tr("Show one type of weapon"));

    m_filterStation = new QComboBox(bar);
    m_filterStation->addItem(tr("All station classes"), -1);
    // The data is the number of the bit, not its mask: the third class carries 2, not 4.
    for (std::size_t bit = 0; bit < weapons::kStationClassTexts.size(); ++bit)
        m_filterStation->addItem(toolkit::ToQString(weapons::kStationClassTexts[bit]), static_cast<int>(bit));
    m_filterStation->setToolTip(tr("Show the weapons that fit this station class"));

    m_filterChanged = new QCheckBox(tr("Changed only"), bar);
    m_filterChanged->setToolTip(Action(kChangedOnlyCommand)->toolTip());

    layout->addWidget(label);
    layout->addWidget(m_filterText, 1);
    layout->addWidget(m_filterType);
    layout->addWidget(m_filterStation);
    layout->addWidget(m_filterChanged);

    connect(m_filterText, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(m_filterType, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    connect(m_filterStation, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    // The check box and the menu item set one another. The round ends by itself, since setting a
    // state that already holds emits no toggled, and so ApplyFilter runs once for a click on
    // either.
    connect(m_filterChanged, &QCheckBox::toggled, this, [this](bool on) {
        Action(kChangedOnlyCommand)->setChecked(on);
        ApplyFilter();
    });
    connect(Action(kChangedOnlyCommand), &QAction::toggled, m_filterChanged, &QCheckBox::setChecked);
    // Enter in the filter box edits the weapon it found (the selected one, else the first shown).
    connect(m_filterText, &QLineEdit::returnPressed, this, [this] {
        if (SelectedListRow() < 0 && m_filter.rowCount() > 0)
            SelectListRow(m_filter.ToListRow(0), true);
        if (SelectedListRow() >= 0)
            EditWeapon();
    });
    return bar;
}

// Makes a button that stands for an action already entered under id; an unknown id would give a
// null action here. The caption is iconText, which drops the mnemonic sign and a trailing
// ellipsis: "&New Weapon" becomes "New Weapon", so the button claims no Alt letter.
QPushButton* MainWindow::MakeButton(int id) {
    QAction* action = Action(id);
    auto* button = new QPushButton(action->iconText(), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setAutoDefault(false);
    button->setDefault(false);
    // A click on a move button leaves the focus in the list, where Alt+arrows move rows; Tab still
    // reaches the buttons.
    if (std::find(std::begin(kMoveIds), std::end(kMoveIds), id) != std::end(kMoveIds))
        button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    // The click runs the action and not the command itself, so a disabled action does nothing,
    // whichever way it is reached.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // An action does not update a plain push button, so its enabled state and tooltip are copied
    // over whenever it changes.
    connect(action, &QAction::changed, button, [button, action] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->toolTip());
    });
    return button;
}

// Finds the button by the object name MakeButton gave it; null for a command that has no button.
QPushButton* MainWindow::Button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

// Null for an id that was not entered. Callers use the result without a check, so they must pass
// ids whose actions have been built.
QAction* MainWindow::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainWindow::SetLoadNotes(QString notes) {
    m_loadNotes = std::move(notes);
    // As rich text, so that the tooltip wraps its lines.
    m_statusText->setToolTip(
        m_loadNotes.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(m_loadNotes.toHtmlEscaped()));
    // The notes are part of the status line, so the line is built again.
    UpdateStatus();
}

// Gives the list row of the current weapon, or -1 when there is no current row or it is not
// selected, as after Ctrl+arrow has moved it off the selection.
int MainWindow::SelectedListRow() const {
    const QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndex current = selection->currentIndex();
    return current.isValid() && selection->isRowSelected(current.row()) ? m_filter.ToListRow(current.row())
                                                                        : -1;
}

// Gives the selected weapons as ascending list rows without repeats, whatever order they were
// selected in: view ranges 5-6 and 2-3, with no filter, give 2, 3, 5, 6.
std::vector<int> MainWindow::SelectedListRows() const {
    // The view selects whole rows, so every range of the selection is a run of whole rows; read
    // straight from the ranges, a selection of every row of a long list costs a pass over its
    // rows, where asking the model row by row whether it is selected costs many.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(m_filter.ToListRow(row));
    }
    // A view row without a list row comes back as -1 and is no weapon to act on.
    std::erase(rows, -1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// A row out of range, such as -1 for no selection, gives an empty name, so commands can build
// their step name without checking the row first.
QString MainWindow::WeaponNameAt(int row) const {
    return row >= 0 && row < m_document.Count()
               ? toolkit::ToQString(weapons::FieldText(m_document.At(row).common.TypeName))
               : QString();
}

// Makes row the one selected weapon in both the table and the document. A row of -1, or one the
// filter hides, leaves both with no selection.
void MainWindow::SelectListRow(int row, bool scrollTo) {
    // Keeps the selection handlers from writing half-done states into the document; it is set once
    // below, when the table has settled.
    m_syncingSelection = true;
    const int viewRow = m_filter.ToViewRow(row);
    if (viewRow >= 0) {
        const QModelIndex index = m_filter.index(viewRow, 0);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        if (scrollTo)
            m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clear();
    }
    // A weapon the filter hides is not selected: no command may act on what the user cannot see.
    m_document.Select(viewRow >= 0 ? row : -1);
    m_syncingSelection = false;
    UpdateActions();
}

// Selects several list rows at once and makes current the current one. If current is hidden or not
// among them, the first of the rows that is shown takes its place.
void MainWindow::SelectListRows(const std::vector<int>& rows, int current) {
    // Rows next to each other in the view go in as one range: selecting every row of a long list
    // is then one range, not one per row.
    QItemSelection selection;
    int currentViewRow = -1;
    int first = -1;
    int last = -1;
    const auto addRun = [&] {
        if (first >= 0)
            selection.select(m_filter.index(first, 0), m_filter.index(last, m_filter.columnCount() - 1));
    };
    // Runs are joined when view rows follow one another: 2, 3, 4, 7 become the ranges 2-4 and 7-7.
    // Rows in another order are still selected, only in more ranges.
    for (int row : rows) {
        const int viewRow = m_filter.ToViewRow(row);
        if (viewRow < 0)
            continue;
        if (first >= 0 && viewRow == last + 1) {
            last = viewRow;
        } else {
            addRun();
            first = last = viewRow;
        }
        if (currentViewRow < 0 || row == current)
            currentViewRow = viewRow;
    }
    // The loop adds a run when the next one begins, so the last run is still open here.
    addRun();
    if (currentViewRow < 0) {
        // None of them is shown: the document's own selection, as its last command left it,
        // unless the filter hides that too.
        SelectListRow(m_document.Selection(), true);
        return;
    }
    m_syncingSelection = true;
    const QModelIndex index = m_filter.index(currentViewRow, 0);
    // NoUpdate moves the current row without touching the selection, which the next call then
    // replaces as a whole.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(selection,
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    // The document knows one selected row, so it gets the current one; the full set lives in the
    // table's selection.
    m_document.Select(m_filter.ToListRow(currentViewRow));
    m_syncingSelection = false;
    UpdateActions();
}

void MainWindow::SelectForFocus() {
    // Gaining the focus keeps the selection, or selects the last row shown.
    if (SelectedListRow() < 0 && m_filter.rowCount() > 0)
        SelectListRow(m_filter.ToListRow(m_filter.rowCount() - 1), true);
}

// Brings the window in line with a change that has already been made. Record uses it when there is
// nothing to undo, and the undo steps call it after each undo or redo.
void MainWindow::Show(const mods::ListChange& change, bool scrollTo) {
    SelectListRow(change.selection, scrollTo);
    UpdateStatus();
}

// Takes the result of a command that has already run. A change of kind None, or one that leaves
// the list in the state it had, is shown but gets no undo step, so a cancelled command leaves no
// trace in the undo menu. selectionBefore is the row an undo selects again.
void MainWindow::Record(mods::ListChange change, const QString& stepName, int selectionBefore,
                        bool scrollTo) {
    if (change.kind == Kind::None || change.before == change.after) {
        Show(change, scrollTo);
        return;
    }
    // A save that ran inside the command (Yes to the question) left the stack where the list was
    // saved.
    if (change.before == m_document.SavedState())
        m_undo->setClean();
    // Read now, because change is moved into the step on the next line.
    const int selection = change.selection;
    // push calls the step's redo at once; ListUndoStep lets that first call pass, since the
    // command has already changed the list.
    m_undo->push(new ListUndoStep(m_document, std::move(change), selectionBefore, stepName,
                                  [this](const mods::ListChange& c) { Show(c, true); }));
    // Selected again with the caller's choice of scrolling; undo and redo scroll to the row in
    // every case.
    SelectListRow(selection, scrollTo);
    UpdateStatus();
}

// Carries the document's saved state over to the undo stack, for instance after a save. setClean
// leaves the index where it is, so it does not set off the indexChanged handler that calls this
// method.
void MainWindow::SyncCleanState() {
    if (!m_document.IsModified() && !m_undo->isClean())
        m_undo->setClean();
    UpdateStatus();
}

void MainWindow::ApplyFilter() {
    // Both selections are read before the filter changes, because rows leaving the view drop out
    // of its selection and the handlers pass that on to the document. If no row is selected in the
    // table, the document's own selection is used.
    const int selected = SelectedListRow() >= 0 ? SelectedListRow() : m_document.Selection();
    const std::vector<int> rows = SelectedListRows();
    WeaponFilterSettings settings;
    settings.text = m_filterText->text();
    settings.type = m_filterType->currentData().toInt();
    settings.stationClass = m_filterStation->currentData().toInt();
    settings.changedOnly = m_filterChanged->isChecked();
    // A new filter can add and remove rows in many ranges; while this is set, their signals skip
    // the status update, which is made once at the end.
    m_applyingFilter = true;
    m_filter.SetFilter(std::move(settings));
    m_applyingFilter = false;
    // The selected weapons stay selected while they are shown, so that a batch edit chosen in a
    // filtered list still has them all when the filter is cleared; with none of them shown, the
    // first weapon shown is selected.
    const bool anyShown =
        std::any_of(rows.begin(), rows.end(), [this](int row) { return m_filter.ToViewRow(row) >= 0; });
    // Three cases follow. With rows 3, 8 and 9 selected and 8 still shown, the first restores what
    // is visible of them. A single selected row that is still shown is kept by the second.
    // Otherwise the first row shown is taken, or none if the list is empty.
    if (rows.size() > 1 && anyShown)
        SelectListRows(rows, selected);
    else if (m_filter.ToViewRow(selected) >= 0)
        SelectListRow(selected, true);
    else
        SelectListRow(m_filter.rowCount() > 0 ? m_filter.ToListRow(0) : -1, true);
    UpdateStatus();
}

// Works out what can be done with the present selection and filter. It runs on each selection
// change and at the end of UpdateStatus, so it changes actions but not the selection.
void MainWindow::UpdateActions() {
    const bool selected = SelectedListRow() >= 0;
    for (int id : {kEditButton, kCopyButton, kDeleteButton})
        Action(id)->setEnabled(selected);
    const bool hidden = m_filter.HidesRows();
    for (int id : kMoveIds) {
        QAction* action = Action(id);
        action->setEnabled(selected && !hidden);
        // Starts from the status tip, which keeps the plain text; starting from the tooltip would
        // add the keys or the explanation again on each call.
        const QString tip = action->statusTip();
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(
            hidden ? tr("%1: off while the filter hides weapons, so that the list keeps its order "
                        "where you cannot see it (clear the filter to move)")
                         .arg(tip)
                   : WithKeys(tip, keys));
    }
    const int row = SelectedListRow();
    // RevertToStock tests the same condition before it acts, so the two have to be changed
    // together.
    Action(kRevertCommand)->setEnabled(row >= 0 && m_document.StateOf(row) == mods::StockState::Changed);
    Action(kPreviewCommand)->setEnabled(m_document.HasStockWeapons());
    // Asks for a selection of any kind, not for a current selected row: a batch edit works on the
    // selected set, which remains when Ctrl+arrow moves the current row away from it.
    Action(kBatchEditCommand)->setEnabled(m_view->selectionModel()->hasSelection());
}

// Rebuilds the title mark and the status line from the document and the filter, then updates the
// actions, so a caller needs no UpdateActions after it. With 3 of 40 weapons shown, the line
// begins "3 of 40 weapons"; with none hidden it begins "40 weapons".
void MainWindow::UpdateStatus() {
    setWindowModified(m_document.IsModified());
    const int count = m_document.Count();
    QString text;
    if (m_filter.HidesRows())
        text = tr("%1 of %2 weapons").arg(m_filter.rowCount()).arg(count);
    else
        text = count == 1 ? tr("1 weapon") : tr("%1 weapons").arg(count);
    text += tr("  |  Mod: %1").arg(toolkit::ToQString(m_document.SavedGameName()));
    text += m_document.IsModified() ? tr("  |  Modified") : tr("  |  Saved");
    if (!m_loadNotes.isEmpty())
        text += QStringLiteral("  |  ") + m_loadNotes;
    m_statusText->setText(text);
    UpdateActions();
}

void MainWindow::ShowSaveProgress(int done, int total, mods::SaveStage stage) {
    // Reaching the total ends the display, and the next report below it makes a new dialog. A save
    // with nothing to do, 0 of 0, makes none.
    if (done >= total) {
        m_saveProgress.reset();
        return;
    }
    if (!m_saveProgress) {
        m_saveProgress = std::make_unique<QProgressDialog>(
            tr("Saving the weapons of %1...").arg(toolkit::ToQString(m_document.SavedGameName())), QString(),
            0, total, this);
        // windowTitle still holds the [*] placeholder, which would otherwise be copied along;
        // without it the title is the saved game's name.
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
    // The total is set anew on each report, before the value, so that the value is measured
    // against the total it came with.
    m_saveProgress->setMaximum(total);
    // On a modal progress dialog setValue also handles waiting events, which is how it appears and
    // repaints while the save occupies this thread.
    m_saveProgress->setValue(done);
}

void MainWindow::NewWeapon() {
    if (!m_newWeapon)
        return;
    const int before = SelectedListRow();
    mods::ListChange change = m_newWeapon(*this, m_document);
    // Only an insertion has a new row to name. Otherwise the name stays empty, which does no harm
    // when the kind is None, as Record then makes no step.
    const QString name = change.kind == Kind::Inserted ? WeaponNameAt(change.first) : QString();
    Record(std::move(change), tr("New %1").arg(name), before, true);
}

void MainWindow::EditWeapon() {
    const int row = SelectedListRow();
    if (!m_editWeapon || row < 0)
        return;
    // The editing callback is given the document but no row, so the document's selection has to be
    // this weapon.
    m_document.Select(row);
    // Read before the edit, which may change the name; the undo text uses the old one.
    const QString name = WeaponNameAt(row);
    Record(m_editWeapon(*this, m_document), tr("Edit %1").arg(name), row);
    // The focus goes back to the list, where Enter and the move shortcuts work, even if the edit
    // was started from a button or the filter box.
    m_view->setFocus();
}

void MainWindow::CopyWeapon() {
    const int row = SelectedListRow();
    Record(m_document.Copy(row), tr("Copy %1").arg(WeaponNameAt(row)), row);
}

void MainWindow::DeleteWeapon() {
    const int row = SelectedListRow();
    // Read before the deletion, after which the row is gone or holds the next weapon.
    const QString name = WeaponNameAt(row);
    Record(m_document.Delete(row), tr("Delete %1").arg(name), row, true);
}

void MainWindow::Move(bool up, int steps) {
    // The order of rows the filter hides would change unseen.
    if (m_filter.HidesRows())
        return;
    const int row = SelectedListRow();
    // Read before the move, which puts another weapon at this row.
    const QString name = WeaponNameAt(row);
    Record(up ? m_document.MoveUp(row, steps) : m_document.MoveDown(row, steps),
           up ? tr("Move %1 Up").arg(name) : tr("Move %1 Down").arg(name), row, true);
}

// Replaces one weapon by its stock version after asking. It goes on only for a weapon in the
// Changed state, as the menu item does, and only on a Yes.
void MainWindow::RevertToStock() {
    const int row = SelectedListRow();
    if (row < 0 || m_document.StateOf(row) != mods::StockState::Changed)
        return;
    // An owned copy, because the revert replaces the record, and the step name further down is
    // built in the same call, where C++ fixes no order between the arguments.
    const std::u16string name(weapons::FieldText(m_document.At(row).common.TypeName));
    // Asked through the prompts directly: the message-box helpers report only that a box was shown.
    framework::IUserPrompts* prompts = framework::GetUserPrompts();
    const std::u16string question =
        u"Revert " + name + u" to the game's stock weapon? Every value of the weapon is replaced.";
    const int answer =
        prompts ? prompts->ShowMessage(static_cast<QWidget*>(this), m_document.Prompt().Title(), question,
                                       {framework::MessageButtons::YesNo, framework::MessageIcon::Question})
                : 0;
    if (answer != framework::kAnswerYes)
        return;
    Record(m_document.RevertToStock(row), tr("Revert %1 to Stock").arg(toolkit::ToQString(name)), row);
}

void MainWindow::OpenFile() {
    // Unsaved changes are dealt with before a file is chosen. If that does not succeed, the list
    // stays and no file is asked for.
    if (!m_document.SettleUnsavedChanges(m_document.AskSaveChanges())) {
        UpdateStatus();
        return;
    }
    // Settling the changes may have saved the list, so the stack learns of the clean state before
    // the file's list replaces it.
    SyncCleanState();
    std::u16string file = m_document.CurrentFilePath();
    if (!framework::ChooseFileToOpen(static_cast<QWidget*>(this),
                                     ChooserFolder(m_document.Settings().openDirectory), file, nullptr,
                                     WeaponFileFilter())) {
        UpdateStatus();
        return;
    }
    const int before = SelectedListRow();
    // Done in a statement of its own, so that the step name on the next line reads the current
    // path after the file has been opened.
    mods::ListChange change = m_document.Open(file);
    Record(std::move(change), tr("Open %1").arg(toolkit::ToQString(m_document.CurrentFilePath())), before);
}

void MainWindow::SaveFileAs() {
    std::u16string file = m_document.CurrentFilePath();
    if (!framework::ChooseFileToSave(static_cast<QWidget*>(this),
                                     ChooserFolder(m_document.Settings().saveAsDirectory), file, nullptr,
                                     WeaponFileFilter(), u"ini"))
        return;
    // Goes to Show and not to Record: writing the list out adds no undo step.
    Show(m_document.SaveAs(file));
}

void MainWindow::ImportMerge() {
    std::u16string file;
    if (framework::ChooseFileToOpen(static_cast<QWidget*>(this),
                                    ChooserFolder(m_document.Settings().importDirectory), file, nullptr,
                                    WeaponFileFilter())) {
        const int before = SelectedListRow();
        mods::ListChange change = m_document.ImportMerge(file);
        // The list shows the new weapons at its end, out of sight in a long list, and a file with
        // none changes nothing: the status bar says which it was.
        const int added = change.kind == Kind::Inserted ? change.count : 0;
        Record(std::move(change), tr("Import/Merge"), before);
        // A temporary message covers the status text for five seconds, after which the counts and
        // load notes show again.
        statusBar()->showMessage(
            added == 0   ? tr("%1 holds no weapon with a new name: nothing was added").arg(FileNameOf(file))
            : added == 1 ? tr("Added 1 new weapon from %1").arg(FileNameOf(file))
                         : tr("Added %1 new weapons from %2").arg(added).arg(FileNameOf(file)),
            5000);
    }
}

// The save question comes first. If its answer saves the list, the deletion starts from the saved
// state, and Record marks that point clean before pushing the step, so undoing Delete All leads
// back to an unmodified list.
void MainWindow::DeleteAll() {
    const int before = SelectedListRow();
    Record(m_document.DeleteAll(m_document.AskSaveChanges()), tr("Delete All"), before);
    SyncCleanState();
}

void MainWindow::RestoreDefault() {
    const int before = SelectedListRow();
    Record(m_document.RestoreDefault(), tr("Restore Default"), before);
}

void MainWindow::SaveToMod() {
    m_document.SaveToMod();
    // A save leaves the stack's index alone and so sends no indexChanged; the clean mark and the
    // title have to be updated from here.
    SyncCleanState();
    // States against stock do not change, but the rows the mod now holds may: repaint them.
    m_view->viewport()->update();
}

void MainWindow::PreviewSave() {
    if (!m_document.HasStockWeapons())
        return;
    SavePreviewWindow preview(m_document, this);
    if (preview.exec() == QDialog::Accepted) {
        // Saves with the plan held by the preview window, which therefore has to be in scope until
        // the call returns.
        m_document.SaveToMod(preview.Plan());
        SyncCleanState();
    }
}

void MainWindow::FocusFilter() {
    m_filterText->setFocus(Qt::ShortcutFocusReason);
    m_filterText->selectAll();
}

// Asks about unsaved changes and closes the document, and says whether the window may go. Once it
// has succeeded, later calls answer true at once, so a second close event neither asks again nor
// closes the document twice.
bool MainWindow::TryClose() {
    if (m_closed)
        return true;
    if (!m_document.Close(m_document.AskSaveChanges())) {
        UpdateStatus();
        return false;
    }
    SaveLayout();
    m_closed = true;
    return true;
}

// Shows the window and returns after it has closed, running an event loop of its own in between.
void MainWindow::RunUntilClosed() {
    show();
    // If the window is closed already, Closed has been sent, and a loop started now would wait for
    // a signal that has passed.
    if (m_closed)
        return;
    QEventLoop loop;
    connect(this, &MainWindow::Closed, &loop, &QEventLoop::quit);
    loop.exec();
}

// Escape, the Close button and the window's close box all end up here. Closed goes out only after
// an accepted close and ends the loop in RunUntilClosed.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (TryClose()) {
        event->accept();
        Q_EMIT Closed();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, so both forms count as plain Enter;
        // with Ctrl, Shift or Alt held the key goes on to the view.
        if ((key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            EditWeapon();
            return true;
        }
    }
    if (watched == m_filterText && event->type() == QEvent::KeyPress) {
        // Down from the filter goes into the list it filters.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            m_view->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Not consumed: the view still needs the event for its own focus handling.
    if (watched == m_view && event->type() == QEvent::FocusIn)
        SelectForFocus();
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_view->indexAt(mouse->position().toPoint()).isValid()) {
            // A click below the rows keeps the selection, or selects the last row.
            m_view->setFocus(Qt::MouseFocusReason);
            SelectForFocus();
            // Consumed, because in extended selection mode the view would clear the selection on a
            // press beside the rows.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Reads back what SaveLayout stored. A part that is missing, as on a first start, leaves the
// constructor's default in place. The key names must match those in SaveLayout.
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
    // Where the docked panels stand and whether they are shown.
    const QByteArray docks = settings.value(QStringLiteral("MainWindow/Docks")).toByteArray();
    if (!docks.isEmpty()) {
        restoreState(docks);
        // The menu item's check mark has to follow the restored panel. isHidden is asked because
        // the main window is not shown yet, and isVisible would be false for any panel in it.
        Action(kProblemsCommand)->setChecked(!m_problems->isHidden());
    }
}

// Called from TryClose once the document has closed, so a refused close stores nothing. Without a
// settings folder the layout is not kept.
void MainWindow::SaveLayout() const {
    const QString file = LayoutFile(m_settingsFolder);
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("MainWindow/Columns"), m_view->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("MainWindow/Docks"), saveState());
}

} // namespace sv2::editor
