/*
 * Keeps one process-wide pointer to the installed faults, which the caller owns and must keep
 * alive while installed. Each query loads it once; a null pointer means no interference.
 */
#include "platform/FileFaults.h"

#include <atomic>

namespace sv2::platform {

namespace {

std::atomic<FileFaults*> g_faults{nullptr};

} // namespace

ScopedFileFaults::ScopedFileFaults(FileFaults& faults) {
    g_faults.store(&faults, std::memory_order_release);
}

ScopedFileFaults::~ScopedFileFaults() {
    g_faults.store(nullptr, std::memory_order_release);
}

int InjectedFileFault(FileCall call) {
    FileFaults* faults = g_faults.load(std::memory_order_acquire);
    if (faults == nullptr || (faults->calls & static_cast<unsigned>(call)) == 0)
        return 0;
    ++faults->counted;
    if (faults->beforeCall)
        faults->beforeCall(call, faults->counted);
    // With failAt 3, the first two chosen calls return 0, the third returns error, and later ones
    // pass again.
    return faults->counted == faults->failAt ? faults->error : 0;
}

std::optional<std::uint64_t> InjectedFreeSpace() {
    const FileFaults* faults = g_faults.load(std::memory_order_acquire);
    return faults != nullptr ? faults->freeSpace : std::nullopt;
}

} // namespace sv2::platform
