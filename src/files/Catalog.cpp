#include "files/Catalog.h"

#include "files/CatalogHelpers.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "framework/TextFormat.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FreedMemory.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <new>

namespace sv2::files {

using framework::dbgError;
using namespace detail;

// Reads the directory into one growing buffer that keeps every byte from the start of the archive,
// so the records can be checked in one tight pass and the names decoded later straight from the
// bytes read. The buffer is sized once for the whole directory (see Reserve).
class Catalog::DirectoryReader {
public:
    explicit DirectoryReader(CatalogArchive& archive) : m_archive(archive) {}

    // Makes room for the first total bytes of the archive. Only a hint: when there is no memory
    // for it, the buffer grows as it is read.
    void Reserve(std::size_t total) {
        if (total > m_capacity)
            Grow(total, false);
    }

    // Reads the next piece; false at the end of the archive.
    bool More() {
        const std::size_t before = m_length;
        if (!m_atEnd)
            Fill(NextPieceEnd());
        return m_length > before;
    }

    // Copies up to n bytes; fewer only at the end of the archive.
    std::size_t Read(void* out, std::size_t n) {
        const std::size_t got = Want(n);
        if (got > 0)
            std::memcpy(out, Bytes() + m_cursor, got);
        m_cursor += got;
        return got;
    }

    // A 32-bit field; bytes missing at the end of the archive read as 0.
    std::uint32_t ReadU32() {
        if (m_length - m_cursor >= 4) [[likely]] {
            const std::uint32_t value = LoadU32(Bytes() + m_cursor);
            m_cursor += 4;
            return value;
        }
        std::uint8_t bytes[4] = {};
        Read(bytes, 4);
        return LoadU32(bytes);
    }

    // Passes over up to n bytes; returns how many there were (fewer only at the end of the archive).
    std::size_t Skip(std::size_t n) {
        const std::size_t got = m_length - m_cursor >= n ? n : Want(n);
        m_cursor += got;
        return got;
    }

    [[nodiscard]] std::size_t Position() const { return m_cursor; }
    // The bytes read so far (valid until the next read) and how many there are.
    [[nodiscard]] const std::uint8_t* Data() const { return Bytes(); }
    [[nodiscard]] std::size_t Length() const { return m_length; }
    // Back to a position already read.
    void SeekTo(std::size_t pos) { m_cursor = std::min(pos, m_length); }

    // Hands over the bytes read so far.
    platform::MemoryBlock Release() {
        m_length = m_cursor = m_capacity = 0;
        return std::move(m_data);
    }

private:
    // Bytes available from the cursor, after reading until n are there or the archive ends.
    std::size_t Want(std::size_t n) {
        if (m_length - m_cursor < n && !m_atEnd)
            Fill(std::max(m_cursor + n, NextPieceEnd()));
        return std::min(n, m_length - m_cursor);
    }

    // Where the next read ends: a small first read (the header), then all the room made (one read
    // for a well-formed directory: reads are costly calls), then pieces beyond it.
    [[nodiscard]] std::size_t NextPieceEnd() const {
        if (m_capacity == 0)
            return kFirstRead;
        if (m_length < m_capacity)
            return m_capacity;
        return m_length + kReadChunk;
    }

