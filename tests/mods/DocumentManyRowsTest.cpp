// The document's commands that change many rows at once (batch edit, CSV import), its CSV files,
// and its observers.
#include "ModWorkflowFixture.h"

#include "mods/BatchEdit.h"
#include "mods/WeaponCsv.h"
#include "mods/WeaponDocument.h"

#include <optional>

namespace {

using namespace sv2;
using mods::ListChange;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;
using Kind = ListChange::Kind;

// Writes down what it is told: "about:" or "changed:" with the kind and the first row.
class RecordingObserver final : public mods::ListObserver {
public:
    void ListAboutToChange(const ListChange& change) override { told.push_back(Line("about", change)); }
    void ListChanged(const ListChange& change) override { told.push_back(Line("changed", change)); }
    std::vector<std::string> told;

private:
    static std::string Line(const char* what, const ListChange& change) {
        return std::string(what) + ":" + std::to_string(static_cast<int>(change.kind)) + ":" +
               std::to_string(change.first);
    }
};

class DocumentManyRowsTest : public ModWorkflowTest {
protected:
    mods::WeaponDocument& Make(int count) {
        for (int i = 0; i < count; ++i)
            ws.list.Append(
                MakeWeapon(i % 8, u"W" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 10.0f));
        ws.savedGameName = u"Campaign";
        doc.emplace(ws, mods::EditorSettings{});
        return *doc;
    }
    std::unique_ptr<weapons::WeaponRecord> WithMass(int row, float mass) const {
        auto record = weapons::CopyRecord(ws.list.At(row));
        record->common.Mass = mass;
        return record;
    }
    std::optional<mods::WeaponDocument> doc;
};

// Each changed row is its own change, told to every observer in turn; equal records and rows
// outside the list are left out; the selection stays; an observer removed hears nothing more.
TEST_F(DocumentManyRowsTest, ReplaceRecordsReportsEachChangedRowToEveryObserver) {
    mods::WeaponDocument& d = Make(4);
    RecordingObserver first, second;
    d.AddObserver(&first);
    d.AddObserver(&second);
    d.AddObserver(&first); // once only
    d.Select(1);
    std::vector<std::pair<int, std::unique_ptr<weapons::WeaponRecord>>> records;
    records.emplace_back(3, WithMass(3, 30.0f));
    records.emplace_back(0, weapons::CopyRecord(ws.list.At(0)));
    records.emplace_back(2, WithMass(2, 20.0f));
    records.emplace_back(9, WithMass(1, 90.0f));
    const std::vector<ListChange> changes = d.ReplaceRecords(std::move(records));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::Changed);
    EXPECT_EQ(changes[0].first, 3);
    EXPECT_EQ(changes[1].first, 2);
    for (const ListChange& change : changes) {
        EXPECT_EQ(change.count, 1);
        EXPECT_EQ(change.selection, 1);
        ASSERT_EQ(change.taken.Count(), 1);
        EXPECT_EQ(change.taken.At(0).common.Mass, 10.0f);
        EXPECT_NE(change.before, change.after);
    }
    EXPECT_EQ(changes[0].after, changes[1].before);
    EXPECT_EQ(d.Selection(), 1);
    EXPECT_EQ(ws.list.At(3).common.Mass, 30.0f);
    EXPECT_EQ(ws.list.At(2).common.Mass, 20.0f);
    EXPECT_EQ(ws.list.At(1).common.Mass, 10.0f);
    const std::vector<std::string> told = {"about:4:3", "changed:4:3", "about:4:2", "changed:4:2"};
    EXPECT_EQ(first.told, told);
    EXPECT_EQ(second.told, told);

    d.RemoveObserver(&first);
    d.Delete(0);
    EXPECT_EQ(first.told.size(), 4u);
    EXPECT_EQ(second.told.size(), 6u);
    d.RemoveObserver(&second);
}

// A batch plan and a CSV plan carried out: the replaced rows, then the new weapons in one change;
// a refused plan or one with bad cells changes nothing.
TEST_F(DocumentManyRowsTest, PlansAreCarriedOutRowByRowAndRefusedPlansChangeNothing) {
    mods::WeaponDocument& d = Make(3);
    d.Select(0);
    const std::vector<int> rows = {1, 2};
    std::vector<ListChange> changes =
        d.ApplyBatchEdit(mods::PlanBatchEdit(ws.list, rows, {"Mass", mods::BatchOperation::Add, u"5"}));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(ws.list.At(1).common.Mass, 15.0f);
    EXPECT_EQ(ws.list.At(2).common.Mass, 15.0f);
    EXPECT_EQ(d.Selection(), 0);

    const mods::ListState state = d.State();
    EXPECT_TRUE(
        d.ApplyBatchEdit(mods::PlanBatchEdit(ws.list, rows, {"Mass", mods::BatchOperation::Set, u"x"}))
            .empty());
    EXPECT_TRUE(
        d.ApplyCsvImport(mods::PlanCsvImport(ws.list, "TypeName,Mass\r\nWA,heavy\r\n", false)).empty());
    EXPECT_EQ(d.State(), state);

    changes = d.ApplyCsvImport(
        mods::PlanCsvImport(ws.list, "TypeName,WeaponDataType,Mass\r\nWC,2,7\r\nNew One,1,3\r\n", true));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::Changed);
    EXPECT_EQ(changes[0].first, 2);
    EXPECT_EQ(changes[1].kind, Kind::Inserted);
    EXPECT_EQ(changes[1].first, 3);
    EXPECT_EQ(changes[1].count, 1);
    EXPECT_EQ(changes[1].selection, 0);
    EXPECT_EQ(d.Selection(), 0);
    EXPECT_EQ(ws.list.At(2).common.Mass, 7.0f);
    EXPECT_EQ(Names(ws.list).back(), u"New One");
}

// The CSV files: an export reads back as the same table; a file that cannot be written or read is
// named in a message and nothing is returned.
TEST_F(DocumentManyRowsTest, CsvFilesAreWrittenAndReadOrTheFailureIsSaid) {
    mods::WeaponDocument& d = Make(2);
    const std::u16string file = tmp.Internal("table.csv");
    ASSERT_TRUE(d.ExportCsv(file));
    EXPECT_EQ(d.ReadCsv(file), mods::ExportWeaponsCsv(ws.list));
    EXPECT_TRUE(prompts.Messages().empty());

    EXPECT_FALSE(d.ExportCsv(tmp.Internal("missing/table.csv")));
    EXPECT_FALSE(d.ReadCsv(tmp.Internal("missing.csv")).has_value());
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0].text.rfind(u"Unable to create ", 0), 0u);
    EXPECT_NE(prompts.Messages()[0].text.find(u"missing/table.csv"), std::u16string::npos);
    EXPECT_EQ(prompts.Messages()[1].text.rfind(u"Unable to open ", 0), 0u);
}

} // namespace
