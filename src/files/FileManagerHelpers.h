#pragma once

// Helpers shared by the files that implement the file manager (handles, look-up, catalogs,
// folders, checks). Not for use outside the files layer's FileManager sources.

#include "files/PathUtils.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sv2::files::detail {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kCatalogHandleStep = 65536;
// Catalog handles are k * 65536 for k in 1..32767, so they stay positive 32-bit values.
constexpr int kMaxCatalogHandleIndex = 32767;
constexpr int kInitialDirectoryCapacity = 8;
constexpr int kDirectoryCapacityLimit = 32767;
constexpr std::size_t kCheckSumChunk = 64 * 1024;

inline std::u16string FileNameOf(std::u16string_view path) {
    std::u16string name;
    GetFileName(path, name);
    return name;
}

// A path as the user knows it on this system, for messages; the internal form when it has none.
inline std::u16string HostForm(std::u16string_view path) {
    const std::optional<std::string> host = platform::ToHostPath(path);
    return host ? platform::Utf8ToUtf16(*host) : std::u16string(path);
}

} // namespace sv2::files::detail
