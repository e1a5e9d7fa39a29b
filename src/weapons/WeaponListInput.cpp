#include "weapons/WeaponListInput.h"

#include "platform/FileIo.h"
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

ListInputResult LoadWeaponListInput(std::u16string_view path, WeaponList& list) {
    ListInputResult result;
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) {
        result.error = "cannot be read";
        return result;
    }
    if (bytes->empty()) {
        result.error = "is empty";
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
        result.ok = true;
        return result;
    }
    const int before = list.Count();
    ReadWeaponList(list, path);
    if (list.Count() == before) {
        result.error =
            "holds no weapon (no WeaponData001, WeaponData002, ... section with a valid WeaponDataType)";
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace sv2::weapons
