// Weapons as CSV: an export read back is exact on every type, an edited table changes exactly the
// edited cells, and every kind of bad cell is named by line and column with nothing applied.

#include "mods/WeaponCsv.h"

#include "support/ListRecords.h"
#include "support/ModTreeBuilder.h"
#include "weapons/FieldValues.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

using namespace sv2;
using weapons::FieldDescriptor;
using weapons::FieldKind;
using weapons::WeaponRecord;

// A weapon of the type whose every field that a column shows holds its own value: texts with
// commas, quotes, line breaks and non-ASCII letters; integers at their ends; floats with no short
// decimal form, -0, the smallest subnormal and the largest float.
std::unique_ptr<WeaponRecord> Filled(std::int32_t type) {
    auto record = weapons::NewRecord(type);
    const float specials[] = {-0.0f, std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(), 1.0f / 3.0f, 16777216.0f};
    // Counts the fields from 1, skipped ones included. The filler values are worked out from it,
    // so neighbouring fields get different numbers and a value read into the wrong column shows
    // up.
    std::uint32_t n = 0;
    for (const FieldDescriptor& field : weapons::RecordFields(type)) {
        ++n;
        if (field.name.starts_with("Reserved"))
            continue; // not in the table, so it stays 0
        switch (field.kind) {
        case FieldKind::Text: {
            // The field's own name makes the text unique, and the comma, quotes and line break
            // force the export to quote the cell.
            std::u16string text =
                u"V" + std::u16string(field.name.begin(), field.name.end()) + u", \"q\" \u00e9\u4e2d\r\nend ";
            // One unit is kept back for the terminator: a field of 64 units gets at most 63 of the
            // text.
            weapons::SetFieldTextOf(*record, field, text.substr(0, field.count - 1u));
            break;
        }
        case FieldKind::Int16:
            // n is unsigned, so the sum is too: for n = 1, -32768 + 1 wraps to 4294934529, and the
            // cast brings it back to -32767. An even n counts down from the top instead, so n = 2
            // gives 32765.
            weapons::SetFieldInt16(*record, field, static_cast<std::int16_t>(n % 2 ? -32768 + n : 32767 - n));
            break;
        case FieldKind::Int32:
            // The lowest integer is spelled -2147483647 - 1 because 2147483648 does not fit an
            // int. Field 3 gets -2147483645 and field 4 gets 28.
            weapons::SetFieldInt32(*record, field,
                                   n % 2 ? -2147483647 - 1 + static_cast<std::int32_t>(n) : 7 * n);
            break;
        case FieldKind::UInt32:
            // These values lie above the largest signed integer, so writing or reading the column
            // as signed would not give them back.
            weapons::SetFieldUInt32(*record, field, 0xFFFFFFFFu - n);
            break;
        case FieldKind::Float:
        case FieldKind::Vector3:
            // A float has one scalar and a vector three, and i moves each component on to the next
            // value. With n + i = 9 the remainder is 2 and the largest float is used; with 12 it
            // is 5, past the specials, and the value is about 1.2.
            for (std::uint32_t i = 0; i < weapons::FieldScalarCount(field); ++i)
                weapons::SetFieldFloat(
                    *record, field,
                    (n + i) % 7 < 5 ? specials[(n + i) % 7] : 0.1f * static_cast<float>(n + i), i);
            break;
        case FieldKind::Bytes:
            break;
        }
    }
    // The name is short and unique; nothing of the long text stays after its terminator.
    std::memset(record->common.TypeName, 0, sizeof record->common.TypeName);
    // The type is added to the character '0', so type 5 is named Weapon5. Tests below look for
    // these names.
    weapons::SetFieldText(record->common.TypeName,
                          u"Weapon" + std::u16string(1, static_cast<char16_t>(u'0' + type)));
    // Set after the loop, so that no filler number written over the fields can stand as the
    // record's type.
    record->common.WeaponDataType = type;
    return record;
}

