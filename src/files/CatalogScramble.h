#pragma once

#include <cstdint>

namespace sv2::files {

// Parameters that hide the directory of a scrambled catalog. The reader removes them, the builder
// adds them; both derive them from the header's key words with the functions below, so a catalog
// written by one is readable by the other.
//
// Every value is added modulo 2^32 to the 32-bit field it hides (the name addends to each UTF-16
// code unit modulo 2^16, the data addends to bytes modulo 256). An unscrambled catalog uses the
// all-zero set.
struct CatalogScramble {
    // From key word 3.
    std::uint32_t fileCountOffset = 0; // added to the number of files in the header
    std::uint16_t ownNameAddend = 0;   // added to each code unit of the catalog's own name
    // From key word 2 and the true number of files.
    std::uint32_t offsetAddend = 0;            // added to each entry's data offset
    std::uint32_t sizeAddend = 0;              // added to each entry's data size
    std::uint32_t nameLengthAddend = 0;        // added to every name length (plus a per-record step)
    std::uint16_t entryNameAddend = 0;         // added to each code unit of entry and extension names
    std::uint32_t catalogNumberOffset = 0;     // added to the catalog number
    std::uint32_t extensionIncrementStart = 0; // step of extension record 0; record k uses start + k
    std::uint8_t dataAddendA = 0;              // version 4: added to odd bytes of FX/LST entries
    std::uint8_t dataAddendB = 0;              // version 4: added to even bytes of FX/LST entries
};

// The derivation, our own scheme:
//
//   mix(x) is the 32-bit avalanche finaliser (xor-shift 16, multiply 0x85EBCA6B, xor-shift 13,
//   multiply 0xC2B2AE35, xor-shift 16); every output bit depends on every input bit, so no field
//   can be read off a key word directly.
//
//   k3 = mix(keyWord3 ^ (version * 0x9E3779B9))
//     fileCountOffset = k3
//     ownNameAddend   = high 16 bits of mix(k3 + 1)
//
//   k2 = mix(keyWord2 ^ mix(fileCount ^ (version << 24)))    fileCount = the true number of files
//     offsetAddend            = mix(k2 + 1)
//     sizeAddend              = mix(k2 + 2)
//     nameLengthAddend        = mix(k2 + 3)
//     entryNameAddend         = high 16 bits of mix(k2 + 4)
//     catalogNumberOffset     = mix(k2 + 5)
//     extensionIncrementStart = fileCount * 3 + 1 (the extension lengths thus also depend on the
//                                                  number of files)
//     dataAddendB, dataAddendA = the low and second-lowest bytes of mix(k2 + 6), version 4 only;
//                                zero below version 4.
//
// Key words 1 and 4 take no part; a producer may fill them with anything.
std::uint32_t CatalogMix(std::uint32_t x);
// Fills fileCountOffset and ownNameAddend.
void DeriveCatalogScrambleFromKey3(CatalogScramble& s, std::uint32_t keyWord3, int version);
// Fills the remaining fields; fileCount is the number of files after its offset is removed.
void DeriveCatalogScrambleFromKey2(CatalogScramble& s, std::uint32_t keyWord2, std::int32_t fileCount,
                                   int version);

} // namespace sv2::files
