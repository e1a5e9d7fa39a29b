#include "files/Catalog.h"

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

namespace {

// Reads past the room made for the directory (when the header misjudged it) go in pieces of this.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::int64_t kMinExtensionRecord = 5;
// How far ahead of the record being checked the directory bytes are fetched into the cache.
constexpr std::size_t kPrefetchAhead = 1024;

std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t LoadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The case-folded key under which names are compared ignoring case (platform::EqualsNoCase).
// The same into a caller's buffer of 260 units (longer text is cut, and then matches nothing).
std::u16string_view FoldKeyInto(std::u16string_view s, char16_t (&buffer)[kMaxPath]) {
    const std::size_t n = std::min(s.size(), kMaxPath);
    platform::FoldCaseKeyInto(s.substr(0, n), buffer);
    return {buffer, n};
}

// The text of count units up to the first 0 unit.
std::u16string_view UpToTerminator(std::u16string_view s) {
    const std::size_t zero = s.find(u'\0');
    return zero == std::u16string_view::npos ? s : s.substr(0, zero);
}

void TakePrefix(std::u16string_view s, char16_t (&out)[4]) {
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = i < s.size() ? s[i] : u'\0';
}

int ComparePrefix(const char16_t (&a)[4], const char16_t (&b)[4]) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

// A leading decimal number as the C runtime's _wtoi reads it (0 when there is none).
int ParseCount(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && platform::IsSpaceChar(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - u'0'), 1'000'000);
    return static_cast<int>(negative ? -value : value);
}

