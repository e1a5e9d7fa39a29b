#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sv2::ini::test {

// The shared temporary folder, with the byte-level file access the INI tests are written in
// (names are relative to the folder).
class TempFolder : public ::sv2::testing::TempFolder {
public:
    void WriteBytes(std::string_view name, std::string_view bytes) const { WriteFile(name, bytes); }
    // Writes text as UTF-16 LE with a byte order mark.
    void WriteUtf16(std::string_view name, std::u16string_view text) const;
    [[nodiscard]] std::string ReadBytes(std::string_view name) const { return ReadFile(name); }
};

// UTF-16 LE bytes of text, with a byte order mark when bom is set.
std::string Utf16Bytes(std::u16string_view text, bool bom = true);
// The text of UTF-16 LE bytes that start with a byte order mark; "<no BOM>" when they do not.
std::u16string FromUtf16File(std::string_view bytes);
// ASCII text as UTF-16.
std::u16string U(std::string_view ascii);

} // namespace sv2::ini::test
