#include "files/FileManager.h"

#include "files/Crc32.h"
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

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kCatalogHandleStep = 65536;
// Catalog handles are k * 65536 for k in 1..32767, so they stay positive 32-bit values.
constexpr int kMaxCatalogHandleIndex = 32767;
constexpr int kInitialDirectoryCapacity = 8;
constexpr int kDirectoryCapacityLimit = 32767;
constexpr std::size_t kCheckSumChunk = 64 * 1024;

std::u16string FileNameOf(std::u16string_view path) {
    std::u16string name;
    GetFileName(path, name);
    return name;
}

// A path as the user knows it on this system, for messages; the internal form when it has none.
std::u16string HostForm(std::u16string_view path) {
    const std::optional<std::string> host = platform::ToHostPath(path);
    return host ? platform::Utf8ToUtf16(*host) : std::u16string(path);
}

} // namespace

fmgFileManagerClass::fmgFileManagerClass() = default;

fmgFileManagerClass::~fmgFileManagerClass() {
    Stop();
}

fmgFileManagerClass& fmgFileManagerClass::Instance() {
    static fmgFileManagerClass instance;
    return instance;
}

// ---- start and stop -------------------------------------------------------------------------

int fmgFileManagerClass::Start() {
    const Lock lock(m_lock);
    for (auto& [number, record] : m_handles)
        CloseRecord(std::move(record));
    m_handles.clear();
    m_catalogs.Clear();
    m_mounted.clear();
    m_pinned = 0;
    m_cacheEnabled = 0;
    m_cacheFolder.clear();
    m_directoryChanged = 0;
    m_baseFolder = u".\\";
    m_catalogsOnly = 0;
    m_requiredNumber = -1;
    m_refusedNumber = -1;
    m_protectedOnly = 0;
    return 1;
}

void fmgFileManagerClass::Stop() {
    const Lock lock(m_lock);
    for (auto& [number, record] : m_handles)
        CloseRecord(std::move(record));
    m_handles.clear();
    m_catalogs.Clear();
    for (const std::shared_ptr<Catalog>& catalog : m_mounted)
        catalog->Reset();
    m_mounted.clear();
    m_pinned = 0;
    // The stacked directories are dropped without changing directory.
    m_directoryStack.clear();
    m_directoryStack.shrink_to_fit();
    m_directoryCapacity = 0;
}

// ---- handles --------------------------------------------------------------------------------

fmgFileManagerClass::OpenFile* fmgFileManagerClass::Find(int handle) {
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? nullptr : it->second.get();
}

int fmgFileManagerClass::AddDiskHandle(int fd, std::int64_t size) {
    // A descriptor of 65536 or more could meet a catalog handle; such a file is refused.
    if (fd < 0 || fd >= kCatalogHandleStep || m_handles.count(fd) > 0) {
        if (fd >= 0)
            platform::CloseFile(fd);
        dbgError(u"Unable to add file handle list!");
        return -1;
    }
    try {
        auto record = std::make_unique<OpenFile>();
        record->handle = fd;
        record->fd = fd;
        record->diskSize = size;
        m_handles.emplace(fd, std::move(record));
    } catch (const std::bad_alloc&) {
        platform::CloseFile(fd);
        dbgError(u"Unable to allocate memory for file handle!");
        return -1;
    }
    return fd;
}

int fmgFileManagerClass::NextCatalogHandle() {
    // Numbers wrap around; one still in use is skipped.
    for (int tries = 0; tries < kMaxCatalogHandleIndex; ++tries) {
        const int number = m_nextCatalogHandle * kCatalogHandleStep;
        m_nextCatalogHandle = m_nextCatalogHandle >= kMaxCatalogHandleIndex ? 1 : m_nextCatalogHandle + 1;
        if (m_handles.count(number) == 0)
            return number;
    }
    return -1;
}

void fmgFileManagerClass::CloseRecord(std::unique_ptr<OpenFile> record) {
    if (!record)
        return;
    if (record->catalog) {
        record->catalog->CloseEntry(std::move(record->entry));
        // A catalog that was unmounted while this entry was open goes with its last handle.
    } else if (record->fd >= 0) {
        platform::CloseFile(record->fd);
    }
}

