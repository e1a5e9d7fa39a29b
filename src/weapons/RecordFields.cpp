/*
 * Describes the byte layout of the weapon record types as tables of field descriptors, and reads
 * and writes single fields through them. Macros build the rows from the structs with offsetof and
 * sizeof, and kFieldsByType picks a table by type number. A caller takes a whole table from
 * RecordFields, or one row from FindRecordField, and hands the row to the accessors, which copy
 * bytes at the row's offset in the record. The accessors check neither the row's kind nor whether
 * it comes from the record's own type, so the caller must match both.
 */
#include "weapons/RecordFields.h"

#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sv2::weapons {

namespace {

// Descriptor of a field of record type R: name, offset, kind, extent, all taken from the layout
// itself so the table cannot drift from the structs.
#define SV2_TEXT(R, path, name)                                                                              \
    FieldDescriptor {                                                                                        \
        name, offsetof(R, path), FieldKind::Text,                                                            \
            static_cast<std::uint16_t>(sizeof(R{}.path) / sizeof(char16_t))                                  \
    }
// Nothing compares kind with the member's real type, so a row that says Int32 for a 16-bit member
// would compile and make the accessors touch the two bytes after it. The name is a separate
// string: renaming a member leaves lookups by name as they were.
#define SV2_FIELD(R, path, name, kind)                                                                       \
    FieldDescriptor {                                                                                        \
        name, offsetof(R, path), FieldKind::kind, 1                                                          \
    }
// The count is in bytes here, where a text row counts char16_t units and a vector row counts
// vectors, so FieldWidth returns it unscaled.
#define SV2_BYTES(R, path, name)                                                                             \
    FieldDescriptor {                                                                                        \
        name, offsetof(R, path), FieldKind::Bytes, static_cast<std::uint16_t>(sizeof(R{}.path))              \
    }
// The division covers both a lone Vector3, which gives 1, and an array such as RocketPosition,
// which gives its number of slots. An array is therefore one row, and its elements are reached by
// float index.
#define SV2_VECTORS(R, path, name)                                                                           \
    FieldDescriptor {                                                                                        \
        name, offsetof(R, path), FieldKind::Vector3,                                                         \
            static_cast<std::uint16_t>(sizeof(R{}.path) / sizeof(Vector3))                                   \
    }

// The rows of the part that the types share. It must come first in kBombFields, and RuntimePointer
// must stay its last row, because CommonFields cuts this part off by a row count and checks the
// cut against that row. RuntimePointer is described as a plain 32-bit number and is not followed
// as a pointer here.
#define SV2_COMMON_FIELDS(R)                                                                                 \
    SV2_TEXT(R, common.TypeName, "TypeName"), SV2_TEXT(R, common.FullName, "FullName"),                      \
        SV2_TEXT(R, common.NationName, "NationName"), SV2_FIELD(R, common.Exported, "Exported", Int16),      \
        SV2_FIELD(R, common.BaseQuantity, "BaseQuantity", Int16),                                            \
        SV2_FIELD(R, common.StartYear, "StartYear", Int16), SV2_FIELD(R, common.EndYear, "EndYear", Int16),  \
        SV2_FIELD(R, common.ExportStartYear, "ExportStartYear", Int16),                                      \
        SV2_FIELD(R, common.ExportEndYear, "ExportEndYear", Int16),                                          \
        SV2_FIELD(R, common.Availability, "Availability", Int16),                                            \
        SV2_FIELD(R, common.ExportAvailability, "ExportAvailability", Int16),                                \
        SV2_BYTES(R, common.ReservedCommon1, "ReservedCommon1"), SV2_TEXT(R, common.ModelName, "ModelName"), \
        SV2_FIELD(R, common.ModelHandle, "ModelHandle", Int32),                                              \
        SV2_FIELD(R, common.WeaponDataType, "WeaponDataType", Int32),                                        \
        SV2_FIELD(R, common.StationClass, "StationClass", UInt32),                                           \
        SV2_FIELD(R, common.WeaponFlags, "WeaponFlags", UInt32),                                             \
        SV2_FIELD(R, common.AttachmentType, "AttachmentType", UInt32),                                       \
        SV2_FIELD(R, common.ReleaseDelay, "ReleaseDelay", Float), SV2_FIELD(R, common.Mass, "Mass", Float),  \
        SV2_BYTES(R, common.ReservedCommon2, "ReservedCommon2"),                                             \
        SV2_FIELD(R, common.Diameter, "Diameter", Float), SV2_FIELD(R, common.Length, "Length", Float),      \
        SV2_FIELD(R, common.CrossSectionArea, "CrossSectionArea", Float),                                    \
        SV2_FIELD(R, common.DragArea, "DragArea", Float),                                                    \
        SV2_FIELD(R, common.SubsonicDragCoeff, "SubsonicDragCoeff", Float),                                  \
        SV2_FIELD(R, common.SupersonicDragCoeff, "SupersonicDragCoeff", Float),                              \
        SV2_FIELD(R, common.StabilityFactor, "StabilityFactor", Float),                                      \
        SV2_FIELD(R, common.DampingFactor, "DampingFactor", Float),                                          \
        SV2_TEXT(R, common.SpecificStationCode, "SpecificStationCode"),                                      \
        SV2_FIELD(R, common.WeaponValue, "WeaponValue", Float),                                              \
        SV2_TEXT(R, common.EffectClassName, "EffectClassName"),                                              \
        SV2_BYTES(R, common.ReservedCommon3, "ReservedCommon3"),                                             \
        SV2_FIELD(R, common.RuntimePointer, "RuntimePointer", UInt32)

// Rows of the guided part, used by the bomb, missile and cruise missile tables. Names such as
// SeekerRange, MinFreq and EODisplayFlags also occur in the store table at the store's own
// offsets, so a row found for one type must not be used on a record of another.
#define SV2_GUIDED_FIELDS(R)                                                                                 \
    SV2_FIELD(R, guided.WarheadType, "WarheadType", Int32),                                                  \
        SV2_FIELD(R, guided.Explosives, "Explosives", Float),                                                \
        SV2_FIELD(R, guided.FusingDistance, "FusingDistance", Float),                                        \
        SV2_FIELD(R, guided.BlastFactor, "BlastFactor", Float),                                              \
        SV2_FIELD(R, guided.ClusterBomblets, "ClusterBomblets", Int32),                                      \
        SV2_FIELD(R, guided.ClusterDispersion, "ClusterDispersion", Float),                                  \
        SV2_FIELD(R, guided.GuidanceType, "GuidanceType", Int16),                                            \
        SV2_FIELD(R, guided.Accuracy, "Accuracy", Int16),                                                    \
        SV2_FIELD(R, guided.ArmingTime, "ArmingTime", Float),                                                \
        SV2_FIELD(R, guided.MaxTurnRate, "MaxTurnRate", Float),                                              \
        SV2_FIELD(R, guided.MaxLaunchG, "MaxLaunchG", Float),                                                \
        SV2_FIELD(R, guided.SeekerFOV, "SeekerFOV", Float),                                                  \
        SV2_FIELD(R, guided.SeekerGimbleLimit, "SeekerGimbleLimit", Float),                                  \
        SV2_FIELD(R, guided.SeekerTrackRate, "SeekerTrackRate", Float),                                      \
        SV2_FIELD(R, guided.SeekerRange, "SeekerRange", Float),                                              \
        SV2_FIELD(R, guided.LockonChance, "LockonChance", Int16),                                            \
        SV2_FIELD(R, guided.LaunchReliability, "LaunchReliability", Int16),                                  \
        SV2_FIELD(R, guided.CEP, "CEP", Float), SV2_FIELD(R, guided.LiftDragRatio, "LiftDragRatio", Float),  \
        SV2_FIELD(R, guided.MinFreq, "MinFreq", Float), SV2_FIELD(R, guided.MaxFreq, "MaxFreq", Float),      \
        SV2_FIELD(R, guided.EODisplayFlags, "EODisplayFlags", UInt32),                                       \
        SV2_BYTES(R, guided.ReservedGuided, "ReservedGuided"),                                               \
        SV2_FIELD(R, guided.ReleaseAnimationID, "ReleaseAnimationID", Int32),                                \
        SV2_FIELD(R, guided.ReleaseAnimationTime, "ReleaseAnimationTime", Float),                            \
        SV2_FIELD(R, guided.ReleaseAnimationDelay, "ReleaseAnimationDelay", Float)

// Rows of the motor part, used by the missile and cruise missile tables. Effect, sound and node
// names are text rows and their handles separate Int32 rows, so setting a name through its row
// leaves the handle beside it unchanged.
#define SV2_MOTOR_FIELDS(R)                                                                                  \
    SV2_FIELD(R, motor.MinLaunchRange, "MinLaunchRange", Float),                                             \
        SV2_FIELD(R, motor.MaxLaunchRange, "MaxLaunchRange", Float),                                         \
        SV2_FIELD(R, motor.Duration, "Duration", Float),                                                     \
        SV2_FIELD(R, motor.CounterCountermeasure, "CounterCountermeasure", Float),                           \
        SV2_FIELD(R, motor.NoiseRejection, "NoiseRejection", Float),                                         \
        SV2_FIELD(R, motor.CapabilityFlags, "CapabilityFlags", UInt32),                                      \
        SV2_FIELD(R, motor.BoosterStart, "BoosterStart", Float),                                             \
        SV2_FIELD(R, motor.BoosterDuration, "BoosterDuration", Float),                                       \
        SV2_FIELD(R, motor.BoosterAccel, "BoosterAccel", Float),                                             \
        SV2_TEXT(R, motor.InFlightEffectName, "InFlightEffectName"),                                         \
        SV2_TEXT(R, motor.InFlightSoundName, "InFlightSoundName"),                                           \
        SV2_FIELD(R, motor.InFlightEffectHandle, "InFlightEffectHandle", Int32),                             \
        SV2_FIELD(R, motor.InFlightSoundHandle, "InFlightSoundHandle", Int32),                               \
        SV2_TEXT(R, motor.BoosterEffectName, "BoosterEffectName"),                                           \
        SV2_TEXT(R, motor.BoosterSoundName, "BoosterSoundName"),                                             \
        SV2_TEXT(R, motor.BoosterNodeName, "BoosterNodeName"),                                               \
        SV2_FIELD(R, motor.BoosterEffectHandle, "BoosterEffectHandle", Int32),                               \
        SV2_FIELD(R, motor.BoosterSoundHandle, "BoosterSoundHandle", Int32),                                 \
        SV2_FIELD(R, motor.BoosterNodeHandle, "BoosterNodeHandle", Int32),                                   \
        SV2_FIELD(R, motor.SustainerDuration, "SustainerDuration", Float),                                   \
        SV2_FIELD(R, motor.SustainerAccel, "SustainerAccel", Float),                                         \
        SV2_TEXT(R, motor.SustainerEffectName, "SustainerEffectName"),                                       \
        SV2_TEXT(R, motor.SustainerSoundName, "SustainerSoundName"),                                         \
        SV2_FIELD(R, motor.SustainerEffectHandle, "SustainerEffectHandle", Int32),                           \
        SV2_FIELD(R, motor.SustainerSoundHandle, "SustainerSoundHandle", Int32),                             \
        SV2_VECTORS(R, motor.BoosterPosition, "BoosterPosition"),                                            \
        SV2_VECTORS(R, motor.SustainerPosition, "SustainerPosition"),                                        \
        SV2_FIELD(R, motor.LoftAngle, "LoftAngle", Float),                                                   \
        SV2_FIELD(R, motor.DescentAngle, "DescentAngle", Float),                                             \
        SV2_FIELD(R, motor.MaxLoftAltitude, "MaxLoftAltitude", Float)

// CommonFields returns the front of this table, so the common rows have to stay ahead of the
// guided ones.
constexpr FieldDescriptor kBombFields[] = {SV2_COMMON_FIELDS(BombRecord), SV2_GUIDED_FIELDS(BombRecord)};

// Has no rows beyond the three shared parts. The motor rows are what sets it apart from the bomb
// table, so a lookup of LoftAngle finds a row here and gives null for a bomb.
constexpr FieldDescriptor kMissileFields[] = {
    SV2_COMMON_FIELDS(MissileRecord), SV2_GUIDED_FIELDS(MissileRecord), SV2_MOTOR_FIELDS(MissileRecord)};

// The missile's three parts followed by the cruise part. StartDecentRange is the lookup key
// exactly as spelled here, since FindRecordField compares names letter by letter.
constexpr FieldDescriptor kCruiseMissileFields[] = {
    SV2_COMMON_FIELDS(CruiseMissileRecord),
    SV2_GUIDED_FIELDS(CruiseMissileRecord),
    SV2_MOTOR_FIELDS(CruiseMissileRecord),
    SV2_FIELD(CruiseMissileRecord, cruise.StartDecentRange, "StartDecentRange", Float),
    SV2_FIELD(CruiseMissileRecord, cruise.MinimumAltitude, "MinimumAltitude", Float),
    SV2_BYTES(CruiseMissileRecord, cruise.ReservedCruise, "ReservedCruise"),
    SV2_FIELD(CruiseMissileRecord, cruise.IsDecoy, "IsDecoy", Int16),
    SV2_FIELD(CruiseMissileRecord, cruise.JammerStrength, "JammerStrength", Float),
};

// ReservedPod is an Int32 row, not a Bytes row, so code that picks out reserved parts by kind, as
// ToIniCarriedForm does, passes over it. RocketPosition covers all its slots whatever NumRockets
// says; how many of them are in use is for the caller to read from NumRockets.
constexpr FieldDescriptor kRocketPodFields[] = {
    SV2_COMMON_FIELDS(RocketPodRecord),
    SV2_TEXT(RocketPodRecord, RocketTypeName, "RocketTypeName"),
    SV2_FIELD(RocketPodRecord, RocketTypeHandle, "RocketTypeHandle", Int32),
    SV2_FIELD(RocketPodRecord, ReservedPod, "ReservedPod", Int32),
    SV2_FIELD(RocketPodRecord, NumRockets, "NumRockets", Int32),
    SV2_FIELD(RocketPodRecord, ROF, "ROF", Float),
    SV2_FIELD(RocketPodRecord, FireInterval, "FireInterval", Float),
    SV2_TEXT(RocketPodRecord, FrontCoverNodeName, "FrontCoverNodeName"),
    SV2_TEXT(RocketPodRecord, RearCoverNodeName, "RearCoverNodeName"),
    SV2_FIELD(RocketPodRecord, FrontCoverNodeHandle, "FrontCoverNodeHandle", Int32),
    SV2_FIELD(RocketPodRecord, RearCoverNodeHandle, "RearCoverNodeHandle", Int32),
    SV2_VECTORS(RocketPodRecord, RocketPosition, "RocketPosition"),
    SV2_TEXT(RocketPodRecord, FireEffectName, "FireEffectName"),
    SV2_FIELD(RocketPodRecord, FireEffectHandle, "FireEffectHandle", Int32),
    SV2_FIELD(RocketPodRecord, FireEffectTime, "FireEffectTime", Float),
    SV2_FIELD(RocketPodRecord, MaxFuelAmount, "MaxFuelAmount", Float),
};

// The two ejection rows are listed whether or not EjectShells is set. The table tells where values
// lie, not whether they count: ToIniCarriedForm clears both vectors when EjectShells is 0.
constexpr FieldDescriptor kGunPodFields[] = {
    SV2_COMMON_FIELDS(GunPodRecord),
    SV2_TEXT(GunPodRecord, GunTypeName, "GunTypeName"),
    SV2_FIELD(GunPodRecord, GunTypeHandle, "GunTypeHandle", Int32),
    SV2_FIELD(GunPodRecord, ReservedPod, "ReservedPod", Int32),
    SV2_FIELD(GunPodRecord, MaxRounds, "MaxRounds", Int32),
    SV2_VECTORS(GunPodRecord, MuzzlePosition, "MuzzlePosition"),
    SV2_VECTORS(GunPodRecord, AimDirection, "AimDirection"),
    SV2_VECTORS(GunPodRecord, LightPosition, "LightPosition"),
    SV2_FIELD(GunPodRecord, EjectShells, "EjectShells", Int32),
    SV2_VECTORS(GunPodRecord, EjectPosition, "EjectPosition"),
    SV2_VECTORS(GunPodRecord, EjectVelocity, "EjectVelocity"),
};

// One table serves all kinds of store, so jammer, dispenser, camera and seeker rows stand side by
// side. Which of them mean something depends on the StoreType value in the record, and code that
// walks the table must look at it, as StoreToCarriedForm does.
constexpr FieldDescriptor kStoreFields[] = {
    SV2_COMMON_FIELDS(StoreRecord),
    SV2_FIELD(StoreRecord, StoreType, "StoreType", Int32),
    SV2_FIELD(StoreRecord, JammerStrength, "JammerStrength", Float),
    SV2_FIELD(StoreRecord, NumChaff, "NumChaff", Int16),
    SV2_FIELD(StoreRecord, NumFlare, "NumFlare", Int16),
    SV2_VECTORS(StoreRecord, EjectPosition, "EjectPosition"),
    SV2_VECTORS(StoreRecord, EjectVelocity, "EjectVelocity"),
    SV2_FIELD(StoreRecord, EODisplayFlags, "EODisplayFlags", UInt32),
    SV2_VECTORS(StoreRecord, CameraPosition, "CameraPosition"),
    SV2_FIELD(StoreRecord, CameraPitch, "CameraPitch", Float),
    SV2_FIELD(StoreRecord, CameraYaw, "CameraYaw", Float),
    SV2_FIELD(StoreRecord, CameraRoll, "CameraRoll", Float),
    SV2_FIELD(StoreRecord, CameraFOV, "CameraFOV", Float),
    SV2_FIELD(StoreRecord, SearchFOV, "SearchFOV", Float),
    SV2_TEXT(StoreRecord, SightTexture, "SightTexture"),
    SV2_TEXT(StoreRecord, SearchTexture, "SearchTexture"),
    SV2_TEXT(StoreRecord, SeekerNodeName, "SeekerNodeName"),
    SV2_FIELD(StoreRecord, SeekerNodeHandle, "SeekerNodeHandle", Int32),
    SV2_FIELD(StoreRecord, SeekerGimbleLimit, "SeekerGimbleLimit", Float),
    SV2_FIELD(StoreRecord, SeekerRange, "SeekerRange", Float),
    SV2_BYTES(StoreRecord, ReservedStore, "ReservedStore"),
    SV2_FIELD(StoreRecord, MinFreq, "MinFreq", Float),
    SV2_FIELD(StoreRecord, MaxFreq, "MaxFreq", Float),
    SV2_FIELD(StoreRecord, JammerFlags, "JammerFlags", UInt32),
};

// RightModelName counts only while Asymmetrical is not 0. Setting Asymmetrical to 0 through its
// row leaves the old name in place until ToIniCarriedForm clears it.
constexpr FieldDescriptor kFuelTankFields[] = {
    SV2_COMMON_FIELDS(FuelTankRecord),
    SV2_FIELD(FuelTankRecord, MaxFuelAmount, "MaxFuelAmount", Float),
    SV2_FIELD(FuelTankRecord, Asymmetrical, "Asymmetrical", Int32),
    SV2_TEXT(FuelTankRecord, RightModelName, "RightModelName"),
    SV2_BYTES(FuelTankRecord, ReservedTank, "ReservedTank"),
};

// AttachmentPosition and AttachmentAngle are parallel arrays: slot i has floats 3i to 3i+2 in both
// rows. Slots from NumWeapons on are still covered by the rows, so a comparison of whole fields
// also sees what is left in them.
constexpr FieldDescriptor kRackFields[] = {
    SV2_COMMON_FIELDS(RackRecord),
    SV2_FIELD(RackRecord, CarriedClasses, "CarriedClasses", UInt32),
    SV2_FIELD(RackRecord, NumWeapons, "NumWeapons", Int32),
    SV2_FIELD(RackRecord, LoadLimit, "LoadLimit", Float),
    SV2_FIELD(RackRecord, LengthLimit, "LengthLimit", Float),
    SV2_FIELD(RackRecord, DiameterLimit, "DiameterLimit", Float),
    SV2_FIELD(RackRecord, Asymmetrical, "Asymmetrical", Int32),
    SV2_TEXT(RackRecord, RightModelName, "RightModelName"),
    SV2_BYTES(RackRecord, ReservedRack, "ReservedRack"),
    SV2_VECTORS(RackRecord, AttachmentPosition, "AttachmentPosition"),
    SV2_VECTORS(RackRecord, AttachmentAngle, "AttachmentAngle"),
    SV2_FIELD(RackRecord, MaxFuelAmount, "MaxFuelAmount", Float),
};

#undef SV2_TEXT
#undef SV2_FIELD
#undef SV2_BYTES
#undef SV2_VECTORS
#undef SV2_COMMON_FIELDS
#undef SV2_GUIDED_FIELDS
#undef SV2_MOTOR_FIELDS

// The position is the type number, so the cruise missile stands last, away from the missile whose
// parts it shares. A new type needs its table at the matching position: if kTypeCount grows
// without one, the array still compiles and the missing entry is an empty span.
constexpr std::array<std::span<const FieldDescriptor>, kTypeCount> kFieldsByType = {
    kBombFields,  kMissileFields,  kRocketPodFields, kGunPodFields,
    kStoreFields, kFuelTankFields, kRackFields,      kCruiseMissileFields};

// Writes exactly sizeof(T) bytes, with T deduced from the argument, so the argument's type decides
// how much of the record changes. memcpy lets the offset be any byte position without alignment or
// aliasing trouble.
template <typename T> void Store(WeaponRecord& record, std::uint32_t offset, T value) {
    std::memcpy(record.bytes + offset, &value, sizeof value);
}

// T cannot be deduced here, so the caller names it, and it has to match the width of the field's
// kind.
template <typename T> T Load(const WeaponRecord& record, std::uint32_t offset) {
    T value;
    std::memcpy(&value, record.bytes + offset, sizeof value);
    return value;
}

} // namespace