std::u16string_view FileNamePart(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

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

Catalog::Catalog() = default;
Catalog::~Catalog() = default;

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
    if (m_archive)
        m_archive->Close();
    m_archive.reset();
    m_fileName.clear();
    m_path.clear();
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
    m_entries = {};
    m_entryCount = 0;
    m_entryTable = 0;
    m_directory.reset();
    m_namePool = {};
    m_anyComma = false;
    m_extensions = {};
    m_extensionKeys = {};
    m_folders = {};
    m_folderKeys = {};
    m_folderExact = {};
    m_candidate = {};
    m_folderLengths = {};
    m_index.Clear();
    std::fill(std::begin(m_lowPrefix), std::end(m_lowPrefix), u'\0');
    std::fill(std::begin(m_highPrefix), std::end(m_highPrefix), u'\0');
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

void Catalog::DecodeNames() {
    if (m_directory) {
        std::vector<CatalogEntry> entries(static_cast<std::size_t>(m_entryCount));
        std::u16string pool;
        bool anyComma = false;
        std::int32_t largest = 0;

        // The records, as the mount checked them: each lies wholly within the bytes read.
        const auto* data = reinterpret_cast<const std::uint8_t*>(m_directory.data());
        const std::size_t fixed = m_ansi ? 8 : 12;
        const std::uint32_t lengthStep = m_scrambled ? 1u : 0u;
        std::size_t at = m_entryTable;
        std::int64_t lastUnsharedEnd = 0;
        bool haveUnshared = false;
        std::size_t units = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint8_t* p = data + at;
            CatalogEntry& entry = entries[i];
            entry.offset = static_cast<std::int32_t>(LoadU32(p) - m_scramble.offsetAddend);
            entry.size = m_ansi ? 0 : static_cast<std::int32_t>(LoadU32(p + 4) - m_scramble.sizeAddend);
            const auto length = LoadU32(p + fixed - 4) - m_scramble.nameLengthAddend -
                                lengthStep * static_cast<std::uint32_t>(i);
            if (haveUnshared && entry.offset < lastUnsharedEnd) {
                entry.flags = kEntryShared;
            } else {
                haveUnshared = true;
                lastUnsharedEnd = static_cast<std::int64_t>(entry.offset) + entry.size;
            }
            entry.nameStart = static_cast<std::uint32_t>(at + fixed); // raw, until decoded below
            entry.nameLength = length;
            largest = std::max(largest, entry.size);
            units += m_ansi ? length : length / 2;
            at += fixed + length;
        }
        if (m_ansi && !entries.empty()) {
            // Sizes follow from the offsets: up to the next entry, and for the last one up to the
            // end of the data area.
            for (std::size_t i = 0; i + 1 < entries.size(); ++i)
                entries[i].size = static_cast<std::int32_t>(static_cast<std::int64_t>(entries[i + 1].offset) -
                                                            entries[i].offset);
            entries.back().size = static_cast<std::int32_t>(static_cast<std::int64_t>(m_header.totalSize) +
                                                            entries.front().offset - entries.back().offset);
            largest = 0;
            for (const CatalogEntry& e : entries)
                largest = std::max(largest, e.size);
        }

        // Each name goes into the pool upper-cased: plain ASCII in the same pass, any other text by
        // the program's full rule afterwards.
        pool.reserve(units);
        const std::uint16_t nameAddend = m_scramble.entryNameAddend;
        const bool bytesScrambled = m_scrambled && m_header.version >= 4;
        std::u16string ext;
        for (CatalogEntry& entry : entries) {
            const std::uint8_t* nameData = data + entry.nameStart;
            const auto length = static_cast<std::size_t>(entry.nameLength);
            const std::size_t nameStart = pool.size();
            if (m_ansi) {
                for (std::size_t k = 0; k < length && nameData[k] != 0; ++k)
                    pool.push_back(platform::AnsiByteToUtf16(nameData[k]));
            } else {
                const std::size_t count = length / 2;
                pool.resize(nameStart + count);
                char16_t* out = pool.data() + nameStart;
                std::size_t k = 0;
                for (; k < count; ++k) {
                    const auto unit = static_cast<char16_t>(LoadU16(nameData + 2 * k) - nameAddend);
                    if (unit == 0)
                        break;
                    out[k] = unit;
                }
                pool.resize(nameStart + k);
            }
            std::uint32_t fileNameOffset = 0;
            char16_t any = 0;
            for (std::size_t k = nameStart; k < pool.size(); ++k) {
                char16_t& c = pool[k];
                any |= c;
                if (c >= u'a' && c <= u'z')
                    c = static_cast<char16_t>(c - 32);
                else if (c == u'\\')
                    fileNameOffset = static_cast<std::uint32_t>(k - nameStart + 1);
                else if (c == u',')
                    anyComma = true;
            }
            if (any >= 0x80) {
                std::u16string upper = pool.substr(nameStart);
                ToUpperInPlace(upper);
                pool.replace(nameStart, std::u16string::npos, upper);
            }
            entry.nameStart = static_cast<std::uint32_t>(nameStart);
            entry.nameLength = static_cast<std::uint32_t>(pool.size() - nameStart);
            entry.fileNameOffset = fileNameOffset;
            if (bytesScrambled) {
                GetExtension(std::u16string_view(pool).substr(entry.nameStart, entry.nameLength), ext);
                if (platform::EqualsNoCase(ext, u"FX") || platform::EqualsNoCase(ext, u"LST"))
                    entry.flags |= kEntryBytesScrambled;
            }
        }
        m_entries = std::move(entries);
        m_namePool = std::move(pool);
        m_anyComma = anyComma;
        m_largestEntry = largest;
        m_directory.reset();
    }
    BuildIndexes();
}

