/*
 * Checks how a weapon is judged against the stock list, and that the mod save judges it the same
 * way. Two tests put hand-built stock records into a StockComparison, alter copies of them and ask
 * it about the copies. The workflow test goes through a loaded mod instead: it edits the list,
 * asks the comparison about the weapons left in it, and matches those names with the weapon writes
 * in the save plan. The plan is only read there, not carried out.
 */
#include "ModWorkflowFixture.h"

#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/StockComparison.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace sv2;
using mods::StockState;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

// Two stock names are equal apart from case, and the test checks which record a lookup settles on.
// Find is compared by address, so it must hand back the stock record itself and not a copy.
TEST(StockComparisonTest, StatesByNameIgnoringCaseAndTheFirstStockWeaponOfAName) {
    weapons::WeaponArray stock;
    // Row 2 repeats the name of row 0 in other case. Asked about row 2, the comparison finds row 0
    // and answers Changed because the name bytes differ, although row 2 is a stock weapon too.
    for (auto* name : {u"Lance", u"Hammer", u"LANCE"}) {
        auto r = MakeWeapon(1, name, 10.0f);
        stock.Append(r);
    }
    const mods::StockComparison comparison(stock);
    auto changedLance = weapons::CopyRecord(*stock.At(0));
    changedLance->common.Mass = 11.0f;
    auto renamedCase = weapons::CopyRecord(*stock.At(1));
    weapons::SetFieldText(renamedCase->common.TypeName, u"hAMMER");
    const auto spear = MakeWeapon(1, u"Spear", 10.0f);
    struct Case {
        const char* what;
        const weapons::WeaponRecord* record;
        StockState state;
    } cases[] = {
        {"equal", stock.At(0), StockState::Stock},
        {"one field differs", changedLance.get(), StockState::Changed},
        {"name in other case: found, and its name bytes differ", renamedCase.get(), StockState::Changed},
        {"no stock weapon of that name", spear.get(), StockState::New},
        {"the second stock weapon of a name is not the one compared", stock.At(2), StockState::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(comparison.StateOf(*c.record), c.state);
    }
    EXPECT_EQ(comparison.Find(u"lance"), stock.At(0));
    EXPECT_EQ(comparison.Find(u"nothing"), nullptr);
    const auto fields = mods::StockComparison::DifferingFields(*changedLance, *stock.At(0));
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->name, "Mass");
    EXPECT_EQ(mods::StockStateText(StockState::Changed), u"Changed");
    EXPECT_EQ(mods::StockStateKey(StockState::New), "new");
}

// A difference a weapon INI file cannot carry (a float's digits past six decimals) does not end the
// comparison: a real difference later in the record still counts, and one in the middle of a
// field (the third letter of a name) counts as that field's.
TEST(StockComparisonTest, LooksOnPastADifferenceTheFileCannotCarry) {
    weapons::WeaponArray stock;
    auto original = MakeWeapon(1, u"Lance", 0.1f);
    weapons::SetFieldText(original->common.FullName, u"Lance air-to-air missile");
    original->common.Length = 3.5f;
    original->Guided().SeekerTrackRate = 20.0f;
    stock.Append(original);
    const weapons::WeaponRecord& lance = *stock.At(0);
    const mods::StockComparison comparison(stock);

    // The next float above 0.1f: about 0.100000009 after 0.100000001, so both read 0.100000 when
    // written with six decimals.
    const float pastSixDecimals = std::nextafter(0.1f, 1.0f);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the altered mass has to
        // come in as a parameter.
        void (*alter)(weapons::WeaponRecord&, float);
        StockState state;
    } cases[] = {
        {"mass past six decimals only", [](weapons::WeaponRecord& r, float m) { r.common.Mass = m; },
         StockState::Stock},
        {"mass past six decimals, and the length",
         [](weapons::WeaponRecord& r, float m) {
             r.common.Mass = m;
             r.common.Length = 3.75f;
         },
         StockState::Changed},
        {"mass past six decimals, and a seeker value further on",
         [](weapons::WeaponRecord& r, float m) {
             r.common.Mass = m;
             r.Guided().SeekerTrackRate = 21.0f;
         },
         StockState::Changed},
        {"the third letter of the full name",
         [](weapons::WeaponRecord& r, float) {
             weapons::SetFieldText(r.common.FullName, u"Lanes air-to-air missile");
         },
         StockState::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto altered = weapons::CopyRecord(lance);
        c.alter(*altered, pastSixDecimals);
        // The bytes must differ in each case. An answer of Stock then comes from passing over the
        // float's last digits, not from two equal records.
        ASSERT_EQ(weapons::RecordsEqual(*altered, lance), 0);
        EXPECT_EQ(comparison.StateOf(*altered), c.state);
        EXPECT_EQ(mods::StockComparison::DifferingFields(*altered, lance).empty(),
                  c.state == StockState::Stock);
    }
}

// In a mod that holds nothing of its own, the save writes exactly the weapons the comparison calls
// changed or new: the plan and the State column ask the same question.
TEST_F(ModWorkflowTest, TheSaveIntoAnEmptyModWritesExactlyTheChangedAndNewWeapons) {
    InstallGame(5);
    tmp.MakeFolders(Weapons("mod"));
    mods::LoadModWeapons(ws, tmp.Internal(Saved("mod")), u"");
    mods::CopyModToList(ws);
    // The edits below go by row number, so rows 0 to 4 have to be StockA to StockE.
    ASSERT_EQ(ws.list.Count(), 5);
    ws.list.At(1).common.Mass += 5.0f;                               // StockB changed
    weapons::SetFieldText(ws.list.At(3).common.TypeName, u"stockd"); // same weapon, name in other case
    ws.list.Append(MakeWeapon(0, u"Fresh", 3.0f));                   // new
    // Fresh was appended as row 5, so row 4 is still StockE here. A removed weapon is neither
    // changed nor new, so its name must turn up in neither vector below.
    ws.list.Take(4);                                                 // StockE removed

    const mods::StockComparison comparison(ws.stock);
    std::vector<std::u16string> different;
    for (const weapons::WeaponRecord* r : ws.list) {
        if (comparison.StateOf(*r) != StockState::Stock)
            different.emplace_back(weapons::FieldText(r->common.TypeName));
    }
    std::vector<std::u16string> written;
    for (const mods::SaveAction& action : mods::PlanModSave(ws).actions) {
        if (action.kind == mods::SaveAction::Kind::WriteWeapon)
            written.push_back(action.weaponName);
    }
    // Vectors compare with their order, so the plan must also write the weapons in list order.
    EXPECT_EQ(written, different);
    EXPECT_EQ(different, (std::vector<std::u16string>{u"StockB", u"stockd", u"Fresh"}));
}

} // namespace
