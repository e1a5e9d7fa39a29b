// Loading and saving a large weapon-list INI file, beside inih parsing the same bytes and beside
// only reading the file. The file (about 20 MB: 10,000 sections of 60 keys, Windows-1252 text) and
// a UTF-16 copy of it are generated once per run in a temporary folder.

#include "WeaponIniText.h"
#include "ini/IniFile.h"
#include "platform/FileIo.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSections = 10000;
constexpr int kKeysPerSection = sv2::bench::kWeaponIniKeys;

struct BenchFiles {
    fs::path folder;
    fs::path ansi;
    fs::path utf16;
    std::u16string ansiInternal;
    std::u16string utf16Internal;
    std::u16string savedInternal;
    std::string ansiBytes;
    std::size_t utf16Size = 0;
};

std::u16string Internal(const fs::path& p) {
    std::u16string out = u"Z:";
    for (char c : p.string())
        out += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

BenchFiles& Files() {
    static BenchFiles files = [] {
        BenchFiles f;
        f.folder = fs::temp_directory_path() / ("sv2-bench-ini-" + std::to_string(::getpid()));
        fs::create_directories(f.folder);
        f.ansi = f.folder / "WeaponData.INI";
        f.utf16 = f.folder / "WeaponData16.INI";
        f.ansiBytes = sv2::bench::MakeWeaponIniText(kSections, kKeysPerSection);
        std::ofstream(f.ansi, std::ios::binary)
            .write(f.ansiBytes.data(), static_cast<std::streamsize>(f.ansiBytes.size()));
        // The UTF-16 copy: byte order mark, then each Windows-1252 byte's character.
        std::string wide = "\xFF\xFE";
        wide.reserve(f.ansiBytes.size() * 2 + 2);
        for (unsigned char c : f.ansiBytes) {
            char16_t u = c; // the generated text uses only Latin-1 letters outside ASCII
            wide += static_cast<char>(u & 0xFF);
            wide += static_cast<char>(u >> 8);
        }
        std::ofstream(f.utf16, std::ios::binary)
            .write(wide.data(), static_cast<std::streamsize>(wide.size()));
        f.utf16Size = wide.size();
        f.ansiInternal = Internal(f.ansi);
        f.utf16Internal = Internal(f.utf16);
        f.savedInternal = Internal(f.folder / "Saved.INI");
        return f;
    }();
    return files;
}

void ReadFile(benchmark::State& state, const std::u16string& path) {
    for (auto _ : state) {
        auto bytes = sv2::platform::ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ReadBytes_Ansi(benchmark::State& state) {
    ReadFile(state, Files().ansiInternal);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Files().ansiBytes.size()));
}
void BM_ReadBytes_Utf16(benchmark::State& state) {
    ReadFile(state, Files().utf16Internal);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Files().utf16Size));
}

