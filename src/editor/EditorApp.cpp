#include "editor/EditorApp.h"

#include "editor/AboutBox.h"
#include "editor/BatchEditDialog.h"
#include "editor/CsvImportPreview.h"
#include "editor/EditorCommandLine.h"
#include "editor/EditorIcon.h"
#include "editor/FolderSelectionWindow.h"
#include "editor/HelpMenu.h"
#include "editor/KeyboardShortcutsWindow.h"
#include "editor/LoadNotes.h"
#include "editor/MainWindow.h"
#include "editor/MainWindowAttachment.h"
#include "editor/NewWeaponWindow.h"
#include "editor/ProblemsPanel.h"
#include "editor/SavePreviewWindow.h"
#include "editor/WeaponCommands.h"
#include "files/FileManager.h"
#include "files/PathUtils.h"
#include "framework/MessageBoxes.h"
#include "framework/ScriptedUserPrompts.h"
#include "framework/ServicePointers.h"
#include "framework/ServiceStartup.h"
#include "framework/UserBaseFolder.h"
#include "mods/FolderSelection.h"
#include "mods/GameFolders.h"
#include "mods/WeaponCsv.h"
#include "mods/WeaponDocument.h"
#include "services/OptionsService.h"
#include "services/VersionService.h"
#include "toolkit/EditorStyle.h"
#include "toolkit/HeldEnterFilter.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUserPrompts.h"
#include "toolkit/QuitWhenPainted.h"

#include "ProgramVersion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressDialog>
#include <QStringList>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace sv2::editor {

