#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string_view>
#include <vector>

namespace sv2::bench {

// glibc hands the top of the heap back to the system whenever more than 128 KB of it is free and
// raises that limit only after a large mapped block is freed. A benchmark whose iterations free
// megabytes of records would otherwise also time the page faults and TLB flushes of getting that
// memory back - which are very slow on virtual machines - while one that reuses a single big
// buffer would not. Keeping freed memory makes every benchmark measure the same steady state, as
// in a long-running editor. Pass --allocator-default to see the other numbers.
inline int RunWithSteadyHeap(int argc, char** argv) {
    bool keepDefault = false;
    for (int i = 1; i < argc; ++i)
        keepDefault = keepDefault || std::string_view(argv[i]) == "--allocator-default";
    if (!keepDefault) {
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
    }
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::string_view(argv[i]) != "--allocator-default")
            args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace sv2::bench
