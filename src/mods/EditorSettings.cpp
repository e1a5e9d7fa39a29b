/*
 * Loads and stores the editor's three remembered folders in a per-user INI file.
 * ReadEditorSettings builds the file's path once and keeps it in the returned settings, and
 * WriteEditorSettings reuses that path rather than building it again. An empty path therefore
 * turns both the reading and the later writing off, leaving the user folder as the starting value
 * of all three.
 */
#include "mods/EditorSettings.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "ini/IniFile.h"
#include "mods/GameFolders.h"

namespace sv2::mods {

namespace {

constexpr int kWriteDefaults = 1;

std::u16string ReadFolder(ini::IniFile& file, std::u16string_view key, std::u16string_view fallback) {
    std::u16string value = file.GetString(kSettingsSection, key, fallback);
    // Each remembered folder is a path of at most 259 characters, like every path of the program.
    if (value.size() > files::kMaxPath - 1)
        value.resize(files::kMaxPath - 1);
    return value;
}

} // namespace

// Keldrake is made before Utilities, which lies inside it. A failed MakeFolder is not noticed
// here: the path is still returned, so a non-empty result does not prove that the folder exists.
std::u16string PrepareSettingsFilePath(std::u16string_view userFolder) {
    const std::u16string root = EnsureSavedGamesRoot(userFolder);
    std::u16string utilities;
    if (root.empty() || !files::JoinPath(kUtilitiesFolder, root, utilities))
        return {};
    if (!files::FolderExists(utilities))
        files::MakeFolder(utilities);
    std::u16string path;
    if (!files::JoinPath(kSettingsFileName, utilities, path))
        return {};
    return path;
}

EditorSettings ReadEditorSettings(std::u16string_view userFolder) {
    EditorSettings settings;
    settings.settingsFilePath = PrepareSettingsFilePath(userFolder);
    const std::u16string fallback(userFolder);
    if (settings.settingsFilePath.empty()) {
        settings.importDirectory = settings.saveAsDirectory = settings.openDirectory = fallback;
        return settings;
    }
    ini::IniFile file;
    file.Open(settings.settingsFilePath, kWriteDefaults);
    settings.importDirectory = ReadFolder(file, kImportDirectoryKey, fallback);
    settings.saveAsDirectory = ReadFolder(file, kSaveAsDirectoryKey, fallback);
    settings.openDirectory = ReadFolder(file, kOpenDirectoryKey, fallback);
    // Saved after the three reads, so that the defaults they added reach the file.
    file.Save();
    file.Close();
    return settings;
}

int WriteEditorSettings(const EditorSettings& settings) {
    if (settings.settingsFilePath.empty())
        return 0;
    ini::IniFile file;
    // Opening the existing file first is what lets Save keep its other keys.
    file.Open(settings.settingsFilePath, kWriteDefaults);
    file.SetString(kSettingsSection, kImportDirectoryKey, settings.importDirectory);
    file.SetString(kSettingsSection, kSaveAsDirectoryKey, settings.saveAsDirectory);
    file.SetString(kSettingsSection, kOpenDirectoryKey, settings.openDirectory);
    const int saved = file.Save();
    file.Close();
    return saved;
}

} // namespace sv2::mods
