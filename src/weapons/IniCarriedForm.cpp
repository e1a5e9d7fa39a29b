#include "weapons/IniCarriedForm.h"

#include "ini/IniValues.h"
#include "weapons/DerivedValues.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponIniKeys.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

namespace sv2::weapons {

namespace {

// A part the reader leaves as a new record has it: zero.
template <typename T> void Clear(T& part) {
    std::memset(static_cast<void*>(&part), 0, sizeof part);
}

// The count the reader takes from the file: below 1 none, above the last slot every slot.
std::int32_t CountAsRead(std::int32_t value, std::int32_t slots) {
    if (value < 1)
        return 0;
    return value > slots - 1 ? slots : value;
}

void ClearFrom(Vector3* slots, std::int32_t first, std::int32_t count) {
    std::fill(slots + first, slots + count, Vector3{});
}

// The text and reserved-byte fields of a type, of all its fields: the few the form rewrites
// wholesale, found once.
std::span<const FieldDescriptor* const> TextsAndReservedBytes(std::int32_t type) {
    static const auto fields = [] {
        std::array<std::vector<const FieldDescriptor*>, kTypeCount> byType;
        for (std::int32_t t = 0; t < kTypeCount; ++t) {
            for (const FieldDescriptor& field : RecordFields(t)) {
                if (field.kind == FieldKind::Text || field.kind == FieldKind::Bytes)
                    byType[static_cast<std::size_t>(t)].push_back(&field);
            }
        }
        return byType;
    }();
    if (type < 0 || type >= kTypeCount)
        return {};
    return fields[static_cast<std::size_t>(type)];
}

// A store's file holds the values of its own kind only: a jammer's, a dispenser's or a camera's.
void StoreToCarriedForm(StoreRecord& s) {
    s.SeekerNodeHandle = -1;
    const std::int32_t code = s.StoreType;
    const bool jammer = code >= 0 && code <= 2;
    const bool dispenser = code == 3;
    const bool camera = code >= 4 && code <= 7;
    if (jammer) {
        s.JammerFlags &= kJamCanJamCW | kJamInterfereRWR;
    } else {
        Clear(s.JammerStrength);
        Clear(s.MinFreq);
        Clear(s.MaxFreq);
        Clear(s.JammerFlags);
    }
    if (!dispenser) {
        Clear(s.NumChaff);
        Clear(s.NumFlare);
        Clear(s.EjectPosition);
        Clear(s.EjectVelocity);
    }
    if (camera) {
        s.EODisplayFlags |= kEoCameraStore;
    } else {
        Clear(s.CameraFOV);
        Clear(s.CameraPosition);
        Clear(s.CameraYaw);
        Clear(s.CameraPitch);
        Clear(s.CameraRoll);
        Clear(s.SightTexture);
        Clear(s.EODisplayFlags);
    }
    // Only the seeker cameras have a seeker, and only a dual field of view a search view.
    if (!camera || code > 5) {
        Clear(s.SeekerRange);
        Clear(s.SeekerGimbleLimit);
        Clear(s.SeekerNodeName);
    }
    if (!camera || code > 5 || (s.EODisplayFlags & kEoDualFov) == 0) {
        Clear(s.SearchFOV);
        Clear(s.SearchTexture);
    }
}

// The bits of WeaponFlags that the common derived step and the weapon value read.
constexpr std::uint32_t kFlagsSteeringDerivedValues =
    kFlagRetarded | kFlagFinStabilized | kFlagSpinStabilized | kFlagReducedValue;

// What the record's derived step does to its flags, found by running it: the bits it sets
// whatever the record held, and those it clears.
struct DerivedFlags {
    std::uint32_t set = 0;
    std::uint32_t cleared = 0;
};

DerivedFlags RunTheDerivedStep(const WeaponRecord& record) {
    WeaponRecord none = record;
    none.common.WeaponFlags = 0;
    DeriveValues(none);
    WeaponRecord all = record;
    all.common.WeaponFlags = ~0u;
    DeriveValues(all);
    return {none.common.WeaponFlags, ~all.common.WeaponFlags};
}

// RunTheDerivedStep, run once for each kind of record a thread meets: the derived step's flags
// follow the type and, for the guided types, the guidance type alone. Running the step twice on
// copies of the record for every comparison cost the State column two thirds of its time. (A test
// checks the kinds against the step run afresh.)
DerivedFlags FlagsTheDerivedStepGives(const WeaponRecord& record) {
    const std::int32_t type = record.Type();
    const bool guided = type == kTypeBomb || type == kTypeMissile || type == kTypeCruiseMissile;
    const std::uint64_t kind = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 16) |
                               (guided ? static_cast<std::uint16_t>(record.Guided().GuidanceType) : 0u);
    thread_local std::unordered_map<std::uint64_t, DerivedFlags> kinds;
    const auto found = kinds.find(kind);
    if (found != kinds.end())
        return found->second;
    const DerivedFlags flags = RunTheDerivedStep(record);
    kinds.emplace(kind, flags);
    return flags;
}

// The flags the file carries, as the reader and the derived step make them, and the drag,
// stability, damping and value a load derives with them. DragArea of a retarded weapon is carried
// as the file carries it: the written multiplier's six decimals (a bomb's; every other type reads
// the default) times the cross-section.
void FlagsToCarriedForm(WeaponRecord& record) {
    CommonPart& c = record.common;
    const DerivedFlags derived = FlagsTheDerivedStepGives(record);
    const std::uint32_t flags = ((c.WeaponFlags & WrittenFlagBits(record)) | derived.set) & ~derived.cleared;
    const bool retarded = (flags & kFlagRetarded) != 0;
    float multiplier = 1.0f;
    if (retarded)
        multiplier = record.Type() == kTypeBomb ? ini::FloatAsWritten(DragAreaMultiplier(c))
                                                : kDefaultDragAreaMultiplier;
    const bool steered = ((flags ^ c.WeaponFlags) & kFlagsSteeringDerivedValues) != 0 ||
                         (retarded && !(c.CrossSectionArea * multiplier == c.DragArea));
    c.WeaponFlags = flags;
    if (!steered)
        return;
    // Readers leave the multiplier in DragArea for the derived step.
    WeaponRecord loaded = record;
    loaded.common.DragArea = multiplier;
    DeriveValues(loaded);
    c.CrossSectionArea = loaded.common.CrossSectionArea;
    c.DragArea = loaded.common.DragArea;
    c.StabilityFactor = loaded.common.StabilityFactor;
    c.DampingFactor = loaded.common.DampingFactor;
    c.WeaponValue = loaded.common.WeaponValue;
}

} // namespace