void fmgFileManagerClass::Close(int handle) {
    const Lock lock(m_lock);
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return;
    std::unique_ptr<OpenFile> record = std::move(it->second);
    m_handles.erase(it);
    CloseRecord(std::move(record));
}

int fmgFileManagerClass::Read(int handle, void* buffer, int count) {
    const Lock lock(m_lock);
    OpenFile* f = Find(handle);
    if (!f || !buffer || count <= 0)
        return 0;
    if (f->catalog)
        return f->catalog->ReadEntry(*f->entry, buffer, count);
    const std::int64_t got = platform::ReadFromFile(f->fd, buffer, static_cast<std::size_t>(count));
    return got > 0 ? static_cast<int>(got) : 0;
}

int fmgFileManagerClass::Seek(int handle, int offset, int origin) {
    const Lock lock(m_lock);
    OpenFile* f = Find(handle);
    if (!f)
        return 0;
    if (f->catalog)
        return f->catalog->SeekEntry(*f->entry, offset, origin);
    return static_cast<int>(platform::SeekFile(f->fd, offset, origin));
}

int fmgFileManagerClass::Write(int handle, const void* buffer, int count) {
    const Lock lock(m_lock);
    OpenFile* f = Find(handle);
    if (!f || f->catalog || !buffer || count <= 0)
        return 0;
    const std::int64_t written = platform::WriteToFile(f->fd, buffer, static_cast<std::size_t>(count));
    return written > 0 ? static_cast<int>(written) : 0;
}

int fmgFileManagerClass::Tell(int handle) {
    const Lock lock(m_lock);
    OpenFile* f = Find(handle);
    if (!f || f->catalog)
        return -1;
    return static_cast<int>(platform::TellFile(f->fd));
}

// ---- look-up --------------------------------------------------------------------------------

