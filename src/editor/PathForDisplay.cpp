/*
 * Turns an internal path into the text shown to the user, shortening the home folder to a tilde.
 */
#include "editor/PathForDisplay.h"

#include "platform/HostPaths.h"
#include "toolkit/QtText.h"

#include <QDir>

namespace sv2::editor {

QString PathForDisplay(std::u16string_view internalPath) {
    const std::optional<std::string> host = platform::ToHostPath(internalPath);
    if (!host)
        return toolkit::ToQString(internalPath);
    const QString path = QString::fromStdString(*host);
    const QString home = QDir::homePath();
    // The added slash keeps home /home/ann from matching /home/anna/mods; /home/ann/mods becomes
    // ~/mods. With home "/" nothing is shortened.
    if (home != QStringLiteral("/") && path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

} // namespace sv2::editor
