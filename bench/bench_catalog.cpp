// Mounting a catalog of 50,000 entries and looking every entry up by name, beside the time it
// takes just to read the archive's directory bytes from the page cache.
//
// Goals: a mount within 3x the plain directory read; at least one million look-ups per second.
//
// A mount reads and checks the whole directory, decodes the names and builds the name index; the
// look-up figures are taken on a fresh mount each time (the mount itself is left out of the look-up
// timing, but shown with it in BM_MountAndLookupEveryEntry).

#include "files/Catalog.h"
#include "files/CatalogBuilder.h"
#include "files/FileManager.h"
#include "files/PathUtils.h"
#include "platform/FileIo.h"
#include "platform/HostPaths.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sv2::files;

constexpr int kEntries = 50000;

struct Fixture {
    std::filesystem::path folder;
    std::u16string archive;          // internal path
    std::int64_t directoryBytes = 0; // header and tables: everything before the data area
    std::vector<std::u16string> names;
    std::vector<std::u16string> extensions;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sv2-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        CatalogBuilder builder;
        const char16_t* exts[] = {u"INI", u"DAT", u"FX", u"LST"};
        for (int i = 0; i < kEntries; ++i) {
            std::string n = std::to_string(i);
            std::u16string num(n.begin(), n.end());
            std::string f = std::to_string(i / 50);
            std::u16string dir(f.begin(), f.end());
            std::u16string name = u"OBJECTS\\WEAPONS\\W" + dir + u"\\WEAPON_" + num + u"." + exts[i % 4];
            const std::string content = "[WeaponData]\r\nTypeName=W" + n + "\r\n";
            builder.AddFile(name, std::vector<std::uint8_t>(content.begin(), content.end()));
            ToUpperInPlace(name);
            names.push_back(name);
            extensions.emplace_back(exts[i % 4]);
        }
        archive = sv2::platform::ToInternalPath((folder / "BENCH.CAT").string());
        if (!builder.WriteTo(archive))
            std::abort();
        Catalog probe;
        if (!probe.ReadDirectory(archive))
            std::abort();
        directoryBytes = probe.Entry(0).offset;
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// The floor: one read of the directory bytes (header, entry and extension tables) into memory.
void BM_ReadDirectoryBytes(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(f.directoryBytes));
    for (auto _ : state) {
        const int fd = sv2::platform::OpenFileForReading(f.archive);
        std::size_t done = 0;
        while (done < buffer.size()) {
            const auto got = sv2::platform::ReadFromFile(fd, buffer.data() + done, buffer.size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        sv2::platform::CloseFile(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * f.directoryBytes);
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_ReadDirectoryBytes)->Unit(benchmark::kMillisecond);

// A mount alone: the directory read with the check of every record, the extensions, the names, the
// folders, the name index and the range filter.
void BM_MountCatalog(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        Catalog catalog;
        if (!catalog.ReadDirectory(f.archive))
            state.SkipWithError("mount failed");
        benchmark::DoNotOptimize(catalog.EntryCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * f.directoryBytes);
}
BENCHMARK(BM_MountCatalog)->Unit(benchmark::kMillisecond);

// Every entry looked up by its folder-qualified name on a freshly mounted catalog (the mount is not
// timed).
void BM_LookupEveryEntry(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::int64_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = std::make_unique<Catalog>();
        if (!catalog->ReadDirectory(f.archive))
            state.SkipWithError("mount failed");
        state.ResumeTiming();
        for (std::size_t i = 0; i < f.names.size(); ++i)
            found += catalog->FindFile(f.names[i], f.extensions[i], 1);
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
    if (found != static_cast<std::int64_t>(state.iterations()) * kEntries)
        state.SkipWithError("an entry was not found");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
}
BENCHMARK(BM_LookupEveryEntry)->Unit(benchmark::kMillisecond);

// A mount followed by every look-up, timed together.
void BM_MountAndLookupEveryEntry(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::int64_t found = 0;
    for (auto _ : state) {
        Catalog catalog;
        if (!catalog.ReadDirectory(f.archive))
            state.SkipWithError("mount failed");
        for (std::size_t i = 0; i < f.names.size(); ++i)
            found += catalog.FindFile(f.names[i], f.extensions[i], 1);
    }
    if (found != static_cast<std::int64_t>(state.iterations()) * kEntries)
        state.SkipWithError("an entry was not found");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
}
BENCHMARK(BM_MountAndLookupEveryEntry)->Unit(benchmark::kMillisecond);

// The same look-ups through the file manager (upper-casing, both passes, most-recently-used
// order), on one mount.
void BM_FileManagerExists(benchmark::State& state) {
    Fixture& f = TheFixture();
    fmgFileManagerClass fm;
    fm.Start();
    fm.MountCatalog(f.archive, 1);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const std::u16string& name : f.names)
            found += fm.Exists(name, kSourceCatalogsOnly);
    }
    if (found != static_cast<std::int64_t>(state.iterations()) * kEntries)
        state.SkipWithError("an entry was not found");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
    fm.Stop();
}
BENCHMARK(BM_FileManagerExists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