int fmgFileManagerClass::OpenFromDisk(std::u16string_view name, std::int64_t* size,
                                      platform::FileError& why) {
    why = {};
    std::u16string path;
    if (m_cacheEnabled) {
        const std::u16string fileName = FileNameOf(name);
        if (ResolvePath(m_cacheFolder, fileName, path)) {
            platform::FileError cached;
            const int fd = platform::OpenFileForReading(path, size, &cached);
            if (fd >= 0)
                return fd;
            if (!cached.NotFound()) {
                dbgError(u"Cache file %s %s!", HostForm(path),
                         platform::Utf8ToUtf16(platform::DescribeFileError(cached)));
                why = cached;
            }
        }
    }
    if (!ResolvePath(m_baseFolder, name, path))
        return -1;
    platform::FileError found;
    const int fd = platform::OpenFileForReading(path, size, &found);
    if (fd < 0 && !found.NotFound())
        why = found;
    return fd;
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

Catalog* fmgFileManagerClass::FindCatalogFor(std::u16string_view name) {
    std::u16string upper;
    BoundedCopy(upper, name, kMaxPath);
    ToUpperInPlace(upper);
    std::u16string extension;
    GetExtension(upper, extension);
    ToUpperInPlace(extension);
    Catalog* winner = nullptr;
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
    if (winner->Priority() >= 2)
        MoveToFront(winner);
    else if (winner->Priority() == 1)
        MoveBehindPinned(winner);
    return winner;
}

std::shared_ptr<Catalog> fmgFileManagerClass::OwnerOf(const Catalog* catalog) const {
    for (const std::shared_ptr<Catalog>& c : m_mounted) {
        if (c.get() == catalog)
            return c;
    }
    return nullptr;
}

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
    const Lock lock(m_lock);
    why = {};
    if (name.empty())
        return -1;
    // A file found on disk but refused is told in its own terms rather than as "not found".
    auto refused = [&] {
        std::u16string path;
        ResolvePath(m_baseFolder, name, path);
        dbgError(u"File %s %s!", HostForm(path.empty() ? std::u16string(name) : path),
                 platform::Utf8ToUtf16(platform::DescribeFileError(why)));
        return -1;
    };
    if (!m_catalogsOnly && source != kSourceCatalogsOnly) {
        std::int64_t size = -1;
        const int fd = OpenFromDisk(name, &size, why);
        if (fd >= 0)
            return AddDiskHandle(fd, size);
    }
    if (source == kSourceDiskOnly)
        return why ? refused() : -1;
    if (Catalog* catalog = FindCatalogFor(name)) {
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
    if (!m_catalogsOnly && source != kSourceCatalogsOnly) {
        std::int64_t size = -1;
        platform::FileError refused;
        const int fd = OpenFromDisk(name, &size, refused);
        if (fd >= 0) {
            if (!wantSize)
                size = 1;
            platform::CloseFile(fd);
            return static_cast<int>(std::max<std::int64_t>(size, 0));
        }
    }
    if (source == kSourceDiskOnly)
        return 0;
    if (Catalog* catalog = FindCatalogFor(name))
        return wantSize ? catalog->EntrySize() : 1;
    return 0;
}

int fmgFileManagerClass::Exists(std::u16string_view name, int source) {
    const Lock lock(m_lock);
    return ExistsOrSize(name, source, false);
}

int fmgFileManagerClass::GetSize(std::u16string_view name, int source) {
    const Lock lock(m_lock);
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
    return size < 0 || size > std::numeric_limits<int>::max() ? -1 : static_cast<int>(size);
}

int fmgFileManagerClass::Create(std::u16string_view name) {
    const Lock lock(m_lock);
    if (name.empty())
        return -1;
    std::u16string path;
    ResolvePath(m_baseFolder, name, path);
    const int fd = path.empty() ? -1 : platform::CreateFileForWriting(path);
    if (fd < 0) {
        dbgError(u"Unable to create file %s!", path.empty() ? std::u16string(name) : path);
        return -1;
    }
    return AddDiskHandle(fd, -1);
}

// ---- catalogs -------------------------------------------------------------------------------

int fmgFileManagerClass::MountCatalog(std::u16string_view path, int priority) {
    const Lock lock(m_lock);
    if (Catalog* mounted = MountedByFileName(path)) {
        dbgNotice(u"Catalog file %s already opened...", path);
        mounted->SetMountCount(mounted->MountCount() + 1);
        return 1;
    }
    std::shared_ptr<Catalog> catalog;
    try {
        catalog = std::make_shared<Catalog>();
    } catch (const std::bad_alloc&) {
        dbgError(u"Unable to allocate memory for catalog file %s!", path);
        return 0;
    }
    if (!catalog->ReadDirectory(path)) {
        dbgError(u"Error opening catalog file %s!", path);
        return 0;
    }
    const int number = catalog->CatalogNumber();
    if ((m_requiredNumber != -1 && number != m_requiredNumber) ||
        (m_refusedNumber != -1 && number == m_refusedNumber)) {
        dbgError(u"Catalog %s is wrong version %d!", path, number);
        return 0;
    }
    if (m_protectedOnly && !catalog->IsScrambled())
        return 0;
    try {
        m_mounted.push_back(catalog);
        m_catalogs.Append(catalog.get());
    } catch (const std::bad_alloc&) {
        m_mounted.erase(std::remove(m_mounted.begin(), m_mounted.end(), catalog), m_mounted.end());
        dbgError(u"Unable to append catalog %s to the catalog list!", path);
        return 0;
    }
    catalog->SetMountCount(1);
    catalog->SetPriority(static_cast<std::int16_t>(priority));
    if (catalog->Priority() >= 2) {
        MoveToFront(catalog.get());
        ++m_pinned;
    }
    return 1;
}

void fmgFileManagerClass::RemoveCatalog(Catalog* catalog) {
    const int index = IndexOf(catalog);
    if (index >= 0) {
        m_catalogs.Seek(index);
        m_catalogs.RemoveCurrent();
    }
    // Refused while entries are open (reported); the open handles then keep the object alive.
    catalog->Reset();
    m_mounted.erase(
        std::remove_if(m_mounted.begin(), m_mounted.end(),
                       [catalog](const std::shared_ptr<Catalog>& c) { return c.get() == catalog; }),
        m_mounted.end());
}

void fmgFileManagerClass::UnmountCatalog(std::u16string_view path) {
    const Lock lock(m_lock);
    Catalog* catalog = MountedByFileName(path);
    if (!catalog)
        return;
    catalog->SetMountCount(catalog->MountCount() - 1);
    if (catalog->MountCount() > 0) {
        dbgNotice(u"Catalog file %s still in use...", path);
        return;
    }
    // The pinned count follows the catalogs actually pinned in the list, so it falls only when a
    // pinned catalog leaves it.
    if (catalog->Priority() > 1)
        --m_pinned;
    RemoveCatalog(catalog);
}

void fmgFileManagerClass::UnmountAllCatalogs() {
    const Lock lock(m_lock);
    while (!m_mounted.empty())
        RemoveCatalog(m_mounted.back().get());
    m_catalogs.Clear();
    m_pinned = 0;
}

int fmgFileManagerClass::SetCatalogPriority(std::u16string_view path, int priority) {
    const Lock lock(m_lock);
    Catalog* catalog = MountedByFileName(path);
    if (!catalog)
        return -1;
    const int old = catalog->Priority();
    const auto wanted = static_cast<std::int16_t>(priority);
    if (old == wanted)
        return old;
    if (old >= 2 && wanted >= 2) {
        // Still pinned: only the value changes.
    } else if (old >= 2) {
        --m_pinned;
        MoveToBack(catalog);
    } else if (wanted > 1) {
        ++m_pinned;
        MoveToFront(catalog);
    } else if (wanted <= 0) {
        MoveToBack(catalog);
    }
    catalog->SetPriority(wanted);
    return old;
}

int fmgFileManagerClass::GetCatalogNumber(std::u16string_view path) {
    const Lock lock(m_lock);
    const Catalog* catalog = MountedByFileName(path);
    return catalog ? catalog->CatalogNumber() : -1;
}

void fmgFileManagerClass::CloseCatalogFile(std::u16string_view path) {
    const Lock lock(m_lock);
    if (Catalog* catalog = MountedByFileName(path))
        catalog->CloseArchiveFile();
}

void fmgFileManagerClass::CloseAllCatalogFiles() {
    const Lock lock(m_lock);
    for (const std::shared_ptr<Catalog>& c : m_mounted)
        c->CloseArchiveFile();
}

void fmgFileManagerClass::SetRequiredCatalogNumber(int number) {
    const Lock lock(m_lock);
    m_requiredNumber = number;
}

void fmgFileManagerClass::SetRefusedCatalogNumber(int number) {
    const Lock lock(m_lock);
    m_refusedNumber = number;
}

int fmgFileManagerClass::SetProtectedOnly(int flag) {
    const Lock lock(m_lock);
    const int old = m_protectedOnly;
    m_protectedOnly = flag;
    return old;
}

int fmgFileManagerClass::SetCatalogsOnly(int flag) {
    const Lock lock(m_lock);
    const int old = m_catalogsOnly;
    m_catalogsOnly = flag;
    return old;
}

int fmgFileManagerClass::CountCatalogFiles(std::u16string_view folder, std::u16string_view extension) {
    const Lock lock(m_lock);
    std::u16string f;
    std::u16string e;
    BoundedCopy(f, folder, kMaxPath);
    BoundedCopy(e, extension, kMaxPath);
    ToUpperInPlace(f);
    ToUpperInPlace(e);
    int count = 0;
    for (const Catalog* c : m_catalogs)
        count += c->CountEntries(f, e);
    return count;
}

void fmgFileManagerClass::ListCatalogFiles(PackedStringList& list, std::u16string_view folder,
                                           std::u16string_view extension, int strip) {
    const Lock lock(m_lock);
    std::u16string f;
    std::u16string e;
    BoundedCopy(f, folder, kMaxPath);
    BoundedCopy(e, extension, kMaxPath);
    ToUpperInPlace(f);
    ToUpperInPlace(e);
    for (const Catalog* c : m_catalogs)
        c->ListEntries(list, f, e, strip);
}

int fmgFileManagerClass::WriteCatalogListing(std::u16string_view catalogPath,
                                             std::u16string_view listingPath) {
    const Lock lock(m_lock);
    const bool mountedHere = MountedByFileName(catalogPath) == nullptr;
    if (mountedHere && !MountCatalog(catalogPath, 0))
        return 0;
    const Catalog* catalog = MountedByFileName(catalogPath);
    const int result = catalog ? catalog->WriteListing(listingPath) : 0;
    if (mountedHere)
        UnmountCatalog(catalogPath);
    return result;
}

// ---- folders --------------------------------------------------------------------------------

int fmgFileManagerClass::IsFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    // Without a pushed entry the pop would return to someone else's directory.
    if (!PushDirectory())
        return 0;
    const int changed = ChangeDirectory(path);
    PopDirectory();
    return changed;
}

