#pragma once

#include "files/Catalog.h"
#include "files/FileManagerInterface.h"
#include "framework/CursorList.h"
#include "framework/ServiceLifecycle.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv2::files {

// The file manager service ("FMG"): disk files and mounted catalogs behind one handle space.
//
// Look-up order. Open, Exists and GetSize with source 0 try the disk first (the cache folder by
// bare file name when the cache is enabled, then the name resolved against the base folder), then
// the catalogs; source 1 tries the disk only, source 2 (or "catalogs only") the catalogs only.
// Catalogs are asked in list order, first with the name's folder (when it has one), then by bare
// file name; the winner moves forward by its priority (2 or more: to the front, pinned; 1: first
// behind the pinned ones; 0 or less: stays), so catalogs in use are searched first.
//
// Handles. Disk handles are the descriptors the platform gives (always below 65536); catalog
// handles are multiples of 65536 (1..32767 times 65536, reused only once closed). The two never
// collide and no handle is -1.
//
// Unmounting while entries are open. A catalog whose mount count reaches 0 leaves the list at
// once (it is no longer found and may be mounted afresh), but when entries of it are still open
// the catalog object is kept alive until the last of those handles is closed: such handles go on
// reading the same bytes and are never left pointing at freed memory. The unmount reports
// "Catalog file %s is still in use! (OpenFileCount = %d)".
//
// The current directory. The manager keeps its own (GetCurrentDirectory, ChangeDirectory and the
// directory stack) and takes relative names against it; the process's current directory is never
// changed, so a reader may name its folder explicitly (OpenIn) and readers on several threads do
// not move each other's files.
//
// Every operation runs under one re-entrant lock, except the system calls on disk files: opening
// and probing them (the settings they need are copied under the lock), reading their bytes and
// closing them. Each open disk file has its own descriptor, read by the one reader that opened it
// and closed only by it, so readers on several threads open and read their files at once.
class fmgFileManagerClass final : public fmgIFileManagerClass, public framework::IServiceLifecycle {
public:
    fmgFileManagerClass();
    ~fmgFileManagerClass() override;
    fmgFileManagerClass(const fmgFileManagerClass&) = delete;
    fmgFileManagerClass& operator=(const fmgFileManagerClass&) = delete;

    // The program's one file manager.
    static fmgFileManagerClass& Instance();

    // Start-up and shut-down steps of the service sequence.
    int Start();
    void Stop();
    int StartService() override { return Start(); }
    void StopService() override { Stop(); }
    void* ServiceInterface() override { return static_cast<void*>(static_cast<fmgIFileManagerClass*>(this)); }

    // The CRC-32 of the first size bytes of name (looked for with source 0); 0 for size 0 or when
    // the file cannot be opened ("fmgGetCheckSum: unable to open %s!").
    int fmgGetCheckSum(std::u16string_view name, int size);

    int IsFolder(std::u16string_view path) override;
    void UnmountAllCatalogs() override;
    int MountCatalog(std::u16string_view path, int priority) override;
    void UnmountCatalog(std::u16string_view path) override;
    int Open(std::u16string_view name, int source) override;
    int OpenExplained(std::u16string_view name, int source, platform::FileError& why) override;
    int OpenIn(std::u16string_view folder, std::u16string_view name, int source,
               platform::FileError& why) override;
    void Close(int handle) override;
    int Read(int handle, void* buffer, int count) override;
    int Seek(int handle, int offset, int origin) override;
    int Create(std::u16string_view name) override;
    int Write(int handle, const void* buffer, int count) override;
    int Tell(int handle) override;
    int Exists(std::u16string_view name, int source) override;
    int GetSize(std::u16string_view name, int source) override;
    int GetOpenSize(int handle) override;
    void SetBaseFolder(std::u16string_view path) override;
    void GetBaseFolder(std::u16string& out, std::size_t n = kMaxPath) override;
    int GetCurrentDirectory(std::u16string& out, std::size_t n = kMaxPath) override;
    int PushDirectory() override;
    void PopDirectory() override;
    int ChangeDirectory(std::u16string_view path) override;
    void SetCacheFolder(std::u16string_view path) override;
    void GetCacheFolder(std::u16string& out, std::size_t n = kMaxPath) override;
    void EnableCache(int flag) override;
    int WriteCacheFile(std::u16string_view name, const void* data, int size) override;
    void ClearCache() override;
    int VerifyFile(std::u16string_view name, int size, int checksum) override;
    int GetFileCheckSum(std::u16string_view name, int source) override;
    int SetCatalogsOnly(int flag) override;
    int CountCatalogFiles(std::u16string_view folder, std::u16string_view extension) override;
    void ListCatalogFiles(PackedStringList& list, std::u16string_view folder, std::u16string_view extension,
                          int strip) override;
    int WriteCatalogListing(std::u16string_view catalogPath, std::u16string_view listingPath) override;
    void SetRequiredCatalogNumber(int number) override;
    void SetRefusedCatalogNumber(int number) override;
    int SetProtectedOnly(int flag) override;
    int GetCatalogNumber(std::u16string_view path) override;
    int SetCatalogPriority(std::u16string_view path, int priority) override;
    void CloseCatalogFile(std::u16string_view path) override;
    void CloseAllCatalogFiles() override;

