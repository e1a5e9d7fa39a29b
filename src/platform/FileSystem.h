#pragma once

#include "platform/FileError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::platform {

// Folders and files, on internal paths (see HostPaths.h for the mapping). Every function takes an
// internal path and reports failure by its result; none throws.
//
// Nothing in the program changes the process's current directory: the current directory the
// program works in is the file manager's own (files::GetCurrentFolder), and the layers above hand
// only absolute paths down here. A relative path still given is taken against the folder the
// process was started in.

// One entry of a folder listing.
struct FolderEntry {
    std::u16string name;    // the entry's own name (UTF-8 on disk, UTF-16 here)
    bool isFolder = false;  // a folder, or a symbolic link to one
    std::uint64_t size = 0; // bytes of a file; 0 for folders
};

// The folder the process was started in, in internal form (Z:\home\u, C:\users\u); empty on
// failure. The program never changes it.
std::u16string GetProcessFolder();

// True when path names a folder that can be entered.
bool FolderExists(std::u16string_view path);
// Creates one folder (no intermediate folders); false when it exists or cannot be made (error,
// when given, says why).
bool CreateFolder(std::u16string_view path, FileError* error = nullptr);
// Removes an empty folder.
bool RemoveFolder(std::u16string_view path, FileError* error = nullptr);
// True when anything at all stands at path: a file, a folder, a link (even a dangling one).
bool PathExists(std::u16string_view path);
// Bytes an unprivileged user may still write on the file system holding path (statvfs);
// nullopt when it cannot be asked.
std::optional<std::uint64_t> FreeSpace(std::u16string_view path);

// True when path names something that is not a folder.
bool FileExists(std::u16string_view path);
// Size in bytes of a file; nullopt when it does not exist or is a folder.
std::optional<std::uint64_t> GetFileSize(std::u16string_view path);
// Deletes a file (never a folder).
bool DeleteFile(std::u16string_view path, FileError* error = nullptr);
// Renames or moves a file or folder. An existing target file is replaced atomically (readers see
// the old or the new file, never neither), as POSIX rename does.
bool RenameFile(std::u16string_view from, std::u16string_view to, FileError* error = nullptr);

// What tells two paths to one folder apart from two folders: the device and node numbers of the
// folder a path leads to (links followed). nullopt when path is not a folder.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};
std::optional<FolderIdentity> GetFolderIdentity(std::u16string_view path);
// GetFolderIdentity and FolderExists of one path in one look, for walks over many folders.
struct FolderLook {
    FolderIdentity identity;
    bool enterable = false; // what FolderExists says
};
std::optional<FolderLook> LookAtFolder(std::u16string_view path);

// A folder held open to look at its entries by name. A look walks the one name, not the folder's
// whole path again: a walk over a mod's weapon folders looks at thousands of them.
class OpenFolder final {
public:
    // nullopt when path is not a folder that can be opened.
    static std::optional<OpenFolder> Open(std::u16string_view path);
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    // LookAtFolder of the entry name (one name, as the folder's listing gives it, no separator):
    // the same look, links followed. nullopt when there is no such folder.
    [[nodiscard]] std::optional<FolderLook> LookAt(std::u16string_view name) const;

    // The descriptor (opened for paths only) and the host path it was opened by.
    [[nodiscard]] int Descriptor() const { return m_fd; }
    [[nodiscard]] const std::string& HostPath() const { return m_host; }

private:
    OpenFolder(int fd, std::string host) : m_fd(fd), m_host(std::move(host)) {}
    int m_fd = -1;
    std::string m_host;
};

// The entries of a folder, without "." and "..", in NTFS order: CompareNoCase (CaseFolding.h) of
// the names, ties between names that differ only in case broken by plain code-unit order. This is
// the order a Windows program sees, not the host's directory order. nullopt when the folder
// cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(std::u16string_view path);

} // namespace sv2::platform
