#pragma once

#include <string>
#include <string_view>

namespace sv2::mods {

// A path as the user can find it on this machine (/home/u/...), for messages; the internal path
// when it has no host form. Existing names are spelt as they are on disk.
std::u16string HostText(std::u16string_view internalPath);

} // namespace sv2::mods
