#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::files {

// How a catalog archive is to be written.
struct CatalogBuildOptions {
    int version = 4;        // 1 to 4 (current form)
    bool scrambled = false; // versions 2 to 4 only
    bool ansi = false;      // the older ANSI layout (version, scrambling and catalog number unused)
    std::array<std::uint32_t, 4> keyWords = {0x4B454C44u, 0x52414B45u, 0x53563221u, 0x43415421u};
    std::int32_t catalogNumber = 0; // versions 2 to 4
    // The archive's own file name, which a scrambled catalog stores and checks on reading. WriteTo
    // fills it from the target path when it is empty.
    std::u16string archiveFileName;
    // Entries are written in ascending order of their upper-case names, the order that gives the
    // reader's name index a balanced tree. Off: the order of AddFile.
    bool sortByName = true;
};

// Writes catalog archives in every version and layout the reader accepts.
//
// Entries whose stored bytes are identical are written once and share them: the later entry's
// offset points at the earlier bytes, so the reader marks it shared. (The ANSI layout derives each
// size from the next entry's offset, so there every entry keeps bytes of its own.)
class CatalogBuilder final {
public:
    explicit CatalogBuilder(CatalogBuildOptions options = {});

    // Adds an entry. Fails (with a reason in error) for an empty name, a name too long for the
    // layout (128 code units in the current form, 258 characters in the ANSI one), a name the ANSI
    // code page cannot hold, empty data (the format has no empty entries), or more than 65534
    // entries.
    bool AddFile(std::u16string_view name, std::span<const std::uint8_t> data,
                 std::u16string* error = nullptr);
    [[nodiscard]] int FileCount() const { return static_cast<int>(m_files.size()); }

    // The archive's bytes; nullopt (with a reason) when the options are invalid or the archive would
    // exceed the format's 32-bit sizes.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Build(std::u16string* error = nullptr) const;
    // Builds and writes the archive to an internal path (replacing the file only when complete).
    bool WriteTo(std::u16string_view path, std::u16string* error = nullptr) const;

private:
    struct File {
        std::u16string name;
        std::vector<std::uint8_t> data;
    };
    CatalogBuildOptions m_options;
    std::vector<File> m_files;
};

} // namespace sv2::files
