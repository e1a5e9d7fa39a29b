// Loading and saving a large weapon-list INI file, beside inih parsing the same bytes and beside
// only reading the file. The file (about 20 MB: 10,000 sections of 60 keys, Windows-1252 text) and
// a UTF-16 copy of it are generated once per run in a temporary folder.

#include "ini/IniFile.h"
#include "platform/FileIo.h"

#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSections = 10000;
constexpr int kKeysPerSection = 60;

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

// A list file shaped like the game's: numbered sections, typical keys and values, a comment now
// and then, Windows-1252 letters in names.
std::string MakeAnsiText() {
    static const char* const kKeys[] = {
        "TypeName",    "FullName",        "Mass",           "Length",       "Diameter",
        "Span",        "DragCoef",        "LiftCoef",       "MaxSpeed",     "MaxRange",
        "MinRange",    "MaxAltitude",     "MinAltitude",    "WarheadMass",  "ExplosiveMass",
        "FuseDelay",   "ArmingTime",      "BlastRadius",    "FragRadius",   "GuidanceType",
        "SeekerType",  "SeekerFOV",       "SeekerRange",    "LockTime",     "MaxTurnRate",
        "MaxG",        "BurnTime",        "Thrust",         "BoostTime",    "BoostThrust",
        "SustainTime", "SustainThrust",   "MotorMass",      "FuelMass",     "Impulse",
        "SmokeTrail",  "BoosterPosition", "NozzlePosition", "Attachment",   "StationClass",
        "RackType",    "Quantity",        "Cost",           "Availability", "Country",
        "Year",        "Flags",           "ModelName",      "SkinName",     "SoundFire",
        "SoundFly",    "EffectHit",       "EffectMiss",     "CraterSize",   "DamageType",
        "ArmorPierce", "Accuracy",        "Reliability",    "CEP",          "Notes",
    };
    static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == kKeysPerSection);
    std::string out;
    out.reserve(21u << 20);
    out += "; Weapon list\r\n";
    char line[256];
    for (int s = 1; s <= kSections; ++s) {
        std::snprintf(line, sizeof line, "[WeaponData%03d]\r\n", s);
        out += line;
        for (int k = 0; k < kKeysPerSection; ++k) {
            const int v = s * 131 + k * 17;
            switch (k % 6) {
            case 0:
                std::snprintf(line, sizeof line,
                              "%s=Arme n\xB0%d \xE9quip\xE9\x65 AGM-%d, \xE0 guidage laser\r\n", kKeys[k], s,
                              v % 999);
                break;
            case 1:
                std::snprintf(line, sizeof line, "%s=%d.%06d\r\n", kKeys[k], v % 5000, (v * 7) % 1000000);
                break;
            case 2:
                std::snprintf(line, sizeof line, "%s = %d.%06d\r\n", kKeys[k], v % 100000,
                              (v * 13) % 1000000);
                break;
            case 3:
                std::snprintf(line, sizeof line, "%s=%d.%06d,%d.%06d,-%d.%06d\r\n", kKeys[k], v % 10,
                              v % 1000000, v % 7, (v * 3) % 1000000, v % 3, (v * 11) % 1000000);
                break;
            case 4:
                std::snprintf(line, sizeof line, "%s=0x%08x\r\n", kKeys[k],
                              static_cast<unsigned>(v * 2654435761u));
                break;
            default:
                if (v & 1)
                    std::snprintf(line, sizeof line, "%s=%s\r\n", kKeys[k], (v & 2) ? "TRUE" : "FALSE");
                else
                    std::snprintf(line, sizeof line, "%s=Objects\\Weapons\\AGM%d\\model.lod\r\n", kKeys[k],
                                  v % 999);
                break;
            }
            out += line;
        }
        if (s % 50 == 0)
            out += "; ---- next block ----\r\n";
        out += "\r\n";
    }
    return out;
}

BenchFiles& Files() {
    static BenchFiles files = [] {
        BenchFiles f;
        f.folder = fs::temp_directory_path() / ("sv2-bench-ini-" + std::to_string(::getpid()));
        fs::create_directories(f.folder);
        f.ansi = f.folder / "WeaponData.INI";
        f.utf16 = f.folder / "WeaponData16.INI";
        f.ansiBytes = MakeAnsiText();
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

// Open only; closing the document is timed separately.
void Load(benchmark::State& state, const std::u16string& path) {
    long keys = 0;
    for (auto _ : state) {
        sv2::ini::IniFile doc;
        doc.Open(path, 0, 0, sv2::ini::IniFile::kReadExtraRoom);
        state.PauseTiming();
        keys = CountDocumentKeys(doc);
        doc.Close();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(keys);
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

// Keeps each benchmark's real time per iteration so the ratios can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        const auto ia = reporter.times.find(a);
        const auto ib = reporter.times.find(b);
        if (ia != reporter.times.end() && ib != reporter.times.end() && ib->second > 0)
            std::printf("%-28s / %-22s = %.2f\n", a, b, ia->second / ib->second);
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