// Size of the whole field in bytes, with count scaled by the kind: a text of 24 units gives 48,
// three vectors give 36. The single-number kinds ignore count. FieldSameAsWritten compares this
// many bytes and steps through them float by float, so a wrong width here would make it miss a
// difference or read into the next field.
std::uint32_t FieldWidth(const FieldDescriptor& field) {
    switch (field.kind) {
    case FieldKind::Text:
        return 2u * field.count;
    case FieldKind::Int16:
        return 2;
    case FieldKind::Int32:
    case FieldKind::UInt32:
    case FieldKind::Float:
        return 4;
    case FieldKind::Vector3:
        return 12u * field.count;
    case FieldKind::Bytes:
        return field.count;
    }
    // Reached only by a kind value that none of the cases names. Without a default label,
    // compilers can warn when a new kind lacks its case.
    return 0;
}

// The span views a constant table that lives as long as the program, so pointers to its rows may
// be kept, as the static lists in IniCarriedForm.cpp do.
std::span<const FieldDescriptor> RecordFields(std::int32_t type) {
    // The check must come before the cast, which would turn -1 into a huge index. The empty span
    // lets loops over an unknown type simply do nothing.
    if (!IsValidType(type))
        return {};
    return kFieldsByType[static_cast<std::size_t>(type)];
}

