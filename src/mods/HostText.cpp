/*
 * Turns an internal path into the host's spelling for messages, making it absolute first and
 * converting the UTF-8 result to UTF-16.
 */
#include "mods/HostText.h"

#include "files/FolderUtils.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

namespace sv2::mods {

std::u16string HostText(std::u16string_view internalPath) {
    if (const auto host = platform::ToHostPath(files::AbsolutePath(internalPath)))
        return platform::Utf8ToUtf16(*host);
    return std::u16string(internalPath);
}

} // namespace sv2::mods
