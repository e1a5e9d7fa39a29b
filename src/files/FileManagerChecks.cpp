/*
 * Checks files by size and CRC-32 and reports the manager's state for tests. The checks go through
 * the ordinary Open, Read and Close, so they work alike on disk files and catalog entries. The
 * public checks hold the re-entrant lock throughout, so another thread cannot change mounts or
 * settings between the steps.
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
    // Each piece continues the running value, so the result does not depend on the piece size.
    std::uint32_t crc = 0;
    int left = size;
    while (left > 0) {
        const int want = std::min(left, static_cast<int>(buffer.size()));
        const int got = Read(handle, buffer.data(), want);
        // A file shorter than size ends the loop early: with size 1000 and 600 bytes present, the
        // sum covers those 600.
        if (got <= 0)
            break;
        crc = Crc32Update(crc, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
        left -= got;
    }
    Close(handle);
    // Sums from 0x80000000 up come out negative; comparing them as int still compares the same 32
    // bits.
    return static_cast<int>(crc);
}

int fmgFileManagerClass::fmgGetCheckSum(std::u16string_view name, int size) {
    const Lock lock(m_lock);
    return CheckSum(name, size, kSourceDiskThenCatalogs);
}

// The size is compared before the sum, so a file of the wrong length is rejected without reading
// its contents.
int fmgFileManagerClass::VerifyFile(std::u16string_view name, int size, int checksum) {
    const Lock lock(m_lock);
    return Exists(name, kSourceDiskThenCatalogs) && GetSize(name, kSourceDiskThenCatalogs) == size &&
                   fmgGetCheckSum(name, size) == checksum
               ? 1
               : 0;
}

int fmgFileManagerClass::GetFileCheckSum(std::u16string_view name, int source) {
    const Lock lock(m_lock);
    // A missing file gives -1, while an empty one gives 0 from CheckSum.
    if (!Exists(name, source))
        return -1;
    // The sum is taken over the same file whose size was asked for (same source).
    return CheckSum(name, GetSize(name, source), source);
}

// ---- inspection -----------------------------------------------------------------------------

std::vector<std::u16string> fmgFileManagerClass::CatalogOrder() const {
    const Lock lock(m_lock);
    // The names are copied under the lock, so the result stays valid when the list later changes.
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
    // A set, because several handles can share one catalog: three open entries of the same
    // unmounted catalog count as 1. Disk handles have no catalog and are passed over.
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
    // This is the manager's own counter, not the vector's capacity.
    return m_directoryCapacity;
}

bool fmgFileManagerClass::DirectoryChanged() const {
    const Lock lock(m_lock);
    return m_directoryChanged != 0;
}

} // namespace sv2::files
