#pragma once

#include <QDialog>

#include <string_view>

class QLabel;

namespace sv2::editor {

// "About Sky Vane 2 Weapons Editor": the version, the copyright and licence, and where the editor
// keeps its settings file, so that a user who wants to reset or back it up can find it.
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    // settingsFilePath: the settings file as an internal path; empty when it could not be built.
    explicit AboutBox(std::u16string_view settingsFilePath, QWidget* parent = nullptr);

    [[nodiscard]] QString VersionText() const;
    [[nodiscard]] QString LicenceText() const;
    [[nodiscard]] QString SettingsText() const;

private:
    QLabel* m_version = nullptr;
    QLabel* m_licence = nullptr;
    QLabel* m_settings = nullptr;
};

// The settings file as the user finds it on this machine (a host path, "~/..." below the home
// folder), or a sentence saying that there is none.
[[nodiscard]] QString SettingsFileForDisplay(std::u16string_view settingsFilePath);

} // namespace sv2::editor
