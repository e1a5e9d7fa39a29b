#pragma once

#include "files/StringUtils.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sv2::files {

class PackedStringList;

// Folder and file functions on internal paths (see platform/HostPaths.h). Paths of 260 units or
// more are refused (result 0), as a Windows program's buffers would refuse them.

// The current directory is the file manager's own (fmgIFileManagerClass::GetCurrentDirectory);
// nothing changes the process's. Without a file manager it is the folder the process was started
// in, and cannot be changed. Relative paths given to the functions here are taken against it.

// out = the current directory (Z:\home\u ...); 0 and out empty when it does not fit n.
int GetCurrentFolder(std::u16string& out, std::size_t n = kMaxPath);
// Empty path: 0. Through the file manager's ChangeDirectory when gFileManager is set, else 0;
// 1 on success.
int ChangeFolder(std::u16string_view path);

// path as an absolute internal path taken in folder (itself absolute): a path with a drive letter
// or a UNC path is kept, one that starts with a single backslash is taken on folder's drive,
// anything else below folder. "." and ".." are left in; the host conversion collapses them
// lexically, as Windows does. An empty path gives an empty result.
std::u16string AbsoluteIn(std::u16string_view folder, std::u16string_view path);
// AbsoluteIn the current directory.
std::u16string AbsolutePath(std::u16string_view path);
// 1 when path (a relative one taken against the current directory) is a folder on disk that can
// be entered; out then is its absolute internal path as the disk spells its names ("objects" found
// as Objects), "." and ".." collapsed by the path (as Windows does; a folder reached through a
// link keeps the link's path), without a closing backslash. 0 and out empty otherwise. Unlike the
// other functions here it takes paths of any length, as the file manager's current directory may
// be deeper than the limit (only remembering it on the stack is refused).
int ResolveFolder(std::u16string_view path, std::u16string& out);

// 1 when path is a folder on disk that can be entered (never looks at catalogs). The current
// directory is left as it was.
int FolderExists(std::u16string_view path);
// Creates one folder (no intermediate folders); 1 on success, 0 for an empty path or failure.
int MakeFolder(std::u16string_view path);
// Removes an empty folder; 1 on success.
int RemoveFolder(std::u16string_view path);

// Forwarders to the file manager (gFileManager); source 0 = disk then catalogs, 1 = disk only,
// 2 = catalogs only. Without a file manager: FileExists 0, FileSizeOf 0, GetFileCheckSumOf 0,
// PushFolder 0, PopFolder nothing.
int FileExists(std::u16string_view path, int source);
int FileSizeOf(std::u16string_view path, int source);
int GetFileCheckSumOf(std::u16string_view path, int source);
int PushFolder();
void PopFolder();

// Deletes a disk file; 1 on success.
int DeleteFileAt(std::u16string_view path);
// Renames or moves a disk file from existingPath to newPath, replacing a file already there;
// 1 on success.
int MoveFileTo(std::u16string_view newPath, std::u16string_view existingPath);

// True when name matches a Windows wildcard pattern ignoring case: '*' any run, '?' one unit;
// "*.*" and "*" match every name, a pattern ending in ".*" also matches the name without dot and
// extension, a pattern ending in "." matches only names without a dot.
bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern);

// Number of entries in the current directory (or in the folder part of pattern, taken against it)
// that match the wildcard pattern and are not folders.
int CountFiles(std::u16string_view pattern);
// Appends the names of those entries to list, without extension when strip is set; names that no
// longer fit are left out.
void ListFiles(PackedStringList& list, std::u16string_view pattern, int strip);
// Number of folders in the current directory, not counting "." and "..".
int CountSubfolders();
// Appends the names of those folders to list.
void ListSubfolders(PackedStringList& list);
// Listings visit entries in the order the file system returns them, which is NTFS order
// (platform::ListFolder).

} // namespace sv2::files
