/*
 * Picks the host folder for the user's files, converts it to an internal path, checks its length
 * and creates it on request. Each failure is logged and gives an empty string. The length is
 * checked before anything is created, so a path that is too long leaves no folders behind.
 */
#include "framework/UserBaseFolder.h"

#include "framework/DebugChannels.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/SystemInfo.h"
#include "platform/TextEncoding.h"

#include <optional>
#include <string>

namespace sv2::framework {

namespace {

// Counts the terminator, so the longest accepted path has 259 characters.
constexpr std::size_t kPathCapacity = 260;

bool HostFolderExists(const std::string& hostPath) {
    return platform::FolderExists(platform::ToInternalPath(hostPath));
}

// Creates the folder and each missing parent, from the top down.
bool EnsureFolderTree(const std::u16string& internalPath) {
    if (platform::FolderExists(internalPath))
        return true;
    std::size_t pos = internalPath.find(u'\\', 3); // past the drive's root ("Z:\")
    while (pos != std::u16string::npos) {
        const std::u16string parent = internalPath.substr(0, pos);
        if (!platform::FolderExists(parent) && !platform::CreateFolder(parent))
            return false;
        pos = internalPath.find(u'\\', pos + 1);
    }
    return platform::FolderExists(internalPath) || platform::CreateFolder(internalPath);
}

// An empty result means that no candidate was found. The Wine folder needs both a logon name and
// an existing drive_c; otherwise the choice falls through to the home folder.
std::string ChooseHostFolder() {
    if (std::optional<std::string> direct = platform::GetEnvironmentValue(kUserFolderVariable);
        direct && !direct->empty())
        return *direct;
    if (std::optional<std::string> prefix = platform::GetWinePrefix(); prefix && !prefix->empty()) {
        const std::string driveC = *prefix + "/drive_c";
        const std::string user = platform::GetLogonUserName();
        if (!user.empty() && HostFolderExists(driveC))
            return driveC + "/users/" + user + "/Saved Games";
    }
    const std::string home = platform::GetHomeFolder();
    if (home.empty())
        return {};
    return home + "/Saved Games";
}

} // namespace

std::u16string ResolveUserBaseFolder(bool create) {
    const std::string host = ChooseHostFolder();
    if (host.empty()) {
        dbgError(u"Unable to find the user folder!");
        return {};
    }
    std::u16string internal = platform::ToInternalPath(host);
    // Drops trailing separators but keeps a bare root: "Z:\games\" becomes "Z:\games", while "Z:\"
    // has only 3 characters and stays.
    while (internal.size() > 3 && internal.back() == u'\\')
        internal.pop_back();
    if (internal.size() >= kPathCapacity) {
        dbgError(u"User folder %s is too long!", internal);
        return {};
    }
    if (create && !EnsureFolderTree(internal)) {
        dbgError(u"Unable to create user folder %s!", internal);
        return {};
    }
    return internal;
}

} // namespace sv2::framework
