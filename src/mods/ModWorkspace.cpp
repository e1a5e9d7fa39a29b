/*
 * Fills the list being edited with copies, so edits leave the loaded records unchanged.
 */
#include "mods/ModWorkspace.h"

namespace sv2::mods {

void CopyModToList(ModWorkspace& workspace) {
    for (const auto& record : workspace.mod.Records()) {
        if (record)
            workspace.list.Append(weapons::CopyRecord(*record));
    }
}

} // namespace sv2::mods
