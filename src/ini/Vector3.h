#pragma once

namespace sv2::ini {

// Three single-precision values: a position, velocity or direction. Weapon records embed it, so
// it stays a plain 12-byte struct.
struct Vector3 {
    float x, y, z;
};
static_assert(sizeof(Vector3) == 12);

} // namespace sv2::ini
