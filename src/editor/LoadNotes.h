#pragma once

#include "mods/ModWorkspace.h"

#include <QString>

namespace sv2::editor {

// What the load of a mod passed over or could not do, for the main window's status bar: every
// skipped weapon folder with why ("skipped folder NAME: REASON"), then every load warning (files
// that could not be read, includes left out, folders differing only in case), joined by "; ".
// Empty when the load had nothing to say.
QString LoadNotes(const mods::ModWorkspace& workspace);

} // namespace sv2::editor
