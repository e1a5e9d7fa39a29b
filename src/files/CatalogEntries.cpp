/*
 * Gives stream-like access to the entries of a loaded catalog, which share one archive. OpenEntry
 * needs an entry already selected through m_found and opens the archive on demand. Each handle
 * carries its own position, so several can be read in turn. ReadEntry maps that logical position
 * to the stored one and undoes the scrambling. The m_openEntries counter keeps CloseArchiveFile
 * from closing the archive while it is above zero.
 */
#include "files/Catalog.h"

#include "files/CatalogHelpers.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "framework/TextFormat.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>

namespace sv2::files {

using framework::dbgError;
using namespace detail;

int Catalog::EntrySize() const {
    return m_found ? m_entries[static_cast<std::size_t>(m_foundEntry)].size : 0;
}

std::unique_ptr<CatalogEntryHandle> Catalog::OpenEntry(int handleNumber) {
    if (!m_loaded || !m_found || !m_archive)
        return nullptr;
    if (!m_archive->IsOpen() && !m_archive->Open())
        return nullptr;
    const CatalogEntry& e = m_entries[static_cast<std::size_t>(m_foundEntry)];
    auto handle = std::make_unique<CatalogEntryHandle>();
    handle->catalog = this;
    handle->number = handleNumber;
    handle->start = e.offset;
    handle->position = e.offset;
    handle->size = e.size;
    handle->scrambledBytes = (e.flags & kEntryBytesScrambled) != 0;
    m_lastReader = handleNumber;
    ++m_openEntries;
    return handle;
}

int Catalog::ReadEntry(CatalogEntryHandle& handle, void* buffer, int count) {
    if (!buffer || count <= 0 || !m_archive || !m_archive->IsOpen())
        return 0;
    const std::int64_t end = handle.start + std::max(handle.size, 0);
    // Nothing lies before the entry's start or at or after its end.
    if (handle.position < handle.start || handle.position >= end)
        return 0;
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, end - handle.position));
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::int64_t p = handle.position - handle.start;
    std::size_t got = 0;
    if (!IsScrambled()) {
        got = m_archive->ReadAt(handle.position, out, n);
    } else {
        // The stored block is logical bytes h..size-1 followed by logical bytes 0..h-1.
        const std::int64_t size = handle.size;
        const std::int64_t h = size / 2;
        // With size 5, h is 2 and the stored order is 2, 3, 4, 0, 1. Reading 3 bytes from p = 1
        // takes one at start + 4 and two at start, giving logical bytes 1, 2, 3.
        if (p < h) {
            const auto first =
                static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), h - p));
            got = m_archive->ReadAt(handle.start + (size - h) + p, out, first);
            // Continues only after a complete first part, since a short one would leave a gap in
            // the output.
            if (got == first && n > first)
                got += m_archive->ReadAt(handle.start, out + first, n - first);
        } else {
            got = m_archive->ReadAt(handle.start + (p - h), out, n);
        }
    }
    if (handle.scrambledBytes) {
        // The addends follow the entry's own byte numbering, whatever slice this read covers; the
        // last two bytes of the entry are stored plain.
        const std::int64_t plainFrom = static_cast<std::int64_t>(handle.size) - 2;
        for (std::size_t i = 0; i < got; ++i) {
            const std::int64_t logical = p + static_cast<std::int64_t>(i);
            if (logical >= plainFrom)
                break;
            out[i] = static_cast<std::uint8_t>(
                out[i] - ((logical & 1) == 0 ? m_scramble.dataAddendB : m_scramble.dataAddendA));
        }
    }
    handle.position += static_cast<std::int64_t>(got);
    m_lastReader = handle.number;
    return static_cast<int>(got);
}

// The position is not clamped; ReadEntry answers one outside the entry with 0. An origin other
// than 0 or 1 leaves it alone. The result is an absolute archive position: start 1000 and offset
// 20 from origin 0 give 1020.
int Catalog::SeekEntry(CatalogEntryHandle& handle, int offset, int origin) {
    if (origin == 0)
        handle.position = handle.start + offset;
    else if (origin == 1)
        handle.position += offset;
    m_lastReader = handle.number;
    return static_cast<int>(handle.position);
}

// Takes ownership, so the handle is freed on return, while the archive stays open for later
// entries.
void Catalog::CloseEntry(std::unique_ptr<CatalogEntryHandle> handle) {
    if (!handle)
        return;
    if (m_archive && m_archive->IsOpen() && m_openEntries > 0)
        --m_openEntries;
}

void Catalog::CloseArchiveFile() {
    if (m_openEntries == 0 && m_archive)
        m_archive->Close();
}

} // namespace sv2::files