void Catalog::BuildIndexes() {
    // Starts afresh: an earlier attempt may have run out of memory half-way.
    m_folders.clear();
    m_folderKeys.clear();
    m_folderExact.clear();
    m_folderLengths.clear();
    const std::size_t n = m_entries.size();
    std::vector<std::u16string_view> names(n);
    for (std::size_t i = 0; i < n; ++i)
        names[i] = std::u16string_view(m_namePool).substr(m_entries[i].nameStart, m_entries[i].nameLength);
    m_index.Build(names);

    // Folder list: distinct folder parts (".\" for names without one), first-seen order.
    std::u16string_view previous;
    bool havePrevious = false;
    std::u16string folder;
    for (std::size_t i = 0; i < n; ++i) {
        const std::u16string_view name = names[i];
        const std::uint32_t fileAt = m_entries[i].fileNameOffset;
        const std::u16string_view part =
            fileAt == 0 ? std::u16string_view(u".\\") : name.substr(0, fileAt - 1);
        if (havePrevious && part == previous)
            continue; // sorted tables repeat the same folder many times in a row
        previous = part;
        havePrevious = true;
        folder.assign(part);
        ToUpperInPlace(folder);
        if (!m_folderKeys.try_emplace(platform::FoldCaseKey(folder), static_cast<int>(m_folders.size()))
                 .second)
            continue;
        m_folderExact.try_emplace(folder, static_cast<int>(m_folders.size()));
        const auto length = static_cast<std::uint32_t>(folder.size());
        if (std::find(m_folderLengths.begin(), m_folderLengths.end(), length) == m_folderLengths.end())
            m_folderLengths.push_back(length);
        m_folders.push_back(folder);
    }

    // Name-range filter: the lowest and highest first four code units of every name a lookup could
    // ask for (the short name, and the full name when it differs).
    bool first = true;
    auto widen = [&](std::u16string_view s) {
        char16_t prefix[4];
        TakePrefix(s, prefix);
        if (first) {
            std::copy(std::begin(prefix), std::end(prefix), m_lowPrefix);
            std::copy(std::begin(prefix), std::end(prefix), m_highPrefix);
            first = false;
            return;
        }
        if (ComparePrefix(prefix, m_lowPrefix) < 0)
            std::copy(std::begin(prefix), std::end(prefix), m_lowPrefix);
        if (ComparePrefix(prefix, m_highPrefix) > 0)
            std::copy(std::begin(prefix), std::end(prefix), m_highPrefix);
    };
    std::u16string withParents;
    for (std::size_t i = 0; i < n; ++i) {
        const std::u16string_view name = names[i];
        const std::size_t comma = m_anyComma ? name.find(u',') : std::u16string_view::npos;
        std::u16string_view shortName;
        if (comma == std::u16string_view::npos) {
            shortName = name.substr(m_entries[i].fileNameOffset);
        } else {
            const int levels = ParseCount(name.substr(comma + 1));
            GetNameWithParents(name.substr(0, comma), withParents, kMaxPath, levels);
            shortName = withParents;
        }
        widen(shortName);
        // Without a comma the short name is a tail of the name: they differ exactly when the name
        // has a folder part.
        if (comma == std::u16string_view::npos ? shortName.size() != name.size()
                                               : !platform::EqualsNoCase(name, shortName))
            widen(name);
    }
    m_header.flags = static_cast<std::uint16_t>(m_header.flags & ~kCatalogFlagRangeFilter);
    if (n > 0) {
        const double bits = std::log(static_cast<double>(n)) / std::log(2.0);
        const int lo = m_lowPrefix[0] < 65 ? 64 : m_lowPrefix[0];
        const int hi = m_highPrefix[0];
        if (1.0 - std::fabs(static_cast<double>(hi - lo + 1)) / 27.0 > 2.0 / (bits + 2.0))
            m_header.flags |= kCatalogFlagRangeFilter;
    }
}

int Catalog::Lookup(std::u16string_view name) const {
    if ((m_header.flags & kCatalogFlagRangeFilter) != 0) {
        char16_t prefix[4];
        TakePrefix(name, prefix);
        if (ComparePrefix(prefix, m_lowPrefix) < 0 || ComparePrefix(prefix, m_highPrefix) > 0)
            return -1;
    }
    return m_index.Find(name);
}

int Catalog::FindFile(std::u16string_view name, std::u16string_view extension, int withFolder) {
    m_found = false;
    m_foundEntry = -1;
    char16_t folded[kMaxPath];
    if (!m_loaded || extension.size() >= kMaxPath ||
        m_extensionKeys.find(FoldKeyInto(extension, folded)) == m_extensionKeys.end())
        return 0;
    const std::u16string_view fileName = FileNamePart(name);
    if (withFolder) {
        const std::size_t slash = name.rfind(u'\\');
        if (m_folders.empty() || slash == std::u16string_view::npos)
            return 0;
        // The catalog folder listed first among those that are a suffix of the name's folder.
        const std::u16string_view folder = name.substr(0, slash);
        int best = -1;
        for (std::uint32_t length : m_folderLengths) {
            if (length > folder.size())
                continue;
            const auto it = m_folderExact.find(folder.substr(folder.size() - length));
            if (it != m_folderExact.end() && (best < 0 || it->second < best))
                best = it->second;
        }
        if (best < 0)
            return 0;
        m_candidate = m_folders[static_cast<std::size_t>(best)];
        m_candidate += u'\\';
        m_candidate += fileName;
        m_foundEntry = Lookup(m_candidate);
    } else {
        m_foundEntry = Lookup(fileName);
    }
    m_found = m_foundEntry >= 0;
    return m_found ? 1 : 0;
}

