/*
 * Turns a weapon list into CSV text, and CSV text into a plan of changes to a list. Both
 * directions share one column table, which maps a column name to the field each weapon type has
 * under it. On import, libcsv hands cells and row ends to a Reader, which takes the first row as
 * the header and checks each later row against the list, putting changes and errors into the plan.
 * The list stays untouched until the plan is applied, and one error blocks the whole plan. The
 * list must not change in between, because the plan holds row numbers.
 */
#include "mods/WeaponCsv.h"

#include "mods/WeaponNameIndex.h"
#include "platform/TextEncoding.h"
#include "weapons/FieldValues.h"
#include "weapons/WeaponList.h"

#include <csv.h>

#include <unordered_map>

namespace sv2::mods {

namespace {

using weapons::FieldDescriptor;
using weapons::FieldKind;
using weapons::WeaponRecord;

// Merges the fields of all types into one column table. Types with a scalar of the same name share
// a column, which holds one descriptor per type and null where a type has no such field.
std::vector<CsvColumn> BuildColumns() {
    std::vector<CsvColumn> columns;
    std::unordered_map<std::string, std::size_t> byName;
    const auto add = [&](std::int32_t type, const FieldDescriptor& field, std::uint32_t index) {
        std::string name = weapons::ScalarName(field, index);
        // columns.size() is taken before the push, so it is the position the new column will get.
        // A name met before keeps its first position and only gains this type's descriptor.
        auto [it, inserted] = byName.try_emplace(name, columns.size());
        if (inserted) {
            columns.push_back(CsvColumn{std::move(name), {}, index});
        }
        columns[it->second].fields[static_cast<std::size_t>(type)] = &field;
    };
    // The two columns that say which weapon a row is come first.
    for (const std::string_view first : {std::string_view("TypeName"), std::string_view("WeaponDataType")}) {
        for (std::int32_t type = 0; type < weapons::kTypeCount; ++type)
            add(type, *weapons::FindRecordField(type, first), 0);
    }
    // If the two naming fields come up again here, byName already has them, so they stay the first
    // two columns.
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        for (const FieldDescriptor& field : weapons::RecordFields(type)) {
            // Reserved fields (bytes, and the pods' reserved int32) hold nothing to edit.
            if (field.name.starts_with("Reserved"))
                continue;
            // A field of three scalars gives three columns, with index 0, 1 and 2.
            for (std::uint32_t i = 0; i < weapons::FieldScalarCount(field); ++i)
                add(type, field, i);
        }
    }
    return columns;
}

// RFC 4180: a cell holding a comma, a quote or a line break is quoted, quotes doubled. Blanks at
// either end are quoted too, so that a reader that trims unquoted cells keeps them.
void AppendCell(std::string& out, std::string_view cell) {
    // The text a"b becomes "a""b". An empty cell is written as nothing at all, and the test for it
    // also guards front() and back().
    const bool quote = cell.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' ||
                                          cell.back() == '\t'));
    if (!quote) {
        out.append(cell);
        return;
    }
    out.push_back('"');
    for (const char c : cell) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string Narrow(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

// ---- reading ----

struct Reader {
    // The Reader owns neither the list nor the plan; PlanCsvImport sets both before the first row
    // is fed.
    const weapons::WeaponList* list = nullptr;
    bool addNew = false;
    CsvImportPlan* plan = nullptr;

    // The parser's current row.
    // The cells one after another in one buffer, so that a row of hundreds of mostly blank cells
    // costs no string per cell.
    std::string rowText;
    // Where each cell ends in rowText, which is also where the next one begins. The cells ab,
    // blank and c give the text abc and the ends 2, 2 and 3, so Cell(1) is the empty piece from 2
    // to 2.
    std::vector<std::size_t> cellEnds;
    std::size_t CellCount() const { return cellEnds.size(); }
    // The view points into rowText, so it holds only until a cell is appended or the row is
    // cleared. i must be below CellCount().
    std::string_view Cell(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : cellEnds[i - 1];
        return std::string_view(rowText).substr(begin, cellEnds[i] - begin);
    }
    void ClearCells() {
        rowText.clear();
        cellEnds.clear();
    }
    int line = 1;     // the line being fed
    int rowLine = 1;  // the first line of the row being read
    int rowCount = 0; // rows finished, the header included

    // From the header.
    std::vector<const CsvColumn*> columns; // null for a column in error
    // Both are 0-based, with -1 for a column the header lacks; errors add 1 to give the cell
    // number.
    int nameColumn = -1;
    int typeColumn = -1;

    std::unordered_map<std::u16string, int> rows;    // name key -> row of the list
    std::unordered_map<std::u16string, int> seen;    // name key -> line of the row that named it
    std::unordered_map<int, std::size_t> replacedAt; // list row -> entry of plan->replaced
    bool fatal = false;

    // column is 1-based. A number past the header, a null column, or 0 (typeColumn + 1 when there
    // is no type column) leaves the column name empty.
    void Error(int atLine, int column, std::string kind, std::string message) {
        CsvCellError error;
        error.line = atLine;
        error.column = column;
        if (column >= 1 && static_cast<std::size_t>(column) <= columns.size() && columns[column - 1])
            error.columnName = columns[column - 1]->name;
        error.kind = std::move(kind);
        error.message = std::move(message);
        plan->errors.push_back(std::move(error));
    }

    // Gives every header cell one entry in columns, null for an unknown or repeated one, so that
    // cell i of a row belongs to columns[i]. Names must match exactly, case included. A bad column
    // does not stop the reading, so later errors are listed too; a missing TypeName does.
    void Header() {
        std::unordered_map<std::string_view, const CsvColumn*> known;
        for (const CsvColumn& column : AllCsvColumns())
            known.emplace(column.name, &column);
        std::unordered_map<std::string_view, int> taken;
        for (std::size_t i = 0; i < CellCount(); ++i) {
            const int number = static_cast<int>(i) + 1;
            const auto it = known.find(Cell(i));
            if (it == known.end()) {
                columns.push_back(nullptr);
                Error(1, number, "unknown column", "no field is named \"" + std::string(Cell(i)) + "\"");
                continue;
            }
            if (!taken.emplace(it->second->name, number).second) {
                columns.push_back(nullptr);
                Error(1, number, "unknown column", "the column " + std::string(Cell(i)) + " comes twice");
                continue;
            }
            columns.push_back(it->second);
            if (it->second->name == "TypeName")
                nameColumn = static_cast<int>(i);
            else if (it->second->name == "WeaponDataType")
                typeColumn = static_cast<int>(i);
        }
        if (nameColumn < 0) {
            Error(1, 1, "unknown column", "the header has no TypeName column, so no row names its weapon");
            fatal = true;
        }
    }

    // A cell as UTF-16; none (and an error) when it is not UTF-8.
    std::optional<std::u16string> Text(int column) {
        const std::string_view cell = Cell(static_cast<std::size_t>(column));
        std::u16string text = platform::Utf8ToUtf16(cell);
        // Turning the text back and comparing finds bad input: bytes that are not valid UTF-8 do
        // not come back the same.
        if (platform::Utf16ToUtf8(text) != cell) {
            Error(rowLine, column + 1, "not UTF-8", "the cell is not UTF-8 text");
            return std::nullopt;
        }
        return text;
    }

    // Checks one data row and plans its effect. The name comes first, then the weapon, then the
    // type, because the type picks the field behind each column. A failure in one of these ends
    // the row, while a bad value cell is only skipped, so one pass can report several.
    void Row() {
        if (nameColumn >= static_cast<int>(CellCount()) ||
            Cell(static_cast<std::size_t>(nameColumn)).empty()) {
            // A row of blank cells (the cells' text, one after another, is empty) is an empty line a
            // spreadsheet left; it changes nothing.
            if (!rowText.empty())
                Error(rowLine, nameColumn + 1, "no weapon name",
                      "the row names no weapon (TypeName is blank)");
            return;
        }
        // Extra cells are reported once, at the first of them: with 5 columns and 7 cells the
        // error is at column 6. The cell loop below stops at the header's width.
        if (CellCount() > columns.size())
            Error(rowLine, static_cast<int>(columns.size()) + 1, "unknown column",
                  "the row has more cells than the header has columns");
        const std::optional<std::u16string> name = Text(nameColumn);
        if (!name)
            return;
        const std::u16string key = WeaponNameKey(*name);
        // The name is noted before the row is checked further, so a second row for the same weapon
        // is an error even when the first one failed.
        if (const auto [it, fresh] = seen.try_emplace(key, rowLine); !fresh) {
            Error(rowLine, nameColumn + 1, "second row",
                  "weapon " + Narrow(*name) + " already has a row (line " + std::to_string(it->second) + ")");
            return;
        }

        // The record the row edits: a copy of the list's weapon, made on the first change, or a new one.
        const WeaponRecord* current = nullptr;
        std::unique_ptr<WeaponRecord> fresh;
        const auto found = rows.find(key);
        // Stays -1 until the type is known: a weapon of the list brings its own, a new one must
        // get it from its cell.
        std::int32_t type = -1;
        if (found != rows.end()) {
            current = &list->At(found->second);
            type = current->Type();
        } else if (!addNew) {
            Error(rowLine, nameColumn + 1, "unknown weapon",
                  "no weapon is named " + Narrow(*name) + " (new weapons are added only when asked)");
            return;
        }
        // The type: it must name the weapon's own type; a new weapon takes it from here.
        const std::optional<std::string_view> typeCell =
            typeColumn >= 0 && typeColumn < static_cast<int>(CellCount())
                ? std::optional<std::string_view>(Cell(static_cast<std::size_t>(typeColumn)))
                : std::nullopt;
        if (typeCell && !typeCell->empty()) {
            weapons::FieldValue value;
            // The type may not be known yet, so the cell is read by the rules of type 0's
            // descriptor.
            const FieldDescriptor& field = *weapons::FindRecordField(0, "WeaponDataType");
            const weapons::ValueError error =
                weapons::ReadFieldValue(field, platform::Utf8ToUtf16(*typeCell), value);
            if (error != weapons::ValueError::None) {
                Error(rowLine, typeColumn + 1, std::string(weapons::ValueErrorKind(error)),
                      Narrow(weapons::ValueErrorMessage(error, field)));
                return;
            }
            // The type later indexes CsvColumn::fields, so a number outside the known types must
            // stop here.
            if (!weapons::IsValidType(static_cast<std::int32_t>(value.integer))) {
                Error(rowLine, typeColumn + 1, "out of range", "WeaponDataType is a type code 0 to 7");
                return;
            }
            if (current && value.integer != type) {
                Error(rowLine, typeColumn + 1, "type change",
                      "the import does not change a weapon's type; add it under a new name instead");
                return;
            }
            type = static_cast<std::int32_t>(value.integer);
        }
        if (!current) {
            if (type < 0) {
                Error(rowLine, typeColumn + 1, "no type", "a new weapon needs its WeaponDataType");
                return;
            }
            // The name must be one the field holds whole, or the new weapon would not be the row's.
            const FieldDescriptor& nameField = *weapons::FindRecordField(type, "TypeName");
            // The value read is thrown away; only the error matters, since SetFieldText stores the
            // name below.
            weapons::FieldValue checked;
            if (const weapons::ValueError error = weapons::ReadFieldValue(nameField, *name, checked);
                error != weapons::ValueError::None) {
                Error(rowLine, nameColumn + 1, std::string(weapons::ValueErrorKind(error)),
                      Narrow(weapons::ValueErrorMessage(error, nameField)));
                return;
            }
            fresh = weapons::NewRecord(type);
            weapons::SetFieldText(fresh->common.TypeName, *name);
            // An added weapon is listed with its name as the first change; its type gets no entry
            // of its own.
            CsvChange change;
            change.weapon = *name;
            change.field = "TypeName";
            change.after = Narrow(weapons::FieldText(fresh->common.TypeName));
            change.added = true;
            plan->changes.push_back(std::move(change));
        }

        // Null for a weapon of the list until a cell changes it, so a row without changes leaves
        // no entry in replaced.
        WeaponRecord* edited = fresh.get();
        const std::size_t errorsBefore = plan->errors.size();
        for (std::size_t i = 0; i < CellCount() && i < columns.size(); ++i) {
            if (static_cast<int>(i) == nameColumn || static_cast<int>(i) == typeColumn || !columns[i])
                continue;
            const std::string_view cell = Cell(i);
            if (cell.empty())
                continue;
            const CsvColumn& column = *columns[i];
            const FieldDescriptor* field = column.fields[static_cast<std::size_t>(type)];
            const int number = static_cast<int>(i) + 1;
            if (!field) {
                Error(rowLine, number, "no such field",
                      "a " + Narrow(weapons::WeaponTypeText(type)) + " has no field " + column.name);
                continue;
            }
            // Once the row has changed something, further cells are compared with the edited copy,
            // not with the list's record.
            const WeaponRecord& base = edited ? *edited : *current;
            const std::string before = CsvCellText(base, *field, column.index);
            // The exported text of the value held is the value held, also for a value no cell
            // could give (an infinite derived value, a NaN): it changes nothing.
            if (cell == before)
                continue;
            const std::optional<std::u16string> text = Text(static_cast<int>(i));
            if (!text)
                continue;
            weapons::FieldValue value;
            const weapons::ValueError error = weapons::ReadFieldValue(*field, *text, value);
            if (error != weapons::ValueError::None) {
                // Appended piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal put
                // before a string.
                Error(rowLine, number, std::string(weapons::ValueErrorKind(error)),
                      std::string("\"").append(cell).append("\": ").append(
                          Narrow(weapons::ValueErrorMessage(error, *field))));
                continue;
            }
            // Another spelling of the value held is no change either: 1.50 is not the text 1.5,
            // but it reads to the same float.
            if (weapons::FieldHoldsValue(base, *field, column.index, value))
                continue;
            // The copy is made once per row. edited points at the record itself and not into the
            // vector, so it stays valid when replaced grows.
            if (!edited) {
                plan->replaced.emplace_back(found->second, weapons::CopyRecord(*current));
                edited = plan->replaced.back().second.get();
            }
            weapons::WriteFieldValue(*edited, *field, column.index, value);
            // The new text is read back from the record, so it shows what the field now holds:
            // 1.50 typed over 2 is listed as 1.5.
            plan->changes.push_back(CsvChange{*name, column.name, before,
                                              CsvCellText(*edited, *field, column.index), fresh != nullptr});
        }
        // The error count from before the loop tells whether one of this row's value cells was
        // bad; a new weapon with such a cell is dropped.
        if (fresh && plan->errors.size() == errorsBefore)
            plan->added.push_back(std::move(fresh));
    }

    // rowCount is raised after the row is handled, so 0 marks the header. The cells are cleared on
    // both ways out, or the next row would begin with this one's.
    void EndRow() {
        if (fatal) {
            ClearCells();
            return;
        }
        if (rowCount == 0)
            Header();
        else
            Row();
        ++rowCount;
        ClearCells();
    }
};

// libcsv passes the cell already unquoted, in a buffer it will use again, so the bytes are copied.
void OnCell(void* data, std::size_t size, void* reader) {
    Reader& r = *static_cast<Reader*>(reader);
    r.rowText.append(static_cast<const char*>(data), size);
    r.cellEnds.push_back(r.rowText.size());
}

void OnRowEnd(int, void* reader) {
    static_cast<Reader*>(reader)->EndRow();
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold pointers into it,
// as the Reader does.
const std::vector<CsvColumn>& AllCsvColumns() {
    static const std::vector<CsvColumn> columns = BuildColumns();
    return columns;
}

// index matters only for floats and vectors. The import compares cells with this same text, so
// changing a format here also changes which cells count as unchanged.
std::string CsvCellText(const WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index) {
    switch (field.kind) {
    case FieldKind::Text:
        return Narrow(weapons::FieldTextOf(record, field));
    case FieldKind::Int16:
        return std::to_string(weapons::FieldInt16(record, field));
    case FieldKind::Int32:
        return std::to_string(weapons::FieldInt32(record, field));
    case FieldKind::UInt32:
        return std::to_string(weapons::FieldUInt32(record, field));
    case FieldKind::Float:
    case FieldKind::Vector3:
        return weapons::ShortestNumber(weapons::FieldFloat(record, field, index));
    case FieldKind::Bytes:
        return {};
    }
    return {};
}

// Goes over the list twice: first for the types present, then for the rows. A column is written
// when a present type has it, and a weapon without that field gets an empty cell, so each row has
// as many cells as the header.
std::string ExportWeaponsCsv(const weapons::WeaponList& list, std::optional<std::int32_t> type) {
    std::array<bool, weapons::kTypeCount> present{};
    for (const WeaponRecord* record : list) {
        // An invalid type would index past present and fields, so such records are left out of
        // both passes.
        if (weapons::IsValidType(record->Type()) && (!type || record->Type() == *type))
            present[static_cast<std::size_t>(record->Type())] = true;
    }
    std::vector<const CsvColumn*> columns;
    for (const CsvColumn& column : AllCsvColumns()) {
        for (std::size_t t = 0; t < present.size(); ++t) {
            if (present[t] && column.fields[t]) {
                columns.push_back(&column);
                break;
            }
        }
    }
    std::string out;
    // Always the two naming columns, so an empty export still reads back.
    if (columns.empty()) {
        // Relies on BuildColumns putting TypeName and WeaponDataType first.
        columns.push_back(&AllCsvColumns()[0]);
        columns.push_back(&AllCsvColumns()[1]);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendCell(out, columns[i]->name);
    }
    out += "\r\n";
    for (const WeaponRecord* record : list) {
        const std::int32_t t = record->Type();
        if (!weapons::IsValidType(t) || (type && t != *type))
            continue;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out.push_back(',');
            if (const FieldDescriptor* field = columns[i]->fields[static_cast<std::size_t>(t)])
                AppendCell(out, CsvCellText(*record, *field, columns[i]->index));
        }
        out += "\r\n";
    }
    return out;
}

// Feeds the text to the parser until it ends, a quote is broken or the header turns out to lack
// TypeName. Other errors are gathered, so the user sees them together.
CsvImportPlan PlanCsvImport(const weapons::WeaponList& list, std::string_view text, bool addNew) {
    CsvImportPlan plan;
    Reader reader;
    reader.list = &list;
    reader.addNew = addNew;
    reader.plan = &plan;
    reader.rows.reserve(static_cast<std::size_t>(list.Count()));
    // try_emplace keeps the first of several weapons with the same key, so a row edits the topmost
    // one.
    for (int row = 0; row < list.Count(); ++row)
        reader.rows.try_emplace(WeaponNameKey(WeaponName(list.At(row))), row);

    // A spreadsheet may begin its UTF-8 with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    csv_parser parser;
    // Without these two options libcsv would accept a misplaced quote, and a quoted cell still
    // open at the end of the text.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    // Fed one line at a time, so that each row knows the line it began on.
    std::size_t at = 0;
    bool broken = false;
    while (at < text.size() && !broken && !reader.fatal) {
        std::size_t end = text.find('\n', at);
        // The line break stays in the piece because it ends the row for the parser. A last line
        // without one is ended by csv_fini.
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::size_t length = end - at;
        // csv_parse returns the number of bytes it took; fewer than it was given means it stopped
        // at an error.
        if (csv_parse(&parser, text.data() + at, length, OnCell, OnRowEnd, &reader) != length) {
            reader.Error(reader.line, static_cast<int>(reader.CellCount()) + 1, "broken quote",
                         "a quote inside a cell that does not begin with one, or text after a closing quote");
            broken = true;
        }
        at = end;
        ++reader.line;
        if (parser.pstate == 0)
            reader.rowLine = reader.line;
    }
    // This may call OnCell and OnRowEnd once more, for a last row without a line break. After an
    // earlier stop it is left out, so that no half-read row is handled.
    if (!broken && !reader.fatal && csv_fini(&parser, OnCell, OnRowEnd, &reader) != 0) {
        reader.Error(reader.rowLine, static_cast<int>(reader.CellCount()) + 1, "broken quote",
                     "a quoted cell that never ends");
    }
    csv_free(&parser);
    if (reader.rowCount == 0 && plan.errors.empty())
        reader.Error(1, 1, "unknown column", "the file is empty: it has no header row");
    // Only the records are dropped; changes keeps its entries even though the plan cannot be
    // applied.
    if (!plan.Ok()) {
        plan.replaced.clear();
        plan.added.clear();
    }
    return plan;
}

// Neither replacing nor appending shifts an existing row, so the planned row numbers stay right
// throughout. Both vectors are emptied afterwards, so a second call changes nothing.
void ApplyCsvImport(CsvImportPlan& plan, weapons::WeaponList& list) {
    if (!plan.Ok())
        return;
    for (auto& [row, record] : plan.replaced)
        list.Replace(row, std::move(record));
    for (auto& record : plan.added)
        list.Append(std::move(record));
    plan.replaced.clear();
    plan.added.clear();
}

// The part in brackets is left out for an error that has no column name.
std::string DescribeCsvError(const CsvCellError& error) {
    std::string text = "line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
    if (!error.columnName.empty())
        text += " (" + error.columnName + ")";
    return text + ": " + error.kind + ": " + error.message;
}

} // namespace sv2::mods
