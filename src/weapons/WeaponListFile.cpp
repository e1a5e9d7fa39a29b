#include "weapons/WeaponListFile.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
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
#include <optional>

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

std::string DescribeUnreadBytes(const ListFileResult& result) {
    if (result.unreadBytes == 0)
        return {};
    return "the header counts " + std::to_string(result.count) +
           (result.count == 1 ? " weapon; " : " weapons; ") + std::to_string(result.unreadBytes) +
           (result.unreadBytes == 1 ? " byte" : " bytes") + " after them were not read";
}

namespace {

// Bytes of a list file held in memory.
class SpanInput {
public:
    explicit SpanInput(std::span<const std::uint8_t> data) : m_data(data) {}
    template <std::size_t N> std::size_t TakeSmall(std::uint8_t (&dst)[N]) { return Take(dst, N); }
    // Copies up to n bytes; fewer only at the end of the data.
    std::size_t Take(void* dst, std::size_t n) {
        const std::size_t got = std::min(n, m_data.size() - m_pos);
        if (got == 0)
            return 0; // an empty span may have no data pointer at all
        std::memcpy(dst, m_data.data() + m_pos, got);
        m_pos += got;
        return got;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// Bytes of an open file-manager handle, pulled in large chunks so that a list of thousands of
// records costs a few dozen reads, not two per record, and no copy of the whole file is kept.
class HandleInput {
public:
    // expected is the file's size when known; the chunk is no larger than it needs to be.
    HandleInput(files::fmgIFileManagerClass& files, int handle, std::optional<std::size_t> expected)
        : m_files(files), m_handle(handle),
          m_chunkSize(expected ? std::clamp<std::size_t>(*expected, 1, kLargestChunk) : kLargestChunk) {}
    // Copies a fixed small number of bytes; in one move when the chunk holds them all, as it does
    // for nearly every record tag.
    template <std::size_t N> std::size_t TakeSmall(std::uint8_t (&dst)[N]) {
        if (m_end - m_pos >= N) {
            std::memcpy(dst, m_buffer.get() + m_pos, N);
            m_pos += N;
            return N;
        }
        return Take(dst, N);
    }
    std::size_t Take(void* dst, std::size_t n) {
        auto* out = static_cast<std::uint8_t*>(dst);
        std::size_t done = 0;
        while (done < n) {
            if (m_pos == m_end && !Refill())
                break;
            const std::size_t got = std::min(n - done, m_end - m_pos);
            std::memcpy(out + done, m_buffer.get() + m_pos, got);
            m_pos += got;
            done += got;
        }
        return done;
    }

private:
    // Large enough that the system calls cost little beside the copying, small enough to stay in
    // the processor's caches while the records are copied out of it.
    static constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
    bool Refill() {
        if (m_atEnd)
            return false;
        if (!m_buffer)
            m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(m_chunkSize);
        const int got = m_files.Read(m_handle, m_buffer.get(), static_cast<int>(m_chunkSize));
        m_pos = 0;
        m_end = got > 0 ? static_cast<std::size_t>(got) : 0;
        m_atEnd = m_end == 0;
        return !m_atEnd;
    }

    files::fmgIFileManagerClass& m_files;
    int m_handle;
    std::size_t m_chunkSize;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
};

// The reading steps, on any input with Take. size is the input's length when it is known; it
// bounds the reservation so that a damaged count cannot size an allocation.
template <typename Input>
ListFileResult ParseInput(Input& input, std::optional<std::size_t> size, WeaponArray& array,
                          int extraCapacity) {
    ListFileResult result;
    std::uint8_t header[kWeaponListHeaderSize];
    const std::size_t headerBytes = input.Take(header, 2);
    if (headerBytes < 2) {
        result.error = ListFileError::ShortHeader;
        return result;
    }
    result.count = ReadLittle<std::int16_t>(header);

    std::size_t records = static_cast<std::size_t>(std::max(result.count, 0));
    if (size) {
        const std::size_t holdable =
            *size > kWeaponListHeaderSize ? (*size - kWeaponListHeaderSize) / kSmallestStoredRecord : 0;
        records = std::min(records, holdable);
    }
    if (array.Reserve(static_cast<int>(records) + std::max(extraCapacity, 0)) == 0) {
        result.error = ListFileError::NoRoom;
        return result;
    }

    if (input.Take(header + 2, 2) < 2) {
        result.error = ListFileError::ShortHeader;
        return result;
    }
    result.version = ReadLittle<std::int16_t>(header + 2);
    if (result.version != kWeaponListVersion) {
        result.error = ListFileError::BadVersion;
        return result;
    }

    std::size_t pos = kWeaponListHeaderSize;
    for (int i = 0; i < result.count; ++i) {
        result.offset = pos;
        std::uint8_t tagBytes[4];
        if (input.TakeSmall(tagBytes) < 4) {
            result.error = ListFileError::ShortRecord;
            return result;
        }
        const auto tag = ReadLittle<std::int32_t>(tagBytes);
        const std::size_t bodySize = RecordSize(tag);
        if (bodySize == 0) {
            result.error = ListFileError::BadTag;
            result.tag = tag;
            return result;
        }
        std::unique_ptr<WeaponRecord> record(new WeaponRecord(WeaponRecord::Unfilled{}));
        if (input.Take(record->bytes, bodySize) < bodySize) {
            result.error = ListFileError::ShortRecord;
            return result;
        }
        // What the stored record does not cover is zero, as in any new record.
        std::memset(record->bytes + bodySize, 0, sizeof record->bytes - bodySize);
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
    if (size && *size > pos)
        result.unreadBytes = *size - pos;
    return result;
}

} // namespace

ListFileResult ParseWeaponList(std::span<const std::uint8_t> data, WeaponArray& array, int extraCapacity) {
    SpanInput input(data);
    return ParseInput(input, data.size(), array, extraCapacity);
}

ListFileResult ReadWeaponListFileDetailed(int source, WeaponArray& array, int extraCapacity,
                                          std::u16string_view folder) {
    files::fmgIFileManagerClass* files = framework::gFileManager;
    platform::FileError ignored;
    const int handle = files == nullptr ? -1
                       : folder.empty() ? files->Open(kWeaponListFileName, source)
                                        : files->OpenIn(folder, kWeaponListFileName, source, ignored);
    if (handle == -1) {
        framework::dbgError(u"Unable to open weapon type list file %s!", kWeaponListFileName);
        ListFileResult result;
        result.error = ListFileError::CannotOpen;
        return result;
    }
    // The size of the file actually opened (a disk file and a catalog entry of the same name may
    // differ); the name's size only when the handle cannot tell.
    int size = files->GetOpenSize(handle);
    if (size < 0)
        size = files->GetSize(kWeaponListFileName, source);
    const std::optional<std::size_t> known =
        size > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(size)) : std::nullopt;
    HandleInput input(*files, handle, known);
    ListFileResult result = ParseInput(input, known, array, extraCapacity);
    files->Close(handle);
    return result;
}

int ReadWeaponListFile(int source, WeaponArray& array, int extraCapacity, std::u16string_view folder) {
    return ReadWeaponListFileDetailed(source, array, extraCapacity, folder).Ok() ? 1 : 0;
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

int WriteWeaponListFile(std::u16string_view fileName, WeaponList& list, platform::FileError* error) {
    if (error != nullptr)
        *error = {};
    const std::vector<std::uint8_t> bytes = SerializeWeaponList(list);
    list.ClearCursor();
    if (bytes.empty())
        return 0;
    return platform::WriteFileAtomically(files::AbsolutePath(fileName), bytes, error) ? 1 : 0;
}

} // namespace sv2::weapons