// The first field in which two records of one type differ, for failure messages; empty when none.
std::string FirstDifference(const WeaponRecord& a, const WeaponRecord& b) {
    // Goes by the fields of a's type and reads b at the same offsets, so both records must have
    // the same type.
    for (const FieldDescriptor& field : weapons::RecordFields(a.Type())) {
        // Bytes are compared rather than values: -0 and 0 count as different here, and so do
        // leftovers behind a text's terminator.
        if (std::memcmp(a.bytes + field.offset, b.bytes + field.offset, weapons::FieldWidth(field)) != 0)
            return std::string(field.name);
    }
    return {};
}

// Reads one export back three ways: onto its own weapons, onto blank ones, and into an empty list.
// The filled records hold the values that are hardest to carry as text, so a lost digit or sign
// shows as a named field.
TEST(WeaponCsvTest, AnExportReadBackIsExactOnEveryType) {
    weapons::WeaponList original, blank;
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        original.Append(Filled(type));
        auto empty = weapons::NewRecord(type);
        // The import finds its weapon by name, so the blank record needs the name of the original;
        // apart from its type, the rest is left for the table to fill.
        weapons::SetFieldText(empty->common.TypeName, weapons::FieldText(original.At(type).common.TypeName));
        blank.Append(std::move(empty));
    }
    const std::string csv = mods::ExportWeaponsCsv(original);

    // Read onto the weapons themselves: nothing changes.
    EXPECT_TRUE(mods::PlanCsvImport(original, csv, false).changes.empty());
    // Read onto zero-filled weapons of the same names: every one becomes its original, byte for byte.
    mods::CsvImportPlan plan = mods::PlanCsvImport(blank, csv, false);
    // The streamed message is evaluated only when the check fails, so errors[0] is not touched on
    // an empty error list.
    ASSERT_TRUE(plan.Ok()) << mods::DescribeCsvError(plan.errors[0]);
    mods::ApplyCsvImport(plan, blank);
    for (int row = 0; row < weapons::kTypeCount; ++row)
        EXPECT_EQ(FirstDifference(blank.At(row), original.At(row)), "") << "type " << row;
    EXPECT_EQ(mods::ExportWeaponsCsv(blank), csv);

    // New weapons from the same table, with --add-new into an empty list.
    weapons::WeaponList none;
    // The last argument lets a name that is not in the list become a new weapon. With false such a
    // row is the error "unknown weapon".
    plan = mods::PlanCsvImport(none, csv, true);
    ASSERT_TRUE(plan.Ok());
    mods::ApplyCsvImport(plan, none);
    ASSERT_EQ(none.Count(), weapons::kTypeCount);
    for (int row = 0; row < weapons::kTypeCount; ++row)
        EXPECT_EQ(FirstDifference(none.At(row), original.At(row)), "") << "type " << row;
}

TEST(WeaponCsvTest, TheHeaderListsEachTypesFieldsOnceAndTheTypeFilterKeepsOneType) {
    weapons::WeaponList list;
    list.Append(Filled(weapons::kTypeFuelTank));
    list.Append(Filled(weapons::kTypeGunPod));
    const std::string all = mods::ExportWeaponsCsv(list);
    const std::string header = all.substr(0, all.find("\r\n"));
    // A search backwards from position 0 can match only at the start, so a result of 0 means the
    // header begins with this text.
    EXPECT_EQ(header.rfind("TypeName,WeaponDataType,FullName,NationName,Exported,", 0), 0u) << header;
    EXPECT_NE(header.find(",MaxFuelAmount,"), std::string::npos);
    EXPECT_NE(header.find(",MuzzlePosition.x,MuzzlePosition.y,MuzzlePosition.z,"), std::string::npos);
    EXPECT_EQ(header.find("Reserved"), std::string::npos);
    EXPECT_EQ(header.find("RocketPosition"), std::string::npos);

    // The filter has to drop columns as well as rows: the gun pod's MuzzlePosition goes from the
    // header along with the row of Weapon3.
    const std::string tanks = mods::ExportWeaponsCsv(list, weapons::kTypeFuelTank);
    EXPECT_EQ(tanks.find("MuzzlePosition"), std::string::npos);
    EXPECT_NE(tanks.find("Weapon5"), std::string::npos);
    EXPECT_EQ(tanks.find("Weapon3"), std::string::npos);

    const mods::CsvColumn* rocket = nullptr;
    for (const mods::CsvColumn& column : mods::AllCsvColumns())
        rocket = column.name == "RocketPosition32.z" ? &column : rocket;
    ASSERT_NE(rocket, nullptr);
    // Column names count rockets from 1 and scalars count from 0. Rocket 32 has 31 before it with
    // three scalars each, and z is two further on, which makes 95.
    EXPECT_EQ(rocket->index, 3u * 31 + 2);
}

