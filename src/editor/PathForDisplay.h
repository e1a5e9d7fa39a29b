#pragma once

#include <QString>

#include <string_view>

namespace sv2::editor {

// A path as the user finds it on this machine: the host path, written "~/..." below the home
// folder the way a shell user types it; the internal path when it has no host form.
[[nodiscard]] QString PathForDisplay(std::u16string_view internalPath);

} // namespace sv2::editor
