/*
 * Builds one icon from four PNG resources, 16 to 256 pixels, and sets it for the application only
 * when none is set yet.
 */
#include "editor/EditorIcon.h"

#include <QApplication>

namespace sv2::editor {

QIcon EditorIcon() {
    QIcon icon;
    for (int size : {16, 32, 64, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallEditorIcon() {
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(EditorIcon());
}

QString EditorDesktopName() {
    return QStringLiteral(SV2_APP_ID);
}

} // namespace sv2::editor
