// Feeds arbitrary bytes to the weapon list parser. Whatever it accepts must write back and read
// again as the same records, and the derived steps and row texts must cope with any record.

#include "weapons/DerivedValues.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sv2::weapons;
    const std::span<const std::uint8_t> bytes(data, size);
    // The first byte, when there is one, also picks the caller's extra room (0..255).
    const int extra = size > 0 ? data[0] : 0;

    WeaponArray array;
    const ListFileResult result = ParseWeaponList(bytes, array, extra);
    if (result.recordsRead != array.Count() || result.offset > size)
        std::abort();
    if (result.Ok() && result.count > 0 && array.Count() != result.count)
        std::abort();
    if (array.Capacity() > 32767 + extra)
        std::abort();

    WeaponList list;
    bool writable = true;
    for (const auto& record : array.Records()) {
        if (!IsValidType(record->common.WeaponDataType))
            writable = false;
        auto copy = CopyRecord(*record);
        if (copy) {
            DeriveValues(*copy);
            (void)ComputeWeaponValue(*copy);
            (void)StationClassColumnText(*copy);
        }
        list.Append(CopyRecord(*record));
    }
    if (!writable)
        return 0;

    const std::vector<std::uint8_t> again = SerializeWeaponList(list);
    WeaponArray reread;
    const ListFileResult second = ParseWeaponList(again, reread, 0);
    if (!second.Ok() || reread.Count() != array.Count())
        std::abort();
    for (int i = 0; i < array.Count(); ++i) {
        if (RecordsEqual(*array.At(i), *reread.At(i)) != 1)
            std::abort();
    }
    return 0;
}
