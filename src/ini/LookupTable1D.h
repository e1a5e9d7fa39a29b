#pragma once

#include <cstdint>
#include <memory>

namespace sv2::ini {

// Evenly spaced samples of a function of one variable: Data[i] is the value at StartX + i * DeltaX.
struct LookupTable1D {
    std::int32_t NumData = 0;
    float DeltaX = 0.0f;
    float InvDeltaX = 0.0f; // 1 / DeltaX
    float StartX = 0.0f;
    std::unique_ptr<float[]> Data; // NumData values
};

} // namespace sv2::ini
