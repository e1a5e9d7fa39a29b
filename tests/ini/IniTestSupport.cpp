/*
 * Converts test text to and from UTF-16 LE one byte at a time, so the result does not depend on
 * the host's byte order.
 */
#include "IniTestSupport.h"

namespace sv2::ini::test {

void TempFolder::WriteUtf16(std::string_view name, std::u16string_view text) const {
    WriteBytes(name, Utf16Bytes(text));
}

std::string Utf16Bytes(std::u16string_view text, bool bom) {
    std::string out;
    if (bom)
        out += "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first: U+20AC becomes AC 20.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

std::u16string FromUtf16File(std::string_view bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE)
        return u"<no BOM>";
    std::u16string out;
    // Starts behind the mark and ignores an odd last byte. The unsigned casts stop bytes from 0x80
    // up from sign-extending over the other half.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

std::u16string U(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace sv2::ini::test
