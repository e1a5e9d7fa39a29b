#include "Commands.h"
#include "FieldJson.h"
#include "Options.h"

#include "platform/FileIo.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sv2::cli {

namespace {

using json = nlohmann::ordered_json;
using weapons::FieldDescriptor;
using weapons::FieldKind;
using weapons::WeaponRecord;

// A float as the shortest text that reads back as the same float, carried as a JSON number
// (whose own printing then keeps that short form). JSON has no infinities or NaN: those become
// the strings "inf", "-inf" and "nan" (a rocket pod with ROF 0 has an infinite FireInterval).
json FloatValue(float value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}

json FieldValue(const WeaponRecord& record, const FieldDescriptor& field) {
    switch (field.kind) {
    case FieldKind::Text:
        return platform::Utf16ToUtf8(weapons::FieldTextOf(record, field));
    case FieldKind::Int16:
        return weapons::FieldInt16(record, field);
    case FieldKind::Int32:
        return weapons::FieldInt32(record, field);
    case FieldKind::UInt32:
        return weapons::FieldUInt32(record, field);
    case FieldKind::Float:
        return FloatValue(weapons::FieldFloat(record, field));
    case FieldKind::Vector3: {
        json vectors = json::array();
        for (std::uint32_t i = 0; i < field.count; ++i)
            vectors.push_back({FloatValue(weapons::FieldFloat(record, field, 3 * i)),
                               FloatValue(weapons::FieldFloat(record, field, 3 * i + 1)),
                               FloatValue(weapons::FieldFloat(record, field, 3 * i + 2))});
        return field.count == 1 ? vectors[0] : vectors;
    }
    case FieldKind::Bytes: {
        json bytes = json::array();
        for (std::uint32_t i = 0; i < field.count; ++i)
            bytes.push_back(record.bytes[field.offset + i]);
        return bytes;
    }
    }
    return nullptr;
}

json RecordObject(const WeaponRecord& record) {
    // A record whose stored type is not a valid code can only be shown by its common part.
    auto fields = weapons::RecordFields(record.common.WeaponDataType);
    if (fields.empty())
        fields = weapons::CommonFields();
    json object = json::object();
    for (const FieldDescriptor& field : fields)
        object[std::string(field.name)] = FieldValue(record, field);
    return object;
}

// One row as the main window shows it: name, data type, station class, mass.
void PrintRow(const WeaponRecord& record) {
    const std::string name = platform::Utf16ToUtf8(weapons::FieldText(record.common.TypeName));
    const std::string type = platform::Utf16ToUtf8(weapons::WeaponTypeText(record.common.WeaponDataType));
    const std::string station = platform::Utf16ToUtf8(weapons::StationClassColumnText(record));
    std::printf("%s\t%s\t%s\t%.0f\n", name.c_str(), type.c_str(), station.c_str(),
                static_cast<double>(record.common.Mass));
}

// INI text starts with a UTF-16 byte order mark or with printable ANSI text; a binary list
// starts with its count and the version 5, which is not printable.
bool LooksLikeText(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return true;
    if (bytes.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t b = bytes[i];
        if (!(b == '\t' || b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7f) || b >= 0xa0))
            return false;
    }
    return true;
}

std::string DescribeFailure(const weapons::ListFileResult& result, std::size_t fileSize) {
    char text[160];
    switch (result.error) {
    case weapons::ListFileError::ShortHeader:
        std::snprintf(text, sizeof text, "%zu bytes are too few for the 4-byte header", fileSize);
        break;
    case weapons::ListFileError::BadVersion:
        std::snprintf(text, sizeof text, "version %d, expected 5", result.version);
        break;
    case weapons::ListFileError::BadTag:
        std::snprintf(text, sizeof text, "record %d of %d has type tag %d (expected 0..7) at byte %zu",
                      result.recordsRead + 1, result.count, static_cast<int>(result.tag), result.offset);
        break;
    case weapons::ListFileError::ShortRecord:
        std::snprintf(text, sizeof text,
                      "file ends inside record %d of %d (record starts at byte %zu of %zu)",
                      result.recordsRead + 1, result.count, result.offset, fileSize);
        break;
    default:
        return weapons::DescribeListFileError(result.error);
    }
    return text;
}

