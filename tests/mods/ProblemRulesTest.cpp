// The problem rules: for each rule a weapon that trips it and the same weapon without the fault,
// and the checker that keeps a whole list's problems up to date one weapon at a time.

#include "mods/ProblemRules.h"
#include "mods/ModWorkspace.h"
#include "mods/ProblemChecker.h"
#include "mods/WeaponDocument.h"

#include "support/ModTreeBuilder.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

using namespace sv2;
using mods::Problem;
using mods::RuleId;
using weapons::WeaponRecord;

// A weapon of the type that breaks no rule.
std::unique_ptr<WeaponRecord> Clean(std::int32_t type, std::u16string_view name = u"Clean") {
    auto record = sv2::testing::MakeWeapon(type, name, 250.0f);
    // Sets the type's own fields that the rules look at. Gun pods, stores and fuel tanks take the
    // default branch and keep what MakeWeapon gave them, so a new rule on those types may need a
    // case here.
    switch (type) {
    case weapons::kTypeRocketPod:
        // 19 lies inside the accepted range: the cases below trip RocketCount with 0 and with 33.
        record->rocketPod.NumRockets = 19;
        record->rocketPod.ROF = 10.0f;
        break;
    case weapons::kTypeRack:
        // On a rack this field falls under RackCarriesNothing instead of StationClass: the value 3
        // trips the first on a rack and the second on a gun pod.
        record->common.StationClass = 8; // TER
        record->rack.NumWeapons = 3;
        break;
    case weapons::kTypeCruiseMissile:
        // Which guidance values pass depends on the type: 7 passes here but trips
        // DialogChangesValue on a bomb, while 8 trips it here.
        record->cruiseMissile.guided.GuidanceType = 7;
        break;
    case weapons::kTypeMissile:
        record->missile.guided.GuidanceType = 10;
        record->missile.motor.MinLaunchRange = 500.0f;
        // Has to stay below 9000, the minimum that the launch range case sets to get a minimum
        // above the maximum.
        record->missile.motor.MaxLaunchRange = 8000.0f;
        break;
    case weapons::kTypeBomb:
        record->bomb.guided.GuidanceType = 4;
        break;
    default:
        break;
    }
    // Export years are checked only while Exported is set. The span 1975 to 2010 has to lie within
    // the service years that MakeWeapon gives, because the cases move one end to 1960 or 2030 and
    // expect ExportYears.
    record->common.Exported = 1;
    record->common.ExportStartYear = 1975;
    record->common.ExportEndYear = 2010;
    // Comes last, so that whatever is derived from the fields set above matches their final
    // values.
    weapons::DeriveValues(*record);
    return record;
}

// Sees one record and no list, so problems that depend on other weapons, such as duplicate names,
// can't show up here; those come from ProblemChecker.
std::vector<Problem> Check(const WeaponRecord& record) {
    std::vector<Problem> problems;
    mods::CheckWeapon(record, problems);
    return problems;
}

// Joins rule id and field of each problem, for example "rocket-count NumRockets; ". No problems
// give an empty string, so comparing with "" prints the rules that fired when a test fails.
std::string Describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems)
        text += std::string(mods::RuleOf(p.rule).id) + " " + p.field + "; ";
    return text;
}

// The fault cases below build on this: a weapon that already had a problem would hide which one
// the fault caused.
TEST(ProblemRulesTest, CleanWeaponsOfEveryTypeHaveNoProblems) {
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type)
        EXPECT_EQ(Describe(Check(*Clean(type))), "") << "type " << type;
}

// The table has to stand in the order of the RuleId values, so a new rule needs its entry at the
// matching position and an id of its own.
TEST(ProblemRulesTest, TheTableNamesEveryRuleOnceInOrder) {
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < mods::ProblemRules().size(); ++i) {
        const mods::ProblemRule& rule = mods::ProblemRules()[i];
        EXPECT_EQ(static_cast<std::size_t>(rule.rule), i);
        // The insert reports false when the id is in the set already, which catches a repeated id.
        EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
        EXPECT_FALSE(rule.summary.empty());
    }
    // The ids are distinct by now, so the size of the set is the size of the table, and this ties
    // the table's length to kRuleCount.
    EXPECT_EQ(ids.size(), mods::kRuleCount);
}

