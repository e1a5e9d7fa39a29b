#pragma once

#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace sv2::testing {

using Records = std::vector<std::unique_ptr<weapons::WeaponRecord>>;

// A copy of every record of the list, in order: what an undo must give back.
Records CopyRecords(const weapons::WeaponList& list);
// True when the list holds exactly these records, byte for byte, in this order.
bool SameRecords(const Records& records, const weapons::WeaponList& list);

// Sets one cell of a table as the CSV export writes it (no quoted cells): row 0 is the first
// weapon, the column is named by its heading. Fails the test when no column has that name.
std::string WithCell(const std::string& csv, int row, const std::string& column, const std::string& cell);

} // namespace sv2::testing
