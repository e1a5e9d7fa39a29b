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
        // The candidate is the catalog folder followed by the name's last backslash and file name.
        // Joined with that backslash, a folder that itself ends in one (an entry stored with a
        // doubled backslash) still gets its own. A candidate past the path limit names no entry.
        m_candidate = m_folders[static_cast<std::size_t>(best)];
        m_foundEntry =
            AppendPathComponent(m_candidate, kMaxPath, name.substr(slash)) ? Lookup(m_candidate) : -1;
    } else {
        m_foundEntry = Lookup(FileNamePart(name));
    }
    m_found = m_foundEntry >= 0;
    return m_found ? 1 : 0;
}

bool Catalog::SelectEntry(int index) {
    m_found = m_loaded && index >= 0 && index < m_entryCount;
    m_foundEntry = m_found ? index : -1;
    return m_found;
}

} // namespace sv2::files