    // Room for at least total bytes; false when there is no memory for it.
    bool Grow(std::size_t total, bool doubling) {
        const std::size_t capacity = doubling ? std::max(total, 2 * m_capacity) : total;
        platform::MemoryBlock bigger;
        try {
            bigger = platform::MemoryBlock(capacity);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (m_length > 0)
            std::memcpy(bigger.data(), m_data.data(), m_length);
        m_data = std::move(bigger);
        m_capacity = capacity;
        return true;
    }

    // Reads on until total bytes are there. Without memory for them the directory ends there (the
    // next record then fails with its read error).
    void Fill(std::size_t total) {
        if (total > m_capacity && !Grow(total, true)) {
            m_atEnd = true;
            return;
        }
        while (m_length < total) {
            const std::size_t got =
                m_archive.ReadAt(static_cast<std::int64_t>(m_length), Bytes() + m_length, total - m_length);
            if (got == 0) {
                m_atEnd = true;
                break;
            }
            m_length += got;
        }
    }

    static constexpr std::size_t kFirstRead = 4096;

    [[nodiscard]] std::uint8_t* Bytes() const { return reinterpret_cast<std::uint8_t*>(m_data.data()); }

    CatalogArchive& m_archive;
    // Mapped on its own when large, so that freeing it once the names are decoded gives it back to
    // the system rather than raising the allocator's idea of what to keep.
    platform::MemoryBlock m_data;
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;
    std::size_t m_cursor = 0;
    bool m_atEnd = false;
};

namespace {
// Entries from which closing a catalog hands the freed memory back to the system (see
// platform::ReturnFreedMemory): a directory of about a megabyte. Smaller catalogs are mounted and
// closed often, and what they free is soon used again.
constexpr int kBigCatalogEntries = 10000;
} // namespace

Catalog::Catalog() = default;

Catalog::~Catalog() {
    // Through Discard, so that a big catalog's memory is freed before it is handed back.
    Discard();
}

std::u16string_view Catalog::EntryName(int index) const {
    const CatalogEntry& e = m_entries[static_cast<std::size_t>(index)];
    return std::u16string_view(m_namePool).substr(e.nameStart, e.nameLength);
}

bool Catalog::Reset() {
    if (m_openEntries > 0) {
        dbgError(u"Catalog file %s is still in use! (OpenFileCount = %d)", m_fileName, m_openEntries);
        return false;
    }
    Discard();
    return true;
}

void Catalog::Discard() {
    const bool big = m_entryCount >= kBigCatalogEntries;
    if (m_archive)
        m_archive->Close();
    m_archive.reset();
    FreeStorage(m_fileName);
    FreeStorage(m_path);
    m_header = CatalogHeader{};
    m_loaded = false;
    m_scrambled = false;
    m_ansi = false;
    m_lastReader = -1;
    m_found = false;
    m_foundEntry = -1;
    m_largestEntry = 0;
    m_catalogNumber = -1;
    m_scramble = CatalogScramble{};
    FreeStorage(m_entries);
    m_entryCount = 0;
    m_entryTable = 0;
    m_directory.reset();
    FreeStorage(m_namePool);
    m_anyComma = false;
    FreeStorage(m_extensions);
    FreeStorage(m_extensionKeys);
    FreeStorage(m_folders);
    FreeStorage(m_folderKeys);
    FreeStorage(m_folderExact);
    FreeStorage(m_candidate);
    FreeStorage(m_folderLengths);
    m_index.Clear();
    std::fill(std::begin(m_lowPrefix), std::end(m_lowPrefix), u'\0');
    std::fill(std::begin(m_highPrefix), std::end(m_highPrefix), u'\0');
    if (big)
        platform::ReturnFreedMemory();
}

int Catalog::ReadDirectory(std::u16string_view path) {
    if (m_loaded && !Reset())
        return 0;
    std::u16string fileName;
    GetFileName(path, fileName);
    std::u16string resolved;
    ResolveFromCurrentFolder(path, resolved);
    return Load(std::make_unique<DiskCatalogArchive>(resolved), fileName, resolved);
}

int Catalog::ReadDirectoryFromMemory(std::vector<std::uint8_t> bytes, std::u16string_view fileName) {
    if (m_loaded && !Reset())
        return 0;
    return Load(std::make_unique<MemoryCatalogArchive>(std::move(bytes)), fileName, fileName);
}

int Catalog::Load(std::unique_ptr<CatalogArchive> archive, std::u16string_view fileName,
                  std::u16string_view path) {
    Discard();
    const std::u16string name(fileName);
    if (path.empty() || !archive->Open()) {
        dbgError(u"Unable to open catalog file %s!", name);
        return 0;
    }
    m_archive = std::move(archive);
    // Every failure below discards what was read so far and closes the archive.
    auto fail = [this]() {
        Discard();
        return 0;
    };

    const std::int64_t archiveSize = std::max<std::int64_t>(m_archive->Size(), 0);
    DirectoryReader in(*m_archive);
    std::uint8_t raw[kAnsiCatalogHeaderSize] = {};
    if (in.Read(raw, kCatalogHeaderSize) < static_cast<std::size_t>(kCatalogHeaderSize)) {
        dbgError(u"Error reading CatalogHeader for %s!", name);
        return fail();
    }

    const char16_t magic[4] = {static_cast<char16_t>(LoadU16(raw)), static_cast<char16_t>(LoadU16(raw + 2)),
                               static_cast<char16_t>(LoadU16(raw + 4)),
                               static_cast<char16_t>(LoadU16(raw + 6))};
    const bool currentForm = magic[3] == 0 && platform::EqualsNoCase(std::u16string_view(magic, 3), u"CAT");
    CatalogScramble scramble;
    if (currentForm) {
        std::memcpy(m_header.magic, magic, sizeof magic);
        m_header.version = static_cast<std::int16_t>(LoadU16(raw + 8));
        m_header.flags = LoadU16(raw + 10);
        m_header.fileCount = static_cast<std::int32_t>(LoadU32(raw + 12));
        m_header.extensionCount = static_cast<std::int32_t>(LoadU32(raw + 16));
        m_header.totalSize = static_cast<std::int32_t>(LoadU32(raw + 20));
        if (m_header.version < kCatalogMinVersion || m_header.version > kCatalogMaxVersion) {
            dbgError(u"%s is not a correct version! (%d)", name, static_cast<int>(m_header.version));
            return fail();
        }
        // Only the scrambled bit has a meaning in the file.
        m_header.flags &= kCatalogFlagScrambled;
        const bool scrambled = (m_header.flags & kCatalogFlagScrambled) != 0 && m_header.version >= 2;
        if (m_header.version < 2)
            m_header.flags = 0;
        if (m_header.version >= 2) {
            std::uint32_t keys[4];
            for (std::uint32_t& k : keys)
                k = in.ReadU32();
            if (scrambled) {
                DeriveCatalogScrambleFromKey3(scramble, keys[2], m_header.version);
                m_header.fileCount = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(m_header.fileCount) - scramble.fileCountOffset);
                DeriveCatalogScrambleFromKey2(scramble, keys[1], m_header.fileCount, m_header.version);
            }
            m_catalogNumber = static_cast<std::int32_t>(in.ReadU32() - scramble.catalogNumberOffset);
            if (scrambled) {
                const auto ownLength = static_cast<std::int32_t>(in.ReadU32());
                if (ownLength < kCatalogMinOwnNameBytes || ownLength > kCatalogMaxOwnNameBytes) {
                    dbgError(u"Secure filename check failed on %s:! Invalid filename length! %d", name,
                             ownLength / 2);
                    return fail();
                }
                std::uint8_t bytes[kCatalogMaxOwnNameBytes] = {};
                in.Read(bytes, static_cast<std::size_t>(ownLength));
                std::u16string own;
                for (int i = 0; i + 1 < ownLength; i += 2)
                    own.push_back(static_cast<char16_t>(LoadU16(bytes + i) - scramble.ownNameAddend));
                const std::u16string stored(UpToTerminator(own));
                if (!platform::EqualsNoCase(stored, name)) {
                    dbgError(u"Secure filename check failed on  %s! Invalid filename %s", name, stored);
                    return fail();
                }
            }
        }
    } else {
        // The older ANSI form: "CAT" in the ANSI code page, up to its first 0.
        std::u16string text;
        for (int i = 0; i < 8 && raw[i] != 0; ++i)
            text.push_back(platform::AnsiByteToUtf16(raw[i]));
        if (!platform::EqualsNoCase(text, u"CAT")) {
            dbgError(u"%s is not a catalog file!", name);
            return fail();
        }
        in.SeekTo(0);
        if (in.Read(raw, kAnsiCatalogHeaderSize) < static_cast<std::size_t>(kAnsiCatalogHeaderSize)) {
            dbgError(u"Error reading CatalogHeader for %s!", name);
            return fail();
        }
        m_ansi = true;
        m_header.magic[0] = u'C';
        m_header.magic[1] = u'A';
        m_header.magic[2] = u'T';
        m_header.fileCount = static_cast<std::int32_t>(LoadU32(raw + 16));
        m_header.extensionCount = static_cast<std::int32_t>(LoadU32(raw + 20));
        m_header.totalSize = static_cast<std::int32_t>(LoadU32(raw + 24));
    }
    m_scramble = scramble;
    m_scrambled = (m_header.flags & kCatalogFlagScrambled) != 0;
    const bool scrambled = m_scrambled;

