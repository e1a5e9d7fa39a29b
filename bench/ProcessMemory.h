#pragma once

// The process's own memory figures, for the benchmarks that hold a load against the bytes of its
// files and check what a closed document gives back.

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace sv2::bench {

// A field of /proc/self/status in KB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Starts a new high-water mark (VmHWM) at the current resident size.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The heap bytes in use.
inline long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

} // namespace sv2::bench
