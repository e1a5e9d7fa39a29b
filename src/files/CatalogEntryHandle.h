#pragma once

#include <cstdint>

namespace sv2::files {

class Catalog;

// One open entry of a catalog. Created by Catalog::OpenEntry, released by Catalog::CloseEntry.
// Positions are absolute positions in the archive file.
struct CatalogEntryHandle {
    Catalog* catalog = nullptr;  // the catalog the entry belongs to (not owned)
    int number = -1;             // the handle number given to callers
    std::int64_t start = 0;      // the entry's data offset
    std::int64_t position = 0;   // archive position of the next logical byte
    std::int32_t size = 0;       // the entry's size
    bool scrambledBytes = false; // the data addends must be removed (entry flag 8)
};

} // namespace sv2::files