void fmgFileManagerClass::SetBaseFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    if (path.empty())
        m_baseFolder = u".\\";
    else
        BoundedCopy(m_baseFolder, path, kMaxPath);
}

void fmgFileManagerClass::GetBaseFolder(std::u16string& out, std::size_t n) {
    const Lock lock(m_lock);
    BoundedCopy(out, m_baseFolder, n);
}

int fmgFileManagerClass::PushDirectory() {
    const Lock lock(m_lock);
    std::u16string directory;
    if (!files::GetCurrentFolder(directory, kMaxPath)) {
        // A folder whose path does not fit the limit could only be remembered cut short, and
        // returning to a shortened path would land somewhere else: refuse the push instead.
        dbgError(u"Error PushDirectory - the current directory %s is longer than %d characters",
                 HostForm(platform::GetCurrentFolder()), static_cast<int>(kMaxPath - 1));
        return 0;
    }
    m_directoryChanged = 0;
    try {
        if (static_cast<int>(m_directoryStack.size()) >= m_directoryCapacity) {
            const int grown = m_directoryCapacity == 0 ? kInitialDirectoryCapacity : m_directoryCapacity * 2;
            if (grown >= kDirectoryCapacityLimit) {
                dbgError(u"Error PushDirectory - unable to push directory %s", directory);
                return 0;
            }
            m_directoryStack.reserve(static_cast<std::size_t>(grown));
            m_directoryCapacity = grown;
        }
        m_directoryStack.push_back(std::move(directory));
    } catch (const std::bad_alloc&) {
        dbgError(u"Error PushDirectory - unable to allocate memory for %s", directory);
        return 0;
    }
    return 1;
}

