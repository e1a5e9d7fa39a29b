#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::files {

class Catalog;

// The logical bytes of entry index (table order) of a loaded catalog; false when the entry cannot
// be opened.
bool ReadWholeEntry(Catalog& catalog, int index, std::vector<std::uint8_t>& out);

// Splits an entry name into the relative path components it is written to when extracted. Both
// '\' and '/' separate (a '/' would be a separator on the host). Returns false for names that could
// leave the output folder or name nothing: empty names, a leading separator, a drive colon or any
// ".." component. "." and empty components are dropped.
bool SafeEntryPath(std::u16string_view name, std::vector<std::u16string>& parts);

struct CatalogExtractResult {
    int written = 0;
    std::vector<std::u16string> refused; // names that would leave the output folder
    std::vector<std::u16string> failed;  // names that could not be read or written, or whose
                                         // path would pass the path limit
};

// Writes every entry of a loaded catalog below outputFolder (an internal path; created when
// missing, one level), creating the entries' folders. Unsafe names are refused and the rest are
// still written; files are replaced whole or not at all. Paths are joined by AppendPathComponent
// and held to its limit: an entry whose path would pass it fails, and no folder is made for it.
CatalogExtractResult ExtractAllEntries(Catalog& catalog, std::u16string_view outputFolder);

} // namespace sv2::files
