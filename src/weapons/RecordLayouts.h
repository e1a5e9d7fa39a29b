/*
 * Eight record structs are built from shared blocks: each begins with the same 896-byte
 * CommonPart, and the guided kinds then stack GuidedPart, MotorPart and CruisePart in that order,
 * each block starting where the one before it ends. The structs hold plain data and own nothing,
 * so a record can be copied or compared as bytes. Its length depends on its type, from 1000 bytes
 * for a bomb to 2024 for a cruise missile. The assertions in the second half run at compile time
 * only, and pin down sizes, copying rules and field offsets, so a layout change stops the build.
 */
#pragma once

// The weapon record layouts. Every struct here is also a file format: the bytes of a record are
// exactly a record body of the binary weapon list, so offsets and widths are fixed and checked
// below, and no field may be added, moved or widened. Text fields are fixed UTF-16 arrays holding
// a terminated string; "Reserved" fields are kept byte for byte.

#include "ini/Vector3.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace sv2::weapons {

// No byte swapping is done, so the host's byte order has to be that of the records. The int16
// value 1000 is stored as the bytes E8 03; a big-endian host would read the same bytes as -6141.
static_assert(std::endian::native == std::endian::little,
              "record bodies are read and written with memcpy: the host must be little-endian");

using ini::Vector3;

// Bytes 0-895, the same for every type.
struct CommonPart {
    // Array extents count UTF-16 units, not characters or bytes: 64 units take 128 bytes and hold
    // at most 63 units of text plus the terminator. A character outside the basic plane uses two
    // units. char16_t keeps this width on every platform, while wchar_t is four bytes on some.
    char16_t TypeName[64];
    char16_t FullName[128];
    char16_t NationName[64];
    // Eight int16 fields in a row fill bytes 512-527. Because their number is even, the fields
    // after them stay on four-byte boundaries and the compiler has no padding to insert.
    std::int16_t Exported;
    std::int16_t BaseQuantity;
    std::int16_t StartYear;
    std::int16_t EndYear;
    std::int16_t ExportStartYear;
    std::int16_t ExportEndYear;
    std::int16_t Availability;
    std::int16_t ExportAvailability;
    std::uint8_t ReservedCommon1[4];
    char16_t ModelName[64];
    std::int32_t ModelHandle;
    std::int32_t WeaponDataType;
    std::uint32_t StationClass; // racks: the rack-type bit
    std::uint32_t WeaponFlags;
    std::uint32_t AttachmentType;
    float ReleaseDelay;
    float Mass;
    std::uint8_t ReservedCommon2[4];
    float Diameter;
    float Length;
    float CrossSectionArea;
    float DragArea;
    float SubsonicDragCoeff;
    float SupersonicDragCoeff;
    float StabilityFactor;
    float DampingFactor;
    // Much shorter than the other texts of this part: 16 units, so 15 of text and the terminator,
    // in 32 bytes (724-755). Code that copies text in should take the limit from the field, not
    // assume 64.
    char16_t SpecificStationCode[16];
    float WeaponValue;
    char16_t EffectClassName[64];
    std::uint8_t ReservedCommon3[4];
    // A 32-bit integer, not a pointer type: on a 64-bit host a real pointer would take eight
    // bytes, enlarge the common part and shift all the fields behind it. The record owns no memory
    // through it, so copying the bytes never shares or leaks a block.
    std::uint32_t RuntimePointer;
};

// Bytes 896-999 of bombs, missiles and cruise missiles.
struct GuidedPart {
    // This block is shared by three record types, so a change here moves the motor and cruise
    // fields behind it as well as altering the bomb.
    std::int32_t WarheadType;
    float Explosives;
    float FusingDistance;
    float BlastFactor;
    std::int32_t ClusterBomblets;
    float ClusterDispersion;
    // Two int16 fields share one four-byte group (920 and 922), as do LockonChance and
    // LaunchReliability further down. Taking one away would make the compiler pad the gap with two
    // bytes that no field covers.
    std::int16_t GuidanceType;
    std::int16_t Accuracy;
    float ArmingTime;
    float MaxTurnRate;
    float MaxLaunchG;
    float SeekerFOV;
    float SeekerGimbleLimit;
    float SeekerTrackRate;
    float SeekerRange;
    std::int16_t LockonChance;
    std::int16_t LaunchReliability;
    float CEP;
    float LiftDragRatio; // a bomb's lift-drag ratio, a missile's maximum lift coefficient
    float MinFreq;
    float MaxFreq;
    std::uint32_t EODisplayFlags;
    std::uint8_t ReservedGuided[12];
    // Zero is a real animation index here, so a zero-filled record names the first animation.
    // Having none takes an explicit -1.
    std::int32_t ReleaseAnimationID; // zero-based, -1 for none
    float ReleaseAnimationTime;
    float ReleaseAnimationDelay;
};

