// Reading a large weapon list INI file into records, beside the bare document load of the same
// file: the reader's own work (typed look-ups, derived values, records) should cost no more than
// the load itself.

#include "ini/IniFile.h"
#include "platform/HostPaths.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponTables.h"

#include "SteadyHeapMain.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace sv2::weapons;

constexpr int kWeapons = 10000;

// A list INI file of kWeapons weapons of every type, written once by the project's own writer.
class ListFixture {
public:
    ListFixture() {
        m_folder =
            std::filesystem::temp_directory_path() / ("sv2-bench-weapon-ini-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        WeaponList list;
        for (int i = 0; i < kWeapons; ++i) {
            auto r = NewRecord(i % kTypeCount);
            const std::string name = "Weapon " + std::to_string(i);
            SetFieldText(r->common.TypeName, std::u16string(name.begin(), name.end()));
            SetFieldText(r->common.FullName, u"A weapon with a longer display name");
            r->common.Mass = 100.0f + static_cast<float>(i);
            r->common.Diameter = 0.25f;
            r->common.Length = 3.5f;
            r->common.AttachmentType = 0x7;
            if (r->Type() == kTypeRocketPod)
                r->rocketPod.NumRockets = 19;
            if (r->Type() == kTypeRack) {
                r->common.StationClass = 8;
                r->rack.NumWeapons = 3;
            }
            DeriveValues(*r);
            list.Append(std::move(r));
        }
        m_path = sv2::platform::ToInternalPath((m_folder / "Bench.INI").string());
        if (WriteWeaponIniFile(m_path, list) != 1)
            m_path.clear();
    }
    ~ListFixture() {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    [[nodiscard]] const std::u16string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::u16string m_path;
};

const ListFixture& Fixture() {
    static const ListFixture fixture;
    return fixture;
}

void BM_IniFileLoad(benchmark::State& state) {
    const std::u16string& path = Fixture().Path();
    if (path.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    for (auto _ : state) {
        sv2::ini::IniFile doc;
        doc.Open(path);
        benchmark::DoNotOptimize(doc.SectionCount());
        doc.Close();
    }
    state.SetItemsProcessed(state.iterations() * kWeapons);
}
BENCHMARK(BM_IniFileLoad)->Unit(benchmark::kMillisecond);

void BM_ReadWeaponList(benchmark::State& state) {
    const std::u16string& path = Fixture().Path();
    if (path.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    for (auto _ : state) {
        WeaponList list;
        ReadWeaponList(list, path);
        state.PauseTiming(); // freeing the records is not part of reading them
        if (list.Count() != kWeapons)
            state.SkipWithError("wrong number of weapons read");
        list.Free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWeapons);
}
BENCHMARK(BM_ReadWeaponList)->Unit(benchmark::kMillisecond);

// The reader's own share: every weapon of a document loaded outside the timing (the document's
// look-up indexes are built by these reads, as in a real read).
void BM_ReadWeaponsFromLoadedDocument(benchmark::State& state) {
    const std::u16string& path = Fixture().Path();
    if (path.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    std::vector<std::unique_ptr<WeaponRecord>> records;
    records.reserve(kWeapons);
    for (auto _ : state) {
        state.PauseTiming();
        sv2::ini::IniFile doc;
        doc.Open(path);
        state.ResumeTiming();
        for (int number = 1; number <= kWeapons; ++number)
            records.push_back(ReadWeapon(doc, number));
        state.PauseTiming();
        records.clear();
        doc.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWeapons);
}
BENCHMARK(BM_ReadWeaponsFromLoadedDocument)->Unit(benchmark::kMillisecond);

} // namespace

// Each read allocates and frees about 10,000 records; see SteadyHeapMain.h.
int main(int argc, char** argv) {
    return sv2::bench::RunWithSteadyHeap(argc, argv);
}