// Each case: a weapon type, the fault, the rule it trips and the field named; the same weapon
// with only the fault mended (the clean weapon) trips nothing.
TEST(ProblemRulesTest, EachFaultTripsItsRuleAndOnlyItsRule) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct Case {
        const char* what;
        std::int32_t type;
        std::function<void(WeaponRecord&)> fault;
        RuleId rule;
        // Names the array element and component too: index 2 of RocketPosition is reported
        // counting from one with two digits, as "RocketPosition03.y".
        std::string field;
        // Only a part of the message, mostly the offending value, so the rest of the wording can
        // change without breaking the case.
        std::u16string_view inMessage;
    } cases[] = {
        {"name with a slash", 0, [](WeaponRecord& r) { weapons::SetFieldText(r.common.TypeName, u"AGM/65"); },
         RuleId::NameNotFolder, "TypeName", u"\\, / or :"},
        {"reserved device name", 5, [](WeaponRecord& r) { weapons::SetFieldText(r.common.TypeName, u"nul"); },
         RuleId::NameNotFolder, "TypeName", u"device"},
        {"start after end", 1,
         [](WeaponRecord& r) {
             // Without this the new start year would also come after the export start of 1975, and
             // ExportYears would fire as a second problem.
             r.common.Exported = 0;
             r.common.StartYear = 2021;
         },
         RuleId::ServiceYears, "StartYear", u"2021"},
        {"export before service", 2, [](WeaponRecord& r) { r.common.ExportStartYear = 1960; },
         RuleId::ExportYears, "ExportStartYear", u"1960"},
        {"export after service", 3, [](WeaponRecord& r) { r.common.ExportEndYear = 2030; },
         RuleId::ExportYears, "ExportEndYear", u"2030"},
        {"min range above max", 1, [](WeaponRecord& r) { r.missile.motor.MinLaunchRange = 9000.0f; },
         RuleId::LaunchRange, "MinLaunchRange", u"9000"},
        {"cruise min range above max", 7,
         [](WeaponRecord& r) { r.cruiseMissile.motor.MinLaunchRange = 1.0f; }, RuleId::LaunchRange,
         "MinLaunchRange", u"above"},
        {"zero mass", 4, [](WeaponRecord& r) { r.common.Mass = 0.0f; }, RuleId::MassNotPositive, "Mass",
         u"0 kg"},
        {"negative diameter", 6, [](WeaponRecord& r) { r.common.Diameter = -0.5f; },
         RuleId::DiameterNotPositive, "Diameter", u"-0.5"},
        {"zero length", 0, [](WeaponRecord& r) { r.common.Length = 0.0f; }, RuleId::LengthNotPositive,
         "Length", u"length"},
        {"rack type not listed", 6, [](WeaponRecord& r) { r.common.StationClass = 3; },
         RuleId::RackCarriesNothing, "StationClass", u"0x00000003"},
        {"rack carrying no class", 6, [](WeaponRecord& r) { r.rack.CarriedClasses = 0; },
         RuleId::RackCarriesNothing, "CarriedClasses", u"no class"},
        {"rack with seven weapons", 6, [](WeaponRecord& r) { r.rack.NumWeapons = 7; },
         RuleId::RackTooManyWeapons, "NumWeapons", u"7 weapons"},
        {"rack with fewer than none", 6, [](WeaponRecord& r) { r.rack.NumWeapons = -1; },
         RuleId::RackTooManyWeapons, "NumWeapons", u"-1"},
        {"pod without rockets", 2, [](WeaponRecord& r) { r.rocketPod.NumRockets = 0; }, RuleId::RocketCount,
         "NumRockets", u"0 rockets"},
        {"pod with 33 rockets", 2, [](WeaponRecord& r) { r.rocketPod.NumRockets = 33; }, RuleId::RocketCount,
         "NumRockets", u"33"},
        {"two station classes", 3, [](WeaponRecord& r) { r.common.StationClass = 0x3; }, RuleId::StationClass,
         "StationClass", u"0x00000003"},
        {"no station class", 0, [](WeaponRecord& r) { r.common.StationClass = 0; }, RuleId::StationClass,
         "StationClass", u"blank"},
        {"bomb guidance not listed", 0, [](WeaponRecord& r) { r.bomb.guided.GuidanceType = 7; },
         RuleId::DialogChangesValue, "GuidanceType", u"bomb dialog"},
        {"missile guidance not listed", 1, [](WeaponRecord& r) { r.missile.guided.GuidanceType = 14; },
         RuleId::DialogChangesValue, "GuidanceType", u"14"},
        {"cruise guidance not inertial", 7, [](WeaponRecord& r) { r.cruiseMissile.guided.GuidanceType = 8; },
         RuleId::DialogChangesValue, "GuidanceType", u"cruise missile"},
        {"warhead not listed", 0, [](WeaponRecord& r) { r.bomb.guided.WarheadType = 16; },
         RuleId::DialogChangesValue, "WarheadType", u"16"},
        {"availability not listed", 3, [](WeaponRecord& r) { r.common.Availability = 7; },
         RuleId::DialogChangesValue, "Availability", u"Availability 7"},
        {"export availability not listed", 4, [](WeaponRecord& r) { r.common.ExportAvailability = -1; },
         RuleId::DialogChangesValue, "ExportAvailability", u"-1"},
        {"exported neither 0 nor 1", 6, [](WeaponRecord& r) { r.common.Exported = 2; },
         RuleId::DialogChangesValue, "Exported", u"Exported 2"},
        {"store type not listed", 4, [](WeaponRecord& r) { r.store.StoreType = 8; },
         RuleId::DialogChangesValue, "StoreType", u"8"},
        {"decoy flag 3", 7, [](WeaponRecord& r) { r.cruiseMissile.cruise.IsDecoy = 3; },
         RuleId::DialogChangesValue, "IsDecoy", u"3"},
        {"eject shells 2", 3, [](WeaponRecord& r) { r.gunPod.EjectShells = 2; }, RuleId::DialogChangesValue,
         "EjectShells", u"2"},
        {"tank asymmetrical 5", 5, [](WeaponRecord& r) { r.fuelTank.Asymmetrical = 5; },
         RuleId::DialogChangesValue, "Asymmetrical", u"fuel tank"},
        {"infinite drag", 1, [inf](WeaponRecord& r) { r.common.SubsonicDragCoeff = inf; }, RuleId::NotFinite,
         "SubsonicDragCoeff", u"inf"},
        {"NaN in a vector array", 2, [](WeaponRecord& r) { r.rocketPod.RocketPosition[2].y = std::nanf(""); },
         RuleId::NotFinite, "RocketPosition03.y", u"nan"},
        {"negative infinity in a vector", 3, [inf](WeaponRecord& r) { r.gunPod.AimDirection.z = -inf; },
         RuleId::NotFinite, "AimDirection.z", u"-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new weapon for each case, so faults don't add up from one case to the next.
        auto record = Clean(c.type);
        // Checked before the fault goes in, so that the problem found afterwards can only come
        // from the fault.
        ASSERT_EQ(Describe(Check(*record)), "");
        c.fault(*record);
        const std::vector<Problem> problems = Check(*record);
        // Exactly one problem proves both that the rule fires and that no other does. It is an
        // ASSERT because the lines below read the first element.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].rule, c.rule);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_NE(problems[0].message.find(c.inMessage), std::u16string::npos)
            << std::string(problems[0].message.begin(), problems[0].message.end());
    }
}

