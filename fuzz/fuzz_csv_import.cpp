// Arbitrary bytes as a CSV table read against a small weapon list, with and without new weapons:
// the import must never crash, hang or read out of bounds; a plan with a bad cell carries no
// record; and a plan that applies leaves a list whose export reads back without a change.

#include "mods/WeaponCsv.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

sv2::weapons::WeaponList MakeList() {
    sv2::weapons::WeaponList list;
    for (std::int32_t type = 0; type < sv2::weapons::kTypeCount; ++type) {
        auto record = sv2::weapons::NewRecord(type);
        const std::u16string name = u"W" + std::u16string(1, static_cast<char16_t>(u'0' + type));
        sv2::weapons::SetFieldText(record->common.TypeName, name);
        record->common.Mass = 10.0f * static_cast<float>(type + 1);
        list.Append(std::move(record));
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool addNew : {false, true}) {
        sv2::weapons::WeaponList list = MakeList();
        sv2::mods::CsvImportPlan plan = sv2::mods::PlanCsvImport(list, text, addNew);
        if (!plan.Ok()) {
            if (!plan.replaced.empty() || !plan.added.empty())
                std::abort();
            continue;
        }
        if (!addNew && !plan.added.empty())
            std::abort();
        sv2::mods::ApplyCsvImport(plan, list);
        const std::string csv = sv2::mods::ExportWeaponsCsv(list);
        const sv2::mods::CsvImportPlan again = sv2::mods::PlanCsvImport(list, csv, false);
        if (!again.Ok() || !again.changes.empty())
            std::abort();
    }
    return 0;
}
