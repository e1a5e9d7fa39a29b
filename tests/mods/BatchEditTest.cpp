// One field of many weapons at once: set, add, multiply; refused whole, naming the weapon, when any
// weapon would get a value its field refuses.

#include "mods/BatchEdit.h"

#include "support/ModTreeBuilder.h"
#include "weapons/FieldValues.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace sv2;
using mods::BatchOperation;

// The cases below pick weapons by the order of these calls: row 0 is a bomb, 1 a missile, 2 a
// rack, 3 and 4 are gun pods. A weapon added anywhere but at the end shifts the rows and breaks
// their expected names and values.
weapons::WeaponList MakeList() {
    weapons::WeaponList list;
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeBomb, u"Mk82", 241.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeMissile, u"AIM-9", 85.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeRack, u"TER", 60.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeGunPod, u"GPU-5", 400.0f));
    list.Append(sv2::testing::MakeWeapon(weapons::kTypeGunPod, u"SUU-23", 500.0f));
    return list;
}

// Compares by column name, since SharedColumns hands back pointers to columns. With no shared
// columns any_of is false, so a field then counts as not shared.
bool Shares(const weapons::WeaponList& list, std::vector<int> rows, const std::string& field) {
    const auto columns = mods::SharedColumns(list, rows);
    return std::any_of(columns.begin(), columns.end(),
                       [&](const mods::CsvColumn* c) { return c->name == field; });
}

TEST(BatchEditTest, OnlyFieldsEveryChosenWeaponHasAreOffered) {
    const weapons::WeaponList list = MakeList();
    EXPECT_TRUE(Shares(list, {0, 1}, "WarheadType"));
    EXPECT_FALSE(Shares(list, {0, 1}, "MinLaunchRange"));
    EXPECT_TRUE(Shares(list, {1}, "MinLaunchRange"));
    // The bomb has a warhead type, as the first check shows, but the rack has none. One weapon
    // without the field is enough to drop it for the whole choice.
    EXPECT_FALSE(Shares(list, {0, 2}, "WarheadType"));
    EXPECT_TRUE(Shares(list, {0, 2, 3}, "Mass"));
    EXPECT_TRUE(Shares(list, {3, 4}, "MuzzlePosition.y"));
    // TypeName is held back although both weapons have a name.
    EXPECT_FALSE(Shares(list, {0, 1}, "TypeName"));
    // With no rows chosen nothing is offered. A plain "every chosen weapon has it" test would be
    // true for no weapons and offer every column.
    EXPECT_FALSE(Shares(list, {}, "Mass"));
}

