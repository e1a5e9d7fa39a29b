/*
 * Builds the whole text in memory from the section and key numbers alone, with nothing random, so
 * equal arguments give equal bytes and benchmark runs stay comparable. Each section is a header,
 * its keys and a blank line, and a key's position picks one of six value forms.
 */
#pragma once

// The text of a large weapon-list INI file, shared by the benchmarks that load one.

#include <algorithm>
#include <cstdio>
#include <string>

namespace sv2::bench {

// Keys per section of the generated file at most.
inline constexpr int kWeaponIniKeys = 60;

// A list file shaped like the game's: numbered sections, typical keys and values, a comment now
// and then, Windows-1252 letters in names.
inline std::string MakeWeaponIniText(int sections, int keysPerSection) {
    static const char* const kKeys[] = {
        "TypeName",    "FullName",        "Mass",           "Length",       "Diameter",
        "Span",        "DragCoef",        "LiftCoef",       "MaxSpeed",     "MaxRange",
        "MinRange",    "MaxAltitude",     "MinAltitude",    "WarheadMass",  "ExplosiveMass",
        "FuseDelay",   "ArmingTime",      "BlastRadius",    "FragRadius",   "GuidanceType",
        "SeekerType",  "SeekerFOV",       "SeekerRange",    "LockTime",     "MaxTurnRate",
        "MaxG",        "BurnTime",        "Thrust",         "BoostTime",    "BoostThrust",
        "SustainTime", "SustainThrust",   "MotorMass",      "FuelMass",     "Impulse",
        "SmokeTrail",  "BoosterPosition", "NozzlePosition", "Attachment",   "StationClass",
        "RackType",    "Quantity",        "Cost",           "Availability", "Country",
        "Year",        "Flags",           "ModelName",      "SkinName",     "SoundFire",
        "SoundFly",    "EffectHit",       "EffectMiss",     "CraterSize",   "DamageType",
        "ArmorPierce", "Accuracy",        "Reliability",    "CEP",          "Notes",
    };
    // Breaks the build when a key is added without raising kWeaponIniKeys, the limit that keeps
    // kKeys[k] inside the table.
    static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == kWeaponIniKeys);
    // Asking for more than 60 keys quietly gives 60, so a caller working out the number of lines
    // must use the clamped figure.
    keysPerSection = std::min(keysPerSection, kWeaponIniKeys);
    std::string out;
    // An estimate of 36 bytes a key line, to spare regrowth; longer text still fits, as the string
    // grows.
    out.reserve(static_cast<std::size_t>(sections) * static_cast<std::size_t>(keysPerSection) * 36);
    out += "; Weapon list\r\n";
    char line[256];
    for (int s = 1; s <= sections; ++s) {
        std::snprintf(line, sizeof line, "[WeaponData%03d]\r\n", s);
        out += line;
        for (int k = 0; k < keysPerSection; ++k) {
            // Section 1, key 1 gives 131 + 17 = 148, written by case 1 as FullName=148.001036,
            // since 148 * 7 = 1036 is padded to six digits.
            const int v = s * 131 + k * 17;
            switch (k % 6) {
            case 0:
                // The last e of the second word is written \x65 because a plain e after \xE9 would
                // be read as one more hex digit of that escape.
                std::snprintf(line, sizeof line,
                              "%s=Arme n\xB0%d \xE9quip\xE9\x65 AGM-%d, \xE0 guidage laser\r\n", kKeys[k], s,
                              v % 999);
                break;
            case 1:
                std::snprintf(line, sizeof line, "%s=%d.%06d\r\n", kKeys[k], v % 5000, (v * 7) % 1000000);
                break;
            case 2:
                std::snprintf(line, sizeof line, "%s = %d.%06d\r\n", kKeys[k], v % 100000,
                              (v * 13) % 1000000);
                break;
            case 3:
                std::snprintf(line, sizeof line, "%s=%d.%06d,%d.%06d,-%d.%06d\r\n", kKeys[k], v % 10,
                              v % 1000000, v % 7, (v * 3) % 1000000, v % 3, (v * 11) % 1000000);
                break;
            case 4:
                // The unsigned factor makes the product wrap modulo 2^32 instead of overflowing a
                // signed int, so the value always fits eight hex digits.
                std::snprintf(line, sizeof line, "%s=0x%08x\r\n", kKeys[k],
                              static_cast<unsigned>(v * 2654435761u));
                break;
            default:
                // Odd values become flags and even ones paths: for key 5, section 1 has v = 216
                // and gets a path with AGM216, section 2 has v = 347 and gets TRUE.
                if (v & 1)
                    std::snprintf(line, sizeof line, "%s=%s\r\n", kKeys[k], (v & 2) ? "TRUE" : "FALSE");
                else
                    std::snprintf(line, sizeof line, "%s=Objects\\Weapons\\AGM%d\\model.lod\r\n", kKeys[k],
                                  v % 999);
                break;
            }
            out += line;
        }
        if (s % 50 == 0)
            out += "; ---- next block ----\r\n";
        out += "\r\n";
    }
    return out;
}

} // namespace sv2::bench
