#include "weapons/WeaponListFile.h"

#include "files/FileManagerInterface.h"
#include "framework/DebugChannels.h"
#include "framework/ServicePointers.h"
#include "platform/FileIo.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace sv2::weapons {

namespace {

// The smallest record a file can hold: a tag and a bomb.
constexpr std::size_t kSmallestStoredRecord = 4 + 1000;

template <typename T> T ReadLittle(const std::uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T> void AppendLittle(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

const char* DescribeListFileError(ListFileError error) {
    switch (error) {
    case ListFileError::None:
        return "no error";
    case ListFileError::CannotOpen:
        return "cannot be opened";
    case ListFileError::ShortHeader:
        return "is too short for the 4-byte header";
    case ListFileError::BadVersion:
        return "has a version other than 5";
    case ListFileError::NoRoom:
        return "has more records than the list can hold";
    case ListFileError::BadTag:
        return "has a record with a type tag outside 0..7";
    case ListFileError::ShortRecord:
        return "ends inside a record";
    }
    return "unknown error";
}

ListFileResult ParseWeaponList(std::span<const std::uint8_t> data, WeaponArray& array, int extraCapacity) {
    ListFileResult result;
    const std::size_t size = data.size();
    if (size < 2) {
        result.error = ListFileError::ShortHeader;
        return result;
    }
    result.count = ReadLittle<std::int16_t>(data.data());

    // Room for the header's count plus the caller's extra, but never for more records than the
    // bytes can hold: a damaged count must not size an allocation.
    const std::size_t holdable =
        size > kWeaponListHeaderSize ? (size - kWeaponListHeaderSize) / kSmallestStoredRecord : 0;
    const int wanted = std::max(result.count, 0);
    const int records = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), holdable));
    if (array.Reserve(records + std::max(extraCapacity, 0)) == 0) {
        result.error = ListFileError::NoRoom;
        return result;
    }

    if (size < kWeaponListHeaderSize) {
        result.error = ListFileError::ShortHeader;
        return result;
    }
    result.version = ReadLittle<std::int16_t>(data.data() + 2);
    if (result.version != kWeaponListVersion) {
        result.error = ListFileError::BadVersion;
        return result;
    }

    std::size_t pos = kWeaponListHeaderSize;
    for (int i = 0; i < result.count; ++i) {
        result.offset = pos;
        if (size - pos < 4) {
            result.error = ListFileError::ShortRecord;
            return result;
        }
        const auto tag = ReadLittle<std::int32_t>(data.data() + pos);
        const std::size_t bodySize = RecordSize(tag);
        if (bodySize == 0) {
            result.error = ListFileError::BadTag;
            result.tag = tag;
            return result;
        }
        if (size - pos - 4 < bodySize) {
            result.error = ListFileError::ShortRecord;
            return result;
        }
        std::unique_ptr<WeaponRecord> record(new WeaponRecord());
        std::memcpy(record->bytes, data.data() + pos + 4, bodySize);
        record->common.RuntimePointer = 0;
        record->common.WeaponValue = ComputeWeaponValue(*record);
        if (!array.Append(record)) {
            result.error = ListFileError::NoRoom;
            return result;
        }
        ++result.recordsRead;
        pos += 4 + bodySize;
    }
    result.offset = pos;
    return result;
}

ListFileResult ReadWeaponListFileDetailed(int source, WeaponArray& array, int extraCapacity) {
    files::fmgIFileManagerClass* files = framework::gFileManager;
    const int handle = files ? files->Open(kWeaponListFileName, source) : -1;
    if (handle == -1) {
        framework::dbgError(u"Unable to open weapon type list file %s!", kWeaponListFileName);
        ListFileResult result;
        result.error = ListFileError::CannotOpen;
        return result;
    }
    // The whole file in one buffer, then one parse: far fewer calls than a read per field. No
    // valid file is larger than the largest count of the largest records, so reading stops there.
    constexpr std::size_t kLargestFile = kWeaponListHeaderSize + kMaxWeaponListCount * (4 + kMaxRecordSize);
    constexpr int kChunk = 1 << 16;
    std::vector<std::uint8_t> data;
    while (data.size() < kLargestFile) {
        const std::size_t at = data.size();
        data.resize(at + kChunk);
        const int got = files->Read(handle, data.data() + at, kChunk);
        data.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got <= 0)
            break;
    }
    files->Close(handle);
    return ParseWeaponList(data, array, extraCapacity);
}

int ReadWeaponListFile(int source, WeaponArray& array, int extraCapacity) {
    return ReadWeaponListFileDetailed(source, array, extraCapacity).Ok() ? 1 : 0;
}

std::vector<std::uint8_t> SerializeWeaponList(WeaponList& list) {
    std::vector<std::uint8_t> out;
    const int count = list.Count();
    if (count > kMaxWeaponListCount)
        return out;
    std::size_t total = kWeaponListHeaderSize;
    for (const WeaponRecord* record : list) {
        const std::size_t size = RecordSize(record->common.WeaponDataType);
        if (size == 0)
            return out;
        total += 4 + size;
    }
    out.reserve(total);
    AppendLittle<std::int16_t>(out, static_cast<std::int16_t>(count));
    AppendLittle<std::int16_t>(out, kWeaponListVersion);
    for (const WeaponRecord* record = list.Seek(0); record; record = list.Seek(list.CurrentIndex() + 1)) {
        const std::int32_t type = record->common.WeaponDataType;
        AppendLittle<std::int32_t>(out, type);
        out.insert(out.end(), record->bytes, record->bytes + RecordSize(type));
    }
    list.ClearCursor();
    return out;
}

int WriteWeaponListFile(std::u16string_view fileName, WeaponList& list) {
    const std::vector<std::uint8_t> bytes = SerializeWeaponList(list);
    list.ClearCursor();
    if (bytes.empty())
        return 0;
    return platform::WriteFileAtomically(fileName, bytes) ? 1 : 0;
}

} // namespace sv2::weapons