TEST(ProblemRulesTest, NotExportedWeaponsKeepAnyExportYears) {
    auto record = Clean(weapons::kTypeBomb);
    record->common.Exported = 0;
    // 1900 is earlier than the 1960 that trips ExportYears on an exported weapon; with Exported at
    // 0 it must pass.
    record->common.ExportStartYear = 1900;
    EXPECT_EQ(Describe(Check(*record)), "");
    // A missile marked as a rocket pod shows "[RP]", not a station class.
    auto missile = Clean(weapons::kTypeMissile);
    // Added with OR, so flags the record already has stay set. The flag is what lets the blank
    // station class below pass, which trips StationClass on a bomb.
    missile->common.WeaponFlags |= weapons::kFlagRocketPod;
    missile->common.StationClass = 0;
    EXPECT_EQ(Describe(Check(*missile)), "");
}

// Gives the rule ids of one row in the checker's order, which the comparisons below depend on:
// duplicate-name comes before rocket-count.
std::vector<std::string> Rules(const mods::ProblemChecker& checker, const weapons::WeaponList& list,
                               int row) {
    std::vector<std::string> ids;
    for (const Problem& p : checker.ProblemsOf(list, row))
        ids.emplace_back(mods::RuleOf(p.rule).id);
    return ids;
}

using Ids = std::vector<std::string>;

