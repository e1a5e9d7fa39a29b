#pragma once

// Weapons as a CSV table, for editing many weapons in a spreadsheet: one row per weapon under a
// header row; the columns are TypeName, WeaponDataType, then every field of the types present in
// record order (vectors as Name.x/.y/.z, arrays numbered Name01.x ...; reserved fields are left
// out), blank where a weapon's type has no such field. The text is UTF-8 with RFC 4180 quoting;
// floats are written in the shortest form that reads back to the same float, so an export read back
// changes nothing.
//
// An import is planned first and applied after: the plan lists every change (weapon, field, old,
// new) and every bad cell (line, column, why); a plan with a bad cell is never applied. Rows are
// matched to weapons by TypeName, ignoring case; exactly the cells that differ from the weapon's
// value change it; a blank cell or a missing column leaves the field as it is. Values go through
// the fields' own value rules (weapons/FieldValues), the same the edit dialogs apply.

#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::weapons {
class WeaponList;
}

namespace sv2::mods {

// One column: its name and, for each type that has it, the field and the scalar within it.
struct CsvColumn {
    std::string name;
    std::array<const weapons::FieldDescriptor*, weapons::kTypeCount> fields{};
    std::uint32_t index = 0; // the scalar of the field (see weapons::FieldScalarCount)
};

// Every column of every type, TypeName and WeaponDataType first.
const std::vector<CsvColumn>& AllCsvColumns();

// The list as CSV text; with a type, only the weapons of that type (and only its columns).
std::string ExportWeaponsCsv(const weapons::WeaponList& list,
                             std::optional<std::int32_t> type = std::nullopt);

// The text of one field scalar as the export writes it.
std::string CsvCellText(const weapons::WeaponRecord& record, const weapons::FieldDescriptor& field,
                        std::uint32_t index);

struct CsvChange {
    std::u16string weapon;
    std::string field; // the column
    std::string before;
    std::string after;
    bool added = false; // a new weapon's row (only with addNew)
};

struct CsvCellError {
    int line = 0;   // the row's first line in the file, 1 for the header
    int column = 0; // 1-based cell number
    std::string columnName;
    std::string kind; // "not a number", "unknown column", "broken quote" ...
    std::string message;
};

struct CsvImportPlan {
    std::vector<CsvChange> changes;
    std::vector<CsvCellError> errors;
    // What applying puts in place: the new record of each changed row, and the new weapons.
    std::vector<std::pair<int, std::unique_ptr<weapons::WeaponRecord>>> replaced;
    std::vector<std::unique_ptr<weapons::WeaponRecord>> added;

    [[nodiscard]] bool Ok() const { return errors.empty(); }
};

// Reads the CSV text against the list. A row naming no weapon of the list is a bad cell unless
// addNew is given; then it becomes a new weapon of its WeaponDataType, zero-filled but for the
// cells given (no derived step runs: the table holds the derived fields too).
CsvImportPlan PlanCsvImport(const weapons::WeaponList& list, std::string_view text, bool addNew);

// Puts the planned records in place; does nothing for a plan with errors.
void ApplyCsvImport(CsvImportPlan& plan, weapons::WeaponList& list);

// "line 3, column 7 (Mass): not a number: Enter a number."
std::string DescribeCsvError(const CsvCellError& error);

} // namespace sv2::mods
