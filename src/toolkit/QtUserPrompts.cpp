/*
 * Turns the framework's prompt requests into modal Qt dialogs and their results back into
 * framework answers. Both methods block in exec() until the user is done, while events go on being
 * handled. Paths cross a border here: the request's folder is converted from internal to host form
 * on the way in, and the chosen files from host to internal form on the way out.
 */
#include "toolkit/QtUserPrompts.h"

#include "platform/HostPaths.h"
#include "toolkit/FileDialogColumns.h"
#include "toolkit/QtText.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace sv2::toolkit {

namespace {

QMessageBox::Icon IconOf(framework::MessageIcon icon) {
    switch (icon) {
    case framework::MessageIcon::Error:
        return QMessageBox::Critical;
    case framework::MessageIcon::Question:
        return QMessageBox::Question;
    case framework::MessageIcon::Warning:
        return QMessageBox::Warning;
    case framework::MessageIcon::Information:
        return QMessageBox::Information;
    case framework::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A value outside the enum still gets an Ok button, so the box can be answered.
QMessageBox::StandardButtons ButtonsOf(framework::MessageButtons buttons) {
    switch (buttons) {
    case framework::MessageButtons::Ok:
        return QMessageBox::Ok;
    case framework::MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case framework::MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case framework::MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Gives an empty string both for an empty path and for one that has no host form.
QString HostFolder(std::u16string_view internal) {
    if (internal.empty())
        return {};
    const auto host = platform::ToHostPath(internal);
    return host ? QString::fromStdString(*host) : QString();
}

} // namespace

// The cast of owner is unchecked, so the handle must be a QWidget or null.
int QtUserPrompts::ShowMessage(framework::WindowHandle owner, std::u16string_view caption,
                               std::u16string_view text, framework::MessageBoxType type) {
    QMessageBox box(IconOf(type.icon), ToQString(caption), ToQString(text), ButtonsOf(type.buttons),
                    static_cast<QWidget*>(owner));
    // Escape answers Cancel where there is one, else the only sensible way out.
    if (type.buttons == framework::MessageButtons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // Any result other than Ok, Yes or No counts as Cancel, so an unexpected one is never taken
    // for consent.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return framework::kAnswerOk;
    case QMessageBox::Yes:
        return framework::kAnswerYes;
    case QMessageBox::No:
        return framework::kAnswerNo;
    default:
        return framework::kAnswerCancel;
    }
}

// Returns the chosen paths in internal form, or an empty vector when the user cancels; callers
// need no other sign of that.
std::vector<std::u16string> QtUserPrompts::ChooseFiles(const framework::FileChooserRequest& request) {
    QFileDialog dialog(static_cast<QWidget*>(request.owner));
    QStringList filters;
    for (const framework::FileFilterEntry& entry : request.filter) {
        // The descriptions already name their patterns ("Weapon Data Files (*.ini)"); Qt reads the
        // pattern from the parentheses.
        const QString description = ToQString(entry.description);
        // A description "Data Files" with the pattern "*.ini" becomes "Data Files (*.ini)". One
        // that has a parenthesis already is used as it is, and its own pattern is then the one
        // that counts.
        filters << (description.contains(u'(') ? description
                                               : description + QStringLiteral(" (") +
                                                     ToQString(entry.pattern) + QStringLiteral(")"));
    }
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Set before the file is selected below, so that a bare name is taken as lying in this folder.
    dialog.setDirectory(HostFolder(request.initialFolder));
    switch (request.kind) {
    case framework::FileChooserRequest::Kind::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case framework::FileChooserRequest::Kind::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case framework::FileChooserRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt adds this suffix to a typed name that has no extension.
        if (!request.defaultExtension.empty())
            dialog.setDefaultSuffix(ToQString(request.defaultExtension));
        break;
    }
    if (!request.initialFile.empty()) {
        // Splits at either kind of slash and keeps the last piece: "data\sub\rules.ini" gives
        // "rules.ini", and a name with no slash stays whole.
        const QString initial = ToQString(request.initialFile);
        // Only the name part is proposed; the folder comes from the request.
        dialog.selectFile(initial.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1));
    }
    FitFileDetailColumns(dialog);
    std::vector<std::u16string> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    // The host path passes through UTF-8 here, as it does in HostFolder.
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(platform::ToInternalPath(file.toStdString()));
    return chosen;
}

} // namespace sv2::toolkit
