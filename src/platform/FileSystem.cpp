#include "platform/FileSystem.h"

#include "platform/CaseFolding.h"
#include "platform/HostPaths.h"
#include "platform/SystemCalls.h"
#include "platform/TextEncoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

namespace sv2::platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

FolderIdentity IdentityOf(const struct stat& st) {
    return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string ParentOf(const std::string& host) {
    const std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return host.substr(0, slash);
}

// Runs attempt on the path as written and, when that fails, on the path resolved ignoring case.
// Success on the literal path is what the resolved one would give (see ToLiteralHostPath), and most
// paths the program uses exist as written, which spares resolving them.
template <typename Attempt> bool OnHostPath(std::u16string_view path, Attempt&& attempt) {
    if (const std::optional<std::string> literal = ToLiteralHostPath(path); literal && attempt(*literal))
        return true;
    const std::optional<std::string> host = ToHostPath(path);
    return host && attempt(*host);
}

// The result of a call that changes something, with why it failed in error (when given): the
// system's errno, or "no such file or folder" when the path had no host form.
bool Outcome(bool ok, bool hadHostPath, FileError* error) {
    if (error != nullptr) {
        if (ok) {
            *error = {};
        } else {
            if (!hadHostPath)
                errno = ENOENT;
            *error = SystemFileError(true);
        }
    }
    return ok;
}

} // namespace

std::u16string GetProcessFolder() {
    const std::string host = HostCurrentFolder();
    if (host.empty())
        return {};
    return ToInternalPath(host);
}

bool FolderExists(std::u16string_view path) {
    return OnHostPath(path, [](const std::string& host) {
        struct stat st {};
        return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(host.c_str(), X_OK) == 0;
    });
}

bool CreateFolder(std::u16string_view path, FileError* error) {
    const std::optional<std::string> host = ToHostPath(path);
    return Outcome(host && detail::MkdirCall(host->c_str(), 0777) == 0, host.has_value(), error);
}

bool RemoveFolder(std::u16string_view path, FileError* error) {
    const std::optional<std::string> host = ToHostPath(path);
    return Outcome(host && detail::RmdirCall(host->c_str()) == 0, host.has_value(), error);
}

bool PathExists(std::u16string_view path) {
    return OnHostPath(path, [](const std::string& host) {
        struct stat st {};
        return ::lstat(host.c_str(), &st) == 0;
    });
}

std::optional<std::uint64_t> FreeSpace(std::u16string_view path) {
    if (const std::optional<std::uint64_t> injected = InjectedFreeSpace())
        return injected;
    std::optional<std::uint64_t> free;
    OnHostPath(path, [&free](const std::string& host) {
        struct statvfs fs {};
        if (::statvfs(host.c_str(), &fs) != 0)
            return false;
        free = static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
        return true;
    });
    return free;
}

bool FileExists(std::u16string_view path) {
    return OnHostPath(path, [](const std::string& host) {
        struct stat st {};
        return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    });
}

std::optional<std::uint64_t> GetFileSize(std::u16string_view path) {
    std::optional<std::uint64_t> size;
    OnHostPath(path, [&size](const std::string& host) {
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            return false;
        size = static_cast<std::uint64_t>(st.st_size);
        return true;
    });
    return size;
}

bool DeleteFile(std::u16string_view path, FileError* error) {
    const std::optional<std::string> host = ToHostPath(path);
    if (!host)
        return Outcome(false, false, error);
    struct stat st {};
    if (::lstat(host->c_str(), &st) != 0)
        return Outcome(false, true, error);
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Outcome(false, true, error);
    }
    return Outcome(detail::UnlinkCall(host->c_str()) == 0, true, error);
}

