// The mod workflow on large mods: counting and loading a mod of 7,000 weapons (5,000 weapon
// folders over a 3,000-weapon stock list) and one of 100,000 weapons, on one thread and on the
// load's default pool, next to the plain cost of reading every file they touch once on one thread
// (each load reports its time as a ratio of that read, measured in the same run: "xRead"); the
// counts of the folder list for 50 saved games; and saving after 20 changes at 1,000 and 5,000
// weapons, whose cost must grow no faster than the weapon count; and finishing the journal of a killed save,
// next to the plain renames it makes; and the peak memory of the 100,000-weapon load against the
// bytes of its files, and what is left of it once the workspace is destroyed.

#include "ProcessMemory.h"
#include "files/FileManager.h"
#include "files/FolderUtils.h"
#include "framework/SaveChangesPrompt.h"
#include "framework/ServicePointers.h"
#include "mods/ModLoader.h"
#include "mods/ModSaver.h"
#include "mods/ModWorkspace.h"
#include "mods/SaveJournal.h"
#include "mods/SavedGameListing.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sv2;

std::unique_ptr<weapons::WeaponRecord> MakeWeapon(int i) {
    auto r = weapons::NewRecord(i % 8);
    const std::string digits = std::to_string(i);
    const std::u16string name = u"Stock" + std::u16string(digits.begin(), digits.end());
    weapons::SetFieldText(r->common.TypeName, name);
    weapons::SetFieldText(r->common.FullName, name + u" full name");
    r->common.Mass = 100.0f + static_cast<float>(i % 900);
    r->common.Diameter = 0.3f;
    r->common.Length = 3.0f;
    r->common.DragArea = 1.0f;
    weapons::DeriveValues(*r);
    return r;
}

// A started file manager installed as the program's one, and a temporary folder, for the whole run.
struct Environment {
    fs::path root;
    files::fmgFileManagerClass fm;