// Borrows the front of the bomb table for records of any type. That holds because the common part
// is laid out the same at the start of each record, so the bomb's offsets fit the others.
std::span<const FieldDescriptor> CommonFields() {
    constexpr std::size_t kCommonFieldCount = 34;
    // Row 33, counting from 0, must be the 4-byte RuntimePointer that ends the common part. A row
    // added to SV2_COMMON_FIELDS ahead of it moves another row into that place, and the build
    // stops until kCommonFieldCount follows.
    static_assert(kBombFields[kCommonFieldCount - 1].offset + 4 == kCommonPartSize);
    return std::span<const FieldDescriptor>(kBombFields).first(kCommonFieldCount);
}

// Reads two bytes whatever the row's kind. On an Int32 row it would give half of the number
// without any sign of an error.
std::int16_t FieldInt16(const WeaponRecord& record, const FieldDescriptor& field) {
    return Load<std::int16_t>(record, field.offset);
}

std::int32_t FieldInt32(const WeaponRecord& record, const FieldDescriptor& field) {
    return Load<std::int32_t>(record, field.offset);
}

// Meant for the flag and mask rows, where the top bit is a flag and not a sign.
std::uint32_t FieldUInt32(const WeaponRecord& record, const FieldDescriptor& field) {
    return Load<std::uint32_t>(record, field.offset);
}

