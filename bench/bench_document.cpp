// One-row commands of the editing document on 1,000 and 100,000 weapons, next to the floor of an
// ordered list of pointers: one insert and one erase in the middle of a std::vector. Each command
// must cost at most twice that floor at 100,000 weapons, and none may copy a record it does not
// change (a move is a rotate of pointers).
//
// Also the State against stock of every row of 100,000 weapons next to one pass of the record
// comparison over the same pairs (goal: at most 2x): the look-up of each stock weapon by name,
// ignoring case, must cost little next to comparing the records.

#include "SteadyHeapMain.h"
#include "mods/ModWorkspace.h"
#include "mods/StockComparison.h"
#include "mods/WeaponDocument.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sv2;

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    auto r = weapons::NewRecord(i % 8);
    std::string digits = "W";
    digits += std::to_string(i);
    weapons::SetFieldText(r->common.TypeName, std::u16string(digits.begin(), digits.end()));
    r->common.Mass = static_cast<float>(i);
    return r;
}

struct Fixture {
    explicit Fixture(int count) {
        for (int i = 0; i < count; ++i)
            workspace.list.Append(MakeWeapon(i));
        document = std::make_unique<mods::WeaponDocument>(workspace, mods::EditorSettings{});
    }
    mods::ModWorkspace workspace;
    std::unique_ptr<mods::WeaponDocument> document;
};

void BM_VectorInsertEraseFloor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<int*> pointers(n, nullptr);
    int spare = 1;
    for (auto _ : state) {
        pointers.insert(pointers.begin() + static_cast<std::ptrdiff_t>(n / 2), &spare);
        pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(n / 2));
        benchmark::DoNotOptimize(pointers.data());
    }
}

// Down ten rows and back up from the middle.
void BM_MoveDownAndUp(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const int middle = f.document->Count() / 2;
    for (auto _ : state) {
        f.document->MoveDown(middle, 10);
        f.document->MoveUp(middle + 10, 10);
    }
}

// A copy of the middle row appended, then deleted again from the end.
void BM_CopyThenDeleteLast(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const int middle = f.document->Count() / 2;
    for (auto _ : state) {
        f.document->Copy(middle);
        f.document->Delete(f.document->Count() - 1);
    }
}

// The middle row deleted, then the last row copied to keep the count: a delete in the middle.
void BM_DeleteMiddleThenCopyLast(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const int middle = f.document->Count() / 2;
    for (auto _ : state) {
        f.document->Delete(middle);
        f.document->Copy(f.document->Count() - 1);
    }
}

// The middle row replaced by an edited copy (what an edit dialog's OK hands over).
void BM_ReplaceRecord(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    const int middle = f.document->Count() / 2;
    float mass = 0.0f;
    for (auto _ : state) {
        auto edited = weapons::CopyRecord(f.document->At(middle));
        edited->common.Mass = (mass += 1.0f);
        f.document->ReplaceRecord(middle, std::move(edited));
    }
}

// A list whose every weapon has a stock namesake. One in four differs in its last byte, which no
// weapon INI file carries as such (reserved bytes, or a float's digits past the six decimals the
// writer prints): the comparison reads the whole record, then compares what a save would write,
// and finds the weapon Stock. That is the slowest way to an answer, and the way of every mod
// weapon loaded from its INI file that the modder left as it was. A stock array holds at most
// 32,768 weapons, so the list's 100,000 rows are four rounds of 25,000 stock weapons.
constexpr int kStockCount = 25000;
struct AgainstStock {
    explicit AgainstStock(int count) {
        for (int i = 0; i < kStockCount; ++i) {
            auto stockRecord = MakeWeapon(i);
            stock.Append(stockRecord);
        }
        for (int i = 0; i < count; ++i) {
            auto record = weapons::CopyRecord(*stock.At(i % kStockCount));
            if (i % 4 == 0)
                record->bytes[weapons::RecordSize(record->Type()) - 1] ^= 1;
            list.Append(std::move(record));
        }
    }
    weapons::WeaponList list;
    weapons::WeaponArray stock;
};

// The floor: each record compared with its stock record, the pairs known in advance.
void BM_RecordComparisonPass(benchmark::State& state) {
    AgainstStock data(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int equal = 0;
        int i = 0;
        for (const weapons::WeaponRecord* record : data.list)
            equal += weapons::RecordsEqual(*record, *data.stock.At(i++ % kStockCount));
        benchmark::DoNotOptimize(equal);
    }
}

// The State column's question for every row: find the stock weapon by name, then compare.
void BM_StockStateOfEveryRow(benchmark::State& state) {
    AgainstStock data(static_cast<int>(state.range(0)));
    const mods::StockComparison comparison(data.stock);
    for (auto _ : state) {
        int changed = 0;
        for (const weapons::WeaponRecord* record : data.list)
            changed += comparison.StateOf(*record) == mods::StockState::Changed;
        benchmark::DoNotOptimize(changed);
        state.counters["changed"] = changed;
    }
}

BENCHMARK(BM_RecordComparisonPass)->Arg(100000);
BENCHMARK(BM_StockStateOfEveryRow)->Arg(100000);
BENCHMARK(BM_VectorInsertEraseFloor)->Arg(1000)->Arg(100000);
BENCHMARK(BM_MoveDownAndUp)->Arg(1000)->Arg(100000);
BENCHMARK(BM_CopyThenDeleteLast)->Arg(1000)->Arg(100000);
BENCHMARK(BM_DeleteMiddleThenCopyLast)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ReplaceRecord)->Arg(1000)->Arg(100000);

} // namespace

int main(int argc, char** argv) {
    return sv2::bench::RunWithSteadyHeap(argc, argv);
}