    // Room for the rest of the directory: on a well-formed archive it is everything before the data
    // area. Never more than the largest directory the format allows.
    if (m_header.totalSize >= 0 && m_header.totalSize <= archiveSize) {
        constexpr std::int64_t kLargestDirectory =
            kAnsiCatalogHeaderSize + kCatalogKeyBlockSize + 4 + kCatalogMaxOwnNameBytes +
            static_cast<std::int64_t>(kCatalogMaxEntries) * (12 + kCatalogMaxNameBytes) +
            static_cast<std::int64_t>(kCatalogMaxExtensions) * (4 + kCatalogMaxNameBytes);
        in.Reserve(static_cast<std::size_t>(std::min(archiveSize - m_header.totalSize, kLargestDirectory)));
    }

    // Entries. The mount only checks the records, in the order their failures are reported; what
    // they hold is taken from the directory bytes once all of them passed (DecodeNames).
    const std::int32_t fileCount = std::max(m_header.fileCount, 0);
    const bool ansi = m_ansi;
    auto recordOk = [&name, ansi](std::int32_t offset, std::int32_t size, std::int32_t length) {
        if (length < 1 || length > kCatalogMaxNameBytes) [[unlikely]] {
            dbgError(u"Error while reading catalog %s: invalid filename length %d!", name, length);
            return false;
        }
        if (offset <= 0) [[unlikely]] {
            dbgError(u"Error while reading catalog %s: invalid file offset %d!", name, offset);
            return false;
        }
        if (!ansi && size <= 0) [[unlikely]] {
            dbgError(u"Error while reading catalog %s: invalid file filesize %d!", name, size);
            return false;
        }
        return true;
    };
    auto tableFull = [](std::int32_t count) {
        if (count >= kCatalogMaxEntries) [[unlikely]] {
            dbgError(u"Unable to append new file header to the header list!");
            return true;
        }
        return false;
    };
    const std::uint32_t offsetAddend = scramble.offsetAddend;
    const std::uint32_t sizeAddend = scramble.sizeAddend;
    const std::uint32_t lengthAddend = scramble.nameLengthAddend;
    const std::uint32_t lengthStep = scrambled ? 1u : 0u;
    const std::size_t fixed = ansi ? 8 : 12;
    m_entryTable = in.Position();
    std::int32_t i = 0;
    // Records lying wholly within the bytes already read (all of them, on a well-formed archive)
    // are taken with plain loads.
    do {
        const std::uint8_t* data = in.Data();
        const std::size_t available = in.Length();
        std::size_t at = in.Position();
        for (; i < fileCount && available - at >= fixed; ++i) {
            const std::uint8_t* p = data + at;
            // Each record's place follows from the one before, so the records are a chain of
            // dependent loads: fetching ahead keeps it out of memory latency.
            __builtin_prefetch(p + kPrefetchAhead);
            const auto offset = static_cast<std::int32_t>(LoadU32(p) - offsetAddend);
            const auto size = ansi ? 0 : static_cast<std::int32_t>(LoadU32(p + 4) - sizeAddend);
            const auto length = static_cast<std::int32_t>(LoadU32(p + fixed - 4) - lengthAddend -
                                                          lengthStep * static_cast<std::uint32_t>(i));
            if (!recordOk(offset, size, length))
                return fail();
            // A name not read yet: this record again once more has been read (its checks pass
            // again silently).
            if (available - at - fixed < static_cast<std::size_t>(length))
                break;
            if (tableFull(i))
                return fail();
            at += fixed + static_cast<std::size_t>(length);
        }
        in.SeekTo(at);
    } while (i < fileCount && in.More());
    // The rest through the reader, which reads zeros past the end of the archive.
    for (; i < fileCount; ++i) {
        const auto offset = static_cast<std::int32_t>(in.ReadU32() - offsetAddend);
        const auto size = ansi ? 0 : static_cast<std::int32_t>(in.ReadU32() - sizeAddend);
        const auto length = static_cast<std::int32_t>(in.ReadU32() - lengthAddend -
                                                      lengthStep * static_cast<std::uint32_t>(i));
        if (!recordOk(offset, size, length))
            return fail();
        if (in.Skip(static_cast<std::size_t>(length)) < static_cast<std::size_t>(length)) {
            dbgError(u"Error while reading catalog %s: unable to read filename %d!", name, i);
            return fail();
        }
        if (tableFull(i))
            return fail();
    }
    m_entryCount = fileCount;