// Edits cells of an export as a user would and checks the planned changes as text. Undoing those
// five by hand must then give back the old records, which shows that no other field was touched.
TEST(WeaponCsvTest, AnEditedTableChangesExactlyTheEditedCells) {
    weapons::WeaponList list;
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeBomb, u"Mk82", 241.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeRocketPod, u"LAU-61", 190.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeMissile, u"AIM-9", 85.0f));
    std::string csv = mods::ExportWeaponsCsv(list);
    // WithCell counts the weapon rows from 0 without the header, so row 0 is the bomb.
    csv = sv2::testing::WithCell(csv, 0, "Mass", "250.5");
    csv = sv2::testing::WithCell(csv, 1, "RocketPosition02.y", "-0.125");
    csv = sv2::testing::WithCell(csv, 1, "NumRockets", "19");
    csv = sv2::testing::WithCell(csv, 2, "StartYear", "1956");
    csv = sv2::testing::WithCell(csv, 2, "FullName", ""); // blank: left as it is
    csv = sv2::testing::WithCell(csv, 2, "Diameter",
                                 "0.127"); // as held? no: 0.127 differs from MakeWeapon's value
    csv = sv2::testing::WithCell(csv, 0, "TypeName", "MK82"); // matched ignoring case

    // Copies are needed because applying the plan alters the records in the list.
    std::vector<std::unique_ptr<WeaponRecord>> before;
    for (const WeaponRecord* r : list)
        before.push_back(weapons::CopyRecord(*r));
    mods::CsvImportPlan plan = mods::PlanCsvImport(list, csv, false);
    ASSERT_TRUE(plan.Ok()) << mods::DescribeCsvError(plan.errors[0]);
    // A set, so the order in which the plan lists its changes does not matter.
    std::set<std::string> changed;
    for (const mods::CsvChange& change : plan.changes)
        changed.insert(std::string(change.weapon.begin(), change.weapon.end()) + " " + change.field + " " +
                       change.before + " -> " + change.after);
    // Seven cells were edited but five changes are expected. The blank FullName counts for
    // nothing, and the name typed as MK82 only finds the weapon: it labels the change, and no
    // TypeName change is planned.
    EXPECT_EQ(changed,
              (std::set<std::string>{"MK82 Mass 241 -> 250.5", "LAU-61 RocketPosition02.y 0 -> -0.125",
                                     "LAU-61 NumRockets 0 -> 19", "AIM-9 StartYear 1970 -> 1956",
                                     "AIM-9 Diameter 0.25 -> 0.127"}));
    mods::ApplyCsvImport(plan, list);
    // Put the five values back by hand: each record is then its old self, so nothing else moved.
    list.At(0).common.Mass = 241.0f;
    // Index 1 is the column RocketPosition02, as the column names count from 1.
    list.At(1).rocketPod.RocketPosition[1].y = 0.0f;
    list.At(1).rocketPod.NumRockets = 0;
    list.At(2).common.StartYear = 1970;
    list.At(2).common.Diameter = 0.25f;
    for (int row = 0; row < list.Count(); ++row)
        EXPECT_EQ(weapons::RecordsEqual(list.At(row), *before[static_cast<std::size_t>(row)]), 1) << row;
}

