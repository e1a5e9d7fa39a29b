#pragma once

// Names and code mappings shared by the weapon INI reader and writer: the numbered section and key
// names, and how a misc. store's record code is spelled in INI text.

#include "weapons/WeaponTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sv2::weapons {

// Texts read from INI keys whose field is not a fixed record array (nation lists, rack types,
// file names) are taken up to this many code units, terminator included.
inline constexpr std::size_t kMaxIniText = 260;

// Slots of a rocket pod's RocketPosition and of a rack's AttachmentPosition/AttachmentAngle.
inline constexpr std::int32_t kMaxRockets = 32;
inline constexpr std::int32_t kMaxRackWeapons = 6;

// A retarded weapon whose file has no "DragAreaMultiplier" (every type but the bomb writes none)
// reads back with this one.
inline constexpr float kDefaultDragAreaMultiplier = 8.0f;

// A boolean key that stands for one bit of WeaponFlags.
struct FlagKey {
    std::u16string_view key;
    std::uint32_t bit;
};

// The flag keys of each type, in the order the writer writes them (a rocket pod's first key comes
// before its names, the other two after them). The reader reads these keys, the writer writes
// them and the carried form keeps their bits, so the three cannot disagree on what a file holds.
// A cruise missile reads the missile's keys but writes none of them: only "FinStabilized", always
// set, which its derived step sets anyway.
inline constexpr FlagKey kBombFlagKeys[] = {{u"RailLaunched", kFlagRailLaunched},
                                            {u"Retarded", kFlagRetarded},
                                            {u"FinStabilized", kFlagFinStabilized},
                                            {u"SpinStabilized", kFlagSpinStabilized}};
inline constexpr FlagKey kMissileFlagKeys[] = {{u"RailLaunched", kFlagRailLaunched},
                                               {u"RocketPod", kFlagRocketPod},
                                               {u"AirToAir", kFlagAirToAir},
                                               {u"Retarded", kFlagRetarded},
                                               {u"FinStabilized", kFlagFinStabilized},
                                               {u"SpinStabilized", kFlagSpinStabilized},
                                               {u"HasGrowl", kFlagHasGrowl}};
inline constexpr FlagKey kRocketPodFlagKeys[] = {{u"RailLaunched", kFlagRailLaunched},
                                                 {u"ShowRockets", kFlagShowRockets},
                                                 {u"MirrorOffset", kFlagMirrorOffset}};
inline constexpr FlagKey kFuelTankFlagKeys[] = {{u"HideStationPylon", kFlagHideStationPylon}};
inline constexpr FlagKey kRackFlagKeys[] = {{u"AttachAtZero", kFlagAttachAtZero},
                                            {u"HideStationPylon", kFlagHideStationPylon}};

// The flag keys a type's file is read with (empty for a code outside 0..7).
std::span<const FlagKey> FlagKeysRead(std::int32_t type);

// "WeaponData%03d": the section of weapon number (from 1) in a list file.
std::u16string NumberedSectionName(int number);
// "Rocket%02dPosition", "Attachment%02dPosition", "Attachment%02dAngle" for slot number (from 1).
std::u16string RocketPositionKey(int number);
std::u16string AttachmentPositionKey(int number);
std::u16string AttachmentAngleKey(int number);

// The INI spelling of a misc. store's record code: the INI has no dual-mode code and keeps that
// jammer as a deceptive jammer with "DualMode" = 1, so every INI code above 1 is one less than the
// record's.
struct StoreIniCode {
    std::int32_t storeType = 0;
    bool dualMode = false;
};
StoreIniCode StoreCodeToIni(std::int32_t recordCode);
std::int32_t StoreCodeFromIni(std::int32_t iniStoreType, std::int32_t dualMode);

} // namespace sv2::weapons
