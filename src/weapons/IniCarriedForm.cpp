#include "weapons/IniCarriedForm.h"

#include "ini/IniValues.h"
#include "weapons/WeaponIniKeys.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <cstring>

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

} // namespace

void ToIniCarriedForm(WeaponRecord& record) {
    CommonPart& c = record.common;
    c.WeaponFlags &= ~kFlagOptionalPart;
    c.Exported = c.Exported != 0 ? 1 : 0;
    if (c.Exported == 0) {
        Clear(c.ExportStartYear);
        Clear(c.ExportEndYear);
        Clear(c.ExportAvailability);
    }
    switch (record.Type()) {
    case kTypeBomb:
    case kTypeCruiseMissile:
        record.Guided().MinFreq = 1.0f;
        record.Guided().MaxFreq = 20.0f;
        break;
    default:
        break;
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
    case kTypeStore: {
        StoreRecord& s = record.store;
        s.SeekerNodeHandle = -1;
        if (s.StoreType >= 4 && s.StoreType <= 7)
            s.EODisplayFlags |= kEoCameraStore;
        break;
    }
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
}

} // namespace sv2::weapons
