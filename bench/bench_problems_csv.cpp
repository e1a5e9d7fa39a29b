// The problem checks and the CSV table on 100,000 weapons of all eight types, each next to the
// floor it is held to:
// - checking every rule (ProblemChecker::CheckAll) at most 3x one pass that reads every field of
//   every record through the field descriptors (BM_FieldPassFloor);
// - re-checking after a one-weapon change (RowChanged) at most 2x checking that weapon alone
//   (CheckWeapon: BM_CheckOneWeapon);
// - reading a CSV export back (PlanCsvImport) at most 3x writing it (ExportWeaponsCsv).

#include "SteadyHeapMain.h"
#include "mods/ProblemChecker.h"
#include "mods/ProblemRules.h"
#include "mods/WeaponCsv.h"
#include "weapons/DerivedValues.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponRecord.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace sv2;

constexpr int kWeapons = 100000;

// A plausible weapon: every type, names of modders' length, sizes above zero, service years in
// order, so that the checks find what a real mod has (a few problems, not one per field).
std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    const std::int32_t type = i % weapons::kTypeCount;
    auto r = weapons::NewRecord(type);
    const std::string name = "Weapon-" + std::to_string(i);
    weapons::SetFieldText(r->common.TypeName, std::u16string(name.begin(), name.end()));
    weapons::SetFieldText(r->common.FullName, u"A weapon of the benchmark's own making");
    r->common.Mass = 50.0f + static_cast<float>(i % 900);
    r->common.Diameter = 0.1f + static_cast<float>(i % 7) * 0.05f;
    r->common.Length = 1.0f + static_cast<float>(i % 5);
    r->common.StartYear = 1950;
    r->common.EndYear = static_cast<std::int16_t>(1960 + i % 60);
    r->common.Availability = static_cast<std::int16_t>(i % 4);
    if (type == weapons::kTypeRocketPod) {
        r->rocketPod.NumRockets = 1 + i % 32;
        r->rocketPod.ROF = 10.0f;
    }
    if (type == weapons::kTypeRack)
        r->common.StationClass = 8;
    if (type == weapons::kTypeCruiseMissile)
        r->cruiseMissile.guided.GuidanceType = 7;
    weapons::DeriveValues(*r);
    return r;
}

const weapons::WeaponList& List() {
    static const weapons::WeaponList list = [] {
        weapons::WeaponList made;
        made.Reserve(kWeapons);
        for (int i = 0; i < kWeapons; ++i)
            made.Append(MakeWeapon(i));
        return made;
    }();
    return list;
}

// Reads every field of every record, as any check must at least do once.
void BM_FieldPassFloor(benchmark::State& state) {
    const weapons::WeaponList& list = List();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const weapons::WeaponRecord* r : list) {
            for (const weapons::FieldDescriptor& field : weapons::RecordFields(r->Type())) {
                switch (field.kind) {
                case weapons::FieldKind::Text:
                    sum += weapons::FieldTextOf(*r, field).size();
                    break;
                case weapons::FieldKind::Int16:
                    sum += static_cast<std::uint64_t>(weapons::FieldInt16(*r, field));
                    break;
                case weapons::FieldKind::Int32:
                    sum += static_cast<std::uint64_t>(weapons::FieldInt32(*r, field));
                    break;
                case weapons::FieldKind::UInt32:
                    sum += weapons::FieldUInt32(*r, field);
                    break;
                case weapons::FieldKind::Float:
                case weapons::FieldKind::Vector3:
                    for (std::uint32_t i = 0;
                         i < (field.kind == weapons::FieldKind::Float ? 1u : 3u * field.count); ++i) {
                        std::uint32_t bits;
                        const float value = weapons::FieldFloat(*r, field, i);
                        std::memcpy(&bits, &value, sizeof bits);
                        sum += bits;
                    }
                    break;
                case weapons::FieldKind::Bytes:
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_CheckAll(benchmark::State& state) {
    const weapons::WeaponList& list = List();
    mods::ProblemChecker checker;
    for (auto _ : state) {
        checker.CheckAll(list);
        benchmark::DoNotOptimize(checker.RowCount());
    }
    state.counters["problems"] = checker.ProblemCount();
}

// The weapon in the middle, its mass changed back and forth.
void BM_CheckOneWeapon(benchmark::State& state) {
    weapons::WeaponList list;
    list.Append(MakeWeapon(kWeapons / 2));
    std::vector<mods::Problem> problems;
    int step = 0;
    for (auto _ : state) {
        list.At(0).common.Mass = (++step % 2) ? 100.0f : 200.0f;
        problems.clear();
        mods::CheckWeapon(list.At(0), problems);
        benchmark::DoNotOptimize(problems.data());
    }
}

void BM_RecheckAfterChange(benchmark::State& state) {
    weapons::WeaponList list;
    list.Reserve(kWeapons);
    for (int i = 0; i < kWeapons; ++i)
        list.Append(MakeWeapon(i));
    mods::ProblemChecker checker;
    checker.CheckAll(list);
    const int row = kWeapons / 2;
    int step = 0;
    for (auto _ : state) {
        list.At(row).common.Mass = (++step % 2) ? 100.0f : 200.0f;
        checker.RowChanged(list, row);
        benchmark::DoNotOptimize(checker.RowCount());
    }
}

// A rename moves the weapon between two name counts.
void BM_RecheckAfterRename(benchmark::State& state) {
    weapons::WeaponList list;
    list.Reserve(kWeapons);
    for (int i = 0; i < kWeapons; ++i)
        list.Append(MakeWeapon(i));
    mods::ProblemChecker checker;
    checker.CheckAll(list);
    const int row = kWeapons / 2;
    int step = 0;
    for (auto _ : state) {
        weapons::SetFieldText(list.At(row).common.TypeName, (++step % 2) ? u"Renamed" : u"Weapon-50000");
        checker.RowChanged(list, row);
        benchmark::DoNotOptimize(checker.RowCount());
    }
}

void BM_CsvExport(benchmark::State& state) {
    const weapons::WeaponList& list = List();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = mods::ExportWeaponsCsv(list);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The export of the same list read back against it: every cell parsed, matched and compared.
void BM_CsvImport(benchmark::State& state) {
    const weapons::WeaponList& list = List();
    const std::string csv = mods::ExportWeaponsCsv(list);
    for (auto _ : state) {
        const mods::CsvImportPlan plan = mods::PlanCsvImport(list, csv, false);
        if (!plan.Ok() || !plan.changes.empty())
            state.SkipWithError("the export did not read back unchanged");
        benchmark::DoNotOptimize(plan.changes.data());
    }
}

BENCHMARK(BM_FieldPassFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOneWeapon);
BENCHMARK(BM_RecheckAfterChange);
BENCHMARK(BM_RecheckAfterRename);
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return sv2::bench::RunWithSteadyHeap(argc, argv);
}
