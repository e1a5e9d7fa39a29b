#include "mods/SubfolderNames.h"

#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "files/StringUtils.h"

namespace sv2::mods {

std::vector<std::u16string> ListSubfolderNames() {
    std::vector<std::u16string> names;
    const int count = files::CountSubfolders();
    if (count <= 0)
        return names;
    files::PackedStringList list(count * static_cast<int>(files::kMaxPath));
    files::ListSubfolders(list);
    names.reserve(static_cast<std::size_t>(count));
    for (list.Rewind(); list.HasMore(); list.Next())
        names.emplace_back(list.CurrentText());
    return names;
}

} // namespace sv2::mods
