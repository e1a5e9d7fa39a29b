#pragma once

// Codes, bits and texts of the weapon record's fields. The texts are the ones the main window,
// the edit dialogs and the INI files use, so they are data, not messages to translate.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sv2::weapons {

union WeaponRecord;

// ---- WeaponDataType codes ----
inline constexpr std::int32_t kTypeBomb = 0;
inline constexpr std::int32_t kTypeMissile = 1;
inline constexpr std::int32_t kTypeRocketPod = 2;
inline constexpr std::int32_t kTypeGunPod = 3;
inline constexpr std::int32_t kTypeStore = 4;
inline constexpr std::int32_t kTypeFuelTank = 5;
inline constexpr std::int32_t kTypeRack = 6;
inline constexpr std::int32_t kTypeCruiseMissile = 7;
inline constexpr int kTypeCount = 8;

inline constexpr bool IsValidType(std::int32_t type) {
    return type >= 0 && type < kTypeCount;
}

// Record sizes by type code.
inline constexpr std::array<std::uint32_t, kTypeCount> kRecordSizes = {1000, 2004, 1832, 1100,
                                                                       1380, 1036, 1200, 2024};

// "Bomb", "Missile", ... as the main window names the type; empty for an invalid code.
std::u16string_view WeaponTypeText(std::int32_t type);

// ---- WeaponFlags bits ----
inline constexpr std::uint32_t kFlagAirToAir = 0x1;
inline constexpr std::uint32_t kFlagGroundAttack = 0x2; // no INI key: set by the derived steps
inline constexpr std::uint32_t kFlagBomb = 0x10;        // no INI key: set by the bomb's step
inline constexpr std::uint32_t kFlagRailLaunched = 0x20;
inline constexpr std::uint32_t kFlagRocketPod = 0x40;
inline constexpr std::uint32_t kFlagShowRockets = 0x80;
inline constexpr std::uint32_t kFlagHasGrowl = 0x200;
inline constexpr std::uint32_t kFlagHideStationPylon = 0x1000;
inline constexpr std::uint32_t kFlagAttachAtZero = 0x2000;
inline constexpr std::uint32_t kFlagMirrorOffset = 0x4000;
inline constexpr std::uint32_t kFlagOptionalPart = 0x8000;
inline constexpr std::uint32_t kFlagReducedValue = 0x10000; // lowers a bomb's value by a tenth
inline constexpr std::uint32_t kFlagRetarded = 0x40000;
inline constexpr std::uint32_t kFlagFinStabilized = 0x80000;
inline constexpr std::uint32_t kFlagSpinStabilized = 0x100000;

// ---- Availability / ExportAvailability ----
inline constexpr std::array<std::u16string_view, 4> kAvailabilityTexts = {u"Very Rare", u"Rare", u"Common",
                                                                          u"Very Common"};

// ---- StationClass bits (bit i is 1 << i) ----
inline constexpr std::uint32_t kStationBOMB = 1u << 0;
inline constexpr std::uint32_t kStationLGB = 1u << 1;
inline constexpr std::uint32_t kStationEOGB = 1u << 2;
inline constexpr std::uint32_t kStationAWD = 1u << 3;
inline constexpr std::uint32_t kStationNUC = 1u << 4;
inline constexpr std::uint32_t kStationRCKT = 1u << 5;
inline constexpr std::uint32_t kStationWGR = 1u << 6;
inline constexpr std::uint32_t kStationCGR = 1u << 7;
inline constexpr std::uint32_t kStationLGR = 1u << 8;
inline constexpr std::uint32_t kStationEOGR = 1u << 9;
inline constexpr std::uint32_t kStationARM = 1u << 10;
inline constexpr std::uint32_t kStationASM = 1u << 11;
inline constexpr std::uint32_t kStationIRM = 1u << 12;
inline constexpr std::uint32_t kStationSAHM = 1u << 13;
inline constexpr std::uint32_t kStationAHM = 1u << 14;
inline constexpr std::uint32_t kStationRP = 1u << 15;
inline constexpr std::uint32_t kStationGP = 1u << 16;
inline constexpr std::uint32_t kStationEP = 1u << 17;
inline constexpr std::uint32_t kStationLP = 1u << 18;
inline constexpr std::uint32_t kStationNP = 1u << 19;
inline constexpr std::uint32_t kStationDLP = 1u << 20;
inline constexpr std::uint32_t kStationRCN = 1u << 21;
inline constexpr std::uint32_t kStationIFP = 1u << 22;
inline constexpr std::uint32_t kStationFT = 1u << 23;
inline constexpr std::uint32_t kStationRFT = 1u << 24;

