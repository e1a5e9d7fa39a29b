// The edit dialogs' LoadFromRecord and StoreToRecord over a list of 10,000 bombs, missiles and
// cruise missiles, beside the time reading the same list from its bytes in memory takes. Opening
// and closing a dialog should cost no more than a few times reading the weapon.

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include "SteadyHeapMain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

using namespace sv2::weapons;
using namespace sv2::dialogs;

constexpr int kRecords = 10000;
constexpr std::array<std::int32_t, 3> kTypes = {kTypeBomb, kTypeMissile, kTypeCruiseMissile};

// Invented weapons with values in the fields the dialogs show, some of them flags that make the
// dialogs load their conditional boxes (cluster warheads, sustainers, lofted profiles).
std::unique_ptr<WeaponRecord> Weapon(int i) {
    const std::int32_t type = kTypes[static_cast<std::size_t>(i) % kTypes.size()];
    std::unique_ptr<WeaponRecord> r = NewRecord(type);
    std::u16string name = u"Bench weapon ";
    for (const char c : std::to_string(i))
        name += static_cast<char16_t>(c);
    SetFieldText(r->common.TypeName, name);
    SetFieldText(r->common.FullName, name + u" with a longer full name");
    SetFieldText(r->common.NationName, u"Invented Republic");
    SetFieldText(r->common.ModelName, u"bench_model");
    r->common.Mass = 100.0f + static_cast<float>(i) * 0.37f;
    r->common.Diameter = 0.3f;
    r->common.Length = 2.5f;
    r->common.DragArea = 1.0f;
    r->common.StartYear = 1970;
    r->common.EndYear = 2000;
    r->common.AttachmentType = 0x1 | 0x20;
    GuidedPart& g = r->Guided();
    g.WarheadType = i % 16;
    g.Explosives = 50.0f + static_cast<float>(i % 100);
    g.ClusterBomblets = 20;
    g.GuidanceType = static_cast<std::int16_t>(type == kTypeBomb ? 5 : i % 14);
    g.SeekerRange = 8000.0f + static_cast<float>(i);
    g.ReleaseAnimationID = i % 3 - 1;
    if (type != kTypeBomb) {
        MotorPart& m = r->Motor();
        m.CapabilityFlags = kCapSustainer | (i % 2 == 0 ? kCapLoftedProfile : 0u);
        m.Duration = 30.0f;
        m.SustainerDuration = 12.5f;
        SetFieldText(m.BoosterEffectName, u"booster_fx");
        SetFieldText(m.SustainerEffectName, u"sustainer_fx");
    }
    DeriveValues(*r);
    return r;
}

struct Fixture {
    Fixture() {
        for (int i = 0; i < kRecords; ++i)
            list.Append(Weapon(i));
        bytes = SerializeWeaponList(list);
        for (const std::int32_t type : kTypes)
            dialogs[static_cast<std::size_t>(type)] = MakeEditDialog(type);
    }
    EditDialog& DialogOf(const WeaponRecord& record) {
        return *dialogs[static_cast<std::size_t>(record.Type())];
    }

    WeaponList list;
    std::vector<std::uint8_t> bytes;
    std::array<std::unique_ptr<EditDialog>, kTypeCount> dialogs;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Reading the list from its bytes: what every dialog run is measured against.
void BM_ReadList(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        WeaponArray array;
        const ListFileResult result = ParseWeaponList(f.bytes, array, 0);
        benchmark::DoNotOptimize(result.recordsRead);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

// Opening every weapon in its dialog and pressing OK without a change.
void BM_LoadStoreUnchanged(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        for (WeaponRecord* record : f.list) {
            EditDialog& dialog = f.DialogOf(*record);
            dialog.LoadFromRecord(*record);
            benchmark::DoNotOptimize(dialog.StoreToRecord(*record));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadStoreUnchanged)->Unit(benchmark::kMillisecond);

// The same with one box typed, so that StoreToRecord writes every field and runs the derived step.
void BM_LoadEditStore(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        for (WeaponRecord* record : f.list) {
            EditDialog& dialog = f.DialogOf(*record);
            dialog.LoadFromRecord(*record);
            dialog.Values().SetText(kMassBox, u"250.5");
            benchmark::DoNotOptimize(dialog.StoreToRecord(*record));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadEditStore)->Unit(benchmark::kMillisecond);

// Also showing every box's text, as a window does when it opens.
void BM_LoadShowEditStore(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        for (WeaponRecord* record : f.list) {
            EditDialog& dialog = f.DialogOf(*record);
            dialog.LoadFromRecord(*record);
            for (const ControlSpec* spec : dialog.Template().Controls())
                benchmark::DoNotOptimize(dialog.Values().Text(spec->id).size());
            benchmark::DoNotOptimize(dialog.Enabled().IsEnabled(kMassBox));
            dialog.Values().SetText(kMassBox, u"250.5");
            benchmark::DoNotOptimize(dialog.StoreToRecord(*record));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadShowEditStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return sv2::bench::RunWithSteadyHeap(argc, argv);
}