void fmgFileManagerClass::PopDirectory() {
    const Lock lock(m_lock);
    if (m_directoryStack.empty())
        return;
    const std::u16string top = std::move(m_directoryStack.back());
    m_directoryStack.pop_back();
    ChangeDirectory(top);
    m_directoryChanged = 1;
}

int fmgFileManagerClass::ChangeDirectory(std::u16string_view path) {
    const Lock lock(m_lock);
    if (path.empty() || !platform::SetCurrentFolder(path))
        return 0;
    m_directoryChanged = 1;
    return 1;
}

// ---- cache ----------------------------------------------------------------------------------

void fmgFileManagerClass::SetCacheFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    if (path.empty()) {
        m_cacheFolder = u".\\";
        return;
    }
    BoundedCopy(m_cacheFolder, path, kMaxPath);
    if (!FolderExists(m_cacheFolder))
        MakeFolder(m_cacheFolder);
}

void fmgFileManagerClass::GetCacheFolder(std::u16string& out, std::size_t n) {
    const Lock lock(m_lock);
    BoundedCopy(out, m_cacheFolder, n);
}

void fmgFileManagerClass::EnableCache(int flag) {
    const Lock lock(m_lock);
    m_cacheEnabled = flag;
}

int fmgFileManagerClass::WriteCacheFile(std::u16string_view name, const void* data, int size) {
    const Lock lock(m_lock);
    if (!m_cacheEnabled || size <= 0 || !data || name.empty())
        return 0;
    std::u16string path;
    ResolvePath(m_cacheFolder, FileNameOf(name), path);
    const int fd = path.empty() ? -1 : platform::CreateFileForWriting(path);
    if (fd < 0) {
        dbgError(u"Unable to create cache file %s!", path);
        return 0;
    }
    platform::WriteToFile(fd, data, static_cast<std::size_t>(size));
    platform::CloseFile(fd);
    return 1;
}

