/*
 * Collects named byte blocks and serialises them into one archive image. AddFile validates and
 * copies an entry. Build orders the entries, gathers their extensions, sums the size of the
 * tables, places the data behind them, and then writes header, entry table, extension table and
 * data in sequence. Offsets are fixed before a byte is written, so the size sum and the writing
 * code have to agree field by field. With scrambling on, values derived from the key words are
 * added to table fields and text. WriteTo runs Build and stores the result on disk.
 */
#include "files/CatalogBuilder.h"

#include "files/CatalogFormat.h"
#include "files/CatalogScramble.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace sv2::files {

namespace {

constexpr std::size_t kMaxNameUnits = kCatalogMaxNameBytes / 2 - 1;       // 128, terminator in 259 bytes
constexpr std::size_t kMaxAnsiNameChars = kCatalogMaxNameBytes - 1;       // 258
constexpr std::size_t kMaxOwnNameUnits = kCatalogMaxOwnNameBytes / 2 - 1; // 258

void SetError(std::u16string* error, std::u16string text) {
    if (error)
        *error = std::move(text);
}

// Appends values low byte first, whatever the host's byte order: U16(0x1234) adds 0x34, then 0x12.
// The vector is not owned and must outlive the writer.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    void U16(std::uint16_t v) {
        m_out.push_back(static_cast<std::uint8_t>(v));
        m_out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bytes(std::span<const std::uint8_t> b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    // UTF-16 text and its terminator, each code unit plus addend.
    void Text(std::u16string_view s, std::uint16_t addend) {
        // The sum is cut to 16 bits, so a large addend wraps. The terminator gets the addend too
        // and is stored as zero only when the addend is 0.
        for (char16_t c : s)
            U16(static_cast<std::uint16_t>(c + addend));
        U16(addend);
    }

private:
    std::vector<std::uint8_t>& m_out;
};

// Picks the entries whose data bytes get addends in a scrambled version 4 archive. The comparison
// ignores case, so "a.fx" and "A.FX" are treated alike.
bool IsFxOrLst(std::u16string_view name) {
    std::u16string ext;
    GetExtension(name, ext);
    return platform::EqualsNoCase(ext, u"FX") || platform::EqualsNoCase(ext, u"LST");
}

} // namespace

CatalogBuilder::CatalogBuilder(CatalogBuildOptions options) : m_options(std::move(options)) {}

bool CatalogBuilder::AddFile(std::u16string_view name, std::span<const std::uint8_t> data,
                             std::u16string* error) {
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) {
        SetError(error, u"empty entry name");
        return false;
    }
    if (m_options.ansi) {
        if (name.size() > kMaxAnsiNameChars) {
            SetError(error, u"entry name longer than 258 characters: " + std::u16string(name));
            return false;
        }
        // The round trip detects characters the code page replaces or maps to a near match, as the
        // text that comes back then differs.
        if (platform::AnsiToUtf16(platform::Utf16ToAnsi(name)) != name) {
            SetError(error, u"entry name not representable in the ANSI code page: " + std::u16string(name));
            return false;
        }
    } else if (name.size() > kMaxNameUnits) {
        SetError(error, u"entry name longer than 128 characters: " + std::u16string(name));
        return false;
    }
    if (data.empty()) {
        SetError(error, u"empty entry (catalog entries hold at least one byte): " + std::u16string(name));
        return false;
    }
    if (m_files.size() >= static_cast<std::size_t>(kCatalogMaxEntries)) {
        SetError(error, u"more than 65534 entries");
        return false;
    }
    // Name and data are copied, so the caller's buffers may go away after the call. Repeated names
    // are not looked for: adding the same name twice gives two entries.
    m_files.push_back(File{std::u16string(name), std::vector<std::uint8_t>(data.begin(), data.end())});
    return true;
}