// index counts floats, not vectors: y of the third vector is 3 * 2 + 1 = 7, which lies 28 bytes
// past the field's offset. It is not checked against count, so the caller must keep it below 3 *
// count for vectors and at 0 for a Float row.
float FieldFloat(const WeaponRecord& record, const FieldDescriptor& field, std::uint32_t index) {
    return Load<float>(record, field.offset + 4u * index);
}

// Returns a view into the record, not a copy. It must not outlive the record, and a later write to
// the field changes what it shows.
std::u16string_view FieldTextOf(const WeaponRecord& record, const FieldDescriptor& field) {
    const auto* units = reinterpret_cast<const char16_t*>(record.bytes + field.offset);
    std::size_t n = 0;
    // The count is tested first, so a text that fills its field with no terminator ends at the
    // field's edge and comes back with all count units.
    while (n < field.count && units[n] != u'\0')
        ++n;
    return {units, n};
}

void SetFieldInt16(WeaponRecord& record, const FieldDescriptor& field, std::int16_t value) {
    Store(record, field.offset, value);
}

// Stores the number and nothing else. A new NumRockets, for one, is not clamped to the slots here
// and leaves the positions as they are.
void SetFieldInt32(WeaponRecord& record, const FieldDescriptor& field, std::int32_t value) {
    Store(record, field.offset, value);
}