TEST(BatchEditTest, SetAddAndMultiplyChangeTheChosenWeaponsOnly) {
    // The expected texts are compared exactly, so 400 times 1.1 must be written as 440 with no
    // stray digits. Halving the year 2020 gives 1010, still a whole number, so the integer field
    // takes it.
    const struct {
        std::vector<int> rows;
        mods::BatchEdit edit;
        std::vector<std::string> changes; // weapon field before after
    } cases[] = {
        {{0, 3}, {"Mass", BatchOperation::Set, u"400"}, {"Mk82 Mass 241 400"}},
        {{0, 1, 2},
         {"StartYear", BatchOperation::Add, u"-5"},
         {"Mk82 StartYear 1970 1965", "AIM-9 StartYear 1970 1965", "TER StartYear 1970 1965"}},
        {{3, 4}, {"Mass", BatchOperation::Multiply, u"1.1"}, {"GPU-5 Mass 400 440", "SUU-23 Mass 500 550"}},
        {{1, 4},
         {"EndYear", BatchOperation::Multiply, u"0.5"},
         {"AIM-9 EndYear 2020 1010", "SUU-23 EndYear 2020 1010"}},
        {{3, 4},
         {"MuzzlePosition.y", BatchOperation::Add, u"0.25"},
         {"GPU-5 MuzzlePosition.y 0 0.25", "SUU-23 MuzzlePosition.y 0 0.25"}},
        {{0, 2},
         {"NationName", BatchOperation::Set, u"Freedonia"},
         {"Mk82 NationName Testland Freedonia", "TER NationName Testland Freedonia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.field);
        weapons::WeaponList list = MakeList();
        mods::BatchEditPlan plan = mods::PlanBatchEdit(list, c.rows, c.edit);
        // The message is built only when the assertion fails, so refused is not dereferenced for a
        // good plan.
        ASSERT_TRUE(plan.Ok()) << std::string(plan.refused->message.begin(), plan.refused->message.end());
        std::vector<std::string> changes;
        for (const mods::CsvChange& change : plan.changes)
            changes.push_back(std::string(change.weapon.begin(), change.weapon.end()) + " " + change.field +
                              " " + change.before + " " + change.after);
        EXPECT_EQ(changes, c.changes);
        // Full copies are taken because pointers into the list would show the records after the
        // edit, or no longer be valid. Planning takes the list as const, so the copies still hold
        // the old values.
        std::vector<std::unique_ptr<weapons::WeaponRecord>> before;
        for (const weapons::WeaponRecord* r : list)
            before.push_back(weapons::CopyRecord(*r));
        mods::ApplyBatchEdit(plan, list);
        // The weapons not chosen, or left as they were, are the same records byte for byte.
        int unchanged = 0;
        for (int row = 0; row < list.Count(); ++row)
            unchanged += weapons::RecordsEqual(list.At(row), *before[static_cast<std::size_t>(row)]);
        // In the first case rows 0 and 3 are chosen but GPU-5 already weighs 400, so only Mk82
        // changes and 5 - 1 = 4 records must be equal.
        EXPECT_EQ(unchanged, list.Count() - static_cast<int>(c.changes.size()));
    }
}

TEST(BatchEditTest, AnyRefusedValueRefusesTheWholeEditNamingTheWeapon) {
    // Each value fails for its own reason: 1970 times 20 is 39400, above the 16-bit limit of
    // 32767; 2020 plus 0.5 is not whole; 400 times 1e38 is beyond a float; 128 characters are one
    // too many. With rows {3, 0} the refusal names GPU-5, so weapons are tried in the order
    // chosen, not in list order.
    const struct {
        std::vector<int> rows;
        mods::BatchEdit edit;
        std::u16string_view weapon;
        std::u16string message;
    } cases[] = {
        {{3, 0},
         {"StartYear", BatchOperation::Multiply, u"20"},
         u"GPU-5",
         std::u16string(weapons::kEnterInteger16)},
        {{1, 2}, {"EndYear", BatchOperation::Add, u"0.5"}, u"AIM-9", std::u16string(weapons::kEnterInteger)},
        {{3, 4},
         {"Mass", BatchOperation::Multiply, u"1e38"},
         u"GPU-5",
         std::u16string(weapons::kEnterNumber)},
        {{0, 1}, {"Mass", BatchOperation::Set, u"heavy"}, u"Mk82", std::u16string(weapons::kEnterNumber)},
        {{0, 1},
         {"FullName", BatchOperation::Set, std::u16string(128, u'x')},
         u"Mk82",
         u"Enter at most 127 characters."},
        {{0, 1}, {"Mass", BatchOperation::Add, u"much"}, u"", std::u16string(weapons::kEnterNumber)},
        {{0, 1},
         {"FullName", BatchOperation::Add, u"1"},
         u"",
         u"Only numbers can be added to or multiplied."},
        {{0, 2}, {"WarheadType", BatchOperation::Set, u"1"}, u"", u"Not every chosen weapon has this field."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.field);
        const weapons::WeaponList list = MakeList();
        const mods::BatchEditPlan plan = mods::PlanBatchEdit(list, c.rows, c.edit);
        // This has to stop the test on failure, because the next lines dereference refused.
        ASSERT_FALSE(plan.Ok());
        // The name is empty when the edit itself cannot work for the choice: an amount to add that
        // is no number, arithmetic on a text field, or a field some chosen weapon lacks. A bad
        // value to set is still reported against the first weapon.
        EXPECT_EQ(plan.refused->weapon, c.weapon);
        EXPECT_EQ(plan.refused->message, c.message);
        EXPECT_TRUE(plan.replaced.empty());
        EXPECT_TRUE(plan.changes.empty());
    }
}

} // namespace
