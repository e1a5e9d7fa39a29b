#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sv2::platform {

// Internal paths and host paths.
//
// The program works on internal paths in Windows form: backslash separators, drive letters,
// case-insensitive names. Only this layer sees host (POSIX) paths. The mapping:
//   - drive Z: is the host root: /home/u/x <-> Z:\home\u\x;
//   - with a Wine prefix, every other drive letter X: is <prefix>/dosdevices/x: (usually a
//     symbolic link); C: falls back to <prefix>/drive_c when dosdevices has no c: entry;
//   - a relative internal path is taken against the process's current directory (the folder it was
//     started in: nothing changes it; the program's own current directory is the file manager's,
//     which makes paths absolute before they come here); a path that starts with a single
//     backslash is taken against that directory's drive.
// Converting internal -> host collapses "." and ".." lexically (as Windows does) and then resolves
// each existing component ignoring case (exact match first, then the first case-insensitive match
// in listing order); the first component that does not exist, and everything after it, is kept as
// given, so new files and folders are created with the name the program chose.

// Sets the Wine prefix (a host folder) used for drive letters other than Z:. An empty value
// switches the prefix off: only Z: is then mapped.
void SetWinePrefix(std::optional<std::string> hostFolder);
// Resets the prefix to the default: $WINEPREFIX when set and not empty, else ~/.wine when that
// folder exists, else none. This default is also what applies before any call to SetWinePrefix.
void UseDefaultWinePrefix();
// The prefix in use, if any.
std::optional<std::string> GetWinePrefix();

// Internal -> host. Empty internal path, a drive letter that is not mapped or a UNC path
// (\\server\share): nullopt.
std::optional<std::string> ToHostPath(std::u16string_view internalPath);
// Internal -> host without looking at any folder listing: separators become '/', "." and ".."
// collapse lexically, the drive letter is mapped, and names are kept exactly as written. A relative
// internal path gives a relative host path (taken by the system against the current directory,
// which is then never fetched). nullopt where ToHostPath fails and for paths that start with a
// single backslash (they need the current directory's drive).
//
// For reaching files quickly: a system call that succeeds on this path has found exactly what it
// would have found on ToHostPath's path (a name that exists exactly as written resolves to
// itself), so callers try it first and fall back to ToHostPath only when the call fails.
std::optional<std::string> ToLiteralHostPath(std::u16string_view internalPath);
// Host -> internal. A relative host path is made absolute against the current directory first.
// Paths inside one of the prefix's drives get that drive's letter (the longest match wins);
// everything else lies on Z:. Host names are UTF-8.
std::u16string ToInternalPath(std::string_view hostPath);

// The process's current folder as a host path, read and never changed; empty when it cannot be
// read (it was removed, or lies beyond a folder the process may not search).
std::string HostCurrentFolder();

} // namespace sv2::platform