// Reading into a buffer made once: the cost of the bytes alone, without fresh memory per read.
void ReadReused(benchmark::State& state, const std::u16string& path, std::size_t size) {
    std::vector<char> buffer(size + 1);
    for (auto _ : state) {
        const int fd = sv2::platform::OpenFileForReading(path);
        std::size_t got = 0;
        for (std::int64_t r;
             (r = sv2::platform::ReadFromFile(fd, buffer.data() + got, buffer.size() - got)) > 0;)
            got += static_cast<std::size_t>(r);
        sv2::platform::CloseFile(fd);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_ReadBytesReused_Ansi(benchmark::State& state) {
    ReadReused(state, Files().ansiInternal, Files().ansiBytes.size());
}
void BM_ReadBytesReused_Utf16(benchmark::State& state) {
    ReadReused(state, Files().utf16Internal, Files().utf16Size);
}

int CountKeys(void* user, const char*, const char*, const char*) {
    ++*static_cast<long*>(user);
    return 1;
}

void BM_Inih_Ansi(benchmark::State& state) {
    const std::string path = Files().ansi.string();
    long keys = 0;
    for (auto _ : state) {
        keys = 0;
        ini_parse(path.c_str(), CountKeys, &keys);
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
}

void BM_InihString_Ansi(benchmark::State& state) {
    long keys = 0;
    for (auto _ : state) {
        keys = 0;
        ini_parse_string(Files().ansiBytes.c_str(), CountKeys, &keys);
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
}

long CountDocumentKeys(const sv2::ini::IniFile& doc) {
    long keys = 0;
    for (const sv2::ini::IniSection* s : doc.Sections())
        keys += s->KeyCount();
    return keys;
}

// Page faults the process has taken so far: fresh memory costs the system one per page touched,
// time that the CPU column includes but an instruction count does not show.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Open only; closing the document is timed separately.
void Load(benchmark::State& state, const std::u16string& path) {
    long keys = 0;
    long faults = 0;
    for (auto _ : state) {
        const long before = MinorFaults();
        sv2::ini::IniFile doc;
        doc.Open(path, 0, 0, sv2::ini::IniFile::kReadExtraRoom);
        state.PauseTiming();
        faults += MinorFaults() - before;
        keys = CountDocumentKeys(doc);
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

void BM_IniFileLoad_Ansi(benchmark::State& state) {
    Load(state, Files().ansiInternal);
}
void BM_IniFileLoad_Utf16(benchmark::State& state) {
    Load(state, Files().utf16Internal);
}

void BM_IniFileLoadAndClose_Ansi(benchmark::State& state) {
    for (auto _ : state) {
        sv2::ini::IniFile doc;
        doc.Open(Files().ansiInternal, 0, 0, sv2::ini::IniFile::kReadExtraRoom);
        benchmark::DoNotOptimize(doc.SectionCount());
    }
}

// Saving a loaded document (under a new name in the same folder) again and again.
void BM_Save_Utf16(benchmark::State& state) {
    sv2::ini::IniFile doc;
    doc.Open(Files().utf16Internal, 0, 0, sv2::ini::IniFile::kReadExtraRoom);
    for (auto _ : state)
        if (doc.Save(Files().savedInternal) != 1)
            state.SkipWithError("save failed");
}

// Load, save under a new name in the same folder, close.
void BM_RoundTrip_Utf16(benchmark::State& state) {
    for (auto _ : state) {
        sv2::ini::IniFile doc;
        doc.Open(Files().utf16Internal, 0, 0, sv2::ini::IniFile::kReadExtraRoom);
        if (doc.Save(Files().savedInternal) != 1)
            state.SkipWithError("save failed");
    }
}

BENCHMARK(BM_ReadBytes_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesReused_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inih_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InihString_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniFileLoad_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniFileLoadAndClose_Ansi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytes_Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesReused_Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniFileLoad_Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip_Utf16)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real and CPU time per iteration so the ratios can be printed at the end.
// With --benchmark_repetitions the medians are used: the machine may be shared, and a median of
// several runs is far steadier than any one of them.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (median || (r.run_type == Run::RT_Iteration && r.iterations > 0 &&
                           !m_fromMedian.count(r.run_name.str())))
                times[r.run_name.str()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            if (median)
                m_fromMedian.insert(r.run_name.str());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Times> times;

private:
    std::set<std::string> m_fromMedian;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        const auto ia = reporter.times.find(a);
        const auto ib = reporter.times.find(b);
        if (ia != reporter.times.end() && ib != reporter.times.end() && ib->second.real > 0 &&
            ib->second.cpu > 0)
            std::printf("%-28s / %-22s = %.2f real, %.2f CPU\n", a, b, ia->second.real / ib->second.real,
                        ia->second.cpu / ib->second.cpu);
    };
    std::printf("\nFile: %.1f MB ANSI, %.1f MB UTF-16\n", Files().ansiBytes.size() / 1048576.0,
                Files().utf16Size / 1048576.0);
    ratio("BM_IniFileLoad_Ansi", "BM_Inih_Ansi");
    ratio("BM_IniFileLoadAndClose_Ansi", "BM_Inih_Ansi");
    ratio("BM_IniFileLoad_Ansi", "BM_ReadBytes_Ansi");
    ratio("BM_IniFileLoad_Utf16", "BM_ReadBytes_Utf16");
    ratio("BM_IniFileLoad_Ansi", "BM_ReadBytesReused_Ansi");
    ratio("BM_IniFileLoad_Utf16", "BM_ReadBytesReused_Utf16");
    ratio("BM_RoundTrip_Utf16", "BM_ReadBytes_Utf16");
    ratio("BM_RoundTrip_Utf16", "BM_ReadBytesReused_Utf16");
    std::error_code ec;
    fs::remove_all(Files().folder, ec);
    benchmark::Shutdown();
    return 0;
}
