#pragma once

#include <string>
#include <vector>

namespace sv2::mods {

// The names of the current directory's subfolders in listing order, "." and ".." excluded, read
// through the folder utilities (counted first, then listed into one buffer).
std::vector<std::u16string> ListSubfolderNames();

} // namespace sv2::mods
