#pragma once

#include <string>

namespace sv2::framework {

// Environment variable that names the per-user base folder directly (a host path).
inline constexpr const char* kUserFolderVariable = "SV2_USER_DIR";

// The per-user base folder below which the game keeps its saved games, in internal form:
//   1. the host folder named by SV2_USER_DIR when it is set and not empty;
//   2. else, with a Wine prefix (platform::GetWinePrefix) that has a drive_c folder, the prefix's
//      drive_c/users/<logon user>/Saved Games, the profile folder a Windows program sees there;
//   3. else $HOME/Saved Games.
// With create set, the folder (and any missing parent) is created when missing; a caller that
// only reads passes false and gets the path whether it exists or not. Empty when it cannot be made
// or its internal form would not fit a 260-character path buffer.
[[nodiscard]] std::u16string ResolveUserBaseFolder(bool create = true);

} // namespace sv2::framework
