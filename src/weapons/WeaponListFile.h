#pragma once

// The binary weapon list, WeaponData.dat (little-endian):
//   int16 count, int16 version (5), then per record an int32 type tag and the record body of that
//   type's size, exactly as held in memory.
// Reading is split into a parser of bytes in memory (ParseWeaponList) and a thin step that fetches
// the file through the file manager; writing builds the bytes (SerializeWeaponList) and replaces
// the file in one step, so a failed write leaves the old file as it was.

#include "platform/FileError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::weapons {

class WeaponArray;
class WeaponList;

inline constexpr std::u16string_view kWeaponListFileName = u"WeaponData.dat";
inline constexpr std::int16_t kWeaponListVersion = 5;
inline constexpr std::size_t kWeaponListHeaderSize = 4;
// The int16 count of the header bounds what one file can hold.
inline constexpr int kMaxWeaponListCount = 32767;

enum class ListFileError {
    None,
    CannotOpen,  // the file could not be opened or read
    ShortHeader, // fewer than 4 bytes
    BadVersion,  // version other than 5: nothing is read
    NoRoom,      // the array could not hold the records (reservation failed or a record dropped)
    BadTag,      // a type tag outside 0..7: the records before it stay
    ShortRecord, // the data ends inside a record: the records before it stay
};

struct ListFileResult {
    ListFileError error = ListFileError::None;
    int count = 0;          // the header's count (0 when the header is short)
    int version = 0;        // the header's version (0 when the header is short)
    int recordsRead = 0;    // records appended to the array
    std::size_t offset = 0; // where reading stopped: the end, or the start of the failing record
    std::int32_t tag = -1;  // the failing tag for BadTag
    // Bytes that follow the last record the header counts and were not read. Reading stops where
    // the count says, so a count of 0 or less, or one too small, leaves records unread: this is
    // how the caller learns of them (0 when the size of the file is not known).
    std::size_t unreadBytes = 0;

    [[nodiscard]] bool Ok() const { return error == ListFileError::None; }
};

// One line of English for an error, for the command-line tool and diagnostics.
const char* DescribeListFileError(ListFileError error);
// A warning for bytes left unread after the counted records ("the header counts 0 weapons; 1004
// bytes after them were not read"); empty when there are none.
std::string DescribeUnreadBytes(const ListFileResult& result);

// Reads a list file held in memory into array, which is first reserved (and so fixed) for the
// header's count plus extraCapacity records; a count larger than the data can hold is reserved
// only for what the data can hold. Each record read gets RuntimePointer 0 and its WeaponValue;
// its other stored values are kept. A bad version reads nothing; a bad tag or a short record ends
// the reading with the records before it kept. Never reads outside data.
ListFileResult ParseWeaponList(std::span<const std::uint8_t> data, WeaponArray& array, int extraCapacity);

// Opens kWeaponListFileName through the file manager with the source selector (0 disk then
// catalogs, 1 disk only, 2 catalogs only) and parses it into array. On disk the file is looked
// for in folder (an absolute internal path), or in the current directory when folder is empty.
// 1 when the version was 5 and every record was read (also for a count of 0 or less), else 0.
int ReadWeaponListFile(int source, WeaponArray& array, int extraCapacity, std::u16string_view folder = {});
// The same, with the details of what went wrong.
ListFileResult ReadWeaponListFileDetailed(int source, WeaponArray& array, int extraCapacity,
                                          std::u16string_view folder = {});

// The bytes of a list file holding the list's records in order. Walks the list with its cursor:
// at the end the list has no current node. Empty when the list cannot be written as a valid file
// (more than 32767 records, or a record whose WeaponDataType is not 0..7): such a file would read
// back as a different list.
std::vector<std::uint8_t> SerializeWeaponList(WeaponList& list);

// Writes the list to fileName (an internal path; callers pass the name they want, e.g. with the
// extension already changed to "dat"). The file is replaced only when every byte was written and
// flushed; on any failure the old file stays and the result is 0 (error, when given, then says why
// the file could not be written; it stays empty when the list cannot be written as a list file).
// 1 on success.
int WriteWeaponListFile(std::u16string_view fileName, WeaponList& list, platform::FileError* error = nullptr);

} // namespace sv2::weapons
