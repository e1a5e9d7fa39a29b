#include "mods/ModDirectory.h"

#include "mods/WeaponNameSafety.h"

namespace sv2::mods {

bool IsSafeModSubfolder(std::u16string_view directory) {
    if (!directory.empty() && (directory.back() == u'\\' || directory.back() == u'/'))
        directory.remove_suffix(1);
    if (directory.empty())
        return false;
    while (true) {
        // Windows takes '/' as a separator too, and so does the host.
        const std::size_t cut = directory.find_first_of(u"\\/");
        if (!IsSafeWeaponFolderName(directory.substr(0, cut)))
            return false;
        if (cut == std::u16string_view::npos)
            return true;
        directory.remove_prefix(cut + 1);
    }
}

} // namespace sv2::mods
