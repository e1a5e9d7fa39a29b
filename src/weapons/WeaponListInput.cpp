#include "weapons/WeaponListInput.h"

#include "platform/FileIo.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"

#include <algorithm>

namespace sv2::weapons {

ListInputKind SniffWeaponListKind(std::span<const std::uint8_t> head) {
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        return ListInputKind::Ini;
    if (head.size() >= kWeaponListHeaderSize) {
        const auto header = head.first(kWeaponListHeaderSize);
        const bool versionFive = header[2] == kWeaponListVersion && header[3] == 0;
        if (versionFive || std::find(header.begin(), header.end(), std::uint8_t{0}) != header.end())
            return ListInputKind::Binary;
    }
    return ListInputKind::Ini;
}

std::string ForeignTextEncoding(std::span<const std::uint8_t> head) {
    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
    };
    // UTF-32 first: its little-endian mark begins with the UTF-16 one.
    if (starts({0xFF, 0xFE, 0x00, 0x00}))
        return "UTF-32 little-endian text";
    if (starts({0x00, 0x00, 0xFE, 0xFF}))
        return "UTF-32 big-endian text";
    if (starts({0xFE, 0xFF}))
        return "UTF-16 big-endian text";
    if (starts({0xEF, 0xBB, 0xBF}))
        return "UTF-8 text with a byte order mark";
    // Unmarked UTF-16 of the characters an INI file starts with ('[', ';', letters, blanks):
    // every other byte zero. A list file's header can look like that only for a count of ASCII
    // size, so a version other than 5 is asked for too.
    if (head.size() >= 4 && !(head[2] == kWeaponListVersion && head[3] == 0)) {
        auto ascii = [](std::uint8_t b) {
            return b == '\t' || b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F);
        };
        if (ascii(head[0]) && head[1] == 0 && ascii(head[2]) && head[3] == 0)
            return "UTF-16 little-endian text without a byte order mark";
        if (head[0] == 0 && ascii(head[1]) && head[2] == 0 && ascii(head[3]))
            return "UTF-16 big-endian text without a byte order mark";
    }
    return {};
}

std::string UnsupportedEncoding(std::string_view encoding) {
    return "is " + std::string(encoding) +
           ", which is not supported (save it as UTF-16 little-endian with a byte order mark, or "
           "as ANSI text)";
}

ListInputResult LoadWeaponListInput(std::u16string_view path, WeaponList& list) {
    ListInputResult result;
    platform::FileError why;
    const auto bytes = platform::ReadWholeFile(path, &why);
    if (!bytes) {
        result.error = platform::DescribeFileError(why);
        return result;
    }
    if (bytes->empty()) {
        result.error = "is empty";
        return result;
    }
    // Text the INI reader would take for ANSI or for a list file gives only a puzzling message
    // about versions or missing sections; name the encoding instead. UTF-8 with a byte order mark
    // still reads when the mark does not spoil a section line, so it is tried first.
    const std::string encoding = ForeignTextEncoding(*bytes);
    if (!encoding.empty() && encoding.rfind("UTF-8", 0) != 0) {
        result.error = UnsupportedEncoding(encoding);
        return result;
    }
    result.kind = SniffWeaponListKind(*bytes);
    if (result.kind == ListInputKind::Binary) {
        WeaponArray array;
        const ListFileResult parsed = ParseWeaponList(*bytes, array, 0);
        if (!parsed.Ok()) {
            // A list file cut short is of no use: the caller gets nothing rather than a part.
            result.error = std::string("is a weapon list file that ") + DescribeListFileError(parsed.error);
            return result;
        }
        for (const auto& record : array.Records())
            list.Append(CopyRecord(*record));
        if (const std::string unread = DescribeUnreadBytes(parsed); !unread.empty())
            result.warnings.push_back(unread);
        result.ok = true;
        return result;
    }
    const int before = list.Count();
    std::vector<std::u16string> warnings;
    ReadWeaponList(list, path, &warnings);
    for (const std::u16string& warning : warnings)
        result.warnings.push_back(platform::Utf16ToUtf8(warning));
    if (list.Count() == before) {
        if (!encoding.empty()) {
            result.error = UnsupportedEncoding(encoding);
            return result;
        }
        result.error =
            "holds no weapon (no WeaponData001, WeaponData002, ... section with a valid WeaponDataType)";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace sv2::weapons