// Bytes 1000-2003 of missiles and cruise missiles: motors and flight profile.
struct MotorPart {
    float MinLaunchRange;
    float MaxLaunchRange;
    float Duration;
    float CounterCountermeasure;
    float NoiseRejection;
    std::uint32_t CapabilityFlags;
    float BoosterStart;
    float BoosterDuration;
    float BoosterAccel;
    // Handles come after their whole group of names, in the same order, rather than each beside
    // its own name: InFlightEffectName at 1036 pairs with the handle at 1292, with
    // InFlightSoundName lying between them.
    char16_t InFlightEffectName[64];
    char16_t InFlightSoundName[64];
    std::int32_t InFlightEffectHandle;
    std::int32_t InFlightSoundHandle;
    char16_t BoosterEffectName[64];
    char16_t BoosterSoundName[64];
    char16_t BoosterNodeName[64];
    std::int32_t BoosterEffectHandle;
    std::int32_t BoosterSoundHandle;
    std::int32_t BoosterNodeHandle;
    float SustainerDuration;
    float SustainerAccel;
    char16_t SustainerEffectName[64];
    char16_t SustainerSoundName[64];
    std::int32_t SustainerEffectHandle;
    std::int32_t SustainerSoundHandle;
    Vector3 BoosterPosition;
    Vector3 SustainerPosition;
    float LoftAngle;
    float DescentAngle;
    float MaxLoftAltitude;
};

// Bytes 2004-2023 of cruise missiles.
struct CruisePart {
    float StartDecentRange;
    float MinimumAltitude;
    // Six bytes, not a multiple of four, because IsDecoy behind them has only two: 2012 + 6 =
    // 2018, and 2018 + 2 = 2020 puts JammerStrength back on a four-byte boundary.
    std::uint8_t ReservedCruise[6];
    std::int16_t IsDecoy;
    float JammerStrength;
};

// Type 0, 1000 bytes.
struct BombRecord {
    CommonPart common;
    GuidedPart guided;
};

// Type 1, 2004 bytes.
struct MissileRecord {
    // Offsets quoted for a block count from the start of the record, so motor begins at 896 + 104
    // = 1000 and the record ends at 1000 + 1004 = 2004.
    CommonPart common;
    GuidedPart guided;
    MotorPart motor;
};

// Type 7, 2024 bytes.
struct CruiseMissileRecord {
    CommonPart common;
    GuidedPart guided;
    MotorPart motor;
    CruisePart cruise;
};

// Type 2, 1832 bytes.
struct RocketPodRecord {
    CommonPart common;
    char16_t RocketTypeName[64];
    std::int32_t RocketTypeHandle;
    std::int32_t ReservedPod;
    // The upper limit is the extent of RocketPosition. A loop that trusts a larger count would run
    // past the array into FireEffectName.
    std::int32_t NumRockets; // 0..32
    float ROF;
    // A derived value stored next to its source: an ROF of 4 gives 0.25. Nothing in the struct
    // ties the two together, so code that changes ROF has to set this field as well.
    float FireInterval; // 1 / ROF
    char16_t FrontCoverNodeName[64];
    char16_t RearCoverNodeName[64];
    std::int32_t FrontCoverNodeHandle;
    std::int32_t RearCoverNodeHandle;
    // All 32 slots are part of the record whatever NumRockets says, which keeps the record's size
    // constant: 32 * 12 = 384 bytes, from 1308 up to 1692.
    Vector3 RocketPosition[32];
    char16_t FireEffectName[64];
    std::int32_t FireEffectHandle;
    float FireEffectTime;
    float MaxFuelAmount;
};

