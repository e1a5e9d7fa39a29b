// Catalog reader on arbitrary bytes: the directory read, then look-ups and entry reads with
// seeks and split reads, the listing text and the folder queries.
//
// A scrambled catalog is accepted only under its own file name; the harness recovers that name
// from the bytes (with the reader's own derivation), so the scrambled paths are reachable too.

#include "files/Catalog.h"
#include "files/CatalogFormat.h"
#include "files/CatalogScramble.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The own name stored in a scrambled header, or a fixed name.
std::u16string ArchiveName(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kOwnNameAt = 24 + 20 + 4;
    if (size < kOwnNameAt || (data[10] & 2) == 0)
        return u"FUZZ.CAT";
    const int version = static_cast<std::int16_t>(data[8] | data[9] << 8);
    sv2::files::CatalogScramble s;
    sv2::files::DeriveCatalogScrambleFromKey3(s, U32(data + 24 + 8), version);
    const std::uint32_t length = U32(data + 24 + 20);
    std::u16string name;
    for (std::size_t i = 0; i + 1 < std::min<std::size_t>(length, 519) && kOwnNameAt + i + 1 < size; i += 2) {
        const auto unit =
            static_cast<char16_t>((data[kOwnNameAt + i] | data[kOwnNameAt + i + 1] << 8) - s.ownNameAddend);
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    return name.empty() ? u"FUZZ.CAT" : name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sv2::files;
    Catalog catalog;
    if (!catalog.ReadDirectoryFromMemory(std::vector<std::uint8_t>(data, data + size),
                                         ArchiveName(data, size)))
        return 0;
    (void)catalog.ListingText(u"Tue Dec 15 11:14:55 2026");
    const int chunk = 1 + static_cast<int>(size % 13);
    std::vector<std::uint8_t> buffer(4096);
    const int entries = std::min(catalog.EntryCount(), 64);
    for (int i = 0; i < entries; ++i) {
        const std::u16string name(catalog.EntryName(i));
        std::u16string ext;
        GetExtension(name, ext);
        catalog.FindFile(name, ext, 1);
        catalog.FindFile(name, ext, 0);
        std::u16string folder;
        GetFolderPart(name, folder);
        (void)catalog.CountEntries(folder, ext);
        PackedStringList list(4 * 260);
        catalog.ListEntries(list, folder, ext, i & 1);

        if (!catalog.SelectEntry(i))
            continue;
        auto handle = catalog.OpenEntry((i + 1) << 16);
        if (!handle)
            continue;
        int total = 0;
        for (int got; total < 1 << 16 && (got = catalog.ReadEntry(*handle, buffer.data(), chunk)) > 0;)
            total += got;
        catalog.SeekEntry(*handle, catalog.EntrySize() / 2 - 1, 0);
        catalog.ReadEntry(*handle, buffer.data(), static_cast<int>(buffer.size()));
        catalog.SeekEntry(*handle, -3, 1);
        catalog.ReadEntry(*handle, buffer.data(), 7);
        catalog.CloseEntry(std::move(handle));
    }
    catalog.Reset();
    return 0;
}
