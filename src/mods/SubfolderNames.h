#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sv2::mods {

// The names of folder's subfolders (folder an absolute internal path) in listing order, "." and
// ".." excluded.
std::vector<std::u16string> ListSubfolderNames(std::u16string_view folder);

} // namespace sv2::mods
