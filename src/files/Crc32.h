#pragma once

#include <cstdint>
#include <span>

namespace sv2::files {

// The standard CRC-32 (ISO 3309 / ITU-T V.42: polynomial 0x04C11DB7 reflected, initial value all
// ones, final complement). Crc32Update continues a running value over more bytes:
//   Crc32Update(Crc32Update(0, a), b) == Crc32(a + b).
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);
inline std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return Crc32Update(0, bytes);
}

} // namespace sv2::files
