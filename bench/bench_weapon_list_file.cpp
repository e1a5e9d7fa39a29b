// Reading and writing a weapon list of 10,000 mixed records, each beside the time the same bytes
// take to read or write without any parsing or building.

#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include "SteadyHeapMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace sv2::weapons;
namespace fs = std::filesystem;

constexpr int kRecords = 10000;

void FillList(WeaponList& list) {
    for (int i = 0; i < kRecords; ++i) {
        auto record = NewRecord(i % kTypeCount);
        std::u16string name = u"Weapon ";
        for (char c : std::to_string(i))
            name += static_cast<char16_t>(c);
        SetFieldText(record->common.TypeName, name);
        record->common.Mass = 10.0f + static_cast<float>(i);
        record->common.Diameter = 0.3f;
        record->common.Length = 2.0f;
        record->common.DragArea = 1.0f;
        DeriveValues(*record);
        list.Append(std::move(record));
    }
}

struct Fixture {
    Fixture() {
        dir = fs::temp_directory_path() / ("sv2-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        FillList(list);
        bytes = SerializeWeaponList(list);
        listPath = sv2::platform::ToInternalPath((dir / "WeaponData.dat").string());
        rawPath = sv2::platform::ToInternalPath((dir / "Raw.dat").string());
        sv2::platform::WriteFileAtomically(listPath, bytes);
        manager.Start();
        sv2::framework::gFileManager = &manager;
        manager.ChangeDirectory(sv2::platform::ToInternalPath(dir.string()));
    }
    ~Fixture() {
        sv2::framework::gFileManager = nullptr;
        manager.Stop();
        fs::remove_all(dir);
    }

    fs::path dir;
    WeaponList list;
    std::vector<std::uint8_t> bytes;
    std::u16string listPath;
    std::u16string rawPath;
    sv2::files::fmgFileManagerClass manager;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Read WeaponData.dat of the file manager's current directory through it into 10,000 records.
void BM_ReadListFile(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        WeaponArray array;
        if (ReadWeaponListFile(1, array, 0) != 1 || array.Count() != kRecords)
            state.SkipWithError("list file did not read back");
        benchmark::DoNotOptimize(array.At(0));
        // Freeing the records is not part of reading them (the editor keeps a list for the whole
        // session); timing it would mostly time the allocator handing memory back to the system.
        state.PauseTiming();
        array.Free();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

// The same bytes through the same file manager, into one buffer.
void BM_ReadSameBytes(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        const int handle = f.manager.Open(kWeaponListFileName, 1);
        std::vector<std::uint8_t> data(f.bytes.size());
        const int got = f.manager.Read(handle, data.data(), static_cast<int>(data.size()));
        f.manager.Close(handle);
        if (got != static_cast<int>(data.size()))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(data.data());
        state.PauseTiming();
        data = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond);

// Parsing alone, from bytes already in memory.
void BM_ParseOnly(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        WeaponArray array;
        ParseWeaponList(f.bytes, array, 0);
        benchmark::DoNotOptimize(array.At(0));
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Serialise the 10,000 records and replace the file (temporary file, flush, rename).
void BM_WriteListFile(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        if (WriteWeaponListFile(f.listPath, f.list) != 1)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_WriteListFile)->Unit(benchmark::kMillisecond);

// The same bytes written the same safe way.
void BM_WriteSameBytes(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        if (!sv2::platform::WriteFileAtomically(f.rawPath, f.bytes))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.bytes.size()));
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes with a plain stdio write, no flush to disk (for scale only).
void BM_WriteSameBytesUnsynced(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string host = (f.dir / "Plain.dat").string();
    for (auto _ : state) {
        std::FILE* file = std::fopen(host.c_str(), "wb");
        std::fwrite(f.bytes.data(), 1, f.bytes.size(), file);
        std::fclose(file);
    }
}
BENCHMARK(BM_WriteSameBytesUnsynced)->Unit(benchmark::kMillisecond);

} // namespace

// Each iteration frees 20 MB of records; see SteadyHeapMain.h.
int main(int argc, char** argv) {
    return sv2::bench::RunWithSteadyHeap(argc, argv);
}
