/*
 * Turns a name into an open handle, a yes or no, or a size, by asking the disk first and the
 * mounted catalogs second. Open, OpenExplained and OpenIn differ in the folder and error they pass
 * on and meet in OpenWith; Exists and GetSize meet in ExistsOrSize. Both routes call OpenFromDisk
 * without holding m_lock, then take the lock for FindCatalogFor. The order of m_catalogs is the
 * search order, and a successful catalog look-up can change it, even one made by Exists. m_mounted
 * holds the owning pointers to the same catalogs.
 */
#include "files/FileManager.h"

#include "files/Crc32.h"
#include "files/FileManagerHelpers.h"
#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <vector>

namespace sv2::files {

using framework::dbgError;
using framework::dbgNotice;
using namespace detail;

// ---- look-up --------------------------------------------------------------------------------

namespace {

// What a disk look-up needs of the manager's settings, copied under the lock so that the look-up's
// system calls run without it.
struct DiskLookUp {
    bool cacheEnabled = false;
    std::u16string cacheFolder;
    std::u16string baseFolder;
    std::u16string currentFolder;
};

// Tries the cache folder, then the base folder, and returns a descriptor or -1. The two are
// completed differently: a relative cache folder against the manager's current directory, a
// relative base folder against the folder argument. So a caller with a folder of its own still
// uses the shared cache.
int OpenOnDisk(const DiskLookUp& disk, std::u16string_view folder, std::u16string_view name,
               std::int64_t* size, platform::FileError& why) {
    why = {};
    std::u16string path;
    if (disk.cacheEnabled) {
        const std::u16string fileName = FileNameOf(name);
        if (ResolvePath(disk.cacheFolder, fileName, path)) {
            path = AbsoluteIn(disk.currentFolder, path);
            platform::FileError cached;
            const int fd = platform::OpenFileForReading(path, size, &cached);
            if (fd >= 0)
                return fd;
            if (!cached.NotFound()) {
                dbgError(u"Cache file %s %s!", HostForm(path),
                         platform::Utf8ToUtf16(platform::DescribeFileError(cached)));
                // A cache file that exists but cannot be opened does not end the search. Its error
                // is remembered and stays the answer unless the base folder gives an error other
                // than "not found".
                why = cached;
            }
        }
    }
    if (!ResolvePath(disk.baseFolder, name, path))
        return -1;
    path = AbsoluteIn(folder, path);
    platform::FileError found;
    const int fd = platform::OpenFileForReading(path, size, &found);
    // "Not found" is left out of why, so an empty why together with -1 means that nothing of that
    // name was met on disk.
    if (fd < 0 && !found.NotFound())
        why = found;
    return fd;
}

} // namespace

int fmgFileManagerClass::OpenFromDisk(std::u16string_view folder, std::u16string_view name,
                                      std::int64_t* size, platform::FileError& why) {
    // The settings are copied under the lock and the system calls run without it, so that readers
    // on several threads open their files at once.
    DiskLookUp disk;
    {
        const Lock lock(m_lock);
        disk = DiskLookUp{m_cacheEnabled != 0, m_cacheEnabled ? m_cacheFolder : std::u16string(),
                          m_baseFolder, m_currentFolder};
    }
    // An empty folder stands for the current directory. The view points into the local copy, which
    // outlives the call, and not into m_currentFolder, which another thread may change by now.
    return OpenOnDisk(disk, folder.empty() ? std::u16string_view(disk.currentFolder) : folder, name, size,
                      why);
}

int fmgFileManagerClass::IndexOf(const Catalog* catalog) {
    int index = 0;
    for (Catalog* c : m_catalogs) {
        if (c == catalog)
            return index;
        ++index;
    }
    return -1;
}

void fmgFileManagerClass::MoveToFront(Catalog* catalog) {
    const int index = IndexOf(catalog);
    // Covers both a catalog that is not in the list (-1) and one already in front (0).
    if (index <= 0)
        return;
    m_catalogs.Seek(index);
    m_catalogs.RemoveCurrent();
    m_catalogs.Seek(0);
    m_catalogs.InsertBeforeCurrent(catalog);
}

void fmgFileManagerClass::MoveToBack(Catalog* catalog) {
    const int index = IndexOf(catalog);
    if (index < 0 || index == m_catalogs.Count() - 1)
        return;
    m_catalogs.Seek(index);
    m_catalogs.RemoveCurrent();
    m_catalogs.Append(catalog);
}

// Puts the catalog at position m_pinned, directly after the pinned ones. With m_pinned = 2 and the
// order A B C D, moving D gives A B D C. An index up to m_pinned means absent, pinned or already
// in that place, and nothing moves.
void fmgFileManagerClass::MoveBehindPinned(Catalog* catalog) {
    const int index = IndexOf(catalog);
    if (index <= m_pinned)
        return;
    m_catalogs.Seek(index);
    m_catalogs.RemoveCurrent();
    if (m_pinned < m_catalogs.Count()) {
        m_catalogs.Seek(m_pinned);
        m_catalogs.InsertBeforeCurrent(catalog);
    } else {
        m_catalogs.Append(catalog);
    }
}

// Returns the first catalog in list order that has the name, or null. The caller must hold m_lock
// until it has used the result: OpenEntry and EntrySize are not given the name, so they depend on
// the entry this search found last.
Catalog* fmgFileManagerClass::FindCatalogFor(std::u16string_view name) {
    std::u16string upper;
    BoundedCopy(upper, name, kMaxPath);
    ToUpperInPlace(upper);
    std::u16string extension;
    GetExtension(upper, extension);
    ToUpperInPlace(extension);
    Catalog* winner = nullptr;
    // A name with a folder part is searched for in two rounds, and every catalog gets the first
    // round before any gets the second. A bare name such as A.TXT goes straight to the second.
    if (upper.find(u'\\') != std::u16string::npos) {
        for (Catalog* c : m_catalogs) {
            if (c->FindFile(upper, extension, 1)) {
                winner = c;
                break;
            }
        }
    }
    if (!winner) {
        for (Catalog* c : m_catalogs) {
            if (c->FindFile(upper, extension, 0)) {
                winner = c;
                break;
            }
        }
    }
    if (!winner)
        return nullptr;
    // The catalog that answered moves up, so that it is asked earlier next time. This waits until
    // the loops are done, because it alters the list they walk. Other priorities keep their place.
    if (winner->Priority() >= 2)
        MoveToFront(winner);
    else if (winner->Priority() == 1)
        MoveBehindPinned(winner);
    return winner;
}

// Finds the shared owner of a raw pointer from m_catalogs. An open file stores that owner, which
// keeps the catalog object alive while the file's record exists.
std::shared_ptr<Catalog> fmgFileManagerClass::OwnerOf(const Catalog* catalog) const {
    for (const std::shared_ptr<Catalog>& c : m_mounted) {
        if (c.get() == catalog)
            return c;
    }
    return nullptr;
}

// Compares file names alone, ignoring case and folders, so A\X.CAT also finds a catalog mounted
// from B\x.cat.
Catalog* fmgFileManagerClass::MountedByFileName(std::u16string_view path) const {
    const std::u16string fileName = FileNameOf(path);
    for (const std::shared_ptr<Catalog>& c : m_mounted) {
        if (platform::EqualsNoCase(c->FileName(), fileName))
            return c.get();
    }
    return nullptr;
}

int fmgFileManagerClass::Open(std::u16string_view name, int source) {
    platform::FileError ignored;
    return OpenExplained(name, source, ignored);
}

int fmgFileManagerClass::OpenExplained(std::u16string_view name, int source, platform::FileError& why) {
    std::u16string folder;
    {
        const Lock lock(m_lock);
        folder = m_currentFolder;
    }
    return OpenWith(folder, name, source, why);
}

int fmgFileManagerClass::OpenIn(std::u16string_view folder, std::u16string_view name, int source,
                                platform::FileError& why) {
    return OpenWith(folder, name, source, why);
}

int fmgFileManagerClass::OpenWith(std::u16string_view folder, std::u16string_view name, int source,
                                  platform::FileError& why) {
    why = {};
    if (name.empty())
        return -1;
    // The disk is asked without the lock (see OpenFromDisk); the handle list and the catalogs are
    // kept under it.
    bool catalogsOnly = false;
    {
        const Lock lock(m_lock);
        catalogsOnly = m_catalogsOnly != 0;
    }
    // m_catalogsOnly overrides the source: with it set, even a disk-only request skips the disk
    // and fails below.
    if (!catalogsOnly && source != kSourceCatalogsOnly) {
        std::int64_t size = -1;
        const int fd = OpenFromDisk(folder, name, &size, why);
        if (fd >= 0) {
            const Lock lock(m_lock);
            return AddDiskHandle(fd, size);
        }
    }
    const Lock lock(m_lock);
    // A file found on disk but refused is told in its own terms rather than as "not found".
    auto refused = [&] {
        std::u16string path;
        ResolvePath(m_baseFolder, name, path);
        path = AbsoluteIn(folder, path);
        dbgError(u"File %s %s!", HostForm(path.empty() ? std::u16string(name) : path),
                 platform::Utf8ToUtf16(platform::DescribeFileError(why)));
        return -1;
    };
    // A file that is simply missing gives -1 without a message here, whereas a search that also
    // went through the catalogs reports it.
    if (source == kSourceDiskOnly)
        return why ? refused() : -1;
    if (Catalog* catalog = FindCatalogFor(name)) {
        // Negative when no catalog handle is available; the entry is then not opened at all.
        const int number = NextCatalogHandle();
        std::unique_ptr<CatalogEntryHandle> entry = number >= 0 ? catalog->OpenEntry(number) : nullptr;
        if (entry) {
            try {
                auto record = std::make_unique<OpenFile>();
                record->handle = number;
                record->catalog = OwnerOf(catalog);
                record->entry = std::move(entry);
                m_handles.emplace(number, std::move(record));
                why = {}; // a disk file that was refused is stood in for by the catalog's
                return number;
            } catch (const std::bad_alloc&) {
                catalog->CloseEntry(std::move(entry));
                dbgError(u"Unable to add file handle list!");
                return -1;
            }
        }
    }
    if (why)
        return refused();
    dbgError(u"File %s not found!", name);
    return -1;
}

int fmgFileManagerClass::ExistsOrSize(std::u16string_view name, int source, bool wantSize) {
    if (name.empty())
        return 0;
    bool catalogsOnly = false;
    {
        const Lock lock(m_lock);
        catalogsOnly = m_catalogsOnly != 0;
    }
    if (!catalogsOnly && source != kSourceCatalogsOnly) {
        std::int64_t size = -1;
        platform::FileError refused;
        const int fd = OpenFromDisk({}, name, &size, refused);
        if (fd >= 0) {
            // Existence is tested by opening the file for reading, so a disk file that cannot be
            // opened does not count and the catalogs are asked. Setting 1 makes an empty file
            // exist although its size is 0.
            if (!wantSize)
                size = 1;
            platform::CloseFile(fd);
            return static_cast<int>(std::max<std::int64_t>(size, 0));
        }
    }
    if (source == kSourceDiskOnly)
        return 0;
    const Lock lock(m_lock);
    if (Catalog* catalog = FindCatalogFor(name))
        return wantSize ? catalog->EntrySize() : 1;
    return 0;
}

int fmgFileManagerClass::Exists(std::u16string_view name, int source) {
    return ExistsOrSize(name, source, false);
}

int fmgFileManagerClass::GetSize(std::u16string_view name, int source) {
    return ExistsOrSize(name, source, true);
}

int fmgFileManagerClass::GetOpenSize(int handle) {
    const Lock lock(m_lock);
    OpenFile* f = Find(handle);
    if (!f)
        return -1;
    if (f->catalog)
        return f->entry ? static_cast<int>(f->entry->size) : -1;
    // Files opened for reading carry their size from the opening; created ones grow as written.
    const std::int64_t size = f->diskSize >= 0 ? f->diskSize : platform::GetOpenFileSize(f->fd);
    // A size that does not fit an int is reported as unknown: 3000000000 bytes gives -1 and not a
    // wrapped number.
    return size < 0 || size > std::numeric_limits<int>::max() ? -1 : static_cast<int>(size);
}

int fmgFileManagerClass::Create(std::u16string_view name) {
    const Lock lock(m_lock);
    if (name.empty())
        return -1;
    std::u16string path;
    ResolvePath(m_baseFolder, name, path);
    // New files go below the base folder, completed against the current directory; the cache
    // folder plays no part.
    path = AbsoluteIn(m_currentFolder, path);
    const int fd = path.empty() ? -1 : platform::CreateFileForWriting(path);
    if (fd < 0) {
        dbgError(u"Unable to create file %s!", path.empty() ? std::u16string(name) : path);
        return -1;
    }
    // The size -1 marks a file that is still growing, which makes GetOpenSize ask the system each
    // time.
    return AddDiskHandle(fd, -1);
}

} // namespace sv2::files