// Type 3, 1100 bytes.
struct GunPodRecord {
    CommonPart common;
    char16_t GunTypeName[64];
    std::int32_t GunTypeHandle;
    std::int32_t ReservedPod;
    std::int32_t MaxRounds;
    Vector3 MuzzlePosition;
    Vector3 AimDirection;
    Vector3 LightPosition;
    // A full int32, though the name reads like a yes/no value; a bool would be narrower and change
    // the bytes of the record.
    std::int32_t EjectShells;
    Vector3 EjectPosition;
    Vector3 EjectVelocity;
};

// Type 4, 1380 bytes.
struct StoreRecord {
    CommonPart common;
    std::int32_t StoreType;
    float JammerStrength;
    std::int16_t NumChaff;
    std::int16_t NumFlare;
    Vector3 EjectPosition;
    Vector3 EjectVelocity;
    std::uint32_t EODisplayFlags;
    Vector3 CameraPosition;
    float CameraPitch;
    float CameraYaw;
    float CameraRoll;
    float CameraFOV;
    float SearchFOV;
    char16_t SightTexture[64];
    char16_t SearchTexture[64];
    char16_t SeekerNodeName[64];
    std::int32_t SeekerNodeHandle;
    // GuidedPart has fields with this name and the next, but at 940 and 948 instead of 1356 and
    // 1360. A field name gives an offset only together with the record type, which is why
    // FindRecordField takes both.
    float SeekerGimbleLimit;
    float SeekerRange;
    std::uint8_t ReservedStore[4];
    float MinFreq;
    float MaxFreq;
    std::uint32_t JammerFlags;
};

// Type 5, 1036 bytes.
struct FuelTankRecord {
    CommonPart common;
    // Three record types have a MaxFuelAmount, each at a different place: 896 here, 1196 in a rack
    // and 1828 in a rocket pod. It cannot be read without knowing the type.
    float MaxFuelAmount;
    std::int32_t Asymmetrical;
    char16_t RightModelName[64];
    std::uint8_t ReservedTank[4];
};

// Type 6, 1200 bytes. The common StationClass holds the rack-type bit.
struct RackRecord {
    CommonPart common;
    std::uint32_t CarriedClasses;
    // Bounds both attachment arrays below, which always store six entries each. Keep it within
    // 0..6 before using it as a loop limit.
    std::int32_t NumWeapons; // 0..6
    float LoadLimit;
    float LengthLimit;
    float DiameterLimit;
    std::int32_t Asymmetrical;
    char16_t RightModelName[64];
    std::uint8_t ReservedRack[4];
    Vector3 AttachmentPosition[6];
    // Angles given in degrees have to be converted before they are stored: 90 degrees is about
    // 1.5708.
    Vector3 AttachmentAngle[6]; // radians
    float MaxFuelAmount;
};

// The offset at which each type's own fields begin.
inline constexpr std::size_t kCommonPartSize = 896;
// Equals the size of CruiseMissileRecord, the largest record, so a buffer of this many bytes can
// hold a body of any type. It is a separate literal and has to be raised by hand if a larger
// record is added.
inline constexpr std::size_t kMaxRecordSize = 2024;

// ---- sizes ----
static_assert(sizeof(Vector3) == 12);
// Size checks catch growth at the end, which offset checks miss: an int32 added after
// RuntimePointer would leave each offset in this struct right but make it 900 bytes.
static_assert(sizeof(CommonPart) == 896);
static_assert(sizeof(GuidedPart) == 104);
static_assert(sizeof(MotorPart) == 1004);
static_assert(sizeof(CruisePart) == 20);
static_assert(sizeof(BombRecord) == 1000);
static_assert(sizeof(MissileRecord) == 2004);
static_assert(sizeof(RocketPodRecord) == 1832);
static_assert(sizeof(GunPodRecord) == 1100);
static_assert(sizeof(StoreRecord) == 1380);
static_assert(sizeof(FuelTankRecord) == 1036);
static_assert(sizeof(RackRecord) == 1200);
static_assert(sizeof(CruiseMissileRecord) == 2024);