namespace {

constexpr std::u16string_view kCaption = u"Sky Vane 2 Weapons Editor";

void Grab(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The type dialog and the edit dialog of the first weapon of each type, drawn and cancelled; then
// the two windows of the Help menu.
void GrabDialogs(MainWindow& window, mods::WeaponDocument& document, const QString& folder,
                 std::u16string_view settingsFilePath) {
    NewWeaponWindow chooser(&window);
    Grab(chooser, folder, QStringLiteral("new-weapon"));
    chooser.reject();
    static constexpr const char* kNames[] = {"bomb",       "missile",   "rocket-pod",   "gun-pod",
                                             "misc-store", "fuel-tank", "weapons-rack", "cruise-missile"};
    for (std::int32_t type = 0; type < 8; ++type) {
        for (int row = 0; row < document.Count(); ++row) {
            if (document.At(row).common.WeaponDataType != type)
                continue;
            document.Select(row);
            EditSelectedWeapon(window, document, [&](QDialog& dialog) {
                Grab(dialog, folder, QStringLiteral("edit-") + QString::fromLatin1(kNames[type]));
                return static_cast<int>(QDialog::Rejected);
            });
            break;
        }
    }
    // A weapon that differs from stock, with its boxes marked.
    for (int row = 0; row < document.Count(); ++row) {
        if (document.StateOf(row) != mods::StockState::Changed)
            continue;
        document.Select(row);
        EditSelectedWeapon(window, document, [&](QDialog& dialog) {
            Grab(dialog, folder, QStringLiteral("edit-changed"));
            return static_cast<int>(QDialog::Rejected);
        });
        break;
    }
    document.Select(0);
    {
        AboutBox about(settingsFilePath, &window);
        Grab(about, folder, QStringLiteral("about"));
    }
    KeyboardShortcutsWindow shortcuts(&window);
    Grab(shortcuts, folder, QStringLiteral("keyboard-shortcuts"));
}

// The windows of the commands on many weapons: the problems panel showing at least one problem
// (made by an edit in memory when the mod has none, taken back after), a batch edit of the first
// weapons and the preview of a CSV import whose table has new masses for them. Nothing is saved.
void GrabTableWindows(MainWindow& window, mods::WeaponDocument& document, const QString& folder) {
    if (document.Count() == 0)
        return;
    ProblemsPanel& panel = *window.Problems();
    std::optional<mods::ListChange> made;
    if (panel.Model().rowCount() == 0) {
        auto broken = weapons::CopyRecord(document.At(0));
        broken->common.Mass = 0.0f;
        made = document.ReplaceRecord(0, std::move(broken));
    }
    Grab(window, folder, QStringLiteral("problems"));
    if (made && made->kind == mods::ListChange::Kind::Changed)
        document.SwapRecord(made->first, made->taken.Take(0), made->before);

    const int count = std::min(document.Count(), 3);
    std::vector<int> rows;
    weapons::WeaponList edited;
    for (int row = 0; row < count; ++row) {
        rows.push_back(row);
        auto record = weapons::CopyRecord(document.At(row));
        record->common.Mass = record->common.Mass * 1.1f + 5.0f;
        edited.Append(std::move(record));
    }
    {
        BatchEditDialog batch(document.List(), rows, &window);
        batch.FieldBox()->setCurrentText(QStringLiteral("Mass"));
        batch.OperationBox()->setCurrentIndex(2);
        batch.ValueBox()->setText(QStringLiteral("1.1"));
        Grab(batch, folder, QStringLiteral("batch-edit"));
        batch.reject();
    }
    CsvImportPreview preview(document.List(), mods::ExportWeaponsCsv(edited), QStringLiteral("edited.csv"),
                             &window);
    Grab(preview, folder, QStringLiteral("csv-import-preview"));
    preview.reject();
}

// Runs the windows; screenshots, when given a folder, draws each and closes it unchanged.
// savedGame, when given, is opened without the folder window; one that is not listed ends the run
// with exit code 2 and the list of those that are. quitWhenShown cancels the folder window as soon
// as it is painted, which ends the run (the start-up benchmark times launch to first window).
int RunWindows(const std::optional<QString>& screenshots, const std::optional<std::u16string>& savedGame,
               bool quitWhenShown) {
    const std::u16string userFolder = framework::ResolveUserBaseFolder();
    mods::EnsureSavedGamesRoot(userFolder);
    mods::FolderSelection selection;
    // The list appears at once and its weapon counts fill in as they are counted (the screenshots
    // want them all drawn, so they count first).
    selection.Start(userFolder, mods::GameFolderSources::FromEnvironment(), screenshots.has_value());
    std::optional<std::u16string> preset;
    if (savedGame) {
        const mods::SavedGameRow* row = FindSavedGame(selection.Rows(), *savedGame);
        if (!row) {
            const std::string message = UnknownSavedGameMessage(*savedGame, selection.Rows());
            std::fputs(message.c_str(), stderr);
            selection.Finish();
            return 2;
        }
        preset = row->folderName;
    }
    if (selection.Workspace().stock.Count() == 0 && !screenshots)
        framework::ShowWarningBox(
            nullptr, kCaption, u"%s",
            std::u16string(u"The game's stock weapons could not be found. Mods can be "
                           u"viewed, but not saved. Check that the game is installed, or "
                           u"set SV2_GAME_DIR to its folder."));

    // A cancelled load goes back to the folder selection; loading wrote nothing.
    std::u16string chosen;
    for (;;) {
        chosen.clear();
        if (preset) {
            // Named on the command line: no folder window; a cancelled load shows it after all.
            chosen = *preset;
            preset.reset();
        } else {
            FolderSelectionWindow chooser(selection.Rows(), selection.SkippedSavedGames());
            chooser.CountInBackground([&selection](std::size_t row, std::stop_token stop) {
                return selection.CountRowWeapons(row, stop);
            });
            if (screenshots) {
                Grab(chooser, *screenshots, QStringLiteral("folder-selection"));
                chosen = chooser.Chosen();
                chooser.close();
            } else {
                if (quitWhenShown)
                    toolkit::CloseAfterFirstPaint(chooser);
                if (chooser.exec() == QDialog::Accepted)
                    chosen = chooser.Chosen();
            }
            chooser.StopCounting(); // before the load, which must not run beside it
        }
        if (chosen.empty())
            break;
        QProgressDialog progress(QObject::tr("Loading the weapons of %1...").arg(toolkit::ToQString(chosen)),
                                 QObject::tr("Cancel"), 0, 1);
        progress.setWindowTitle(toolkit::ToQString(kCaption));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(500); // shown only when the load takes a while
        const bool opened = selection.OpenSavedGame(chosen, [&progress](int done, int total) {
            progress.setMaximum(std::max(total, 1));
            progress.setValue(done);
            return !progress.wasCanceled();
        });
        progress.reset();
        if (opened || !progress.wasCanceled())
            break;
    }
    if (!chosen.empty() && selection.Workspace().savedGameName == chosen) {
        mods::EditorSettings settings = mods::ReadEditorSettings(userFolder);
        std::u16string settingsFolder;
        files::GetFolderPart(settings.settingsFilePath, settingsFolder);
        const std::u16string settingsFilePath = settings.settingsFilePath;
        mods::WeaponDocument document(selection.Workspace(), std::move(settings));
        MainWindow window(document, screenshots ? std::u16string() : settingsFolder);
        window.SetEditWeapon([](MainWindow& owner, mods::WeaponDocument& d) {
            return EditSelectedWeapon(owner, d, RunModally, owner.FieldToFocus());
        });
        window.SetNewWeapon(
            [](MainWindow& owner, mods::WeaponDocument& d) { return CreateNewWeapon(owner, d); });
        window.SetLoadNotes(LoadNotes(selection.Workspace()));
        AddHelpMenu(*window.menuBar(), window, settingsFilePath);
        if (!selection.Workspace().loadWarnings.empty() && !screenshots) {
            // Files the load could not read change what a save may do: say so before editing.
            std::u16string text = u"The mod loaded with these warnings (a file that could not be read is "
                                  u"left as it is by a save):";
            for (const std::u16string& warning : selection.Workspace().loadWarnings)
                text += u"\n" + warning;
            framework::ShowWarningBox(static_cast<QWidget*>(&window), kCaption, u"%s", text);
        }
        if (screenshots) {
            Grab(window, *screenshots, QStringLiteral("main-window"));
            // The filter bar at work: the weapons that differ from stock, bold, with their State.
            window.FilterChanged()->setChecked(true);
            Grab(window, *screenshots, QStringLiteral("main-window-changed"));
            window.FilterChanged()->setChecked(false);
            GrabTableWindows(window, document, *screenshots);
            if (document.HasStockWeapons() && document.Count() > 0) {
                // With one change to show: a copy of the first weapon, taken out again after.
                mods::ListChange copied = document.Copy(0);
                {
                    SavePreviewWindow preview(document, &window);
                    Grab(preview, *screenshots, QStringLiteral("save-preview"));
                    preview.reject();
                }
                document.RemoveRecords(copied.first, copied.count, copied.before);
            }
            GrabDialogs(window, document, *screenshots, settingsFilePath);
            window.close();
        } else {
            // Shown first, so that the attachment records the rectangle the user sees.
            window.show();
            const MainWindowAttachment attached(window);
            window.RunUntilClosed();
        }
        selection.CloseSavedGame();
    }
    selection.Finish();
    return 0;
}

} // namespace

int RunEditor(int argc, char** argv) {
    // Read before QApplication exists: help, version and mistakes need no display.
    const EditorCommandLine line = ParseEditorCommandLine(argc, argv);
    switch (line.action) {
    case EditorCommandLine::Action::Help:
        std::fputs(EditorUsage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case EditorCommandLine::Action::Version:
        std::fputs(EditorVersionLine().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case EditorCommandLine::Action::Error:
        std::fprintf(stderr, "sv2-weapons-editor: %s\n%s", line.error.c_str(), EditorUsage().c_str());
        return 2;
    case EditorCommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sky Vane 2 Weapons Editor"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    // Every window carries the icon, and the desktop matches the windows to the installed entry.
    InstallEditorIcon();
    QGuiApplication::setDesktopFileName(EditorDesktopName());
    toolkit::InstallEditorStyle();
    toolkit::HeldEnterFilter heldEnter;
    app.installEventFilter(&heldEnter);
    std::optional<QString> screenshots;
    if (line.screenshots) {
        // Made absolute now, against the folder the editor was started in, so that the pictures
        // go there whatever folder the windows work in.
        screenshots = QDir(QString::fromLocal8Bit(*line.screenshots)).absolutePath();
        QDir().mkpath(*screenshots);
    }

    // The services above the framework join the fixed start/stop sequence in their slots.
    const framework::UpperServices upper{&files::fmgFileManagerClass::Instance(),
                                         &services::ProgramOptionsService(),
                                         &services::ProgramVersionService()};
    framework::StartServices(upper);
    framework::gInstance = &app;
    int result = 0;
    {
        toolkit::QtUserPrompts prompts;
        framework::ScopedUserPrompts scoped(&prompts);
        // Read here only: a bench switch, never set by a user's desktop (see QuitWhenPainted.h).
        result = RunWindows(screenshots, line.savedGame, toolkit::QuitWhenShownRequested());
    }
    framework::StopServices(upper);
    return result;
}

} // namespace sv2::editor