bool Catalog::SelectEntry(int index) {
    m_found = m_loaded && index >= 0 && index < m_entryCount;
    m_foundEntry = m_found ? index : -1;
    return m_found;
}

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
        if (p < h) {
            const auto first =
                static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), h - p));
            got = m_archive->ReadAt(handle.start + (size - h) + p, out, first);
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

int Catalog::SeekEntry(CatalogEntryHandle& handle, int offset, int origin) {
    if (origin == 0)
        handle.position = handle.start + offset;
    else if (origin == 1)
        handle.position += offset;
    m_lastReader = handle.number;
    return static_cast<int>(handle.position);
}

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

bool Catalog::FolderAndExtensionKnown(std::u16string_view folder, std::u16string_view extension) const {
    char16_t a[kMaxPath];
    char16_t b[kMaxPath];
    return m_loaded && extension.size() < kMaxPath && folder.size() < kMaxPath &&
           m_extensionKeys.find(FoldKeyInto(extension, a)) != m_extensionKeys.end() &&
           m_folderKeys.find(FoldKeyInto(folder, b)) != m_folderKeys.end();
}

template <typename Visit>
void Catalog::ForEachInFolder(std::u16string_view folder, std::u16string_view extension,
                              Visit&& visit) const {
    if (!FolderAndExtensionKnown(folder, extension))
        return;
    std::u16string ext;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::u16string_view name = EntryName(static_cast<int>(i));
        const std::size_t slash = name.rfind(u'\\');
        if (slash == std::u16string_view::npos || !platform::EqualsNoCase(name.substr(0, slash), folder))
            continue;
        GetExtension(name, ext);
        if (platform::EqualsNoCase(ext, extension))
            visit(name);
    }
}

int Catalog::CountEntries(std::u16string_view folder, std::u16string_view extension) const {
    int count = 0;
    ForEachInFolder(folder, extension, [&](std::u16string_view) { ++count; });
    return count;
}

void Catalog::ListEntries(PackedStringList& list, std::u16string_view folder, std::u16string_view extension,
                          int strip) const {
    std::u16string text;
    ForEachInFolder(folder, extension, [&](std::u16string_view name) {
        if (strip)
            GetFileTitle(name, text);
        else
            GetFileName(name, text);
        list.Append(text);
    });
}

std::u16string Catalog::CurrentDateTimeText() {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return platform::AnsiToUtf16(text);
}

std::u16string Catalog::ListingText(std::u16string_view dateTime) const {
    using framework::FormatAppend;
    using framework::FormatArg;
    std::u16string out;
    auto line = [&out](std::u16string_view format, std::initializer_list<FormatArg> args) {
        (void)FormatAppend(out, format, framework::FormatArgs(args.begin(), args.size()));
    };
    line(u"Current time and date = %s\n", {FormatArg(dateTime)});
    line(u"Cat Filename          = %s\n", {FormatArg(m_fileName)});
    line(u"Number of files       = %d\n", {FormatArg(m_header.fileCount)});
    line(u"Number of extensions  = %d\n", {FormatArg(m_header.extensionCount)});
    line(u"Total size            = %d\n", {FormatArg(m_header.totalSize)});
    line(u"------------------------------------------\n", {});
    line(u"HeaderList Size       = %d\n", {FormatArg(static_cast<int>(m_entries.size()))});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const CatalogEntry& e = m_entries[i];
        line(u"%6d: Offset=%10d, Size=%10d, %s\n",
             {FormatArg(static_cast<int>(i)), FormatArg(e.offset), FormatArg(e.size),
              FormatArg(EntryName(static_cast<int>(i)))});
    }
    return out;
}

int Catalog::WriteListing(std::u16string_view listingPath) const {
    if (listingPath.empty())
        return 0;
    const std::u16string text = ListingText(CurrentDateTimeText());
    // UTF-16LE with a byte-order mark; text mode turns each line feed into CR LF.
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    bytes.reserve(2 + text.size() * 2 + m_entries.size() * 2);
    auto put = [&bytes](char16_t c) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    };
    for (char16_t c : text) {
        if (c == u'\n')
            put(u'\r');
        put(c);
    }
    return platform::WriteFileAtomically(listingPath, bytes) ? 1 : 0;
}

} // namespace sv2::files
