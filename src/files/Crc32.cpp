/*
 * Computes CRC-32 one byte at a time from a 256-entry table built at compile time.
 */
#include "files/Crc32.h"

#include <array>

namespace sv2::files {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // Undoes the previous call's final complement, so 0 starts at all ones and an empty span
    // returns crc unchanged.
    std::uint32_t c = ~crc;
    for (std::uint8_t b : bytes)
        c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return ~c;
}

} // namespace sv2::files
