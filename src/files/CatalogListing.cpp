/*
 * Answers folder queries from a loaded catalog's entry table and writes a text report of that
 * table. CountEntries and ListEntries share one walk, ForEachInFolder, which first asks
 * FolderAndExtensionKnown, so an unknown folder or extension costs no pass over the entries.
 * WriteListing gets the date from CurrentDateTimeText, has ListingText build the report in memory,
 * then encodes it and hands it over for writing in one piece. The catalog itself is left
 * unchanged.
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

// The length checks must come before the folding: FoldKeyInto cuts longer text to the buffer, and
// a cut key could match a different, shorter name.
bool Catalog::FolderAndExtensionKnown(std::u16string_view folder, std::u16string_view extension) const {
    char16_t a[kMaxPath];
    char16_t b[kMaxPath];
    return m_loaded && extension.size() < kMaxPath && folder.size() < kMaxPath &&
           m_extensionKeys.find(FoldKeyInto(extension, a)) != m_extensionKeys.end() &&
           m_folderKeys.find(FoldKeyInto(folder, b)) != m_folderKeys.end();
}

// Visits matches in table order, ignoring case. The folder is given without its last backslash:
// "A\B\C.TXT" lies in "A\B", not in "A". Names without a backslash are skipped.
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
    // Gives fixed-width text such as "Sun Jan  5 09:03:07 2025": the day of the month is padded
    // with spaces, the time with zeros. tm_year counts from 1900.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  1900 + local.tm_year);
    return platform::AnsiToUtf16(text);
}

// The date is passed in, so the text depends only on the argument and the catalog's state. Lines
// end in a bare line feed, which WriteListing expands.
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

// Returns 1 once the file is written, 0 for an empty path or a failed write.
int Catalog::WriteListing(std::u16string_view listingPath) const {
    if (listingPath.empty())
        return 0;
    const std::u16string text = ListingText(CurrentDateTimeText());
    // UTF-16LE with a byte-order mark; text mode turns each line feed into CR LF.
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    // Room for the mark, two bytes per unit and one CR per entry line; the vector grows for the
    // few heading lines.
    bytes.reserve(2 + text.size() * 2 + m_entries.size() * 2);
    // Low byte first, to agree with the FF FE mark: 'A' (0x0041) becomes 41 00.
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
