/*
 * Builds a modal-style information window from a column of word-wrapped labels with a Close button
 * below them. The constructor does the work: it creates each label through one helper and keeps
 * pointers to the version, licence and settings labels. The text getters read those labels back,
 * so they return exactly what is displayed. The settings line comes from a free function that
 * turns an empty path into a sentence.
 */
#include "editor/AboutBox.h"

#include "editor/PathForDisplay.h"

#include "ProgramVersion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sv2::editor {

namespace {

QLabel* AddLabel(QVBoxLayout& layout, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Selectable with the mouse for copying; not with the keyboard, so that Tab stays on the button.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout.addWidget(label);
    return label;
}

} // namespace

QString SettingsFileForDisplay(std::u16string_view settingsFilePath) {
    // A free function has no tr() of its own; going through AboutBox files the sentence under that
    // class's translation context.
    if (settingsFilePath.empty())
        return AboutBox::tr("The editor keeps no settings file: the per-user folder could not be found.");
    return PathForDisplay(settingsFilePath);
}

AboutBox::AboutBox(std::u16string_view settingsFilePath, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About Sky Vane 2 Weapons Editor"));
    auto* layout = new QVBoxLayout(this);
    QLabel* title = AddLabel(*layout, tr("Sky Vane 2 Weapons Editor"), this);
    QFont bigger = title->font();
    // Scaled from the label's own font, so the title follows the user's font size: 10 points
    // become 14.
    bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    bigger.setBold(true);
    title->setFont(bigger);
    m_version =
        AddLabel(*layout,
                 tr("Version %1 (%2)")
                     .arg(QString::fromLatin1(kProgramVersion), QString::fromLatin1(kProgramReleaseDate)),
                 this);
    AddLabel(*layout,
             tr("Edits the weapon data of Sky Vane 2 mods: stock and mod weapons in one list, each "
                "weapon in a dialog of its type."),
             this);
    AddLabel(*layout, QString::fromUtf8(kProgramCopyright), this);
    m_licence = AddLabel(*layout, tr("Licence: %1").arg(QString::fromUtf8(kProgramLicence)), this);
    layout->addSpacing(layout->spacing());
    AddLabel(*layout, tr("Settings file:"), this);
    m_settings = AddLabel(*layout, SettingsFileForDisplay(settingsFilePath), this);
    layout->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    // Close has the reject role in Qt, so its click arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Wrapped lines make the layout's height depend on its width: as tall as that width needs.
    const int width = fontMetrics().averageCharWidth() * 60;
    setMinimumWidth(width);
    // Asked only after the last widget is in the layout, since a label added later would not be
    // counted in the height.
    resize(width, layout->heightForWidth(width));
}

QString AboutBox::VersionText() const {
    return m_version->text();
}

QString AboutBox::LicenceText() const {
    return m_licence->text();
}

QString AboutBox::SettingsText() const {
    return m_settings->text();
}

} // namespace sv2::editor
