// Memory of loading a document or mounting a catalog, against the size of its file: the resident
// size at its peak and after the document is closed again, each measured from the resident size
// just before the load, plus the heap still in use after the close (which must be nothing).
//
// Goals: a peak of at most 3x the file's size; after the close, the memory given back.
//
// Each case runs in a child process of its own, so that what one case left in the allocator does
// not count for the next. The peak is the kernel's high-water mark (VmHWM), reset before the load
// through /proc/self/clear_refs; the heap in use is what malloc reports (mallinfo2), which does not
// depend on whether the allocator has handed freed pages back to the system yet.
//
// glibc keeps a per-thread cache of freed small blocks that mallinfo2 still counts as in use: with
// it, the "heap left" of a first round was that cache (a few KB), not blocks the program still held.
// So the benchmark re-executes itself with the cache switched off (GLIBC_TUNABLES); the heap left
// is then the program's own blocks. The resident sizes are those of an allocator without that
// cache; they differ from a normal run's by well under 100 KB.

#include "ProcessMemory.h"
#include "WeaponIniText.h"
#include "files/Catalog.h"
#include "files/CatalogBuilder.h"
#include "files/StringUtils.h"
#include "ini/IniFile.h"
#include "platform/HostPaths.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Peak load over file size that a case may reach.
constexpr double kPeakLimit = 3.0;
// Resident memory a closed document may leave behind (allocator bookkeeping, a page here and there),
// and heap bytes (the first round also makes the program's one-time statics: a few KB).
constexpr long kLeftOverLimitKb = 1024;
constexpr long kHeapLeftLimit = 8192;

struct Case {
    const char* name;
    fs::path file;
    // Loads, touches what a user would (a look-up), closes.
    std::function<void(const std::function<void()>& loaded)> run;
    // A load of a small file of the same kind.
    std::function<void()> warmUp;
};

// Runs one case in a child process and prints its line; false when it missed a goal.
bool Measure(const Case& c) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // The program's one-time statics (path mappings, debug channels) are made by a small load
        // first, as a running editor has made them long before; then what the parent freed while
        // making the files is handed back, so that it is not reused without showing.
        c.warmUp();
        malloc_trim(0);
        const double fileKb = static_cast<double>(fs::file_size(c.file)) / 1024.0;
        bool ok = true;
        for (int round = 1; round <= 3; ++round) {
            const long heapBefore = sv2::bench::HeapInUse();
            const long rssBefore = sv2::bench::StatusKb("VmRSS");
            sv2::bench::ResetPeak();
            long loadedKb = 0;
            c.run([&] { loadedKb = sv2::bench::StatusKb("VmRSS") - rssBefore; });
            const long peakKb = sv2::bench::StatusKb("VmHWM") - rssBefore;
            const long afterKb = sv2::bench::StatusKb("VmRSS") - rssBefore;
            const long heapLeft = sv2::bench::HeapInUse() - heapBefore;
            const double peak = static_cast<double>(peakKb) / fileKb;
            const bool good = peak <= kPeakLimit && afterKb <= kLeftOverLimitKb && heapLeft <= kHeapLeftLimit;
            ok = ok && good;
            std::printf("%-22s %d %9.0f %9ld %9ld %6.2fx %9ld %11ld  %s\n", c.name, round, fileKb, loadedKb,
                        peakKb, peak, afterKb, heapLeft, good ? "ok" : "OVER");
        }
        std::fflush(stdout);
        std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::u16string Internal(const fs::path& p) {
    return sv2::platform::ToInternalPath(p.string());
}

// Runs the program again with glibc's per-thread cache switched off, unless that is done already.
// Returns only when it cannot (the benchmark then runs as it is and says so).
void ReExecWithoutThreadCache(char** argv) {
    constexpr const char* kTunable = "glibc.malloc.tcache_count=0";
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current != nullptr && std::string_view(current).find(kTunable) != std::string_view::npos)
        return;
    const std::string tunables = current != nullptr && *current != '\0'
                                     ? std::string(current) + ":" + kTunable
                                     : std::string(kTunable);
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::printf("Could not switch glibc's per-thread cache off: heap left includes it.\n");
}

} // namespace

