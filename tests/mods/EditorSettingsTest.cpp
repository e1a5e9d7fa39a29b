/*
 * Checks that the editor's three remembered folders survive a round trip through an INI file below
 * the user's folder. Reading does more than read: it creates the file or adds missing keys, and it
 * fills in the path that a later write uses, so a read comes before each write here. The tests
 * look at the result both through the returned settings and by opening the file itself, since the
 * two could disagree. A temporary folder plays the user's folder.
 */
#include "mods/EditorSettings.h"

#include "ini/IniFile.h"
#include "platform/HostPaths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace sv2;

class EditorSettingsTest : public ::testing::Test {
protected:
    // Only the user folder is made here; the folders below it are left for ReadEditorSettings to
    // create.
    void SetUp() override {
        m_tmp.MakeFolders("Saved Games");
        m_root = m_tmp.Path();
        m_userFolder = m_tmp.Internal("Saved Games");
    }

    // The settings file as a host path, for the standard file functions. The settings carry the
    // same place in internal form, and the first test ties the two together.
    fs::path SettingsHostPath() const {
        return m_root / "Saved Games" / "Keldrake" / "Utilities" / "Skyvane2 WeaponsEditor.INI";
    }

    sv2::testing::TempFolder m_tmp;
    fs::path m_root;
    std::u16string m_userFolder;
};

TEST_F(EditorSettingsTest, FirstRunCreatesTheFileWithTheUserFolderThreeTimes) {
    const mods::EditorSettings settings = mods::ReadEditorSettings(m_userFolder);

    ASSERT_TRUE(fs::exists(SettingsHostPath()));
    EXPECT_EQ(settings.settingsFilePath, platform::ToInternalPath(SettingsHostPath().string()));
    EXPECT_EQ(settings.importDirectory, m_userFolder);
    EXPECT_EQ(settings.saveAsDirectory, m_userFolder);
    EXPECT_EQ(settings.openDirectory, m_userFolder);

    ini::IniFile file;
    ASSERT_EQ(file.Open(settings.settingsFilePath), 1);
    EXPECT_EQ(file.KeyCount(u"Directory"), 3);
    for (const char16_t* key : {u"ImportDirectory", u"SaveAsDirectory", u"OpenDirectory"})
        EXPECT_EQ(file.GetString(u"Directory", key, u"missing"), m_userFolder);
}

TEST_F(EditorSettingsTest, WrittenFoldersAreReadBackAndOtherKeysStay) {
    mods::EditorSettings settings = mods::ReadEditorSettings(m_userFolder);
    {
        // Another section is put on disk between the read and the write. A writer that built the
        // file from the settings alone would lose it.
        ini::IniFile file;
        file.Open(settings.settingsFilePath);
        file.SetString(u"Window", u"Placement", u"10,20");
        ASSERT_EQ(file.Save(), 1);
    }
    settings.importDirectory = u"Z:\\imports";
    settings.saveAsDirectory = u"Z:\\saved";
    settings.openDirectory = u"Z:\\opened";
    ASSERT_EQ(mods::WriteEditorSettings(settings), 1);

    const mods::EditorSettings again = mods::ReadEditorSettings(m_userFolder);
    EXPECT_EQ(again.importDirectory, u"Z:\\imports");
    EXPECT_EQ(again.saveAsDirectory, u"Z:\\saved");
    EXPECT_EQ(again.openDirectory, u"Z:\\opened");
    ini::IniFile file;
    file.Open(again.settingsFilePath);
    EXPECT_EQ(file.GetString(u"Window", u"Placement"), u"10,20");
}

TEST_F(EditorSettingsTest, MissingKeysGetTheirDefaultAndAreAdded) {
    fs::create_directories(SettingsHostPath().parent_path());
    {
        std::ofstream out(SettingsHostPath(), std::ios::binary);
        out << "[Directory]\r\nOpenDirectory=Z:\\kept\r\n";
    }
    const mods::EditorSettings settings = mods::ReadEditorSettings(m_userFolder);
    EXPECT_EQ(settings.openDirectory, u"Z:\\kept");
    EXPECT_EQ(settings.importDirectory, m_userFolder);
    // Reads the file rather than the settings, to show that the default was stored and not just
    // returned.
    ini::IniFile file;
    file.Open(settings.settingsFilePath);
    EXPECT_EQ(file.GetString(u"Directory", u"SaveAsDirectory", u"missing"), m_userFolder);
}

TEST_F(EditorSettingsTest, AFolderThatCannotBeMadeGivesDefaultsAndNoPath) {
    // The user folder is a file: nothing below it can be created.
    std::ofstream(m_root / "plainfile") << "x";
    const std::u16string userFolder = platform::ToInternalPath((m_root / "plainfile").string());
    const mods::EditorSettings settings = mods::ReadEditorSettings(userFolder);
    EXPECT_EQ(settings.openDirectory, userFolder);
    // The folders stay usable as defaults, but writing reports 0 where a successful write gives 1.
    EXPECT_EQ(mods::WriteEditorSettings(settings), 0);
}

} // namespace