// Text of station-class bit i, i = 0..24.
inline constexpr std::array<std::u16string_view, 25> kStationClassTexts = {
    u"BOMB", u"LGB", u"EOGB", u"AWD", u"NUC",  u"RCKT", u"WGR", u"CGR", u"LGR",
    u"EOGR", u"ARM", u"ASM",  u"IRM", u"SAHM", u"AHM",  u"RP",  u"GP",  u"EP",
    u"LP",   u"NP",  u"DLP",  u"RCN", u"IFP",  u"FT",   u"RFT"};

// Text of a station-class value that is exactly one listed bit; empty otherwise.
std::u16string_view StationClassText(std::uint32_t stationClass);

// ---- AttachmentType nation bits ----
// Nation word of bit i, i = 0..18, in bit order (the order the INI list is written in).
inline constexpr std::array<std::u16string_view, 19> kNationWords = {
    u"NATO",      u"WP",        u"USAF",   u"USN",   u"SOVIET",    u"UK",       u"SWEDEN",
    u"ITALY",     u"ISRAEL",    u"FRANCE", u"CHINA", u"BRAZIL",    u"S_AFRICA", u"TAIWAN",
    u"ARGENTINA", u"W_GERMANY", u"NORWAY", u"JAPAN", u"YUGOSLAVIA"};

struct NationAlias {
    std::u16string_view word;
    std::uint32_t bit; // the bit's index
};
// Further words accepted when reading, never written.
inline constexpr std::array<NationAlias, 3> kNationAliases = {
    NationAlias{u"RAF", 5}, NationAlias{u"GERMANY", 15}, NationAlias{u"USAS", 2}};

// Nation word of a value that is exactly one listed bit; empty otherwise.
std::u16string_view NationWord(std::uint32_t bit);

// ---- Weapons rack types (the rack's StationClass) ----
struct RackType {
    std::uint32_t bit;
    std::u16string_view iniText; // written, and shown by the main window
    std::u16string_view alias;   // also accepted when reading; empty when there is none
    std::uint32_t carriedClasses;
};
inline constexpr std::array<RackType, 8> kRackTypes = {
    RackType{1, u"2BR", u"TWIN_BOMB", kStationBOMB | kStationLGB},
    RackType{2, u"2IR", u"TWIN_IRM", kStationIRM},
    RackType{4, u"2AR", u"TWIN_AHM", kStationAHM},
    RackType{8, u"TER", u"TRIPLE_BOMB", kStationBOMB | kStationLGB},
    RackType{16, u"TLR", u"TRIPLE_EOGR", kStationEOGR},
    RackType{32, u"MER", u"MULTIPLE_BOMB", kStationBOMB | kStationLGB},
    RackType{64, u"BFT", u"", kStationBOMB},
    RackType{128, u"ATR", u"", kStationWGR | kStationLGR}};

// The rack type of a value that is exactly one listed bit; none otherwise.
const RackType* FindRackType(std::uint32_t bit);
// Its INI text; empty when the value is not a listed bit.
std::u16string_view RackTypeText(std::uint32_t bit);

// ---- Warheads and guidance (bombs, missiles, cruise missiles) ----
inline constexpr std::array<std::u16string_view, 16> kWarheadTexts = {u"High Explosives",
                                                                      u"Armor Piercing",
                                                                      u"HEAT",
                                                                      u"Incendiary",
                                                                      u"Napalm",
                                                                      u"Fuel Air Explosives",
                                                                      u"Penetrator",
                                                                      u"Runway Cratering",
                                                                      u"Cluster: Anti-Personnel",
                                                                      u"Cluster: Anti-Tank",
                                                                      u"Cluster: Mixed AP/AT",
                                                                      u"Cluster: Incendiary",
                                                                      u"Cluster: Runway Cratering",
                                                                      u"Area Weapon Dispenser",
                                                                      u"Nuclear Fission",
                                                                      u"Nuclear Fusion"};
inline constexpr std::int32_t kFirstClusterWarhead = 8;
inline constexpr std::int32_t kLastClusterWarhead = 13;
inline constexpr bool IsClusterWarhead(std::int32_t warhead) {
    return warhead >= kFirstClusterWarhead && warhead <= kLastClusterWarhead;
}

inline constexpr std::array<std::u16string_view, 14> kGuidanceTexts = {u"None",
                                                                       u"Wire Guided",
                                                                       u"Radio Command Guided",
                                                                       u"Semi-Auto Command Guided",
                                                                       u"Laser Guided",
                                                                       u"TV Homing",
                                                                       u"IIR Homing",
                                                                       u"Inertial Homing",
                                                                       u"GPS Homing",
                                                                       u"Anti-Radiation",
                                                                       u"Heat Seeking",
                                                                       u"Beam Rider",
                                                                       u"Semi-Active Radar Homing",
                                                                       u"Active Radar Homing"};
// The guidance codes the bomb dialog offers, in its list order.
inline constexpr std::array<std::int16_t, 5> kBombGuidanceCodes = {0, 4, 5, 6, 8};