// Values that depend on a flag do not follow it: after a change to WeaponFlags, DragArea and the
// other derived numbers keep their old values until DeriveValues runs.
void SetFieldUInt32(WeaponRecord& record, const FieldDescriptor& field, std::uint32_t value) {
    Store(record, field.offset, value);
}

// Takes the same float index as FieldFloat, with the same unchecked range, and changes one
// component, so a whole vector takes three calls.
void SetFieldFloat(WeaponRecord& record, const FieldDescriptor& field, float value, std::uint32_t index) {
    Store(record, field.offset + 4u * index, value);
}

// Leaves the units after the new terminator alone: "AB" written over "HELLO" still has "LO" behind
// it. Readers stop at the terminator, but a byte comparison sees the rest; ReplaceFieldTextOf
// avoids that. text must not view the field being written, as memcpy needs separate ranges.
void SetFieldTextOf(WeaponRecord& record, const FieldDescriptor& field, std::u16string_view text) {
    // With a count of 0 the subtraction below would wrap to the largest unsigned value and the
    // text would run over the following fields.
    if (field.count == 0)
        return;
    // One unit is kept for the terminator: a field of 8 takes 7 units of a 10-unit text, and the
    // terminator goes into unit 7, the last one.
    const std::size_t n = text.size() < field.count - 1u ? text.size() : field.count - 1u;
    std::memcpy(record.bytes + field.offset, text.data(), n * sizeof(char16_t));
    // The char16_t literal makes Store write two bytes. A plain 0 is an int and would write four,
    // spilling into the next unit or, at the end of the field, into the next field.
    Store(record, field.offset + static_cast<std::uint32_t>(n * sizeof(char16_t)), u'\0');
}