// One bad cell must empty the whole plan. Several cases put a correct row before the bad one, and
// that row must not be planned either.
TEST(WeaponCsvTest, EveryKindOfBadCellIsNamedByLineAndColumnAndNothingIsPlanned) {
    weapons::WeaponList list;
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeBomb, u"Bomb1", 100.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeRack, u"Rack1", 60.0f));
    const std::string header = "TypeName,WeaponDataType,Mass,StartYear,FullName,NumWeapons\r\n";
    // A rack has a NumWeapons field and a bomb has not, so the 2 is accepted here while a 4 in
    // Bomb1's row is an error.
    const std::string good = "Rack1,6,61,,,2\r\n";
    const struct {
        const char* what;
        std::string csv;
        int line;
        int column;
        std::string kind;
    } cases[] = {
        {"word for a number", header + good + "Bomb1,0,abc,,,\r\n", 3, 3, "not a number"},
        {"infinite number", header + "Bomb1,0,1e39,,,\r\n", 2, 3, "not finite"},
        {"nan", header + "Bomb1,0,nan,,,\r\n", 2, 3, "not finite"},
        {"year beyond 16 bits", header + "Bomb1,0,,40000,,\r\n", 2, 4, "out of range"},
        {"fraction for an integer", header + "Bomb1,0,,1990.5,,\r\n", 2, 4, "not an integer"},
        {"text too long", header + "Bomb1,0,,," + std::string(128, 'x') + ",\r\n", 2, 5, "too long"},
        {"field the type lacks", header + "Bomb1,0,,,,4\r\n", 2, 6, "no such field"},
        {"unknown column", "TypeName,Mas\r\nBomb1,5\r\n", 1, 2, "unknown column"},
        {"no name column", "Mass\r\n5\r\n", 1, 1, "unknown column"},
        {"unknown weapon", header + good + "Nope,0,5,,,\r\n", 3, 1, "unknown weapon"},
        {"type change", header + "Bomb1,1,,,,\r\n", 2, 2, "type change"},
        {"more cells than columns", header + "Bomb1,0,,,,,7\r\n", 2, 7, "unknown column"},
        {"text after a closing quote", header + good + "Bomb1,0,\"12\"x,,,\r\n", 3, 3, "broken quote"},
        {"quote inside a plain cell", header + "Bomb1,0,1\"2,,,\r\n", 2, 3, "broken quote"},
        {"quote never closed", header + good + "Bomb1,0,,,\"abc\r\n", 3, 5, "broken quote"},
        {"after a cell with a line break", header + "Rack1,6,,,\"two\r\nlines\",\r\nBomb1,0,x,,,\r\n", 4, 3,
         "not a number"},
        {"after a blank line", header + "\r\n\r\nBomb1,0,x,,,\r\n", 4, 3, "not a number"},
        {"second row for a weapon", header + good + "rack1,6,62,,,\r\n", 3, 1, "second row"},
        {"not UTF-8", header + "Bomb1,0,,,\xff\xfe,\r\n", 2, 5, "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const mods::CsvImportPlan plan = mods::PlanCsvImport(list, c.csv, false);
        // Stops the test when there is no error, since errors[0] is read next.
        ASSERT_FALSE(plan.Ok());
        EXPECT_EQ(plan.errors[0].line, c.line) << mods::DescribeCsvError(plan.errors[0]);
        EXPECT_EQ(plan.errors[0].column, c.column) << mods::DescribeCsvError(plan.errors[0]);
        EXPECT_EQ(plan.errors[0].kind, c.kind) << mods::DescribeCsvError(plan.errors[0]);
        EXPECT_TRUE(plan.replaced.empty());
        EXPECT_TRUE(plan.added.empty());
    }
    // The message names the place and the dialogs' own words.
    const mods::CsvImportPlan plan = mods::PlanCsvImport(list, header + "Bomb1,0,,40000,,\r\n", false);
    ASSERT_EQ(plan.errors.size(), 1u);
    EXPECT_EQ(
        mods::DescribeCsvError(plan.errors[0]),
        "line 2, column 4 (StartYear): out of range: \"40000\": Enter an integer between -32768 and 32767.");
}

} // namespace
