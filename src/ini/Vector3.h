#pragma once

#include <type_traits>

namespace sv2::ini {

// Three single-precision values: a position, velocity or direction, or angles in radians. Weapon
// records embed it, so it stays a plain (trivial) 12-byte struct; value-initialise it for zeros.
struct Vector3 {
    float x, y, z;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};
static_assert(sizeof(Vector3) == 12 && std::is_trivial_v<Vector3>);

// The double-precision variant used by the double readers and writers.
struct Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    friend bool operator==(const Vector3d&, const Vector3d&) = default;
};

// Two values of a pair.
struct FloatPair {
    float first = 0.0f;
    float second = 0.0f;
    friend bool operator==(const FloatPair&, const FloatPair&) = default;
};
struct DoublePair {
    double first = 0.0;
    double second = 0.0;
    friend bool operator==(const DoublePair&, const DoublePair&) = default;
};

} // namespace sv2::ini