    // Inspection, for tests and diagnostics.
    [[nodiscard]] std::vector<std::u16string> CatalogOrder() const; // file names in search order
    [[nodiscard]] int MountCountOf(std::u16string_view path) const; // 0 when not mounted
    [[nodiscard]] int PinnedCount() const;
    [[nodiscard]] int OpenHandleCount() const;
    // Unmounted catalogs kept alive by handles still open.
    [[nodiscard]] int RetiredCatalogCount() const;
    [[nodiscard]] int DirectoryStackDepth() const;
    [[nodiscard]] int DirectoryStackCapacity() const;
    [[nodiscard]] bool DirectoryChanged() const;

private:
    struct OpenFile {
        int handle = -1;
        int fd = -1;                               // disk files
        std::int64_t diskSize = -1;                // disk files read: the size when opened
        std::shared_ptr<Catalog> catalog;          // catalog files: keeps the catalog alive
        std::unique_ptr<CatalogEntryHandle> entry; // catalog files
    };

    // A disk file for reading, a relative name taken in folder (empty: the manager's current
    // folder); why receives the refusal that matters to the user (a missing name in the cache
    // folder is not one). It takes the lock only to copy the settings, never across the system
    // calls.
    int OpenFromDisk(std::u16string_view folder, std::u16string_view name, std::int64_t* size,
                     platform::FileError& why);
    // Open with a relative name taken in folder. It takes the lock itself, but never across the
    // disk's system calls.
    int OpenWith(std::u16string_view folder, std::u16string_view name, int source, platform::FileError& why);
    Catalog* FindCatalogFor(std::u16string_view name);
    std::shared_ptr<Catalog> OwnerOf(const Catalog* catalog) const;
    Catalog* MountedByFileName(std::u16string_view path) const;
    int IndexOf(const Catalog* catalog);
    void MoveToFront(Catalog* catalog);
    void MoveToBack(Catalog* catalog);
    void MoveBehindPinned(Catalog* catalog);
    void RemoveCatalog(Catalog* catalog);
    int AddDiskHandle(int fd, std::int64_t size);
    int NextCatalogHandle();
    OpenFile* Find(int handle);
    void CloseRecord(std::unique_ptr<OpenFile> record);
    int CheckSum(std::u16string_view name, int size, int source);
    int ExistsOrSize(std::u16string_view name, int source, bool wantSize);
    // path (relative to the current directory) as an absolute internal path.
    [[nodiscard]] std::u16string Absolute(std::u16string_view path) const;

    mutable std::recursive_mutex m_lock;
    int m_directoryChanged = 0;
    int m_cacheEnabled = 0;
    int m_catalogsOnly = 0;
    int m_requiredNumber = -1;
    int m_refusedNumber = -1;
    int m_protectedOnly = 0;
    std::u16string m_cacheFolder;
    std::u16string m_baseFolder = u".\\";
    // The current directory, absolute, in internal form (the process's own is never changed).
    std::u16string m_currentFolder;
    // Search order; the catalogs themselves are owned by m_mounted (and by open handles).
    framework::CursorList<Catalog> m_catalogs;
    std::vector<std::shared_ptr<Catalog>> m_mounted;
    std::unordered_map<int, std::unique_ptr<OpenFile>> m_handles;
    std::vector<std::u16string> m_directoryStack;
    int m_directoryCapacity = 0;
    int m_pinned = 0;
    int m_nextCatalogHandle = 1;
};

} // namespace sv2::files