TEST(ProblemCheckerTest, DuplicateNamesIgnoreCaseAndFollowEachChange) {
    weapons::WeaponList list;
    // The three weapons have different types, so the first two count as duplicates by name alone.
    list.Append(Clean(0, u"Mk82"));
    list.Append(Clean(1, u"MK82"));
    list.Append(Clean(2, u"Pod"));
    mods::ProblemChecker checker;
    checker.CheckAll(list);
    EXPECT_EQ(Rules(checker, list, 0), Ids{"duplicate-name"});
    EXPECT_EQ(Rules(checker, list, 1), Ids{"duplicate-name"});
    EXPECT_EQ(Rules(checker, list, 2), Ids{});
    // A shared name counts once for each row that has it, so one pair gives two errors.
    EXPECT_EQ(checker.ErrorCount(), 2);

    // Renaming one of the pair clears both; renaming the pod onto it makes a new pair.
    weapons::SetFieldText(list.At(1).common.TypeName, u"Mk83");
    // Only row 1 is reported as changed, yet row 0 must lose its problem too: the checker has to
    // update the other holders of the old and the new name.
    checker.RowChanged(list, 1);
    EXPECT_EQ(Rules(checker, list, 0), Ids{});
    EXPECT_EQ(Rules(checker, list, 1), Ids{});
    weapons::SetFieldText(list.At(2).common.TypeName, u"mk83");
    // Above the accepted count, so this row gets a problem of its own besides the shared name. One
    // RowChanged call covers both edits.
    list.At(2).rocketPod.NumRockets = 40;
    checker.RowChanged(list, 2);
    EXPECT_EQ(Rules(checker, list, 1), Ids{"duplicate-name"});
    EXPECT_EQ(Rules(checker, list, 2), (Ids{"duplicate-name", "rocket-count"}));
    // One for row 1 and two for row 2.
    EXPECT_EQ(checker.ErrorCount(), 3);

    // Inserting, moving and removing rows keep each row's problems with its weapon.
    list.Insert(0, Clean(3, u"MK82"));
    // Called after the insert, because the checker reads the new row from the list. The rows are
    // now MK82, Mk82, Mk83, mk83, which makes two pairs.
    checker.RowInserted(list, 0);
    EXPECT_EQ(Rules(checker, list, 0), Ids{"duplicate-name"});
    EXPECT_EQ(Rules(checker, list, 1), Ids{"duplicate-name"});
    // Brings the pod to the front: mk83, MK82, Mk82, Mk83. RowMoved gets no list, so it has to be
    // given the same two positions as the move.
    list.Move(3, 0);
    checker.RowMoved(3, 0);
    EXPECT_EQ(Rules(checker, list, 0), (Ids{"duplicate-name", "rocket-count"}));
    // Removes MK82 and leaves mk83, Mk82, Mk83. RowRemoved gets only the row number, so what it
    // needs to clear the partner's duplicate must already be held by the checker.
    auto taken = list.Take(1);
    checker.RowRemoved(1);
    EXPECT_EQ(Rules(checker, list, 1), Ids{});
    // Two for the pod in row 0, its name and its rocket count, and one for Mk83 in row 2.
    EXPECT_EQ(checker.ProblemCount(), 3);

    // After all of it the checker agrees with a check from scratch.
    mods::ProblemChecker fresh;
    // Compares whole problems, messages included as far as their equality covers them, where the
    // checks above look only at rule ids.
    fresh.CheckAll(list);
    for (int row = 0; row < list.Count(); ++row)
        EXPECT_EQ(checker.ProblemsOf(list, row), fresh.ProblemsOf(list, row)) << row;
}

// The checker follows the editing document's own reports, and after each it agrees with a check
// from scratch.
TEST(ProblemCheckerTest, FollowsEachCommandOfTheDocument) {
    mods::ModWorkspace workspace;
    workspace.list.Append(Clean(0, u"Alpha"));
    workspace.list.Append(Clean(2, u"Pod"));
    workspace.list.Append(Clean(6, u"Rack"));
    mods::WeaponDocument document(workspace, mods::EditorSettings{});
    mods::ProblemChecker checker;
    checker.CheckAll(document.List());
    // The zero mass is an error that does not depend on any other weapon, so the document holds a
    // problem whatever row the new weapon lands in.
    auto broken = Clean(0, u"Broken");
    broken->common.Mass = 0.0f;
    // The commands work on the rows the earlier ones left and the first gives its record away by
    // move, so they must run once each and in this order.
    const std::function<mods::ListChange()> commands[] = {
        [&] { return document.New(std::move(broken)); },
        [&] { return document.Copy(1); },
        [&] { return document.MoveDown(0, 1); },
        [&] {
            // The edit is made on a copy and handed over whole, so the document learns of it
            // through ReplaceRecord. The new name is the one the starting rack has, which brings
            // duplicate names into play.
            auto edited = weapons::CopyRecord(document.At(0));
            weapons::SetFieldText(edited->common.TypeName, u"Rack");
            return document.ReplaceRecord(0, std::move(edited));
        },
        [&] { return document.Delete(2); },
    };
    for (std::size_t step = 0; step < std::size(commands); ++step) {
        const mods::ListChange change = commands[step]();
        // A command that changed nothing would let the comparison below pass without testing
        // Follow.
        ASSERT_NE(change.kind, mods::ListChange::Kind::None) << step;
        // The list is already in its new state here; the change tells the checker how it got
        // there.
        checker.Follow(document.List(), change);
        mods::ProblemChecker fresh;
        fresh.CheckAll(document.List());
        // Stops the test on a wrong row count, since the loop below asks the checker for rows up
        // to the document's count.
        ASSERT_EQ(checker.RowCount(), document.Count()) << step;
        for (int row = 0; row < document.Count(); ++row)
            EXPECT_EQ(checker.ProblemsOf(document.List(), row), fresh.ProblemsOf(document.List(), row))
                << "step " << step << " row " << row;
    }
    // Makes sure the two checkers did not agree merely because there was nothing to find.
    EXPECT_GT(checker.ErrorCount(), 0);
}

} // namespace