bool RenameFile(std::u16string_view from, std::u16string_view to, FileError* error) {
    const std::optional<std::string> hostFrom = ToHostPath(from);
    std::optional<std::string> hostTo = ToHostPath(to);
    if (!hostFrom || !hostTo)
        return Outcome(false, false, error);
    // A rename that only changes the case of a name finds the source itself as the target; give the
    // entry the name as written instead, as Windows does.
    struct stat a {};
    struct stat b {};
    if (::lstat(hostFrom->c_str(), &a) == 0 && ::lstat(hostTo->c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        std::u16string_view name = to;
        const std::size_t sep = name.find_last_of(u"\\/");
        if (sep != std::u16string_view::npos)
            name = name.substr(sep + 1);
        if (name.empty() || name == u"." || name == u"..") {
            errno = EINVAL;
            return Outcome(false, true, error);
        }
        hostTo = ParentOf(*hostTo) + "/" + Utf16ToUtf8(name);
        if (*hostTo == *hostFrom)
            return Outcome(true, true, error);
    }
    return Outcome(detail::RenameCall(hostFrom->c_str(), hostTo->c_str()) == 0, true, error);
}

namespace {

// Whether the folder st describes can be entered, the system asked only when its mode does not
// settle it: the user's own folder with the owner's search bit set always can be (for its owner
// an access list adds nothing to the owner bits), and that is every folder of a mod the user
// made. A walk looks at thousands of them.
template <typename Ask> bool Enterable(const struct stat& st, Ask&& ask) {
    static const uid_t user = ::getuid(); // a system call each time otherwise
    if (st.st_uid == user && (st.st_mode & S_IXUSR) != 0)
        return true;
    return ask();
}

// The folder at path, links followed; whether it can be entered only when asked (one more call).
std::optional<FolderLook> LookOnHost(std::u16string_view path, bool askEnterable) {
    std::optional<FolderLook> look;
    OnHostPath(path, [&look, askEnterable](const std::string& host) {
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        look = FolderLook{IdentityOf(st),
                          askEnterable && Enterable(st, [&] { return ::access(host.c_str(), X_OK) == 0; })};
        return true;
    });
    return look;
}

} // namespace

std::optional<FolderIdentity> GetFolderIdentity(std::u16string_view path) {
    const std::optional<FolderLook> look = LookOnHost(path, false);
    return look ? std::optional<FolderIdentity>(look->identity) : std::nullopt;
}

std::optional<FolderLook> LookAtFolder(std::u16string_view path) {
    return LookOnHost(path, true);
}

std::optional<OpenFolder> OpenFolder::Open(std::u16string_view path) {
    int fd = -1;
    std::string opened;
    OnHostPath(path, [&fd, &opened](const std::string& host) {
        fd = ::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            opened = host;
        return fd >= 0;
    });
    if (fd < 0)
        return std::nullopt;
    return OpenFolder(fd, std::move(opened));
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_host(std::move(other.m_host)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_host = std::move(other.m_host);
    }
    return *this;
}

OpenFolder::~OpenFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<FolderLook> OpenFolder::LookAt(std::u16string_view name) const {
    if (m_fd < 0 || name.empty())
        return std::nullopt;
    const std::string host = Utf16ToUtf8(name);
    struct stat st {};
    if (::fstatat(m_fd, host.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderLook{IdentityOf(st),
                      Enterable(st, [&] { return ::faccessat(m_fd, host.c_str(), X_OK, 0) == 0; })};
}

std::optional<std::vector<FolderEntry>> ListFolder(std::u16string_view path) {
    std::unique_ptr<DIR, DirCloser> dir;
    std::string host;
    OnHostPath(path, [&](const std::string& candidate) {
        dir.reset(::opendir(candidate.c_str()));
        host = candidate;
        return dir != nullptr;
    });
    if (!dir)
        return std::nullopt;
    const std::string folder = host == "/" ? std::string() : host;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        FolderEntry item;
        item.name = Utf8ToUtf16(name);
        if (entry->d_type == DT_DIR) {
            // The listing says so already (a symbolic link or an unknown type still asks below);
            // folders carry no size, so there is nothing more to learn about them.
            item.isFolder = true;
            entries.push_back(std::move(item));
            continue;
        }
        const std::string full = folder + "/" + std::string(name);
        struct stat st {};
        if (::stat(full.c_str(), &st) == 0) {
            item.isFolder = S_ISDIR(st.st_mode);
            item.size = item.isFolder ? 0 : static_cast<std::uint64_t>(st.st_size);
        }
        entries.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& x, const FolderEntry& y) {
        const int order = CompareNoCase(x.name, y.name);
        return order != 0 ? order < 0 : x.name < y.name;
    });
    return entries;
}

} // namespace sv2::platform
