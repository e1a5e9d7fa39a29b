#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace sv2::platform {

// A seam for tests: the calls that change files can be made to fail on purpose, so that a test
// can show what a save leaves behind when the disk fills up or refuses it at any one moment.
// Nothing is installed outside tests, and then every call goes straight to the system.

// The calls that change something on disk, one bit each.
enum class FileCall : unsigned {
    Create = 1u << 0,     // a file is created (or truncated) for writing
    Write = 1u << 1,      // bytes are written to it
    Sync = 1u << 2,       // a file or a folder is flushed to the disk (fsync)
    Rename = 1u << 3,     // a file or a folder is renamed
    Remove = 1u << 4,     // a file or an empty folder is removed
    MakeFolder = 1u << 5, // a folder is created
};
inline constexpr unsigned kEveryFileCall = 0x3Fu;

// What to fail. Calls of the chosen kinds are counted from installation on; the failAt-th of them
// (counting from 1) fails with `error` and changes nothing. failAt 0 only counts, so a first run
// tells how many calls a whole operation makes.
struct FileFaults {
    unsigned calls = kEveryFileCall;
    int failAt = 0;
    int error = 0;
    // Stands in for the free space of every file system when set.
    std::optional<std::uint64_t> freeSpace;
    // Told about every counted call before it is made (the count includes it); for tests that
    // stop a process at a chosen moment.
    std::function<void(FileCall call, int count)> beforeCall;
    int counted = 0; // calls counted so far
};

// Installs faults for as long as the object lives; only one at a time.
class ScopedFileFaults final {
public:
    explicit ScopedFileFaults(FileFaults& faults);
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};

// For the platform layer's own calls: 0 when the call may go ahead, else the error number it
// must fail with.
int InjectedFileFault(FileCall call);
// The free space installed faults stand in with, if any.
std::optional<std::uint64_t> InjectedFreeSpace();

} // namespace sv2::platform