// ---- layout rules ----
#define SV2_RECORD_STRUCT_CHECK(T)                                                                           \
    static_assert(std::is_standard_layout_v<T>, #T " must be standard-layout");                              \
    static_assert(std::is_trivially_copyable_v<T>, #T " must be trivially copyable")
// Standard layout makes offsetof well defined for the checks below, and trivial copyability is
// what permits memcpy on a record. Adding a std::string member or a virtual function would fail
// here.
SV2_RECORD_STRUCT_CHECK(CommonPart);
SV2_RECORD_STRUCT_CHECK(GuidedPart);
SV2_RECORD_STRUCT_CHECK(MotorPart);
SV2_RECORD_STRUCT_CHECK(CruisePart);
SV2_RECORD_STRUCT_CHECK(BombRecord);
SV2_RECORD_STRUCT_CHECK(MissileRecord);
SV2_RECORD_STRUCT_CHECK(CruiseMissileRecord);
SV2_RECORD_STRUCT_CHECK(RocketPodRecord);
SV2_RECORD_STRUCT_CHECK(GunPodRecord);
SV2_RECORD_STRUCT_CHECK(StoreRecord);
SV2_RECORD_STRUCT_CHECK(FuelTankRecord);
SV2_RECORD_STRUCT_CHECK(RackRecord);
#undef SV2_RECORD_STRUCT_CHECK

// ---- common part, offsets from the start of the record ----
#define SV2_AT(T, f, off) static_assert(offsetof(T, f) == (off), #T "::" #f " is at " #off)
// Offset checks catch what sizes miss: swapping ReleaseDelay and Mass keeps 896 bytes but puts
// Mass at 680. Neither kind sees a change between types of equal width, such as float to int32, so
// the FieldKind in the field tables has to be kept in step by hand.
SV2_AT(CommonPart, TypeName, 0);
SV2_AT(CommonPart, FullName, 128);
SV2_AT(CommonPart, NationName, 384);
SV2_AT(CommonPart, Exported, 512);
SV2_AT(CommonPart, BaseQuantity, 514);
SV2_AT(CommonPart, StartYear, 516);
SV2_AT(CommonPart, EndYear, 518);
SV2_AT(CommonPart, ExportStartYear, 520);
SV2_AT(CommonPart, ExportEndYear, 522);
SV2_AT(CommonPart, Availability, 524);
SV2_AT(CommonPart, ExportAvailability, 526);
SV2_AT(CommonPart, ReservedCommon1, 528);
SV2_AT(CommonPart, ModelName, 532);
SV2_AT(CommonPart, ModelHandle, 660);
SV2_AT(CommonPart, WeaponDataType, 664);
SV2_AT(CommonPart, StationClass, 668);
SV2_AT(CommonPart, WeaponFlags, 672);
SV2_AT(CommonPart, AttachmentType, 676);
SV2_AT(CommonPart, ReleaseDelay, 680);
SV2_AT(CommonPart, Mass, 684);
SV2_AT(CommonPart, ReservedCommon2, 688);
SV2_AT(CommonPart, Diameter, 692);
SV2_AT(CommonPart, Length, 696);
SV2_AT(CommonPart, CrossSectionArea, 700);
SV2_AT(CommonPart, DragArea, 704);
SV2_AT(CommonPart, SubsonicDragCoeff, 708);
SV2_AT(CommonPart, SupersonicDragCoeff, 712);
SV2_AT(CommonPart, StabilityFactor, 716);
SV2_AT(CommonPart, DampingFactor, 720);
SV2_AT(CommonPart, SpecificStationCode, 724);
SV2_AT(CommonPart, WeaponValue, 756);
SV2_AT(CommonPart, EffectClassName, 760);
SV2_AT(CommonPart, ReservedCommon3, 888);
SV2_AT(CommonPart, RuntimePointer, 892);

// ---- guided block (bomb, missile, cruise missile) ----
#define SV2_GUIDED_AT(f, off) SV2_AT(BombRecord, guided.f, off)
// The nested name guided.f makes offsetof count from the start of the record, so the values
// include the 896 common bytes.
SV2_GUIDED_AT(WarheadType, 896);
SV2_GUIDED_AT(Explosives, 900);
SV2_GUIDED_AT(FusingDistance, 904);
SV2_GUIDED_AT(BlastFactor, 908);
SV2_GUIDED_AT(ClusterBomblets, 912);
SV2_GUIDED_AT(ClusterDispersion, 916);
SV2_GUIDED_AT(GuidanceType, 920);
SV2_GUIDED_AT(Accuracy, 922);
SV2_GUIDED_AT(ArmingTime, 924);
SV2_GUIDED_AT(MaxTurnRate, 928);
SV2_GUIDED_AT(MaxLaunchG, 932);
SV2_GUIDED_AT(SeekerFOV, 936);
SV2_GUIDED_AT(SeekerGimbleLimit, 940);
SV2_GUIDED_AT(SeekerTrackRate, 944);
SV2_GUIDED_AT(SeekerRange, 948);
SV2_GUIDED_AT(LockonChance, 952);
SV2_GUIDED_AT(LaunchReliability, 954);
SV2_GUIDED_AT(CEP, 956);
SV2_GUIDED_AT(LiftDragRatio, 960);
SV2_GUIDED_AT(MinFreq, 964);
SV2_GUIDED_AT(MaxFreq, 968);
SV2_GUIDED_AT(EODisplayFlags, 972);
SV2_GUIDED_AT(ReservedGuided, 976);
SV2_GUIDED_AT(ReleaseAnimationID, 988);
SV2_GUIDED_AT(ReleaseAnimationTime, 992);
SV2_GUIDED_AT(ReleaseAnimationDelay, 996);
#undef SV2_GUIDED_AT
// The fields were checked through BombRecord alone. Since the other two records embed the same
// struct, fixing where it starts is enough to fix all its fields there too.
static_assert(offsetof(MissileRecord, guided) == 896);
static_assert(offsetof(CruiseMissileRecord, guided) == 896);

// ---- motor and flight-profile block (missile, cruise missile) ----
#define SV2_MOTOR_AT(f, off) SV2_AT(MissileRecord, motor.f, off)
SV2_MOTOR_AT(MinLaunchRange, 1000);
SV2_MOTOR_AT(MaxLaunchRange, 1004);
SV2_MOTOR_AT(Duration, 1008);
SV2_MOTOR_AT(CounterCountermeasure, 1012);
SV2_MOTOR_AT(NoiseRejection, 1016);
SV2_MOTOR_AT(CapabilityFlags, 1020);
SV2_MOTOR_AT(BoosterStart, 1024);
SV2_MOTOR_AT(BoosterDuration, 1028);
SV2_MOTOR_AT(BoosterAccel, 1032);
SV2_MOTOR_AT(InFlightEffectName, 1036);
SV2_MOTOR_AT(InFlightSoundName, 1164);
SV2_MOTOR_AT(InFlightEffectHandle, 1292);
SV2_MOTOR_AT(InFlightSoundHandle, 1296);
SV2_MOTOR_AT(BoosterEffectName, 1300);
SV2_MOTOR_AT(BoosterSoundName, 1428);
SV2_MOTOR_AT(BoosterNodeName, 1556);
SV2_MOTOR_AT(BoosterEffectHandle, 1684);
SV2_MOTOR_AT(BoosterSoundHandle, 1688);
SV2_MOTOR_AT(BoosterNodeHandle, 1692);
SV2_MOTOR_AT(SustainerDuration, 1696);
SV2_MOTOR_AT(SustainerAccel, 1700);
SV2_MOTOR_AT(SustainerEffectName, 1704);
SV2_MOTOR_AT(SustainerSoundName, 1832);
SV2_MOTOR_AT(SustainerEffectHandle, 1960);
SV2_MOTOR_AT(SustainerSoundHandle, 1964);
SV2_MOTOR_AT(BoosterPosition, 1968);
SV2_MOTOR_AT(SustainerPosition, 1980);
SV2_MOTOR_AT(LoftAngle, 1992);
SV2_MOTOR_AT(DescentAngle, 1996);
SV2_MOTOR_AT(MaxLoftAltitude, 2000);
#undef SV2_MOTOR_AT
static_assert(offsetof(CruiseMissileRecord, motor) == 1000);

// ---- cruise missile block ----
SV2_AT(CruiseMissileRecord, cruise.StartDecentRange, 2004);
SV2_AT(CruiseMissileRecord, cruise.MinimumAltitude, 2008);
SV2_AT(CruiseMissileRecord, cruise.ReservedCruise, 2012);
// Confirms that the six reserved bytes leave no hidden padding before this int16.
SV2_AT(CruiseMissileRecord, cruise.IsDecoy, 2018);
SV2_AT(CruiseMissileRecord, cruise.JammerStrength, 2020);

// ---- rocket pod ----
SV2_AT(RocketPodRecord, RocketTypeName, 896);
SV2_AT(RocketPodRecord, RocketTypeHandle, 1024);
SV2_AT(RocketPodRecord, ReservedPod, 1028);
SV2_AT(RocketPodRecord, NumRockets, 1032);
SV2_AT(RocketPodRecord, ROF, 1036);
SV2_AT(RocketPodRecord, FireInterval, 1040);
SV2_AT(RocketPodRecord, FrontCoverNodeName, 1044);
SV2_AT(RocketPodRecord, RearCoverNodeName, 1172);
SV2_AT(RocketPodRecord, FrontCoverNodeHandle, 1300);
SV2_AT(RocketPodRecord, RearCoverNodeHandle, 1304);
SV2_AT(RocketPodRecord, RocketPosition, 1308);
SV2_AT(RocketPodRecord, FireEffectName, 1692);
SV2_AT(RocketPodRecord, FireEffectHandle, 1820);
SV2_AT(RocketPodRecord, FireEffectTime, 1824);
SV2_AT(RocketPodRecord, MaxFuelAmount, 1828);

// ---- gun pod ----
SV2_AT(GunPodRecord, GunTypeName, 896);
SV2_AT(GunPodRecord, GunTypeHandle, 1024);
SV2_AT(GunPodRecord, ReservedPod, 1028);
SV2_AT(GunPodRecord, MaxRounds, 1032);
SV2_AT(GunPodRecord, MuzzlePosition, 1036);
SV2_AT(GunPodRecord, AimDirection, 1048);
SV2_AT(GunPodRecord, LightPosition, 1060);
SV2_AT(GunPodRecord, EjectShells, 1072);
SV2_AT(GunPodRecord, EjectPosition, 1076);
SV2_AT(GunPodRecord, EjectVelocity, 1088);

// ---- misc. store ----
SV2_AT(StoreRecord, StoreType, 896);
SV2_AT(StoreRecord, JammerStrength, 900);
SV2_AT(StoreRecord, NumChaff, 904);
SV2_AT(StoreRecord, NumFlare, 906);
SV2_AT(StoreRecord, EjectPosition, 908);
SV2_AT(StoreRecord, EjectVelocity, 920);
SV2_AT(StoreRecord, EODisplayFlags, 932);
SV2_AT(StoreRecord, CameraPosition, 936);
SV2_AT(StoreRecord, CameraPitch, 948);
SV2_AT(StoreRecord, CameraYaw, 952);
SV2_AT(StoreRecord, CameraRoll, 956);
SV2_AT(StoreRecord, CameraFOV, 960);
SV2_AT(StoreRecord, SearchFOV, 964);
SV2_AT(StoreRecord, SightTexture, 968);
SV2_AT(StoreRecord, SearchTexture, 1096);
SV2_AT(StoreRecord, SeekerNodeName, 1224);
SV2_AT(StoreRecord, SeekerNodeHandle, 1352);
SV2_AT(StoreRecord, SeekerGimbleLimit, 1356);
SV2_AT(StoreRecord, SeekerRange, 1360);
SV2_AT(StoreRecord, ReservedStore, 1364);
SV2_AT(StoreRecord, MinFreq, 1368);
SV2_AT(StoreRecord, MaxFreq, 1372);
SV2_AT(StoreRecord, JammerFlags, 1376);

// ---- fuel tank ----
SV2_AT(FuelTankRecord, MaxFuelAmount, 896);
SV2_AT(FuelTankRecord, Asymmetrical, 900);
SV2_AT(FuelTankRecord, RightModelName, 904);
SV2_AT(FuelTankRecord, ReservedTank, 1032);

// ---- weapons rack ----
SV2_AT(RackRecord, common.StationClass, 668);
SV2_AT(RackRecord, CarriedClasses, 896);
SV2_AT(RackRecord, NumWeapons, 900);
SV2_AT(RackRecord, LoadLimit, 904);
SV2_AT(RackRecord, LengthLimit, 908);
SV2_AT(RackRecord, DiameterLimit, 912);
SV2_AT(RackRecord, Asymmetrical, 916);
SV2_AT(RackRecord, RightModelName, 920);
SV2_AT(RackRecord, ReservedRack, 1048);
SV2_AT(RackRecord, AttachmentPosition, 1052);
// 1052 + 6 * 12 = 1124, so this also fails if the extent of AttachmentPosition changes. Entry 2 of
// the two arrays lies at 1076 and 1148.
SV2_AT(RackRecord, AttachmentAngle, 1124);
SV2_AT(RackRecord, MaxFuelAmount, 1196);
#undef SV2_AT

} // namespace sv2::weapons
