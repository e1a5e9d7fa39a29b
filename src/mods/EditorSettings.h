#pragma once

#include <string>
#include <string_view>

namespace sv2::mods {

// The editor's own settings file: per user, the last folder of each of the three file commands.
// It lives at <user folder>\Keldrake\Utilities\Skyvane2 WeaponsEditor.INI, section "Directory".
inline constexpr std::u16string_view kUtilitiesFolder = u"Utilities";
inline constexpr std::u16string_view kSettingsFileName = u"Skyvane2 WeaponsEditor.INI";
inline constexpr std::u16string_view kSettingsSection = u"Directory";
inline constexpr std::u16string_view kImportDirectoryKey = u"ImportDirectory";
inline constexpr std::u16string_view kSaveAsDirectoryKey = u"SaveAsDirectory";
inline constexpr std::u16string_view kOpenDirectoryKey = u"OpenDirectory";

struct EditorSettings {
    std::u16string settingsFilePath; // SettingsFilePath; empty when it could not be built
    std::u16string importDirectory;  // ImportDirectory
    std::u16string saveAsDirectory;  // SaveAsDirectory
    std::u16string openDirectory;    // OpenDirectory
};

// SettingsFilePath for a per-user base folder; the Keldrake and Utilities folders are created when
// missing. Empty when the path would not fit a path buffer.
std::u16string PrepareSettingsFilePath(std::u16string_view userFolder);

// Reading at start: the three folders, each defaulting to the user folder; the file is saved
// straight away, so a first run creates it holding the three defaults. A file that cannot be
// written is not reported.
EditorSettings ReadEditorSettings(std::u16string_view userFolder);

// Writing at the end: the three keys set from the settings, every other key of the file kept.
// 1 when the file was written; failures are not reported to the user.
int WriteEditorSettings(const EditorSettings& settings);

} // namespace sv2::mods
