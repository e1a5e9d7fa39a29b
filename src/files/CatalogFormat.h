#pragma once

#include <cstdint>

namespace sv2::files {

// The fixed parts of the catalog archive format, shared by the reader and the builder.

// First 24 bytes of a current-form archive. Integers are little-endian.
struct CatalogHeader {
    char16_t magic[4] = {};          // "CAT" and a 0 code unit, UTF-16LE
    std::int16_t version = 0;        // 1 to 4
    std::uint16_t flags = 0;         // kCatalogFlagScrambled; kCatalogFlagRangeFilter in memory only
    std::int32_t fileCount = 0;      // number of entries (in memory: the true number)
    std::int32_t extensionCount = 0; // number of extension records
    std::int32_t totalSize = 0;      // bytes of the data area
};
static_assert(sizeof(CatalogHeader) == 24);

inline constexpr std::uint16_t kCatalogFlagScrambled = 2;
// Never stored in a file: set on a loaded catalog whose name-range filter is active.
inline constexpr std::uint16_t kCatalogFlagRangeFilter = 4;

inline constexpr int kCatalogHeaderSize = 24;
// The older ANSI form has a 28-byte header: "CAT\0", 12 unread bytes, then the number of files at
// 16, the number of extensions at 20 and the total data size at 24.
inline constexpr int kAnsiCatalogHeaderSize = 28;
// Versions 2 to 4: four key words and the catalog number follow the header.
inline constexpr int kCatalogKeyBlockSize = 20;

inline constexpr int kCatalogMinVersion = 1;
inline constexpr int kCatalogMaxVersion = 4;

// Name lengths in bytes, terminator included.
inline constexpr int kCatalogMaxNameBytes = 259;
inline constexpr int kCatalogMinOwnNameBytes = 2;
inline constexpr int kCatalogMaxOwnNameBytes = 519;
// Extensions are kept in 256 code units, terminator included.
inline constexpr int kCatalogMaxExtensionUnits = 255;

// The most entries and extensions a catalog holds.
inline constexpr int kCatalogMaxEntries = 65534;
inline constexpr int kCatalogMaxExtensions = 65534;

// Entry flags.
inline constexpr std::uint32_t kEntryShared = 1;         // the bytes are also another entry's
inline constexpr std::uint32_t kEntryBytesScrambled = 8; // version 4 FX/LST: data addends applied

} // namespace sv2::files
