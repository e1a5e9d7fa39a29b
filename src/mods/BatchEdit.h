#pragma once

// One change to one field of many weapons at once: set it to a value, add a number to it or
// multiply it by one. Planned first, applied after: the plan holds the new record of every weapon
// that changes and each change (weapon, field, old, new), or, when any weapon would get a value its
// field refuses, that weapon and the field's own message ("Enter an integer between -32768 and
// 32767.") and no record at all. Results go through the fields' value rules (weapons/FieldValues),
// the same the edit dialogs and the CSV import apply.

#include "mods/WeaponCsv.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sv2::mods {

enum class BatchOperation { Set, Add, Multiply };

struct BatchEdit {
    std::string field; // a CSV column name: "Mass", "MuzzlePosition.y", "RocketPosition03.x"
    BatchOperation operation = BatchOperation::Set;
    std::u16string value;
};

struct BatchRefusal {
    std::u16string weapon; // empty when the edit itself is wrong (no such field, a word to add)
    std::u16string message;
};

struct BatchEditPlan {
    std::vector<CsvChange> changes;
    std::vector<std::pair<int, std::unique_ptr<weapons::WeaponRecord>>> replaced;
    std::optional<BatchRefusal> refused;

    [[nodiscard]] bool Ok() const { return !refused.has_value(); }
};

// The columns every one of the rows' weapons has, in table order (TypeName and WeaponDataType are
// left out: a batch edit neither renames nor retypes).
std::vector<const CsvColumn*> SharedColumns(const weapons::WeaponList& list, std::span<const int> rows);

BatchEditPlan PlanBatchEdit(const weapons::WeaponList& list, std::span<const int> rows,
                            const BatchEdit& edit);

// Puts the planned records in place; nothing for a refused plan.
void ApplyBatchEdit(BatchEditPlan& plan, weapons::WeaponList& list);

} // namespace sv2::mods
