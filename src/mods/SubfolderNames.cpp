/*
 * Lists a folder through the platform layer and keeps only the entries marked as folders; a folder
 * that cannot be listed gives an empty result.
 */
#include "mods/SubfolderNames.h"

#include "files/FolderUtils.h"
#include "platform/FileSystem.h"

namespace sv2::mods {

std::vector<std::u16string> ListSubfolderNames(std::u16string_view folder) {
    std::vector<std::u16string> names;
    const auto entries = platform::ListFolder(files::AbsolutePath(folder));
    if (!entries)
        return names;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.isFolder)
            names.push_back(entry.name);
    }
    return names;
}

} // namespace sv2::mods
