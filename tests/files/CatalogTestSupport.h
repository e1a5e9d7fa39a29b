#pragma once

#include "files/Catalog.h"
#include "files/CatalogBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace sv2::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A catalog made by the builder from (name, content) pairs; fails the test when it cannot be built.
inline Bytes MakeCatalog(const files::CatalogBuildOptions& options,
                         const std::vector<std::pair<std::u16string, Bytes>>& files) {
    files::CatalogBuilder builder(options);
    for (const auto& [name, data] : files) {
        std::u16string error;
        EXPECT_TRUE(builder.AddFile(name, data, &error));
    }
    std::u16string error;
    auto bytes = builder.Build(&error);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(Bytes{});
}

inline void WriteBytes(const TempFolder& folder, const std::string& relative, const Bytes& bytes) {
    std::ofstream out(folder.Path() / relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Opens name in a loaded catalog and reads it in pieces of the given sizes (the last size repeats
// until the entry ends).
inline Bytes ReadInPieces(files::Catalog& catalog, std::u16string_view name, std::u16string_view ext,
                          int withFolder, std::vector<int> pieces) {
    Bytes out;
    if (!catalog.FindFile(name, ext, withFolder)) {
        ADD_FAILURE() << "entry not found";
        return out;
    }
    auto handle = catalog.OpenEntry(65536);
    if (!handle) {
        ADD_FAILURE() << "entry not opened";
        return out;
    }
    std::size_t piece = 0;
    for (;;) {
        const int want = pieces[std::min(piece, pieces.size() - 1)];
        ++piece;
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(want) + 8, 0xEE);
        const int got = catalog.ReadEntry(*handle, buffer.data(), want);
        EXPECT_LE(got, want);
        // Nothing is written past what was read.
        EXPECT_TRUE(std::all_of(buffer.begin() + std::max(got, 0), buffer.end(),
                                [](std::uint8_t b) { return b == 0xEE; }));
        if (got <= 0)
            break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    }
    catalog.CloseEntry(std::move(handle));
    return out;
}

} // namespace sv2::testing
