/*
 * Joins the recovery note, the skipped folders and the load warnings, in that order, into one line
 * of text.
 */
#include "editor/LoadNotes.h"

#include "toolkit/QtText.h"

#include <QObject>
#include <QStringList>

namespace sv2::editor {

QString LoadNotes(const mods::ModWorkspace& workspace) {
    QStringList notes;
    if (!workspace.recoveryNote.empty())
        notes << toolkit::ToQString(workspace.recoveryNote);
    // Giving arg both texts at once keeps a %2 inside a folder name as it is.
    for (const auto& skipped : workspace.skippedFolders)
        notes << QObject::tr("skipped folder %1: %2")
                     .arg(toolkit::ToQString(skipped.name), toolkit::ToQString(skipped.reason));
    for (const std::u16string& warning : workspace.loadWarnings)
        notes << toolkit::ToQString(warning);
    return notes.join(QStringLiteral("; "));
}

} // namespace sv2::editor
