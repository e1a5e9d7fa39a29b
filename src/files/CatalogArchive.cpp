/*
 * Reads bytes at absolute positions from a disk file or a memory buffer. The disk reader seeks
 * only when the wanted position differs from the one it tracks, then loops until it has the full
 * count or the file gives no more. Open has to come before the first read.
 */
#include "files/CatalogArchive.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cstring>

namespace sv2::files {

DiskCatalogArchive::~DiskCatalogArchive() {
    Close();
}

bool DiskCatalogArchive::Open() {
    if (m_fd >= 0)
        return true;
    m_fd = platform::OpenFileForReading(m_path);
    m_filePos = m_fd >= 0 ? 0 : -1;
    return m_fd >= 0;
}

void DiskCatalogArchive::Close() {
    if (m_fd >= 0)
        platform::CloseFile(m_fd);
    m_fd = -1;
    m_filePos = -1;
}

std::size_t DiskCatalogArchive::ReadAt(std::int64_t pos, void* buffer, std::size_t count) {
    if (m_fd < 0 || pos < 0 || count == 0)
        return 0;
    if (pos != m_filePos) {
        if (platform::SeekFile(m_fd, pos, 0) != pos) {
            // A failed seek leaves the position unknown. No valid pos equals -1, so the next read
            // has to seek again.
            m_filePos = -1;
            return 0;
        }
        m_filePos = pos;
    }
    std::size_t done = 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (done < count) {
        const std::int64_t got = platform::ReadFromFile(m_fd, out + done, count - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    m_filePos = pos + static_cast<std::int64_t>(done);
    return done;
}

std::int64_t DiskCatalogArchive::Size() const {
    return m_fd >= 0 ? platform::GetOpenFileSize(m_fd) : -1;
}

std::size_t MemoryCatalogArchive::ReadAt(std::int64_t pos, void* buffer, std::size_t count) {
    if (!m_open || pos < 0 || static_cast<std::uint64_t>(pos) >= m_bytes.size())
        return 0;
    const std::size_t start = static_cast<std::size_t>(pos);
    // The check above keeps start below the size, so the subtraction cannot wrap: 10 bytes, pos 8
    // and count 5 give 2.
    const std::size_t n = std::min(count, m_bytes.size() - start);
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + start, n);
    return n;
}

} // namespace sv2::files