    Environment() {
        root = fs::temp_directory_path() / ("sv2-bench-mod-" + std::to_string(::getpid()));
        fs::create_directories(root);
        fm.Start();
        framework::gFileManager = &fm;
    }
    ~Environment() {
        fm.Stop();
        framework::gFileManager = nullptr;
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Environment& Env() {
    static Environment env;
    return env;
}

// A mod tree: <root>/<name>/Objects/Weapons holding `folders` weapon folders. The first
// `overrides` folders carry names of stock weapons (in upper case), the rest are new weapons.
// The data file bytes are written once by the weapon writer and copied, which keeps building a
// few thousand folders quick.
struct ModTree {
    fs::path savedGame;
    std::vector<std::unique_ptr<weapons::WeaponRecord>> stock;
};

ModTree BuildMod(const std::string& name, int stockCount, int folders, int overrides) {
    ModTree tree;
    tree.savedGame = Env().root / name;
    const fs::path weaponsFolder = tree.savedGame / "Objects" / "Weapons";
    fs::create_directories(weaponsFolder);
    for (int i = 0; i < stockCount; ++i)
        tree.stock.push_back(MakeWeapon(i));

    const fs::path sample = Env().root / (name + "-sample_data.INI");
    {
        weapons::WeaponList one;
        one.Append(MakeWeapon(7));
        weapons::WriteWeaponIniFile(platform::ToInternalPath(sample.string()), one);
    }
    std::ifstream in(sample, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int i = 0; i < folders; ++i) {
        const std::string folder =
            i < overrides ? "STOCK" + std::to_string(i * 3) : "New" + std::to_string(i);
        fs::create_directories(weaponsFolder / folder);
        std::ofstream(weaponsFolder / folder / (folder + ".INI"), std::ios::binary)
            << "[WeaponData]\r\nObjectFullName=" << folder << "\r\nObjectDataFile=" << folder
            << "_data.INI\r\n";
        std::ofstream(weaponsFolder / folder / (folder + "_data.INI"), std::ios::binary) << data;
    }
    return tree;
}

void FillStock(mods::ModWorkspace& ws, const ModTree& tree) {
    ws.stock.Free();
    for (const auto& r : tree.stock) {
        auto copy = weapons::CopyRecord(*r);
        ws.stock.Append(copy);
    }
}

const ModTree& LargeMod() {
    static const ModTree tree = BuildMod("large", 3000, 5000, 1000);
    return tree;
}

// 100,000 weapons: 3,000 stock weapons, 1,000 of them overridden, and 97,000 new ones. Every
// folder is read; the editor's weapon array holds at most 32,768 of them, and the load names the
// folders it could not hold.
const ModTree& HugeMod() {
    static const ModTree tree = BuildMod("huge", 3000, 98000, 1000);
    return tree;
}

// 50 saved games of 2,000 weapon folders each, as the folder list counts them at start. They
// share one Objects folder through links, which the count reads anew for each.
struct SavedGames {
    fs::path root;
    ModTree shared;
    std::vector<fs::path> games;
};
const SavedGames& FiftySavedGames() {
    static const SavedGames games = [] {
        SavedGames g;
        g.shared = BuildMod("fifty-shared", 3000, 2000, 500);
        g.root = Env().root / "fifty";
        for (int i = 0; i < 50; ++i) {
            const fs::path game = g.root / ("Game" + std::to_string(i));
            fs::create_directories(game);
            fs::create_directory_symlink(g.shared.savedGame / "Objects", game / "Objects");
            g.games.push_back(game);
        }
        return g;
    }();
    return games;
}

// What loading cannot avoid: listing each weapons folder and reading each folder's two files, on
// one thread, by plain system calls.
std::size_t ReadEveryFileTouched(const fs::path& savedGame) {
    static std::vector<char> buffer(1 << 16);
    std::size_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(savedGame / "Objects" / "Weapons")) {
        const std::string folder = entry.path().filename().string();
        for (const std::string& file : {folder + ".INI", folder + "_data.INI"}) {
            const int fd = ::open((entry.path() / file).c_str(), O_RDONLY);
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
                bytes += static_cast<std::size_t>(n);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return bytes;
}

// Seconds of the fastest of three runs of f.
template <typename F> double Fastest(F&& f) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs the timed loop and reports its fastest iteration against the read of every file.
template <typename F> void RunAgainstRead(benchmark::State& state, double readSeconds, F&& iteration) {
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        iteration();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["readMs"] = readSeconds * 1e3;
    state.counters["bestMs"] = best * 1e3;
    state.counters["xRead"] = best / readSeconds;
}

// Argument: the load's threads (1, or 0 for the default pool).
void BM_CountModWeapons(benchmark::State& state) {
    const ModTree& tree = LargeMod();
    mods::ModWorkspace ws;
    FillStock(ws, tree);
    const std::u16string savedGame = platform::ToInternalPath(tree.savedGame.string());
    const auto threads = static_cast<unsigned>(state.range(0));
    const double read = Fastest([&] { benchmark::DoNotOptimize(ReadEveryFileTouched(tree.savedGame)); });
    int count = 0;
    RunAgainstRead(state, read, [&] {
        benchmark::DoNotOptimize(count = mods::CountModWeapons(savedGame, ws.stock, threads));
    });
    state.counters["weapons"] = count;
}
BENCHMARK(BM_CountModWeapons)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CountFiftySavedGames(benchmark::State& state) {
    const SavedGames& games = FiftySavedGames();
    mods::ModWorkspace ws;
    FillStock(ws, games.shared);
    const auto threads = static_cast<unsigned>(state.range(0));
    const double read = Fastest([&] {
        for (const fs::path& game : games.games)
            benchmark::DoNotOptimize(ReadEveryFileTouched(game));
    });
    int total = 0;
    RunAgainstRead(state, read, [&] {
        total = 0;
        for (const fs::path& game : games.games)
            total += mods::CountModWeapons(platform::ToInternalPath(game.string()), ws.stock, threads);
    });
    state.counters["weapons"] = total;
}
BENCHMARK(BM_CountFiftySavedGames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

void LoadAgainstRead(benchmark::State& state, const ModTree& tree) {
    mods::ModWorkspace ws;
    FillStock(ws, tree);
    const std::u16string savedGame = platform::ToInternalPath(tree.savedGame.string());
    const auto threads = static_cast<unsigned>(state.range(0));
    std::size_t bytes = 0;
    const double read = Fastest([&] { bytes = ReadEveryFileTouched(tree.savedGame); });
    RunAgainstRead(state, read, [&] { mods::LoadModWeapons(ws, savedGame, u"", {}, threads); });
    state.counters["weapons"] = ws.mod.Count();
    state.counters["fileMB"] = static_cast<double>(bytes) / 1e6;
}

// Argument: the load's threads (1, or 0 for the default pool).
void BM_LoadModWeapons(benchmark::State& state) {
    LoadAgainstRead(state, LargeMod());
}
BENCHMARK(BM_LoadModWeapons)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadModWeapons100k(benchmark::State& state) {
    LoadAgainstRead(state, HugeMod());
}
BENCHMARK(BM_LoadModWeapons100k)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// The memory of loading the 100,000-weapon mod on the default pool, against the bytes of its
// files: the resident size at its peak (the kernel's high-water mark, restarted just before the
// load through /proc/self/clear_refs) over the resident size before, and, once the workspace is
// destroyed, the heap still in use (mallinfo2) and the resident size over what they were before.
// Goals: a peak of at most 3x the files ("xFiles"), and the memory given back on close. Each
// measurement runs in a child process, so that what earlier benchmarks left in the allocator does
// not count; the child first loads the 7,000-weapon mod once, which makes the program's one-time
// statics as a running editor has long made them.
void BM_LoadModWeapons100kMemory(benchmark::State& state) {
    const ModTree& tree = HugeMod();
    const std::size_t bytes = ReadEveryFileTouched(tree.savedGame);
    // peak, resident left, heap left (KB, bytes)
    std::array<long, 3> measured{};
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            {
                auto warm = std::make_unique<mods::ModWorkspace>();
                FillStock(*warm, LargeMod());
                mods::LoadModWeapons(*warm, platform::ToInternalPath(LargeMod().savedGame.string()), u"");
            }
            malloc_trim(0);
            const long heapBefore = bench::HeapInUse();
            const long rssBefore = bench::StatusKb("VmRSS");
            bench::ResetPeak();
            auto ws = std::make_unique<mods::ModWorkspace>();
            FillStock(*ws, tree);
            mods::LoadModWeapons(*ws, platform::ToInternalPath(tree.savedGame.string()), u"");
            const long peakKb = bench::StatusKb("VmHWM") - rssBefore;
            ws.reset();
            malloc_trim(0);
            const std::array<long, 3> result{peakKb, bench::StatusKb("VmRSS") - rssBefore,
                                             bench::HeapInUse() - heapBefore};
            const bool sent = ::write(channel[1], result.data(), sizeof result) == sizeof result;
            std::_Exit(sent ? 0 : 1);
        }
        ::close(channel[1]);
        const bool got = child > 0 && ::read(channel[0], measured.data(), sizeof measured) == sizeof measured;
        ::close(channel[0]);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
        if (!got) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    const double fileKb = static_cast<double>(bytes) / 1024.0;
    state.counters["fileMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peakMB"] = static_cast<double>(measured[0]) * 1024.0 / 1e6;
    state.counters["xFiles"] = static_cast<double>(measured[0]) / fileKb;
    state.counters["rssLeftMB"] = static_cast<double>(measured[1]) * 1024.0 / 1e6;
    state.counters["heapLeftKB"] = static_cast<double>(measured[2]) / 1024.0;
}
BENCHMARK(BM_LoadModWeapons100kMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The plain read alone, for comparison with earlier runs.
void BM_ReadEveryFileTouched(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = ReadEveryFileTouched(LargeMod().savedGame);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadEveryFileTouched)->Unit(benchmark::kMillisecond);

// A save after 20 changed weapons. The list holds `weapons` entries: a stock list of 3/5 of them
// and weapon folders for the rest (a fifth of those overriding stock weapons).
void BM_SaveToModFolder(benchmark::State& state) {
    const int weapons = static_cast<int>(state.range(0));
    static std::map<int, ModTree> trees;
    auto it = trees.find(weapons);
    if (it == trees.end()) {
        const int stock = weapons * 3 / 5;
        const int folders = weapons - stock + stock / 5;
        it = trees.emplace(weapons, BuildMod("save" + std::to_string(weapons), stock, folders, stock / 5))
                 .first;
    }
    const ModTree& tree = it->second;
    mods::ModWorkspace ws;
    FillStock(ws, tree);
    mods::LoadModWeapons(ws, platform::ToInternalPath(tree.savedGame.string()), u"");
    mods::CopyModToList(ws);
    // Twenty weapons spread over the list differ from what was loaded, so every save writes them.
    const int step = ws.list.Count() / 20;
    for (int i = 0; i < 20; ++i)
        ws.list.Seek(i * step)->common.Mass += 1.0f;
    framework::SaveChangesPrompt prompt;
    std::size_t written = 0;
    for (auto _ : state) {
        prompt.SetModified(true);
        const mods::SaveOutcome outcome = mods::SaveToModFolder(ws, prompt);
        written = outcome.writtenWeapons.size();
        if (!outcome.Succeeded())
            state.SkipWithError("save failed");
    }
    state.counters["weapons"] = ws.list.Count();
    state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_SaveToModFolder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The files and the journal a save killed just after writing its journal leaves: `count` staged
// files, each to be put into a folder of its own.
struct RenameSet {
    fs::path weapons;
    std::vector<mods::JournalStep> steps;
};

RenameSet MakeRenameSet(const std::string& name, int count) {
    RenameSet set;
    set.weapons = Env().root / name / "Objects" / "Weapons";
    fs::create_directories(set.weapons / ".sv2-save");
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        fs::create_directories(set.weapons / ("W" + n));
        std::ofstream(set.weapons / ".sv2-save" / ("f" + n)) << "staged " << n;
        mods::JournalStep step;
        step.kind = mods::JournalStep::Kind::PutIn;
        step.from = platform::Utf8ToUtf16(".sv2-save\\f" + n);
        step.to = platform::Utf8ToUtf16("W" + n + "\\W.INI");
        set.steps.push_back(std::move(step));
    }
    return set;
}

// Puts the staged files back, with the journal, as the killed save left them.
void ResetRenameSet(const RenameSet& set, bool withJournal) {
    fs::create_directories(set.weapons / ".sv2-save");
    for (std::size_t i = 0; i < set.steps.size(); ++i) {
        const std::string n = std::to_string(i);
        const fs::path placed = set.weapons / ("W" + n) / "W.INI";
        if (fs::exists(placed))
            fs::rename(placed, set.weapons / ".sv2-save" / ("f" + n));
    }
    if (withJournal) {
        const std::vector<std::uint8_t> journal = mods::EncodeJournal(set.steps);
        std::ofstream(set.weapons / ".sv2-save.journal", std::ios::binary)
            .write(reinterpret_cast<const char*>(journal.data()),
                   static_cast<std::streamsize>(journal.size()));
    }
}

// The next opening finishing a journal of `count` renames: each step looked at, made, the
// folders flushed and the staging folder removed.
void BM_RecoverJournal(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const RenameSet set = MakeRenameSet("recover" + std::to_string(count), count);
    const std::u16string weapons = platform::ToInternalPath(set.weapons.string());
    for (auto _ : state) {
        state.PauseTiming();
        ResetRenameSet(set, true);
        state.ResumeTiming();
        const mods::RecoveryResult result = mods::RecoverInterruptedSave(weapons);
        if (result.kind != mods::RecoveryResult::Kind::Finished)
            state.SkipWithError("recovery failed");
    }
}
BENCHMARK(BM_RecoverJournal)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same renames made one after another, nothing else: what a recovery is measured against.
void BM_PlainRenames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const RenameSet set = MakeRenameSet("plain" + std::to_string(count), count);
    const std::u16string weapons = platform::ToInternalPath(set.weapons.string());
    for (auto _ : state) {
        state.PauseTiming();
        ResetRenameSet(set, false);
        state.ResumeTiming();
        for (const mods::JournalStep& step : set.steps)
            platform::RenameFile(weapons + u"\\" + step.from, weapons + u"\\" + step.to);
    }
}
BENCHMARK(BM_PlainRenames)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