constexpr std::string_view kCommand = "sv2-weapons dump";
constexpr std::string_view kUsage = "usage: sv2-weapons dump FILE [--json]\n";

int Usage() {
    return UsageError(kCommand, "", kUsage);
}

} // namespace

int RunDump(const Arguments& args) {
    std::string path;
    bool asJson = false;
    for (const std::string& arg : args) {
        if (arg == "--json")
            asJson = true;
        else if (IsHelpOption(arg))
            return ShowHelp(kUsage);
        else if (IsOption(arg))
            return UnknownOption(kCommand, arg, kUsage);
        else if (path.empty())
            path = arg;
        else
            return Usage();
    }
    if (path.empty())
        return Usage();

    platform::FileError why;
    const auto bytes = platform::ReadWholeFile(platform::ToInternalPath(path), &why);
    if (!bytes) {
        std::fprintf(stderr, "sv2-weapons dump: %s %s\n", path.c_str(),
                     platform::DescribeFileError(why).c_str());
        return 1;
    }
    // Text in an encoding the INI reader cannot read would only be told of as a bad version or
    // as text without weapons; name the encoding instead. (UTF-8 with a byte order mark may still
    // read, so it is only named when it does not.)
    const std::string encoding = weapons::ForeignTextEncoding(*bytes);
    if (!encoding.empty() && encoding.rfind("UTF-8", 0) != 0) {
        std::fprintf(stderr, "sv2-weapons dump: %s %s\n", path.c_str(),
                     weapons::UnsupportedEncoding(encoding).c_str());
        return 1;
    }
    weapons::WeaponArray array;
    if (LooksLikeText(*bytes)) {
        // A weapon list INI file: its weapons as the editor reads them (derived values computed).
        weapons::WeaponList list;
        std::vector<std::u16string> warnings;
        const int read = weapons::ReadWeaponList(list, platform::ToInternalPath(path), &warnings);
        for (const std::u16string& warning : warnings)
            std::fprintf(stderr, "sv2-weapons dump: %s: warning: %s\n", path.c_str(),
                         platform::Utf16ToUtf8(warning).c_str());
        if (read == 0) {
            if (!encoding.empty())
                std::fprintf(stderr, "sv2-weapons dump: %s %s\n", path.c_str(),
                             weapons::UnsupportedEncoding(encoding).c_str());
            else
                std::fprintf(stderr, "sv2-weapons dump: %s: is text without any weapon section\n",
                             path.c_str());
            return 1;
        }
        for (const WeaponRecord* record : list) {
            auto copy = weapons::CopyRecord(*record);
            array.Append(copy);
        }
    } else {
        const weapons::ListFileResult result = weapons::ParseWeaponList(*bytes, array, 0);
        if (!result.Ok()) {
            std::fprintf(stderr, "sv2-weapons dump: %s: %s\n", path.c_str(),
                         DescribeFailure(result, bytes->size()).c_str());
            return 1;
        }
        if (const std::string unread = weapons::DescribeUnreadBytes(result); !unread.empty())
            std::fprintf(stderr, "sv2-weapons dump: %s: warning: %s\n", path.c_str(), unread.c_str());
    }

    PrintWeaponArray(array, asJson);
    return 0;
}

nlohmann::ordered_json FieldJsonValue(const weapons::WeaponRecord& record,
                                      const weapons::FieldDescriptor& field) {
    return FieldValue(record, field);
}

void PrintWeaponArray(const weapons::WeaponArray& array, bool asJson) {
    if (asJson) {
        json records = json::array();
        for (const auto& record : array.Records())
            records.push_back(RecordObject(*record));
        std::printf("%s\n", records.dump(2, ' ', false, json::error_handler_t::replace).c_str());
    } else {
        for (const auto& record : array.Records())
            PrintRow(*record);
    }
}

} // namespace sv2::cli