int main(int /*argc*/, char** argv) {
    ReExecWithoutThreadCache(argv);
    std::string pattern = (fs::temp_directory_path() / "sv2-bench-memory-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());

    // The weapon list of the INI benchmark (about 20 MB), as Windows-1252 and as UTF-16.
    const std::string ansi = sv2::bench::MakeWeaponIniText(10000, sv2::bench::kWeaponIniKeys);
    std::ofstream(folder / "WeaponData.INI", std::ios::binary)
        .write(ansi.data(), static_cast<std::streamsize>(ansi.size()));
    {
        std::string wide = "\xFF\xFE";
        wide.reserve(ansi.size() * 2 + 2);
        for (unsigned char c : ansi) {
            wide += static_cast<char>(c);
            wide += '\0';
        }
        std::ofstream(folder / "WeaponData16.INI", std::ios::binary)
            .write(wide.data(), static_cast<std::streamsize>(wide.size()));
    }

    // A catalog of 50,000 small entries: its directory is most of the file, the hardest case for
    // the ratio.
    {
        sv2::files::CatalogBuilder builder;
        const char16_t* exts[] = {u"INI", u"DAT", u"FX", u"LST"};
        for (int i = 0; i < 50000; ++i) {
            const std::string n = std::to_string(i);
            const std::string d = std::to_string(i / 50);
            const std::u16string name = u"OBJECTS\\WEAPONS\\W" + std::u16string(d.begin(), d.end()) +
                                        u"\\WEAPON_" + std::u16string(n.begin(), n.end()) + u"." +
                                        exts[i % 4];
            const std::string content = "[WeaponData]\r\nTypeName=W" + n + "\r\n";
            builder.AddFile(name, std::vector<std::uint8_t>(content.begin(), content.end()));
        }
        if (!builder.WriteTo(Internal(folder / "BENCH.CAT")))
            return 2;
        sv2::files::CatalogBuilder small;
        const std::string content = "[WeaponData]\r\nTypeName=W\r\n";
        small.AddFile(u"OBJECTS\\WEAPONS\\W0\\WEAPON_0.INI",
                      std::vector<std::uint8_t>(content.begin(), content.end()));
        if (!small.WriteTo(Internal(folder / "SMALL.CAT")))
            return 2;
    }
    std::ofstream(folder / "Small.INI", std::ios::binary) << "[WeaponData001]\r\nTypeName=W\r\n";

    auto document = [](const fs::path& file) {
        return [file](const std::function<void()>& loaded) {
            sv2::ini::IniFile doc;
            doc.Open(Internal(file), 0, 0, sv2::ini::IniFile::kReadExtraRoom);
            doc.GetString(u"WeaponData5000", u"TypeName");
            doc.GetFloat(u"WeaponData9999", u"Mass", 0.0f);
            loaded();
            doc.Close();
        };
    };
    auto catalog = [](const fs::path& file) {
        return [file](const std::function<void()>& loaded) {
            auto catalog = std::make_unique<sv2::files::Catalog>();
            catalog->ReadDirectory(Internal(file));
            catalog->FindFile(u"OBJECTS\\WEAPONS\\W10\\WEAPON_500.INI", u"INI", 1);
            loaded();
            catalog.reset();
        };
    };
    auto warmUp = [](auto load) { return [load] { load([] {}); }; };
    const auto smallDocument = warmUp(document(folder / "Small.INI"));
    const auto smallCatalog = warmUp(catalog(folder / "SMALL.CAT"));
    const Case cases[] = {
        {"INI document, ANSI", folder / "WeaponData.INI", document(folder / "WeaponData.INI"), smallDocument},
        {"INI document, UTF-16", folder / "WeaponData16.INI", document(folder / "WeaponData16.INI"),
         smallDocument},
        {"catalog, 50,000 entries", folder / "BENCH.CAT", catalog(folder / "BENCH.CAT"), smallCatalog},
    };

    std::printf("Resident sizes in KB against the size before the load; heap left in bytes (glibc's\n"
                "per-thread cache off).\n");
    std::printf("%-22s %s %9s %9s %9s %7s %9s %11s\n", "case", "#", "file", "loaded", "peak", "ratio",
                "closed", "heap left");
    bool ok = true;
    for (const Case& c : cases)
        ok = Measure(c) && ok;

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
