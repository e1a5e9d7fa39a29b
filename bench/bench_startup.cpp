// From launch to the folder window: the editor as a whole process, started on an X server with
// SV2_QUIT_WHEN_SHOWN so that it closes its folder window as soon as that is painted and ends,
// next to bench-empty-window, a Qt Widgets program that does the same with one empty window.
//
// Goal: the editor within 1.3x of the empty window ("xEmptyWindow"), with 50 saved games whose
// mods hold 2,000 weapon folders each: the list must appear at once and its counts fill in later.
// The demo installation's own saved games are timed too.
//
// Each repetition starts the empty window, then the editor, and takes the ratio of the pair, so a
// machine that slows down for a while moves both; the median of fifteen pairs is the figure (the
// machine is shared, and one slow run measures the other programs). The saved games are written
// once by sv2-demo-install into startup-fixtures beside the build's bin folder and kept there.
// Needs a display: ./dev bench runs this on Xvfb (xvfb-run), the programs with QT_QPA_PLATFORM=xcb.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Pairs of runs per case: the median of fifteen ratios moves by a few hundredths between calls on
// a shared machine, that of nine by up to a tenth.
constexpr int kPairs = 15;

// A run that takes longer than this is stuck (a message box waiting for a click, say).
constexpr auto kRunLimit = std::chrono::seconds(60);

// The folder of this program, where the build puts the editor and the other programs too.
fs::path BinFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// How one run of a program ended, and how long it took from the start to its end.
struct Run {
    bool ok = false;
    double seconds = 0.0;
    std::string failure;
};

// Runs program with args, the environment plus `extra` ("NAME=value"), its output thrown away;
// killed after kRunLimit.
Run RunProcess(const fs::path& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    std::vector<std::string> words = args;
    std::vector<char*> argv{path.data()};
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.failure = path + ": " + std::strerror(spawned);
        return run;
    }
    // The watchdog: a run that never ends is killed, so that the benchmark reports it and ends.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool killed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, kRunLimit, [&] { return done; })) {
            killed = true;
            kill(pid, SIGKILL);
        }
    });
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    if (killed)
        run.failure = path + " did not end within a minute (is its first window ever shown?)";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failure = path + " failed (status " + std::to_string(status) +
                      "; it needs an X display: ./dev bench runs this on Xvfb)";
    else
        run.ok = true;
    return run;
}

// The saved games of one case, written by sv2-demo-install on first use.
struct Fixture {
    const char* name;
    std::vector<std::string> demoArgs; // before the folder
    fs::path folder;
};

bool Prepare(Fixture& fixture) {
    fixture.folder = BinFolder().parent_path() / "startup-fixtures" / fixture.name;
    if (fs::exists(fixture.folder / ".complete"))
        return true;
    std::fprintf(stderr, "bench_startup: writing the saved games of %s (once)\n", fixture.name);
    std::vector<std::string> args = fixture.demoArgs;
    args.push_back(fixture.folder.string());
    const Run run = RunProcess(BinFolder() / "sv2-demo-install", args, {});
    if (!run.ok)
        std::fprintf(stderr, "bench_startup: %s\n", run.failure.c_str());
    return run.ok;
}

std::vector<std::string> EditorEnvironment(const Fixture& fixture) {
    return {"SV2_GAME_DIR=" + (fixture.folder / "game").string(),
            "SV2_USER_DIR=" + (fixture.folder / "user").string(), "SV2_QUIT_WHEN_SHOWN=1"};
}

void BM_FolderWindowStartup(benchmark::State& state, const Fixture* fixture) {
    const fs::path editor = BinFolder() / "sv2-weapons-editor";
    const fs::path empty = BinFolder() / "bench-empty-window";
    const std::vector<std::string> editorEnvironment = EditorEnvironment(*fixture);
    for (auto _ : state) {
        const Run yardstick = RunProcess(empty, {}, {"SV2_QUIT_WHEN_SHOWN=1"});
        const Run timed = RunProcess(editor, {}, editorEnvironment);
        if (!yardstick.ok || !timed.ok) {
            state.SkipWithError((yardstick.ok ? timed : yardstick).failure.c_str());
            break;
        }
        state.SetIterationTime(timed.seconds);
        state.counters["xEmptyWindow"] = timed.seconds / yardstick.seconds;
        state.counters["EmptyWindow_ms"] = yardstick.seconds * 1000.0;
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The demo installation as sv2-demo-install writes it (three saved games listed), and 50 saved
    // games of 2,000 weapon folders each.
    static Fixture fixtures[] = {
        {"demo", {}, {}},
        {"50x2000", {"--weapons", "2000", "--saved-games", "50"}, {}},
    };
    for (Fixture& fixture : fixtures) {
        if (!Prepare(fixture))
            return 1;
        // One run of each first, so that the disk cache and the font caches are warm for all.
        const Run warm = RunProcess(BinFolder() / "sv2-weapons-editor", {}, EditorEnvironment(fixture));
        RunProcess(BinFolder() / "bench-empty-window", {}, {"SV2_QUIT_WHEN_SHOWN=1"});
        if (!warm.ok) {
            std::fprintf(stderr, "bench_startup: %s\n", warm.failure.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("BM_FolderWindowStartup/") + fixture.name).c_str(),
                                     BM_FolderWindowStartup, &fixture)
            ->Iterations(1)
            ->Repetitions(kPairs)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