std::optional<std::vector<std::uint8_t>> CatalogBuilder::Build(std::u16string* error) const {
    const CatalogBuildOptions& o = m_options;
    const bool ansi = o.ansi;
    if (!ansi && (o.version < kCatalogMinVersion || o.version > kCatalogMaxVersion)) {
        SetError(error, u"version must be 1 to 4");
        return std::nullopt;
    }
    const bool scrambled = o.scrambled && !ansi;
    if (scrambled && o.version < 2) {
        SetError(error, u"scrambled catalogs need version 2 or more");
        return std::nullopt;
    }
    if (scrambled && (o.archiveFileName.empty() || o.archiveFileName.size() > kMaxOwnNameUnits ||
                      o.archiveFileName.find(u'\0') != std::u16string::npos)) {
        SetError(error, u"a scrambled catalog needs its archive file name (1 to 258 characters)");
        return std::nullopt;
    }

    // Table order.
    std::vector<std::size_t> order(m_files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (o.sortByName) {
        // Sort keys are built once instead of upper-casing in every comparison. Only indices are
        // sorted, and the stable sort keeps entries with equal upper-case names in AddFile order.
        std::vector<std::u16string> upper(m_files.size());
        for (std::size_t i = 0; i < m_files.size(); ++i)
            upper[i] = ToUpperCopy(m_files[i].name);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return upper[a] < upper[b]; });
    }
    const auto count = static_cast<std::int32_t>(order.size());

    // Extensions in first-seen order (upper case, no dot; "" for names without one).
    std::vector<std::u16string> extensions;
    {
        std::u16string ext;
        for (std::size_t i : order) {
            GetExtension(m_files[i].name, ext);
            ToUpperInPlace(ext);
            if (std::none_of(extensions.begin(), extensions.end(),
                             [&](const std::u16string& e) { return platform::EqualsNoCase(e, ext); }))
                extensions.push_back(ext);
        }
    }

    CatalogScramble s;
    // Both derivations must run before the fields that use s are written, and the second also
    // takes the entry count. A plain catalog skips them yet still adds the fields of s below,
    // which leaves its values unchanged only while those fields default to zero.
    if (scrambled) {
        DeriveCatalogScrambleFromKey3(s, o.keyWords[2], o.version);
        DeriveCatalogScrambleFromKey2(s, o.keyWords[1], count, o.version);
    }

    // Size of everything before the data area.
    std::int64_t tables = ansi ? kAnsiCatalogHeaderSize : kCatalogHeaderSize;
    if (!ansi && o.version >= 2)
        tables += kCatalogKeyBlockSize;
    if (scrambled)
        tables += 4 + static_cast<std::int64_t>(o.archiveFileName.size() + 1) * 2;
    // In the current form an entry takes three 32-bit fields plus its name and a two-byte
    // terminator, so the name "A.FX" needs 12 + 5 * 2 = 22 bytes.
    for (std::size_t i : order)
        tables += ansi ? 8 + static_cast<std::int64_t>(m_files[i].name.size()) + 1
                       : 12 + static_cast<std::int64_t>(m_files[i].name.size() + 1) * 2;
    for (const std::u16string& e : extensions)
        tables += 4 + (ansi ? static_cast<std::int64_t>(e.size()) + 1
                            : static_cast<std::int64_t>(e.size() + 1) * 2);

    // Data area: stored blocks in table order; identical stored blocks are written once.
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::int64_t> offsets(order.size());
    // The keys are views into buffers held by blocks. When the outer vector grows, the inner ones
    // are moved and keep their bytes in place, so earlier views stay valid.
    std::unordered_map<std::string_view, std::int64_t> written;
    std::int64_t dataSize = 0;
    for (std::size_t t = 0; t < order.size(); ++t) {
        const File& f = m_files[order[t]];
        std::vector<std::uint8_t> stored = f.data;
        if (scrambled) {
            const std::size_t size = stored.size();
            if (o.version >= 4 && IsFxOrLst(f.name)) {
                // Writing i + 2 < size leaves the last two bytes plain without the wrap that size
                // - 2 would give for a one-byte entry. Size 5 changes bytes 0, 1 and 2, with
                // dataAddendB on the even ones. This has to precede the rotation, because
                // ReadEntry removes the addends by logical position.
                for (std::size_t i = 0; i + 2 < size; ++i)
                    stored[i] =
                        static_cast<std::uint8_t>(stored[i] + ((i & 1) == 0 ? s.dataAddendB : s.dataAddendA));
            }
            // Halves exchanged: logical bytes h..size-1 first, then 0..h-1.
            std::rotate(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(size / 2), stored.end());
        }
        if (!ansi) {
            const std::string_view key(reinterpret_cast<const char*>(stored.data()), stored.size());
            const auto it = written.find(key);
            if (it != written.end()) {
                offsets[t] = it->second;
                continue;
            }
        }
        offsets[t] = tables + dataSize;
        dataSize += static_cast<std::int64_t>(stored.size());
        blocks.push_back(std::move(stored));
        if (!ansi) {
            const std::vector<std::uint8_t>& b = blocks.back();
            written.emplace(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), offsets[t]);
        }
    }
    // Checked in 64 bits, ahead of the casts to 32 bits below. A total of exactly 2147483647 bytes
    // still passes.
    if (tables + dataSize > std::numeric_limits<std::int32_t>::max()) {
        SetError(error, u"archive larger than 2 GiB");
        return std::nullopt;
    }

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(tables + dataSize));
    ByteWriter w(out);
    if (ansi) {
        const std::uint8_t magic[4] = {'C', 'A', 'T', 0};
        w.Bytes(magic);
        for (int i = 0; i < 12; ++i)
            out.push_back(0);
        w.U32(static_cast<std::uint32_t>(count));
        w.U32(static_cast<std::uint32_t>(extensions.size()));
        w.U32(static_cast<std::uint32_t>(dataSize));
        for (std::size_t t = 0; t < order.size(); ++t) {
            const std::string bytes = platform::Utf16ToAnsi(m_files[order[t]].name);
            w.U32(static_cast<std::uint32_t>(offsets[t]));
            w.U32(static_cast<std::uint32_t>(bytes.size() + 1));
            w.Bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            out.push_back(0);
        }
        for (const std::u16string& e : extensions) {
            const std::string bytes = platform::Utf16ToAnsi(e);
            w.U32(static_cast<std::uint32_t>(bytes.size() + 1));
            w.Bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
            out.push_back(0);
        }
    } else {
        w.Text(u"CAT", 0);
        w.U16(static_cast<std::uint16_t>(o.version));
        w.U16(scrambled ? kCatalogFlagScrambled : 0);
        // The addends are applied in unsigned arithmetic, so a sum past 32 bits wraps and can be
        // undone by subtracting the same value.
        w.U32(static_cast<std::uint32_t>(count) + s.fileCountOffset);
        w.U32(static_cast<std::uint32_t>(extensions.size()));
        w.U32(static_cast<std::uint32_t>(dataSize));
        if (o.version >= 2) {
            for (std::uint32_t k : o.keyWords)
                w.U32(k);
            w.U32(static_cast<std::uint32_t>(o.catalogNumber) + s.catalogNumberOffset);
        }
        if (scrambled) {
            w.U32(static_cast<std::uint32_t>((o.archiveFileName.size() + 1) * 2));
            w.Text(o.archiveFileName, s.ownNameAddend);
        }
        for (std::size_t t = 0; t < order.size(); ++t) {
            const File& f = m_files[order[t]];
            w.U32(static_cast<std::uint32_t>(offsets[t]) + s.offsetAddend);
            w.U32(static_cast<std::uint32_t>(f.data.size()) + s.sizeAddend);
            // The length is in bytes and includes the terminator. In a scrambled table it also
            // grows by the entry's index: a 4-character name gives 10 + nameLengthAddend at t = 0
            // and 11 + nameLengthAddend at t = 1.
            w.U32(static_cast<std::uint32_t>((f.name.size() + 1) * 2) + s.nameLengthAddend +
                  (scrambled ? static_cast<std::uint32_t>(t) : 0u));
            w.Text(f.name, s.entryNameAddend);
        }
        for (std::size_t k = 0; k < extensions.size(); ++k) {
            w.U32(static_cast<std::uint32_t>((extensions[k].size() + 1) * 2) +
                  (scrambled ? s.nameLengthAddend + s.extensionIncrementStart + static_cast<std::uint32_t>(k)
                             : 0u));
            w.Text(extensions[k], s.entryNameAddend);
        }
    }
    // The blocks were collected in the order their offsets were handed out, so they must be
    // appended in that same sequence for the table to point at them.
    for (const std::vector<std::uint8_t>& b : blocks)
        w.Bytes(b);
    return out;
}

bool CatalogBuilder::WriteTo(std::u16string_view path, std::u16string* error) const {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (m_options.scrambled && m_options.archiveFileName.empty()) {
        // Build takes the name from the options and this method is const, so a copy receives the
        // file name found in path. The copy duplicates all entry data. If path yields no file
        // name, Build fails with its own error.
        CatalogBuilder named(*this);
        GetFileName(path, named.m_options.archiveFileName);
        bytes = named.Build(error);
    } else {
        bytes = Build(error);
    }
    if (!bytes)
        return false;
    if (!platform::WriteFileAtomically(path, *bytes)) {
        SetError(error, u"cannot write " + std::u16string(path));
        return false;
    }
    return true;
}

} // namespace sv2::files
