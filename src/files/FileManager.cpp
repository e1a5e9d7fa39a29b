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

fmgFileManagerClass::fmgFileManagerClass() : m_currentFolder(platform::GetProcessFolder()) {}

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
    std::unique_ptr<OpenFile> record;
    {
        const Lock lock(m_lock);
        const auto it = m_handles.find(handle);
        if (it == m_handles.end())
            return;
        record = std::move(it->second);
        m_handles.erase(it);
        // A catalog entry is closed under the lock: its catalog's state is shared.
        if (record->catalog) {
            CloseRecord(std::move(record));
            return;
        }
    }
    // A disk file's descriptor is its own and out of the handle list already: closing it, a
    // system call, does not hold up readers on other threads. (Its number, the handle, is not
    // given out again before the close.)
    CloseRecord(std::move(record));
}

int fmgFileManagerClass::Read(int handle, void* buffer, int count) {
    int fd = -1;
    {
        const Lock lock(m_lock);
        OpenFile* f = Find(handle);
        if (!f || !buffer || count <= 0)
            return 0;
        // Catalog entries share their archive's file position: they are read under the lock.
        if (f->catalog)
            return f->catalog->ReadEntry(*f->entry, buffer, count);
        fd = f->fd;
    }
    // A disk file has a descriptor of its own, read by the one reader that opened it (and that
    // alone closes it), so the read needs no lock: readers on several threads read at once.
    const std::int64_t got = platform::ReadFromFile(fd, buffer, static_cast<std::size_t>(count));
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

} // namespace sv2::files
