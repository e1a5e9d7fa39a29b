/*
 * Creates, copies and compares weapon records by the byte count their type code selects; the size
 * 0 of an invalid code makes CopyRecord refuse and leaves RecordsEqual nothing to compare.
 */
#include "weapons/WeaponRecord.h"

#include "weapons/WeaponTables.h"

#include <cstring>
#include <new>

namespace sv2::weapons {

std::size_t RecordSize(std::int32_t type) {
    return IsValidType(type) ? kRecordSizes[static_cast<std::size_t>(type)] : 0;
}

std::unique_ptr<WeaponRecord> NewRecord(std::int32_t type) {
    if (!IsValidType(type))
        return nullptr;
    std::unique_ptr<WeaponRecord> record(new (std::nothrow) WeaponRecord());
    if (record)
        record->common.WeaponDataType = type;
    return record;
}

std::unique_ptr<WeaponRecord> CopyRecord(const WeaponRecord& source) {
    const std::size_t size = RecordSize(source.common.WeaponDataType);
    if (size == 0)
        return nullptr;
    std::unique_ptr<WeaponRecord> copy(new (std::nothrow) WeaponRecord());
    // The constructor has already zeroed the whole union, so after copying a bomb's 1000 bytes the
    // rest stays zero. A failed allocation returns null, like an invalid code.
    if (copy)
        std::memcpy(copy->bytes, source.bytes, size);
    return copy;
}

int RecordsEqual(const WeaponRecord& a, const WeaponRecord& b) {
    if (a.common.WeaponDataType != b.common.WeaponDataType)
        return 0;
    const std::size_t size = RecordSize(a.common.WeaponDataType);
    return std::memcmp(a.bytes, b.bytes, size) == 0 ? 1 : 0;
}

} // namespace sv2::weapons