// Text of a code within a table; empty when out of range.
std::u16string_view WarheadText(std::int32_t code);
std::u16string_view GuidanceText(std::int32_t code);

// ---- CapabilityFlags (missiles, cruise missiles) ----
inline constexpr std::uint32_t kCapTerminalGuidance = 0x1;
inline constexpr std::uint32_t kCapMidCourseCorrection = 0x2;
inline constexpr std::uint32_t kCapTargetMemory = 0x4;
inline constexpr std::uint32_t kCapHomeOnJam = 0x8;
inline constexpr std::uint32_t kCapOpticalBackup = 0x10;
inline constexpr std::uint32_t kCapIffInterrogator = 0x20;
inline constexpr std::uint32_t kCapSeekerUncage = 0x40;
inline constexpr std::uint32_t kCapSeekerSlave = 0x80;
inline constexpr std::uint32_t kCapAspectRear60 = 0x100;
inline constexpr std::uint32_t kCapAspectRear180 = 0x200;
inline constexpr std::uint32_t kCapAspectAll = 0x400;
inline constexpr std::uint32_t kCapSeaSkimming = 0x100000;
inline constexpr std::uint32_t kCapTerminalPopUp = 0x200000;
inline constexpr std::uint32_t kCapLoftedProfile = 0x400000;
inline constexpr std::uint32_t kCapSustainer = 0x10000000;

struct FlagText {
    std::uint32_t bit;
    std::u16string_view text;
};
inline constexpr std::array<FlagText, 15> kCapabilityTexts = {
    FlagText{kCapTerminalGuidance, u"terminal guidance"},
    FlagText{kCapMidCourseCorrection, u"mid-course correction"},
    FlagText{kCapTargetMemory, u"target memory"},
    FlagText{kCapHomeOnJam, u"home on jam"},
    FlagText{kCapOpticalBackup, u"optical backup"},
    FlagText{kCapIffInterrogator, u"IFF interrogator"},
    FlagText{kCapSeekerUncage, u"seeker uncage"},
    FlagText{kCapSeekerSlave, u"seeker slave"},
    FlagText{kCapAspectRear60, u"target aspect rear 60\u00b0"},
    FlagText{kCapAspectRear180, u"target aspect rear 180\u00b0"},
    FlagText{kCapAspectAll, u"target aspect all aspect"},
    FlagText{kCapSeaSkimming, u"sea-skimming"},
    FlagText{kCapTerminalPopUp, u"terminal pop-up"},
    FlagText{kCapLoftedProfile, u"lofted flight profile"},
    FlagText{kCapSustainer, u"sustainer motor"}};

// ---- EODisplayFlags (guided weapons and misc. stores) ----
inline constexpr std::uint32_t kEoGateCrosshair = 0x1;
inline constexpr std::uint32_t kEoGateFourCorners = 0x2;
inline constexpr std::uint32_t kEoGateDoubleLines = 0x4;
inline constexpr std::uint32_t kEoGimbalPointingCross = 0x100;
inline constexpr std::uint32_t kEoGimbalNoseIndex = 0x200;
inline constexpr std::uint32_t kEoInfrared = 0x10000;
inline constexpr std::uint32_t kEoBypassTvFilter = 0x20000;
inline constexpr std::uint32_t kEoDualFov = 0x40000;
inline constexpr std::uint32_t kEoCameraStore = 0x10000000;

// ---- Misc. store types ----
struct StoreTypeInfo {
    std::u16string_view text; // the store dialog's list entry
    std::int32_t iniStoreType;
    bool iniDualMode;
};
// Indexed by the record's StoreType code, 0..7.
inline constexpr std::array<StoreTypeInfo, 8> kStoreTypes = {
    StoreTypeInfo{u"Noise Jammer", 0, false},     StoreTypeInfo{u"Deceptive Jammer", 1, false},
    StoreTypeInfo{u"Dual-Mode Jammer", 1, true},  StoreTypeInfo{u"Decoy Dispenser", 2, false},
    StoreTypeInfo{u"Laser Designator", 3, false}, StoreTypeInfo{u"Data Link", 4, false},
    StoreTypeInfo{u"Navigation", 5, false},       StoreTypeInfo{u"Recon Camera", 6, false}};

// Misc. store JammerFlags.
inline constexpr std::uint32_t kJamCanJamCW = 0x1;
inline constexpr std::uint32_t kJamInterfereRWR = 0x2;

// ---- Main window row ----

// Column 2 of a weapon's row: "[RP]" for a missile with the rocket-pod flag, a rack's rack-type
// text, otherwise the station-class text; a single space when no single listed bit matches.
std::u16string_view StationClassColumnText(const WeaponRecord& record);

} // namespace sv2::weapons