// Sets a text so that a real change leaves nothing of the old one behind, while writing the text
// already held changes no byte, not even those after the terminator. As with SetFieldTextOf, text
// must not view this field: the memset would wipe it before it is copied.
void ReplaceFieldTextOf(WeaponRecord& record, const FieldDescriptor& field, std::u16string_view text) {
    if (field.count == 0)
        return;
    // The comparison needs the text as it will be stored. An overlong text could not equal the
    // field's content, so giving the same one twice would clear the tail each time; cut first, the
    // second call finds it equal.
    const std::u16string_view cut = text.substr(0, std::min<std::size_t>(text.size(), field.count - 1u));
    if (FieldTextOf(record, field) != cut)
        std::memset(record.bytes + field.offset, 0, std::size_t{field.count} * sizeof(char16_t));
    // Runs in both cases. When the texts are equal, it only writes the same units and terminator
    // again.
    SetFieldTextOf(record, field, cut);
}

// Walks the table from the front and compares names with case. The result points into the constant
// table, so it stays valid, but it fits records of this type only.
const FieldDescriptor* FindRecordField(std::int32_t type, std::string_view name) {
    for (const FieldDescriptor& field : RecordFields(type)) {
        if (field.name == name)
            return &field;
    }
    // Null stands for an unknown name and for an invalid type alike, so callers must test it
    // before using the row.
    return nullptr;
}

} // namespace sv2::weapons
