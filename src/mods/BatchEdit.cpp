/*
 * Plans and applies one edit across many weapons as all or nothing. PlanBatchEdit looks the field
 * up among the columns SharedColumns finds, turns each weapon's new value into text and passes it
 * through ReadFieldValue, so typed values and computed results meet the same rules. Changed
 * weapons are built as copies while the list stays untouched. ApplyBatchEdit then moves those
 * copies into the list by row number, so the rows must still mean the same weapons as when the
 * plan was made.
 */
#include "mods/BatchEdit.h"

#include "mods/WeaponNameIndex.h"
#include "weapons/FieldValues.h"
#include "weapons/WeaponList.h"

#include <cmath>

namespace sv2::mods {

namespace {

using weapons::FieldDescriptor;
using weapons::FieldKind;

// Kinds that pass here but not IsInteger are computed as floats by ResultText, so a kind added
// here must suit FieldFloat or join IsInteger too.
bool IsNumeric(FieldKind kind) {
    return kind == FieldKind::Int16 || kind == FieldKind::Int32 || kind == FieldKind::UInt32 ||
           kind == FieldKind::Float || kind == FieldKind::Vector3;
}

bool IsInteger(FieldKind kind) {
    return kind == FieldKind::Int16 || kind == FieldKind::Int32 || kind == FieldKind::UInt32;
}

// The operand's value as a double; the text of the operation result for a field, as a user would
// have typed it, so that the field's own rules judge it.
std::u16string ResultText(const weapons::WeaponRecord& record, const FieldDescriptor& field,
                          std::uint32_t index, BatchOperation operation, double operand) {
    // Int16, Int32 and UInt32 values all fit a double exactly. The range is not checked here: an
    // Int16 of 32000 plus 1000 becomes "33000", and judging that is left to ReadFieldValue.
    if (IsInteger(field.kind)) {
        const double held = field.kind == FieldKind::Int16   ? weapons::FieldInt16(record, field)
                            : field.kind == FieldKind::Int32 ? weapons::FieldInt32(record, field)
                                                             : weapons::FieldUInt32(record, field);
        const double result = operation == BatchOperation::Add ? held + operand : held * operand;
        // A whole result is written as an integer; any other is refused by the field as typed.
        if (std::floor(result) == result && std::fabs(result) < 1e18)
            return weapons::FormatInteger(static_cast<std::int64_t>(result));
        const std::string text = std::to_string(result);
        return std::u16string(text.begin(), text.end());
    }
    const float held = weapons::FieldFloat(record, field, index);
    const float result = operation == BatchOperation::Add ? static_cast<float>(held + operand)
                                                          : static_cast<float>(held * operand);
    const std::string text = weapons::ShortestNumber(result);
    return std::u16string(text.begin(), text.end());
}

} // namespace

// An empty selection shares no column, and one weapon of an invalid type empties the result, so
// PlanBatchEdit refuses both.
std::vector<const CsvColumn*> SharedColumns(const weapons::WeaponList& list, std::span<const int> rows) {
    std::vector<const CsvColumn*> shared;
    const auto& columns = AllCsvColumns();
    for (std::size_t c = 2; c < columns.size(); ++c) {
        bool all = !rows.empty();
        for (const int row : rows) {
            // The type is tested before it indexes fields; the && chain stops an invalid one from
            // reaching the array.
            const std::int32_t type = list.At(row).Type();
            all = all && weapons::IsValidType(type) &&
                  columns[c].fields[static_cast<std::size_t>(type)] != nullptr;
        }
        if (all)
            shared.push_back(&columns[c]);
    }
    return shared;
}

BatchEditPlan PlanBatchEdit(const weapons::WeaponList& list, std::span<const int> rows,
                            const BatchEdit& edit) {
    BatchEditPlan plan;
    const CsvColumn* column = nullptr;
    for (const CsvColumn* shared : SharedColumns(list, rows))
        column = shared->name == edit.field ? shared : column;
    if (!column) {
        plan.refused = BatchRefusal{{}, u"Not every chosen weapon has this field."};
        return plan;
    }
    double operand = 0.0;
    if (edit.operation != BatchOperation::Set) {
        const std::optional<double> number = weapons::ParseOperand(edit.value);
        if (!number) {
            plan.refused = BatchRefusal{{}, std::u16string(weapons::kEnterNumber)};
            return plan;
        }
        operand = *number;
    }
    for (const int row : rows) {
        const weapons::WeaponRecord& record = list.At(row);
        const FieldDescriptor& field = *column->fields[static_cast<std::size_t>(record.Type())];
        if (edit.operation != BatchOperation::Set && !IsNumeric(field.kind)) {
            // Drops the changes and copies gathered from earlier rows, so a refusal at the third
            // weapon leaves nothing of the first two.
            plan = {};
            plan.refused = BatchRefusal{{}, u"Only numbers can be added to or multiplied."};
            return plan;
        }
        const std::u16string text = edit.operation == BatchOperation::Set
                                        ? edit.value
                                        : ResultText(record, field, column->index, edit.operation, operand);
        weapons::FieldValue value;
        const weapons::ValueError error = weapons::ReadFieldValue(field, text, value);
        if (error != weapons::ValueError::None) {
            plan = {};
            plan.refused =
                BatchRefusal{std::u16string(WeaponName(record)), weapons::ValueErrorMessage(error, field)};
            return plan;
        }
        // Setting 5 where 5 is already held gives neither a change entry nor a copy.
        if (weapons::FieldHoldsValue(record, field, column->index, value))
            continue;
        auto changed = weapons::CopyRecord(record);
        weapons::WriteFieldValue(*changed, field, column->index, value);
        // Both cell texts are read from records, so the new one shows the value as stored, not as
        // typed.
        plan.changes.push_back(CsvChange{std::u16string(WeaponName(record)), column->name,
                                         CsvCellText(record, field, column->index),
                                         CsvCellText(*changed, field, column->index), false});
        plan.replaced.emplace_back(row, std::move(changed));
    }
    return plan;
}

void ApplyBatchEdit(BatchEditPlan& plan, weapons::WeaponList& list) {
    if (!plan.Ok())
        return;
    for (auto& [row, record] : plan.replaced)
        list.Replace(row, std::move(record));
    // The pointers have been moved from; clearing makes a second call do nothing, while changes
    // stays for reporting.
    plan.replaced.clear();
}

} // namespace sv2::mods
