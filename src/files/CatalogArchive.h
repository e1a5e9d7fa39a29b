#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::files {

// The bytes of one catalog archive, addressed by absolute position. A catalog reads its directory
// and its entries through this, so the same reader serves an archive file on disk and an archive
// held in memory (tests, fuzzing).
class CatalogArchive {
public:
    virtual ~CatalogArchive() = default;
    // Opens the archive for reading; true when it is (or already was) open.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // Reads up to count bytes from absolute position pos; fewer at the end of the archive, 0 for a
    // negative position or a closed archive.
    virtual std::size_t ReadAt(std::int64_t pos, void* buffer, std::size_t count) = 0;
    // Size of the open archive in bytes (-1 when unknown or closed).
    [[nodiscard]] virtual std::int64_t Size() const = 0;
};

// An archive file on disk, opened read-only. It remembers where the file stands after each read,
// so consecutive reads of one handle never seek; only a read elsewhere (another handle, or the
// other half of a scrambled entry) repositions the file.
class DiskCatalogArchive final : public CatalogArchive {
public:
    explicit DiskCatalogArchive(std::u16string path) : m_path(std::move(path)) {}
    ~DiskCatalogArchive() override;
    DiskCatalogArchive(const DiskCatalogArchive&) = delete;
    DiskCatalogArchive& operator=(const DiskCatalogArchive&) = delete;

    bool Open() override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override { return m_fd >= 0; }
    std::size_t ReadAt(std::int64_t pos, void* buffer, std::size_t count) override;
    [[nodiscard]] std::int64_t Size() const override;

private:
    std::u16string m_path;
    int m_fd = -1;
    std::int64_t m_filePos = -1; // where the descriptor stands; -1 when unknown
};

// An archive held in memory. "Open" and "Close" only toggle a flag, so the open-file rules of the
// catalog behave as for a disk file.
class MemoryCatalogArchive final : public CatalogArchive {
public:
    explicit MemoryCatalogArchive(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    bool Open() override {
        m_open = true;
        return true;
    }
    void Close() override { m_open = false; }
    [[nodiscard]] bool IsOpen() const override { return m_open; }
    std::size_t ReadAt(std::int64_t pos, void* buffer, std::size_t count) override;
    [[nodiscard]] std::int64_t Size() const override {
        return m_open ? static_cast<std::int64_t>(m_bytes.size()) : -1;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    bool m_open = false;
};

} // namespace sv2::files
