#pragma once

#include "files/StringUtils.h"
#include "platform/FileError.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sv2::files {

class PackedStringList;

// Where Open, Exists, GetSize and GetFileCheckSum look for a name.
inline constexpr int kSourceDiskThenCatalogs = 0;
inline constexpr int kSourceDiskOnly = 1;
inline constexpr int kSourceCatalogsOnly = 2;

// The file manager's interface (registry tag "FMG"): the one place through which the program reads
// and writes data files. A name is looked for on disk (below the base folder, and first in the
// cache folder when the cache is enabled) and in the mounted catalog archives, in the order the
// source selector asks for; the caller gets an integer handle for reading, seeking and closing,
// whatever the file's origin. -1 is the failure handle; disk and catalog handles never collide.
//
// Names and paths are internal (Windows-form) paths. Results follow the program's convention:
// 1 success, 0 failure, -1 no handle. Every operation is safe to call from any thread; the
// manager serialises them.
class fmgIFileManagerClass {
public:
    virtual ~fmgIFileManagerClass() = default;

    // 1 when path is an enterable folder (the current directory is left as it was).
    virtual int IsFolder(std::u16string_view path) = 0;
    virtual void UnmountAllCatalogs() = 0;
    // Mounts the catalog archive at path; priority 2 or more pins it ahead of the others. 1 on
    // success (also when it was mounted already: its mount count rises).
    virtual int MountCatalog(std::u16string_view path, int priority) = 0;
    // Lowers the mount count of the catalog with that file name; at 0 it is removed.
    virtual void UnmountCatalog(std::u16string_view path) = 0;
    // Opens name for reading from the given source; the handle, or -1. A relative name is looked
    // for on disk in the current directory (GetCurrentDirectory) and in the catalogs as written.
    virtual int Open(std::u16string_view name, int source) = 0;
    // As Open. When it fails, why tells what kept the file found on disk from being opened (a
    // FIFO or a device, which are never read; no permission); it stays empty when nothing of that
    // name was found anywhere.
    virtual int OpenExplained(std::u16string_view name, int source, platform::FileError& why) {
        why = {};
        return Open(name, source);
    }
    // As OpenExplained, with a relative name looked for on disk in folder (an absolute internal
    // path) instead of the current directory; the catalogs are asked for the name as written. So
    // readers on several threads each work in a folder of their own, and none moves another's.
    virtual int OpenIn(std::u16string_view folder, std::u16string_view name, int source,
                       platform::FileError& why) {
        static_cast<void>(folder);
        return OpenExplained(name, source, why);
    }
    virtual void Close(int handle) = 0;
    // Bytes read; 0 for an unknown handle.
    virtual int Read(int handle, void* buffer, int count) = 0;
    // origin 0 start, 1 current, 2 end (disk files). The new position; 0 for an unknown handle.
    virtual int Seek(int handle, int offset, int origin) = 0;
    // Creates or truncates name below the base folder for writing; the handle, or -1.
    virtual int Create(std::u16string_view name) = 0;
    // Bytes written (disk files only); 0 otherwise.
    virtual int Write(int handle, const void* buffer, int count) = 0;
    // Position of a disk file; -1 otherwise.
    virtual int Tell(int handle) = 0;
    virtual int Exists(std::u16string_view name, int source) = 0;
    // Size in bytes; 0 when not found.
    virtual int GetSize(std::u16string_view name, int source) = 0;
    // Size in bytes of the file behind an open handle; -1 for an unknown handle or when the manager
    // cannot tell. Lets a reader size its buffer without looking the name up a second time.
    virtual int GetOpenSize(int handle) {
        static_cast<void>(handle);
        return -1;
    }
    virtual void SetBaseFolder(std::u16string_view path) = 0;
    virtual void GetBaseFolder(std::u16string& out, std::size_t n = kMaxPath) = 0;
    // The current directory. It is the manager's own, an absolute internal path (at first the folder
    // the process was started in); changing it never changes the process's current directory.
    // out = the current directory; 0 and out empty when it is longer than n - 1 units.
    virtual int GetCurrentDirectory(std::u16string& out, std::size_t n = kMaxPath) {
        static_cast<void>(n);
        out.clear();
        return 0;
    }
    // Remembers the current directory on the directory stack; 1 on success.
    virtual int PushDirectory() = 0;
    // Returns to the directory remembered last (nothing when the stack is empty).
    virtual void PopDirectory() = 0;
    // Makes path (relative paths taken against the current directory) the current directory when it
    // is a folder that can be entered; 1 on success.
    virtual int ChangeDirectory(std::u16string_view path) = 0;
    virtual void SetCacheFolder(std::u16string_view path) = 0;
    virtual void GetCacheFolder(std::u16string& out, std::size_t n = kMaxPath) = 0;
    virtual void EnableCache(int flag) = 0;
    virtual int WriteCacheFile(std::u16string_view name, const void* data, int size) = 0;
    // Deletes the files of the cache folder.
    virtual void ClearCache() = 0;
    // 1 when name exists with that size and CRC-32.
    virtual int VerifyFile(std::u16string_view name, int size, int checksum) = 0;
    // The CRC-32 of the file; -1 when it does not exist.
    virtual int GetFileCheckSum(std::u16string_view name, int source) = 0;
    // Returns the previous value.
    virtual int SetCatalogsOnly(int flag) = 0;
    virtual int CountCatalogFiles(std::u16string_view folder, std::u16string_view extension) = 0;
    virtual void ListCatalogFiles(PackedStringList& list, std::u16string_view folder,
                                  std::u16string_view extension, int strip) = 0;
    // Writes the listing of a catalog (mounted for the purpose when it is not); 1 when written.
    virtual int WriteCatalogListing(std::u16string_view catalogPath, std::u16string_view listingPath) = 0;
    // -1 switches the check off.
    virtual void SetRequiredCatalogNumber(int number) = 0;
    virtual void SetRefusedCatalogNumber(int number) = 0;
    // Returns the previous value.
    virtual int SetProtectedOnly(int flag) = 0;
    // Number of the mounted catalog with that file name; -1 when none.
    virtual int GetCatalogNumber(std::u16string_view path) = 0;
    // Returns the old priority; -1 when not mounted.
    virtual int SetCatalogPriority(std::u16string_view path, int priority) = 0;
    // Closes the archive file of a catalog none of whose entries is open (it reopens on demand).
    virtual void CloseCatalogFile(std::u16string_view path) = 0;
    virtual void CloseAllCatalogFiles() = 0;
};

} // namespace sv2::files
