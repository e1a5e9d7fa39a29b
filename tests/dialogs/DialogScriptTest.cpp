// The dialogs driven as the command line drives them: finding a weapon, actions by id or label,
// OK, "New Weapon" with its name check, and the dialog as JSON.

#include "DialogTestSupport.h"

#include "dialogs/BombDialog.h"
#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/MissileDialog.h"
#include "weapons/WeaponList.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// An invented weapon of the given type under a chosen name, for tests that search by name.
std::unique_ptr<WeaponRecord> Named(std::int32_t type, std::u16string_view name) {
    std::unique_ptr<WeaponRecord> r = InventedWeapon(type);
    SetFieldText(r->common.TypeName, name);
    return r;
}

// The order of the arguments is the order in the list, so the tests can work with fixed indices.
WeaponList ListOf(std::initializer_list<std::pair<std::int32_t, std::u16string_view>> weapons) {
    WeaponList list;
    for (const auto& [type, name] : weapons)
        list.Append(Named(type, name));
    return list;
}

TEST(DialogScriptTest, WeaponsAreFoundByExactNameFirstThenIgnoringCase) {
    // Two names differ only in case. "ALPHA" gives 1 although index 0 would match without case,
    // and "alpha", which matches neither exactly, gives the first of the two. An empty name finds
    // nothing.
    const WeaponList list = ListOf({{0, u"Alpha"}, {1, u"ALPHA"}, {7, u"beta"}});
    const struct {
        std::u16string_view name;
        int index;
    } cases[] = {{u"ALPHA", 1}, {u"Alpha", 0}, {u"alpha", 0}, {u"BETA", 2}, {u"gamma", -1}, {u"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindWeapon(list, c.name), c.index) << std::string(c.name.begin(), c.name.end());
}

// A word is either a code from 0 to 7 or the full text of a type in any case. Part of a text, such
// as "Rack" for "Weapons Rack", does not count.
TEST(DialogScriptTest, TypesAreCodesOrTheirTexts) {
    const struct {
        const char* word;
        std::int32_t type;
    } cases[] = {{"0", 0},
                 {"7", 7},
                 {"4", 4},
                 {"8", -1},
                 {"-1", -1},
                 {"Bomb", 0},
                 {"Cruise Missile", 7},
                 {"cruise missile", 7},
                 {"Misc. Store", 4},
                 {"Weapons Rack", 6},
                 {"Rack", -1},
                 {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseWeaponType(c.word), c.type) << c.word;
}

TEST(DialogScriptTest, ActionsNameControlsByIdOrLabel) {
    // One dialog goes through the whole table, so the rows depend on their order: "Export Start"
    // is refused because an earlier row cleared "Exported".
    std::unique_ptr<EditDialog> dialog = MakeEditDialog(kTypeBomb);
    dialog->LoadFromRecord(*InventedWeapon(kTypeBomb));
    const struct {
        const char* word;
        int status;
    } cases[] = {
        {"1032=5", kScriptOk},
        {"mass (KG)=6", kScriptOk},
        {"Nation Name:=Nowhere", kScriptOk},
        {"Exported=0", kScriptOk},
        {"Availability=3", kScriptOk},
        {"9999=1", kScriptUsage},
        {"Weight=1", kScriptUsage},
        {"Exported=2", kScriptUsage},
        {"Exported=", kScriptUsage},
        {"Availability=4", kScriptUsage},
        {"Availability=-1", kScriptUsage},
        {"Availability=first", kScriptUsage},
        {"Drag Area Multiplier=3", kScriptUsage}, // disabled: the bomb is not retarded
        {"Export Start=1970", kScriptUsage},      // disabled since "Exported=0" above
        {"no action", kScriptUsage},
        {"=5", kScriptUsage},
    };
    for (const auto& c : cases) {
        // The span needs a string that outlives the call's arguments, hence the named copy. One
        // word at a time gives every row a status of its own.
        const std::string word = c.word;
        EXPECT_EQ(ApplyActions(*dialog, std::span(&word, 1)).status, c.status) << c.word;
    }
    // The second row, which names the control by its label in another case, replaced the 5 that
    // the first row set by number.
    EXPECT_EQ(dialog->Values().Text(kMassBox), u"6");
    EXPECT_EQ(dialog->Values().Text(kNationNameBox), u"Nowhere");
    // The rows after "Availability=3" ask for 4, -1 and a word. They are refused and leave the
    // earlier choice in place.
    EXPECT_EQ(dialog->Values().State(kAvailabilityList), 3);
}

TEST(DialogScriptTest, EditChangesTheWeaponOnlyWhenOkSucceeds) {
    WeaponList list = ListOf({{0, u"Harrow"}, {1, u"Dart"}});
    // A record whose type code no dialog has (a damaged or foreign record).
    std::unique_ptr<WeaponRecord> odd = InventedWeapon(kTypeBomb);
    SetFieldText(odd->common.TypeName, u"Oddity");
    // The record is built as a bomb and gets its odd code afterwards, so nothing but the code is
    // unusual about it.
    odd->common.WeaponDataType = 12;
    list.Append(std::move(odd));
    // A copy by value, taken before the first edit, to compare with after a refusal.
    const WeaponRecord before = list.At(1);

    // The mass is valid and comes first, the seeker range fails. The record must still equal the
    // copy, so a refused OK may not leave the mass of 80 behind.
    const std::vector<std::string> bad = {"Mass (kg)=80", "Seeker Range (km)=far"};
    const ScriptResult refused = EditWeapon(list, u"dart", bad);
    EXPECT_EQ(refused.status, kScriptTransfer);
    EXPECT_EQ(refused.message, "Enter a number. (control 1026 \"Seeker Range (km)\")");
    EXPECT_EQ(RecordsEqual(list.At(1), before), 1);

    EXPECT_EQ(EditWeapon(list, u"Nothing", {}).status, kScriptNotFound);
    const ScriptResult oddity = EditWeapon(list, u"Oddity", {});
    EXPECT_EQ(oddity.status, kScriptUsage);
    EXPECT_EQ(oddity.message, "the weapon's type code 12 has no dialog");
    const std::vector<std::string> disabled = {"Drag Area Multiplier=2"};
    EXPECT_EQ(EditWeapon(list, u"Harrow", disabled).status, kScriptUsage);

    // Uses the same two controls as the refused edit with a valid range, so the difference in
    // outcome comes from the value alone. 12 km is stored as 12000 m.
    const std::vector<std::string> good = {"Mass (kg)=80", "Seeker Range (km)=12"};
    ASSERT_TRUE(EditWeapon(list, u"Dart", good).Ok());
    EXPECT_EQ(list.At(1).common.Mass, 80.0f);
    EXPECT_EQ(list.At(1).Guided().SeekerRange, 12000.0f);
    EXPECT_EQ(list.Count(), 3);
}

TEST(DialogScriptTest, OkWithoutChangesLeavesTheWeaponAsItWas) {
    WeaponList list = ListOf({{1, u"Dart"}});
    list.At(0).common.Mass = 1234567.0f; // shown rounded to six digits
    const WeaponRecord before = list.At(0);
    ASSERT_TRUE(EditWeapon(list, u"Dart", {}).Ok());
    // Compares the raw bytes, over the size that belongs to this record type. If OK stored the
    // rounded text of the mass, the difference would show here.
    EXPECT_EQ(std::memcmp(list.At(0).bytes, before.bytes, RecordSize(kTypeMissile)), 0);
}

// What every new weapon of a type gets, whatever else was typed.
struct NewWeaponCase {
    // The word as a user would type it. The instances below cover a text, a bare code and a text
    // in lower case, while code holds the type each must lead to.
    const char* type;
    std::int32_t code;
    std::uint32_t stationClass;
};

class NewWeaponTest : public ::testing::TestWithParam<NewWeaponCase> {};

TEST_P(NewWeaponTest, StartsFromTheInitialValuesAndIsAppended) {
    const NewWeaponCase& c = GetParam();
    // This dialog is opened just to look at its starting values. NewWeapon below is given the type
    // and the actions, not this dialog.
    std::unique_ptr<EditDialog> dialog = MakeNewWeaponDialog(c.code);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Values().Text(kAnimationIdBox), u"-1") << "no release animation";
    EXPECT_EQ(dialog->Values().Text(kMassBox), u"0");
    EXPECT_EQ(dialog->Values().Text(kTypeNameBox), u"");

    // A single weapon is there beforehand, so the new one must appear at index 1.
    WeaponList list = ListOf({{0, u"Harrow"}});
    const std::vector<std::string> actions = {"Type=Newcomer", "Mass (kg)=120.5"};
    ASSERT_TRUE(NewWeapon(list, c.type, actions).Ok());
    ASSERT_EQ(list.Count(), 2);
    const WeaponRecord& added = list.At(1);
    EXPECT_EQ(added.Type(), c.code);
    EXPECT_EQ(FieldText(added.common.TypeName), u"Newcomer");
    EXPECT_EQ(added.common.Mass, 120.5f);
    EXPECT_EQ(added.Guided().ReleaseAnimationID, -1);
    EXPECT_EQ(added.Guided().ReleaseAnimationTime, 0.0f);
    EXPECT_EQ(added.common.StationClass, c.stationClass);
    EXPECT_EQ(added.common.Availability, 0) << "lists start at their first entry";
    // Fields no control writes stay as the new record had them: zero; WeaponValue is what the
    // list file's reader would compute, as the derived step now sets it.
    EXPECT_EQ(added.common.RuntimePointer, 0u);
    // The expected value is computed from the added record itself, so it follows the mass and
    // other values that were typed.
    EXPECT_EQ(added.common.WeaponValue, sv2::weapons::ComputeWeaponValue(added));
}

INSTANTIATE_TEST_SUITE_P(GuidedTypes, NewWeaponTest,
                         ::testing::Values(NewWeaponCase{"Bomb", kTypeBomb, kStationBOMB},
                                           NewWeaponCase{"1", kTypeMissile, kStationRCKT},
                                           NewWeaponCase{"cruise missile", kTypeCruiseMissile, kStationASM}),
                         [](const auto& info) {
                             // The type words cannot serve as test names, since "cruise missile"
                             // has a space that GoogleTest does not accept. The names are chosen
                             // by code instead.
                             return std::string(info.param.code == 0   ? "Bomb"
                                                : info.param.code == 1 ? "Missile"
                                                                       : "CruiseMissile");
                         });

TEST(NewWeaponRefusalTest, TakenNamesBadValuesAndUnknownTypesAddNothing) {
    // The second name fills the 63 characters that a name can hold. It is in capitals while the
    // typed one is in lower case, so that row needs both the cut and the comparison without case.
    WeaponList list = ListOf({{0, u"Harrow"}, {1, std::u16string(63, u'L')}});
    const struct {
        const char* type;
        std::vector<std::string> actions;
        int status;
        // Null leaves the wording open, and the row then checks the status alone.
        const char* message;
    } cases[] = {
        {"Missile", {"Type=HARROW"}, kScriptNameTaken, "Weapon Name HARROW already exists!"},
        // Stored as its first 63 characters, which are the second weapon's name.
        {"Bomb", {"Type=" + std::string(70, 'l')}, kScriptNameTaken, nullptr},
        {"Bomb",
         {"Type=Fresh", "Start Year=70000"},
         kScriptTransfer,
         "Enter an integer between -32768 and 32767. (control 1253 \"Start Year\")"},
        {"8", {}, kScriptUsage, nullptr},
        {"Bomb",
         {"Type=Fresh", "Seeker Gimble Limit=9"},
         kScriptUsage,
         "control 1249 \"Seeker Gimble Limit\" is disabled"},
        {"Bomb", {"Type=Fresh", "Guidance Type=1", "Seeker Gimble Limit=9"}, kScriptOk, nullptr},
        {"0", {"Type=fresh"}, kScriptNameTaken, "Weapon Name fresh already exists!"},
    };
    // The list is carried from row to row. "Fresh" is refused twice, then added by the sixth row
    // once "Guidance Type=1" has enabled the gimble limit, and so the last row finds "fresh"
    // taken.
    for (const auto& c : cases) {
        const int count = list.Count();
        const ScriptResult result = NewWeapon(list, c.type, c.actions);
        EXPECT_EQ(result.status, c.status) << c.type << " " << result.message;
        if (c.message) {
            EXPECT_EQ(result.message, c.message);
        }
        // The count is taken anew for each row, because the one successful row makes the list
        // longer for the row after it.
        EXPECT_EQ(list.Count(), count + (c.status == kScriptOk ? 1 : 0));
    }
}

TEST(DialogJsonTest, ShowsEveryControlAsTheDialogDoes) {
    std::unique_ptr<EditDialog> dialog = MakeEditDialog(kTypeMissile);
    dialog->LoadFromRecord(*InventedWeapon(kTypeMissile));
    // Malformed JSON makes parse throw, which fails the test before any check on the content.
    const nlohmann::json shown = nlohmann::json::parse(DialogJson(*dialog));
    EXPECT_EQ(shown["caption"], "Edit Missile Data");
    const nlohmann::json& controls = shown["controls"];
    ASSERT_EQ(controls.size(), static_cast<std::size_t>(dialog->Template().Count()));
    std::set<int> ids;
    for (const nlohmann::json& control : controls) {
        const int id = control["id"];
        // A ControlId also has a space, but the JSON gives the number alone, so the numbers have
        // to be unique by themselves within the dialog.
        EXPECT_TRUE(ids.insert(id).second);
        const std::string kind = control["kind"];
        EXPECT_TRUE(control.contains("enabled"));
        // A list gives its entries and the chosen index and has no text. The other kinds give
        // their value as a string, which for a check box is "0" or "1".
        if (kind == "list") {
            EXPECT_TRUE(control["entries"].is_array());
            EXPECT_TRUE(control["index"].is_number_integer());
            EXPECT_FALSE(control.contains("text"));
        } else {
            EXPECT_TRUE(control["text"].is_string());
        }
        if (kind == "check") {
            EXPECT_TRUE(control["text"] == "0" || control["text"] == "1");
        }
    }
    // The JSON names a control by its number alone, as the command line does.
    const auto find = [&](ControlId id) -> const nlohmann::json& {
        for (const nlohmann::json& control : controls) {
            if (control["id"] == id.number)
                return control;
        }
        // Static, because the lambda returns a reference that must stay valid after it ends.
        static const nlohmann::json none;
        return none;
    };
    EXPECT_EQ(find(kMassBox)["label"], "Mass (kg)");
    EXPECT_EQ(find(kMassBox)["kind"], "number");
    EXPECT_EQ(find(kMassBox)["text"], "231.457");
    EXPECT_EQ(find(kBoosterYBox)["label"], nullptr) << "a box of an x/y/z triple";
    EXPECT_EQ(find(kStartYearBox)["kind"], "integer");
    // The index and the entry text are checked as a pair, so an entry inserted before position 13
    // would be noticed.
    EXPECT_EQ(find(kGuidanceList)["index"], 13);
    EXPECT_EQ(find(kGuidanceList)["entries"][13], "Active Radar Homing");
    EXPECT_EQ(find(kIffBox)["text"], "1");
    // The same guidance choice disables one box and leaves another enabled, so the two checks
    // together show that the rule is applied per control.
    EXPECT_EQ(find(kAirToAirBox)["enabled"], false) << "radar guidance";
    EXPECT_EQ(find(kHomeOnJamBox)["enabled"], true);
}

} // namespace