    // Extensions.
    std::uint8_t nameBytes[kCatalogMaxNameBytes];
    std::u16string decoded;
    const std::int32_t extensionCount = std::max(m_header.extensionCount, 0);
    try {
        const std::int64_t extFit = std::max<std::int64_t>(archiveSize, 0) / kMinExtensionRecord;
        m_extensions.reserve(static_cast<std::size_t>(
            std::min<std::int64_t>({extensionCount, extFit, kCatalogMaxExtensions})));
    } catch (const std::bad_alloc&) {
        dbgError(u"Unable to allocate memory for catalog extension!");
        return fail();
    }
    for (std::int32_t k = 0; k < extensionCount; ++k) {
        const auto length = static_cast<std::int32_t>(
            in.ReadU32() - (scrambled ? scramble.nameLengthAddend + scramble.extensionIncrementStart +
                                            static_cast<std::uint32_t>(k)
                                      : 0u));
        if (length < 1 || length > kCatalogMaxNameBytes) {
            dbgError(u"Error while reading catalog %s: invalid extension length %d!", name, length);
            return fail();
        }
        if (in.Read(nameBytes, static_cast<std::size_t>(length)) < static_cast<std::size_t>(length)) {
            dbgError(u"Error while reading catalog %s: unable to read extension %d!", name, k);
            return fail();
        }
        decoded.clear();
        if (m_ansi) {
            for (int b = 0; b < length && nameBytes[b] != 0; ++b)
                decoded.push_back(platform::AnsiByteToUtf16(nameBytes[b]));
        } else {
            for (int b = 0; b + 1 < length; b += 2) {
                const auto unit = static_cast<char16_t>(LoadU16(nameBytes + b) - scramble.entryNameAddend);
                if (unit == 0)
                    break;
                decoded.push_back(unit);
            }
        }
        if (decoded.size() > static_cast<std::size_t>(kCatalogMaxExtensionUnits))
            decoded.resize(kCatalogMaxExtensionUnits);
        if (m_extensions.size() >= static_cast<std::size_t>(kCatalogMaxExtensions)) {
            dbgError(u"Unable to append new extension to the extension list!");
            return fail();
        }
        try {
            std::u16string ext = decoded;
            ToUpperInPlace(ext);
            m_extensionKeys.try_emplace(platform::FoldCaseKey(ext), static_cast<int>(m_extensions.size()));
            m_extensions.push_back(std::move(ext));
        } catch (const std::bad_alloc&) {
            dbgError(u"Unable to allocate memory for catalog extension!");
            return fail();
        }
    }

    try {
        m_fileName = name;
        m_path = std::u16string(path);
        m_archive->Close();
        m_directory = in.Release();
    } catch (const std::bad_alloc&) {
        dbgError(u"Unable to allocate memory for catalog header!");
        return fail();
    }
    try {
        DecodeNames();
    } catch (const std::bad_alloc&) {
        dbgError(u"Unable to allocate memory for catalog header!");
        return fail();
    }
    m_loaded = true;
    return 1;
}

} // namespace sv2::files