void fmgFileManagerClass::ClearCache() {
    const Lock lock(m_lock);
    // The cache folder's files by their full paths: the current directory is left alone, and a
    // cache folder that cannot be listed deletes nothing.
    if (m_cacheFolder.empty() || !platform::FolderExists(m_cacheFolder))
        return;
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::ListFolder(m_cacheFolder);
    if (!entries)
        return;
    std::u16string path;
    for (const platform::FolderEntry& entry : *entries)
        if (!entry.isFolder && JoinPath(entry.name, m_cacheFolder, path))
            DeleteFileAt(path);
}

// ---- checksums ------------------------------------------------------------------------------

int fmgFileManagerClass::CheckSum(std::u16string_view name, int size, int source) {
    if (size <= 0)
        return 0;
    const int handle = Open(name, source);
    if (handle == -1) {
        dbgError(u"fmgGetCheckSum: unable to open %s!", name);
        return 0;
    }
    // Read in pieces: a large size never needs a buffer of its own size.
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(static_cast<std::size_t>(size), kCheckSumChunk));
    std::uint32_t crc = 0;
    int left = size;
    while (left > 0) {
        const int want = std::min(left, static_cast<int>(buffer.size()));
        const int got = Read(handle, buffer.data(), want);
        if (got <= 0)
            break;
        crc = Crc32Update(crc, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
        left -= got;
    }
    Close(handle);
    return static_cast<int>(crc);
}

int fmgFileManagerClass::fmgGetCheckSum(std::u16string_view name, int size) {
    const Lock lock(m_lock);
    return CheckSum(name, size, kSourceDiskThenCatalogs);
}

int fmgFileManagerClass::VerifyFile(std::u16string_view name, int size, int checksum) {
    const Lock lock(m_lock);
    return Exists(name, kSourceDiskThenCatalogs) && GetSize(name, kSourceDiskThenCatalogs) == size &&
                   fmgGetCheckSum(name, size) == checksum
               ? 1
               : 0;
}

int fmgFileManagerClass::GetFileCheckSum(std::u16string_view name, int source) {
    const Lock lock(m_lock);
    if (!Exists(name, source))
        return -1;
    // The sum is taken over the same file whose size was asked for (same source).
    return CheckSum(name, GetSize(name, source), source);
}

// ---- inspection -----------------------------------------------------------------------------

std::vector<std::u16string> fmgFileManagerClass::CatalogOrder() const {
    const Lock lock(m_lock);
    std::vector<std::u16string> names;
    for (const Catalog* c : m_catalogs)
        names.push_back(c->FileName());
    return names;
}

int fmgFileManagerClass::MountCountOf(std::u16string_view path) const {
    const Lock lock(m_lock);
    const Catalog* c = MountedByFileName(path);
    return c ? c->MountCount() : 0;
}

int fmgFileManagerClass::PinnedCount() const {
    const Lock lock(m_lock);
    return m_pinned;
}

int fmgFileManagerClass::OpenHandleCount() const {
    const Lock lock(m_lock);
    return static_cast<int>(m_handles.size());
}

int fmgFileManagerClass::RetiredCatalogCount() const {
    const Lock lock(m_lock);
    std::set<const Catalog*> retired;
    for (const auto& [number, record] : m_handles) {
        if (record->catalog && !OwnerOf(record->catalog.get()))
            retired.insert(record->catalog.get());
    }
    return static_cast<int>(retired.size());
}

int fmgFileManagerClass::DirectoryStackDepth() const {
    const Lock lock(m_lock);
    return static_cast<int>(m_directoryStack.size());
}

int fmgFileManagerClass::DirectoryStackCapacity() const {
    const Lock lock(m_lock);
    return m_directoryCapacity;
}

bool fmgFileManagerClass::DirectoryChanged() const {
    const Lock lock(m_lock);
    return m_directoryChanged != 0;
}

} // namespace sv2::files
