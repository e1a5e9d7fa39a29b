#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sv2::ini::test {

// A fresh folder under the system's temporary folder, removed again with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Host() const { return m_path; }
    // The internal (Windows-form) path of a file in the folder.
    [[nodiscard]] std::u16string Internal(std::string_view name) const;
    // Writes bytes to a file in the folder.
    void WriteBytes(std::string_view name, std::string_view bytes) const;
    // Writes text as UTF-16 LE with a byte order mark.
    void WriteUtf16(std::string_view name, std::u16string_view text) const;
    [[nodiscard]] std::string ReadBytes(std::string_view name) const;

private:
    std::filesystem::path m_path;
};

// UTF-16 LE bytes of text, with a byte order mark when bom is set.
std::string Utf16Bytes(std::u16string_view text, bool bom = true);
// The text of UTF-16 LE bytes that start with a byte order mark; "<no BOM>" when they do not.
std::u16string FromUtf16File(std::string_view bytes);
// ASCII text as UTF-16.
std::u16string U(std::string_view ascii);

} // namespace sv2::ini::test
