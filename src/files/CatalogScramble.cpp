/*
 * Turns two key words of a catalog header into the numbers that hide its directory. A reader has
 * to take the key word 3 step first: that gives the offset to subtract from the stored file count,
 * and the key word 2 step needs the true count.
 */
#include "files/CatalogScramble.h"

namespace sv2::files {

// Each step can be undone, so different inputs give different results; 0 stays 0.
std::uint32_t CatalogMix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

void DeriveCatalogScrambleFromKey3(CatalogScramble& s, std::uint32_t keyWord3, int version) {
    const std::uint32_t k3 = CatalogMix(keyWord3 ^ (static_cast<std::uint32_t>(version) * 0x9E3779B9u));
    s.fileCountOffset = k3;
    s.ownNameAddend = static_cast<std::uint16_t>(CatalogMix(k3 + 1) >> 16);
}

void DeriveCatalogScrambleFromKey2(CatalogScramble& s, std::uint32_t keyWord2, std::int32_t fileCount,
                                   int version) {
    const auto count = static_cast<std::uint32_t>(fileCount);
    const std::uint32_t k2 =
        CatalogMix(keyWord2 ^ CatalogMix(count ^ (static_cast<std::uint32_t>(version) << 24)));
    s.offsetAddend = CatalogMix(k2 + 1);
    s.sizeAddend = CatalogMix(k2 + 2);
    s.nameLengthAddend = CatalogMix(k2 + 3);
    s.entryNameAddend = static_cast<std::uint16_t>(CatalogMix(k2 + 4) >> 16);
    s.catalogNumberOffset = CatalogMix(k2 + 5);
    // With 10 files this is 31; unsigned arithmetic makes large counts wrap.
    s.extensionIncrementStart = count * 3u + 1u;
    if (version >= 4) {
        const std::uint32_t d = CatalogMix(k2 + 6);
        s.dataAddendB = static_cast<std::uint8_t>(d);
        s.dataAddendA = static_cast<std::uint8_t>(d >> 8);
    } else {
        // Written out so a reused struct keeps no old addends.
        s.dataAddendA = 0;
        s.dataAddendB = 0;
    }
}

} // namespace sv2::files
