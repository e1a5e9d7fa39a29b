#pragma once

#include <string_view>

namespace sv2::mods {

// A saved game's Options.ini names the subfolder that holds its mod ("Directory"). The file comes
// with saved games that players share, and the editor writes into that folder when it saves, so
// the value is only used when it names a folder below the saved-game folder: one or more plain
// folder names joined by backslashes or slashes (one trailing separator is allowed), each a safe folder
// name (no ".", "..", drive, device name or other separator). Anything else is treated like a
// folder that does not exist: the saved-game folder itself is the mod's root.
[[nodiscard]] bool IsSafeModSubfolder(std::u16string_view directory);

} // namespace sv2::mods
