#include "IniTestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

namespace sv2::ini::test {

TempFolder::TempFolder() {
    std::random_device rd;
    m_path =
        std::filesystem::temp_directory_path() / ("sv2-ini-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::u16string TempFolder::Internal(std::string_view name) const {
    std::u16string out = u"Z:";
    const std::string host = (m_path / name).string();
    for (char c : host)
        out += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

void TempFolder::WriteBytes(std::string_view name, std::string_view bytes) const {
    std::ofstream f(m_path / name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::WriteUtf16(std::string_view name, std::u16string_view text) const {
    WriteBytes(name, Utf16Bytes(text));
}

std::string TempFolder::ReadBytes(std::string_view name) const {
    std::ifstream f(m_path / name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Utf16Bytes(std::u16string_view text, bool bom) {
    std::string out;
    if (bom)
        out += "\xFF\xFE";
    for (char16_t c : text) {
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
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

std::u16string U(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace sv2::ini::test