std::uint32_t IniCarriedFlagBits(const WeaponRecord& record) {
    const DerivedFlags derived = FlagsTheDerivedStepGives(record);
    return WrittenFlagBits(record) | derived.set | derived.cleared;
}

bool FieldSameAsWritten(const WeaponRecord& a, const WeaponRecord& b, const FieldDescriptor& field) {
    const std::size_t width = FieldWidth(field);
    if (std::memcmp(a.bytes + field.offset, b.bytes + field.offset, width) == 0)
        return true;
    if (field.kind != FieldKind::Float && field.kind != FieldKind::Vector3)
        return false;
    // Each float goes into the file with six decimals.
    for (std::size_t at = field.offset; at < field.offset + width; at += sizeof(float)) {
        float x = 0.0f;
        float y = 0.0f;
        std::memcpy(&x, a.bytes + at, sizeof x);
        std::memcpy(&y, b.bytes + at, sizeof y);
        x = ini::FloatAsWritten(x);
        y = ini::FloatAsWritten(y);
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

void ToIniCarriedForm(WeaponRecord& record) {
    // Texts go into the file up to their terminator, and reserved bytes not at all.
    for (const FieldDescriptor* field : TextsAndReservedBytes(record.Type())) {
        if (field->kind == FieldKind::Bytes) {
            std::memset(record.bytes + field->offset, 0, field->count);
            continue;
        }
        const std::size_t length = FieldTextOf(record, *field).size();
        if (length < field->count)
            std::memset(record.bytes + field->offset + length * sizeof(char16_t), 0,
                        (field->count - length) * sizeof(char16_t));
    }
    CommonPart& c = record.common;
    c.Exported = c.Exported != 0 ? 1 : 0;
    if (c.Exported == 0) {
        Clear(c.ExportStartYear);
        Clear(c.ExportEndYear);
        Clear(c.ExportAvailability);
    }
    switch (record.Type()) {
    case kTypeBomb:
    case kTypeMissile:
    case kTypeCruiseMissile: {
        GuidedPart& g = record.Guided();
        if (record.Type() != kTypeMissile) {
            g.MinFreq = 1.0f;
            g.MaxFreq = 20.0f;
        }
        // No animation is written as the marker -1 alone.
        if (g.ReleaseAnimationID < 0) {
            g.ReleaseAnimationID = -1;
            Clear(g.ReleaseAnimationTime);
            Clear(g.ReleaseAnimationDelay);
        }
        break;
    }
    default:
        // Only the guided types write an effect class.
        Clear(c.EffectClassName);
        break;
    }
    if (record.Type() == kTypeCruiseMissile) {
        Clear(record.Motor().CounterCountermeasure);
        Clear(record.Motor().NoiseRejection);
        Clear(record.Guided().EODisplayFlags);
        CruisePart& cruise = record.cruiseMissile.cruise;
        cruise.IsDecoy = cruise.IsDecoy != 0 ? 1 : 0;
    }
    switch (record.Type()) {
    case kTypeMissile:
    case kTypeCruiseMissile: {
        MotorPart& m = record.Motor();
        if ((m.CapabilityFlags & kCapSustainer) == 0) {
            Clear(m.SustainerDuration);
            Clear(m.SustainerAccel);
            Clear(m.SustainerEffectName);
            Clear(m.SustainerSoundName);
            m.SustainerPosition = m.BoosterPosition;
        }
        break;
    }
    case kTypeRocketPod: {
        RocketPodRecord& p = record.rocketPod;
        p.NumRockets = CountAsRead(p.NumRockets, kMaxRockets);
        ClearFrom(p.RocketPosition, p.NumRockets, kMaxRockets);
        break;
    }
    case kTypeGunPod: {
        GunPodRecord& p = record.gunPod;
        if (p.EjectShells == 0) {
            Clear(p.EjectPosition);
            Clear(p.EjectVelocity);
        }
        break;
    }
    case kTypeStore:
        StoreToCarriedForm(record.store);
        break;
    case kTypeFuelTank: {
        FuelTankRecord& t = record.fuelTank;
        t.Asymmetrical = t.Asymmetrical != 0 ? 1 : 0;
        if (t.Asymmetrical == 0)
            Clear(t.RightModelName);
        break;
    }
    case kTypeRack: {
        RackRecord& k = record.rack;
        k.NumWeapons = CountAsRead(k.NumWeapons, kMaxRackWeapons);
        ClearFrom(k.AttachmentPosition, k.NumWeapons, kMaxRackWeapons);
        ClearFrom(k.AttachmentAngle, k.NumWeapons, kMaxRackWeapons);
        for (std::int32_t i = 0; i < k.NumWeapons; ++i)
            k.AttachmentAngle[i] = ini::AnglesAsWritten(k.AttachmentAngle[i]);
        k.Asymmetrical = k.Asymmetrical != 0 ? 1 : 0;
        if (k.Asymmetrical == 0)
            Clear(k.RightModelName);
        break;
    }
    default:
        break;
    }
    FlagsToCarriedForm(record);
}

} // namespace sv2::weapons
