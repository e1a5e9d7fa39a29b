/*
 * Recomputes the fields of a weapon record that follow from its other fields, working only on the
 * record passed in. DeriveValues picks a step by WeaponDataType; the step sets the type code and,
 * where it applies, station class, flags and handles, then ends in DeriveCommon. DeriveCommon
 * fills in areas, stability and damping and finally stores the result of ComputeWeaponValue. The
 * order matters: both DeriveCommon and ComputeWeaponValue look at WeaponDataType, so a step must
 * set the type before it calls DeriveCommon.
 */
#include "weapons/DerivedValues.h"

#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <cmath>
#include <cstring>

namespace sv2::weapons {

namespace {

// The smallest integer not below v when v > 0, else v truncated toward zero. Kept in float so
// that extreme values from a damaged file cannot overflow an integer conversion.
float RoundUp(float v) {
    // 2.1 gives 3 and -2.7 gives -2. A NaN fails the comparison, goes through trunc and stays a
    // NaN.
    return v > 0.0f ? std::ceil(v) : std::trunc(v);
}

// value = 5 x round-up(reliability x value x 0.01 / 5): the share of launches that work, in
// steps of five.
float ApplyReliability(std::int16_t launchReliability, float value) {
    // Reliability 90 and value 112 give 100.8, which is 20.16 steps of five, rounded up to 21, so
    // the result is 105.
    return 5.0f * RoundUp(static_cast<float>(launchReliability) * value * 0.01f / 5.0f);
}

// Warhead part first, then the seeker part, then reliability over the sum. A warhead code outside
// 0 to 15 adds nothing, but the seeker part still counts.
float BombValue(const WeaponRecord& record) {
    const CommonPart& c = record.common;
    const GuidedPart& g = record.Guided();
    float value = 0.0f;
    const std::int32_t warhead = g.WarheadType;
    if (warhead >= 0 && warhead <= 13) {
        float share;
        if (warhead <= 2)
            share = 0.1f;
        else if (warhead <= 5)
            share = 0.167f;
        else if (warhead <= 7)
            share = 0.125f;
        else
            share = 0.143f;
        // Whole units only: Explosives 95 with share 0.1 gives 9.5, cut to 9, so the value is 45.
        // With the reduced-value flag that becomes 40.5, rounded up to 41. The minimum of one unit
        // keeps a very small charge at 5 before that reduction.
        float n = std::trunc(g.Explosives * share);
        if (n < 1.0f)
            n = 1.0f;
        value = 5.0f * n;
        if (warhead <= 2 && (c.WeaponFlags & kFlagReducedValue) != 0)
            value = RoundUp(value * 0.9f);
    } else if (warhead == 14) {
        // Warheads 14 and 15 scale directly with Explosives, without whole units or a minimum: 2
        // with warhead 14 gives 100000.
        value = g.Explosives * 50000.0f;
    } else if (warhead == 15) {
        value = g.Explosives * 5000000.0f;
    }

    const std::int16_t guidance = g.GuidanceType;
    if (guidance == 4 || guidance == 9)
        value += g.SeekerRange * 0.012f;
    else if (guidance >= 5 && guidance <= 8)
        value += g.SeekerRange * 0.02f;

    // Unguided bombs keep the value as it is, so it need not be a multiple of five. Guidance codes
    // without a seeker part, such as 1, still go through reliability.
    if (guidance != 0)
        value = ApplyReliability(g.LaunchReliability, value);
    return value;
}

float MissileValue(const WeaponRecord& record) {
    const GuidedPart& g = record.Guided();
    const MotorPart& m = record.Motor();
    const std::int16_t guidance = g.GuidanceType;
    float value;
    // Each guidance family has its own weights. For example, guidance 5 with SeekerRange 10000,
    // Explosives 60 and Duration 100 gives (200 + 30 + 5) x 1.5 = 352.5; reliability 90 then makes
    // it 317.25, rounded up to 320.
    switch (guidance) {
    case 4:
        value = g.SeekerRange * 0.012f + g.Explosives * 0.5f + m.Duration * 0.05f;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        value = (g.SeekerRange * 0.02f + g.Explosives * 0.5f + m.Duration * 0.05f) * 1.5f;
        break;
    case 9:
        value = (g.SeekerRange * 0.012f + g.Explosives * 0.5f + m.Duration * 0.05f) * 0.5f;
        break;
    case 10:
        value = g.SeekerRange * 0.01f + g.MaxLaunchG * 10.0f + g.MaxTurnRate * 10.0f + g.Explosives * 0.5f -
                g.ArmingTime * 10.0f;
        // The rear-aspect bit is tested first, so a record with both bits set gets 0.75, not 1.5.
        if ((m.CapabilityFlags & kCapAspectRear60) != 0)
            value = value * 0.75f;
        else if ((m.CapabilityFlags & kCapAspectAll) != 0)
            value = value * 1.5f;
        break;
    case 11:
    case 12:
    case 13: {
        // Guidance 11, 12 and 13 share this sum. If it is 400, then 11 gives 300 x 1.2 = 360 and
        // 12 gives 480; 13 with MaxLaunchRange 50000 gives (1000 + 1000) x 1.2 = 2400.
        const float c = (g.SeekerRange - m.MinLaunchRange) * 0.02f + g.MaxLaunchG * 10.0f +
                        g.MaxTurnRate * 10.0f + g.Explosives * 0.5f;
        if (guidance == 11)
            value = c * 0.75f;
        else if (guidance == 12)
            value = c;
        else
            value = m.MaxLaunchRange * 0.02f + c * 2.5f;
        value = value * 1.2f;
        break;
    }
    default:
        // Takes guidance 0 to 3 and any code not listed above; of these, only 0 skips the
        // reliability step below.
        value = m.Duration * 0.2f + g.Explosives * 0.5f;
        break;
    }
    if (guidance != 0)
        value = ApplyReliability(g.LaunchReliability, value);
    return value;
}

void SetBlastFactor(WeaponRecord& record) {
    record.Guided().BlastFactor = ComputeBlastFactor(record);
}

// Used by the rocket pod, store, fuel tank and rack steps; the other steps leave these bytes as
// they are.
void ClearReservedCommon2(WeaponRecord& record) {
    std::memset(record.common.ReservedCommon2, 0, sizeof record.common.ReservedCommon2);
}

} // namespace

// For a retarded weapon DragArea is both input and output: a multiplier of 3 on a CrossSectionArea
// of 0.2 leaves 0.6 in the field, so the result depends on what it holds on entry.
void DeriveCommon(WeaponRecord& record) {
    CommonPart& c = record.common;
    // Area of a circle, pi / 4 x diameter squared: Diameter 0.5 gives about 0.196.
    c.CrossSectionArea = c.Diameter * 0.7853982f * c.Diameter;
    // Readers and dialogs leave 1, or a retarded weapon's drag multiplier, in DragArea.
    if ((c.WeaponFlags & kFlagRetarded) != 0)
        c.DragArea = c.CrossSectionArea * c.DragArea;
    else
        c.DragArea = c.CrossSectionArea;
    const float r = c.Diameter * 0.5f;
    // Moment of inertia of a solid cylinder about a crosswise axis through its middle: mass x
    // (length squared / 12 + radius squared / 4). Mass 200, Length 2 and Diameter 0.4 give about
    // 68.7.
    const float inertia = c.Mass * (c.Length * 0.083333336f * c.Length + r * 0.25f * r);
    // These two hold for a weapon with neither fins nor spin. The blocks below replace them, and
    // spin comes last, so it wins when both flags are set.
    c.StabilityFactor = c.DragArea * 1.03f * c.Length;
    c.DampingFactor = -4.1f * inertia;
    // Must come before the flag tests below, so that a cruise missile takes the fin coefficients
    // whatever flags it came with.
    if (c.WeaponDataType == kTypeCruiseMissile) {
        c.WeaponFlags &= ~kFlagSpinStabilized;
        c.WeaponFlags |= kFlagFinStabilized;
    }
    if ((c.WeaponFlags & kFlagFinStabilized) != 0) {
        c.StabilityFactor = c.DragArea * -2.9f;
        c.DampingFactor = inertia * -5.16f;
    }
    if ((c.WeaponFlags & kFlagSpinStabilized) != 0) {
        c.StabilityFactor = c.DragArea * -0.1f;
        c.DampingFactor = inertia * -10.0f;
    }
    // The value the list file's reader computes, so that a weapon read from INI text or edited
    // holds what it will hold after a list-file round trip (the game computes it on reading, so
    // what it reads is unchanged).
    c.WeaponValue = ComputeWeaponValue(record);
}

float ComputeBlastFactor(const WeaponRecord& record) {
    const GuidedPart& g = record.Guided();
    float x = g.Explosives;
    // A cluster warhead is rated by one bomblet: Explosives 100 over 200 bomblets counts as 0.5.
    // The test for a positive count also prevents a division by zero.
    if (IsClusterWarhead(g.WarheadType) && g.ClusterBomblets > 0)
        x = g.Explosives / static_cast<float>(g.ClusterBomblets);
    // A fourth root, so 16 times the explosive only doubles the factor; x = 0.5 gives about 8.05.
    return std::pow(x * 42000.0f * 1000.0f / 5000.0f, 0.25f);
}

void DeriveBomb(WeaponRecord& record) {
    CommonPart& c = record.common;
    const GuidedPart& g = record.Guided();
    c.WeaponDataType = kTypeBomb;
    SetBlastFactor(record);
    // The warhead decides before the guidance does: a laser-guided bomb (guidance 4) with warhead
    // 14 is classed NUC, not LGB.
    if (g.WarheadType == 13) {
        c.StationClass = kStationAWD;
    } else if (g.WarheadType >= 14) {
        c.StationClass = kStationNUC;
    } else {
        switch (g.GuidanceType) {
        case 0:
            c.StationClass = kStationBOMB;
            break;
        case 4:
            c.StationClass = kStationLGB;
            break;
        case 5:
        case 6:
        case 8:
            c.StationClass = kStationEOGB;
            break;
        default:
            break; // any other guidance keeps the station class it has
        }
    }
    c.WeaponFlags |= kFlagGroundAttack | kFlagBomb;
    c.ReleaseDelay = 0.0f;
    c.ModelHandle = -1;
    DeriveCommon(record);
}

void DeriveMissile(WeaponRecord& record) {
    CommonPart& c = record.common;
    MotorPart& m = record.Motor();
    c.WeaponDataType = kTypeMissile;
    SetBlastFactor(record);
    const std::int16_t guidance = record.Guided().GuidanceType;
    std::uint32_t station;
    bool airToAir = false;
    switch (guidance) {
    case 1:
        station = kStationWGR;
        break;
    case 2:
    case 3:
        station = kStationCGR;
        break;
    case 4:
        station = kStationLGR;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        station = kStationEOGR;
        break;
    case 9:
        station = kStationARM;
        break;
    case 10:
        station = kStationIRM;
        airToAir = true;
        break;
    case 11:
    case 12:
        station = kStationSAHM;
        airToAir = true;
        break;
    case 13:
        station = kStationAHM;
        airToAir = true;
        break;
    default:
        station = kStationRCKT;
        break;
    }
    c.StationClass = station;
    // Flags are added to those already set. An air-to-air missile that came with the ground-attack
    // flag keeps it, since nothing here clears it.
    if (airToAir) {
        c.WeaponFlags |= kFlagAirToAir;
    } else {
        c.WeaponFlags |= kFlagGroundAttack;
        // Guided surface-attack missiles lose the air-to-air flag; unguided rockets keep theirs.
        if (guidance >= 1 && guidance <= 9)
            c.WeaponFlags &= ~kFlagAirToAir;
    }
    c.ModelHandle = -1;
    m.InFlightEffectHandle = -1;
    m.InFlightSoundHandle = -1;
    m.BoosterEffectHandle = -1;
    m.BoosterSoundHandle = -1;
    m.SustainerEffectHandle = -1;
    m.SustainerSoundHandle = -1;
    DeriveCommon(record);
}

void DeriveCruiseMissile(WeaponRecord& record) {
    // The missile step supplies the blast factor, flags and handles, but leaves the missile's type
    // and station class, which are replaced below. DeriveCommon runs again because its fin rule
    // applies only once the type is cruise missile.
    DeriveMissile(record);
    record.common.StationClass = kStationASM;
    record.common.WeaponDataType = kTypeCruiseMissile;
    DeriveCommon(record);
}

void DeriveRocketPod(WeaponRecord& record) {
    CommonPart& c = record.common;
    RocketPodRecord& pod = record.rocketPod;
    c.WeaponDataType = kTypeRocketPod;
    // The fuel amount alone tells the two classes apart: any positive MaxFuelAmount makes the pod
    // an RFT, zero or less an RP.
    c.StationClass = pod.MaxFuelAmount > 0.0f ? kStationRFT : kStationRP;
    c.ReleaseDelay = 0.0f;
    c.WeaponFlags |= kFlagGroundAttack;
    pod.RocketTypeHandle = -1;
    pod.FireEffectHandle = -1;
    pod.FrontCoverNodeHandle = -1;
    pod.RearCoverNodeHandle = -1;
    pod.ReservedPod = 0;
    pod.FireInterval = 1.0f / pod.ROF; // ROF 0 gives an infinite interval: the pod never fires
    ClearReservedCommon2(record);
    DeriveCommon(record);
}

void DeriveGunPod(WeaponRecord& record) {
    CommonPart& c = record.common;
    c.WeaponFlags |= kFlagAirToAir | kFlagGroundAttack;
    c.ReleaseDelay = 0.0f;
    c.WeaponDataType = kTypeGunPod;
    c.StationClass = kStationGP;
    record.gunPod.GunTypeHandle = -1;
    record.gunPod.ReservedPod = 0;
    DeriveCommon(record);
}

void DeriveStore(WeaponRecord& record) {
    CommonPart& c = record.common;
    c.WeaponDataType = kTypeStore;
    // Store types outside 0 to 7 keep the station class they came with.
    switch (record.store.StoreType) {
    case 0:
    case 1:
    case 2:
    case 3:
        c.StationClass = kStationEP;
        break;
    case 4:
        c.StationClass = kStationLP;
        break;
    case 5:
        c.StationClass = kStationNP;
        break;
    case 6:
        c.StationClass = kStationDLP;
        break;
    case 7:
        c.StationClass = kStationRCN;
        break;
    default:
        break;
    }
    ClearReservedCommon2(record);
    DeriveCommon(record);
}

void DeriveFuelTank(WeaponRecord& record) {
    record.common.WeaponDataType = kTypeFuelTank;
    ClearReservedCommon2(record);
    record.common.StationClass = kStationFT;
    DeriveCommon(record);
}

void DeriveRack(WeaponRecord& record) {
    ClearReservedCommon2(record);
    record.common.WeaponDataType = kTypeRack;
    // Here StationClass is an input: it selects the rack type whose carried classes are copied in.
    // If no rack type matches, CarriedClasses stays as it was.
    if (const RackType* rack = FindRackType(record.common.StationClass))
        record.rack.CarriedClasses = rack->carriedClasses;
    DeriveCommon(record);
}

void DeriveValues(WeaponRecord& record) {
    // The code is read once, before the step runs, so a cruise missile's passing change to the
    // missile type does not affect the choice. An unknown code leaves the record untouched.
    switch (record.common.WeaponDataType) {
    case kTypeBomb:
        DeriveBomb(record);
        break;
    case kTypeMissile:
        DeriveMissile(record);
        break;
    case kTypeRocketPod:
        DeriveRocketPod(record);
        break;
    case kTypeGunPod:
        DeriveGunPod(record);
        break;
    case kTypeStore:
        DeriveStore(record);
        break;
    case kTypeFuelTank:
        DeriveFuelTank(record);
        break;
    case kTypeRack:
        DeriveRack(record);
        break;
    case kTypeCruiseMissile:
        DeriveCruiseMissile(record);
        break;
    default:
        break;
    }
}

float ComputeWeaponValue(const WeaponRecord& record) {
    // The type is checked before any guided or motor data is read, because the record is a union
    // and those parts mean nothing for the other types.
    switch (record.common.WeaponDataType) {
    case kTypeBomb:
        return BombValue(record);
    case kTypeMissile:
    case kTypeCruiseMissile:
        return MissileValue(record);
    default:
        return 0.0f;
    }
}

} // namespace sv2::weapons
