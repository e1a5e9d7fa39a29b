/*
 * Runs the weapon value calculation and the derivation steps on hand-filled records and compares
 * the results with figures worked out by hand. Inputs go into a WeaponRecord through its common
 * part and the part for its weapon type; ComputeWeaponValue then returns a number, while the
 * Derive calls write their results back into the same record. DeriveValues picks the step from
 * WeaponDataType, whereas DeriveBomb, DeriveMissile and DeriveRack, among others, can be called
 * directly and set the type themselves. DragArea is both an input and a result, so a record that
 * is derived twice needs it filled in again.
 */
#include "weapons/DerivedValues.h"

#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace sv2::weapons;

// One bomb per row: the six inputs that vary and the value they must give. The text in what is
// printed when the row fails.
struct BombValueCase {
    const char* what;
    std::int32_t warhead;
    float explosives;
    std::int16_t guidance;
    float seekerRange;
    std::int16_t reliability;
    std::uint32_t flags;
    float expected;
};

TEST(WeaponValueTest, Bombs) {
    // Warhead 0 counts half its explosives, so 250 gives 125. Reliability scales a guided bomb,
    // and the result goes up to a multiple of five: 125 x 0.9 = 112.5 becomes 115. The plain row
    // has reliability 0 and still gives 125, so an unguided bomb is not scaled. The reduced row
    // also arrives at 112.5 but goes up to the next whole number, 113, not to a multiple of five.
    // Seeker range 1000 adds 20 to the TV bomb's 125.
    const BombValueCase cases[] = {
        {"plain 250 kg", 0, 250, 0, 0, 0, 0, 125},
        {"laser guided at 90 %", 0, 250, 4, 0, 90, 0, 115},
        {"n raised to 1", 0, 5, 0, 0, 0, 0, 5},
        {"reduced by a tenth, rounded up", 0, 250, 0, 0, 0, kFlagReducedValue, 113},
        {"reduction only for warheads 0-2", 3, 100, 0, 0, 0, kFlagReducedValue, 80},
        {"incendiary share", 3, 100, 0, 0, 0, 0, 80},
        {"penetrator share", 6, 100, 0, 0, 0, 0, 60},
        {"cluster share", 8, 100, 0, 0, 0, 0, 70},
        {"fission", 14, 2, 0, 0, 0, 0, 100000},
        {"fusion", 15, 2, 0, 0, 0, 0, 10000000},
        {"unknown warhead", 16, 250, 0, 0, 0, 0, 0},
        {"TV homing adds seeker range", 0, 250, 5, 1000, 100, 0, 145},
        {"GPS at 50 %", 0, 100, 8, 0, 50, 0, 25},
    };
    for (const BombValueCase& c : cases) {
        // A fresh record for each row, so no guidance or flag is left over from the row before.
        WeaponRecord record;
        record.common.WeaponDataType = kTypeBomb;
        record.common.WeaponFlags = c.flags;
        GuidedPart& g = record.Guided();
        g.WarheadType = c.warhead;
        g.Explosives = c.explosives;
        g.GuidanceType = c.guidance;
        g.SeekerRange = c.seekerRange;
        g.LaunchReliability = c.reliability;
        // Exact comparison works because the expected values are whole numbers that a float holds
        // exactly, up to the 10000000 of the fusion row.
        EXPECT_EQ(ComputeWeaponValue(record), c.expected) << c.what;
    }
}

TEST(WeaponValueTest, MissilesAndOtherTypes) {
    WeaponRecord heat;
    heat.common.WeaponDataType = kTypeMissile;
    heat.Guided().GuidanceType = 10;
    heat.Guided().SeekerRange = 10000;
    heat.Guided().MaxLaunchG = 30;
    heat.Guided().MaxTurnRate = 25;
    heat.Guided().Explosives = 10;
    heat.Guided().ArmingTime = 0.5f;
    heat.Guided().LaunchReliability = 100;
    heat.Motor().CapabilityFlags = kCapAspectAll;
    EXPECT_EQ(ComputeWeaponValue(heat), 975);                        // (100 + 300 + 250 + 5 - 5) x 1.5
    heat.Motor().CapabilityFlags = kCapAspectAll | kCapAspectRear60; // rear-only wins
    EXPECT_EQ(ComputeWeaponValue(heat), 490);                        // 650 x 0.75 = 487.5 -> 5 x 98

    WeaponRecord radar;
    radar.common.WeaponDataType = kTypeCruiseMissile; // the same table as missiles
    radar.Guided().GuidanceType = 13;
    radar.Guided().SeekerRange = 20000;
    radar.Motor().MinLaunchRange = 1000;
    radar.Guided().MaxLaunchG = 20;
    radar.Guided().MaxTurnRate = 30;
    radar.Guided().Explosives = 20;
    radar.Motor().MaxLaunchRange = 50000;
    // 3870 x 0.8 = 3096 goes up to 3100 although 3095 is nearer, so the step to a multiple of five
    // is a ceiling and not a rounding to nearest.
    radar.Guided().LaunchReliability = 80;
    EXPECT_EQ(ComputeWeaponValue(radar), 3100); // (1000 + 890 x 2.5) x 1.2 = 3870; 80 % -> 5 x 620

    WeaponRecord rocket;
    rocket.common.WeaponDataType = kTypeMissile;
    rocket.Motor().Duration = 2;
    rocket.Guided().Explosives = 5;
    rocket.Guided().LaunchReliability = 50; // ignored without guidance
    // Without guidance the value is not brought to a multiple of five either. 2.9 has no exact
    // float form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(ComputeWeaponValue(rocket), 2.9f);

    WeaponRecord pod;
    pod.common.WeaponDataType = kTypeRocketPod;
    pod.Guided().Explosives = 500; // bytes of another layout: not a bomb, no value
    EXPECT_EQ(ComputeWeaponValue(pod), 0);
}

TEST(DerivedValuesTest, RetardedBombAreasAndFactors) {
    WeaponRecord bomb;
    bomb.common.WeaponDataType = kTypeBomb;
    bomb.common.Diameter = 0.5f;
    bomb.common.Length = 3.0f;
    bomb.common.Mass = 100.0f;
    bomb.common.DragArea = 8.0f; // the drag multiplier
    bomb.common.WeaponFlags = kFlagRetarded;
    DeriveBomb(bomb);
    // The area is that of a circle of the record's diameter: pi / 4 x 0.5 x 0.5 = 0.19635. Eight
    // times that is the drag area of 1.5708.
    EXPECT_NEAR(bomb.common.CrossSectionArea, 0.19635, 1e-5);
    EXPECT_NEAR(bomb.common.DragArea, 1.5708, 1e-4);
    // DragArea went in as the multiplier 8 and comes out as an area. Exact equality holds the code
    // to one float multiplication of the stored cross section.
    EXPECT_EQ(bomb.common.DragArea, bomb.common.CrossSectionArea * 8.0f);
    // I = 100 x (3 x 3 / 12 + 0.25 x 0.25 / 4) = 76.5625
    EXPECT_FLOAT_EQ(bomb.common.DampingFactor, -4.1f * 76.5625f);
    // The factor is built on the multiplied drag area, not on the bare cross section: 1.5708 x
    // 1.03 x 3.0 is about 4.85.
    EXPECT_FLOAT_EQ(bomb.common.StabilityFactor, bomb.common.DragArea * 1.03f * 3.0f);

    // Without Retarded the multiplier is ignored.
    bomb.common.WeaponFlags = 0;
    // The first call replaced the 8 with 1.5708, so the multiplier has to be set again before the
    // second call. Otherwise this part would no longer show that a multiplier of 8 is ignored.
    bomb.common.DragArea = 8.0f;
    DeriveBomb(bomb);
    EXPECT_EQ(bomb.common.DragArea, bomb.common.CrossSectionArea);
}

TEST(DerivedValuesTest, StabilisationOverridesTheFactors) {
    struct Case {
        std::int32_t type;
        std::uint32_t flags;
        float stability; // x DragArea
        float damping;   // x I
        // Selects the flag bits a row checks. With mask 0 both sides of the comparison are 0, so
        // the row with both stabilisation flags says nothing about the flags that remain. The
        // cruise missile row masks both bits, which shows that spin is cleared as well as fin
        // being set.
        std::uint32_t flagsAfterMask;
        std::uint32_t flagsAfter;
    };
    const Case cases[] = {
        {kTypeGunPod, kFlagFinStabilized, -2.9f, -5.16f, kFlagFinStabilized, kFlagFinStabilized},
        {kTypeGunPod, kFlagSpinStabilized, -0.1f, -10.0f, kFlagSpinStabilized, kFlagSpinStabilized},
        {kTypeGunPod, kFlagFinStabilized | kFlagSpinStabilized, -0.1f, -10.0f, 0, 0}, // spin is applied last
        // A cruise missile is always fin-stabilised, whatever its flags say.
        {kTypeCruiseMissile, kFlagSpinStabilized, -2.9f, -5.16f, kFlagFinStabilized | kFlagSpinStabilized,
         kFlagFinStabilized},
    };
    for (const Case& c : cases) {
        WeaponRecord record;
        record.common.WeaponDataType = c.type;
        record.common.WeaponFlags = c.flags;
        record.common.Diameter = 0.5f;
        record.common.Length = 3.0f;
        record.common.Mass = 100.0f;
        DeriveValues(record);
        // The expected factor is taken relative to the record's own DragArea, so this test does
        // not pin down the area itself.
        EXPECT_FLOAT_EQ(record.common.StabilityFactor, record.common.DragArea * c.stability) << c.type;
        EXPECT_FLOAT_EQ(record.common.DampingFactor, 76.5625f * c.damping) << c.type;
        EXPECT_EQ(record.common.WeaponFlags & c.flagsAfterMask, c.flagsAfter) << c.type;
    }
}

TEST(DerivedValuesTest, BombStationClassAndFlags) {
    struct Case {
        std::int32_t warhead;
        std::int16_t guidance;
        std::uint32_t expected;
    };
    // The warhead decides before the guidance does: warhead 13 gives kStationAWD even with
    // guidance 4, which alone would give kStationLGB, and 14 and 15 give kStationNUC.
    const Case cases[] = {
        {0, 0, kStationBOMB}, {0, 4, kStationLGB},  {0, 5, kStationEOGB}, {0, 6, kStationEOGB},
        {0, 8, kStationEOGB}, {13, 4, kStationAWD}, {14, 0, kStationNUC}, {15, 8, kStationNUC},
        {0, 7, kStationFT}, // other guidance codes keep what was there
    };
    for (const Case& c : cases) {
        WeaponRecord bomb;
        // Type 99, station class kStationFT and delay 2 are deliberately wrong for a bomb, so the
        // checks below can tell a value that DeriveBomb wrote from one it left alone.
        bomb.common.WeaponDataType = 99;
        bomb.common.StationClass = kStationFT;
        bomb.common.ReleaseDelay = 2.0f;
        bomb.Guided().WarheadType = c.warhead;
        bomb.Guided().GuidanceType = c.guidance;
        DeriveBomb(bomb);
        EXPECT_EQ(bomb.common.StationClass, c.expected) << c.warhead << "/" << c.guidance;
        EXPECT_EQ(bomb.common.WeaponDataType, kTypeBomb);
        EXPECT_EQ(bomb.common.WeaponFlags, 0x12u);
        EXPECT_EQ(bomb.common.ReleaseDelay, 0.0f);
        EXPECT_EQ(bomb.common.ModelHandle, -1);
    }
}

TEST(DerivedValuesTest, MissileStationClassFlagsAndHandles) {
    struct Case {
        std::int16_t guidance;
        std::uint32_t station;
        std::uint32_t flagsAfter; // starting from AirToAir set
    };
    // Guidance 1 to 9 in these rows clears AirToAir and sets GroundAttack; 10 to 13 leaves
    // AirToAir alone. Code 14 ends like 0, as an unguided rocket with both flags. This differs
    // from bombs, where a code without a class of its own keeps the old station class.
    const Case cases[] = {
        {0, kStationRCKT, kFlagAirToAir | kFlagGroundAttack},
        {1, kStationWGR, kFlagGroundAttack},
        {2, kStationCGR, kFlagGroundAttack},
        {3, kStationCGR, kFlagGroundAttack},
        {4, kStationLGR, kFlagGroundAttack},
        {7, kStationEOGR, kFlagGroundAttack},
        {9, kStationARM, kFlagGroundAttack},
        {10, kStationIRM, kFlagAirToAir},
        {11, kStationSAHM, kFlagAirToAir},
        {12, kStationSAHM, kFlagAirToAir},
        {13, kStationAHM, kFlagAirToAir},
        {14, kStationRCKT, kFlagAirToAir | kFlagGroundAttack},
    };
    for (const Case& c : cases) {
        WeaponRecord missile;
        missile.common.WeaponFlags = kFlagAirToAir;
        missile.Guided().GuidanceType = c.guidance;
        DeriveMissile(missile);
        EXPECT_EQ(missile.common.StationClass, c.station) << c.guidance;
        EXPECT_EQ(missile.common.WeaponFlags, c.flagsAfter) << c.guidance;
        EXPECT_EQ(missile.common.WeaponDataType, kTypeMissile);
    }

    WeaponRecord missile;
    missile.Guided().Explosives = 500;
    DeriveMissile(missile);
    const MotorPart& m = missile.Motor();
    EXPECT_EQ(missile.common.ModelHandle, -1);
    for (std::int32_t h : {m.InFlightEffectHandle, m.InFlightSoundHandle, m.BoosterEffectHandle,
                           m.BoosterSoundHandle, m.SustainerEffectHandle, m.SustainerSoundHandle})
        EXPECT_EQ(h, -1);
    // The booster node is the exception among these handles: it starts at 0, not at -1.
    EXPECT_EQ(m.BoosterNodeHandle, 0);
    // 500 x 42000 x 1000 / 5000 = 4200000, whose fourth root is about 45.27.
    EXPECT_NEAR(missile.Guided().BlastFactor, std::pow(500.0 * 42000 * 1000 / 5000, 0.25), 1e-3);

    WeaponRecord cruise;
    // Guidance 13 would make a plain missile kStationAHM; a cruise missile gets kStationASM all
    // the same.
    cruise.Guided().GuidanceType = 13;
    DeriveCruiseMissile(cruise);
    EXPECT_EQ(cruise.common.StationClass, kStationASM);
    EXPECT_EQ(cruise.common.WeaponDataType, kTypeCruiseMissile);
}

TEST(DerivedValuesTest, BlastFactorSharesClusterExplosives) {
    WeaponRecord bomb;
    bomb.Guided().Explosives = 500;
    bomb.Guided().WarheadType = 8;
    // The 500 of explosives is shared among 100 bomblets, leaving 5 for each: the fourth root of
    // 42000 is about 14.32. A count of 0 must not be used as a divisor, which is why it falls back
    // to the whole charge.
    bomb.Guided().ClusterBomblets = 100;
    EXPECT_NEAR(ComputeBlastFactor(bomb), std::pow(5.0 * 42000 * 1000 / 5000, 0.25), 1e-4);
    bomb.Guided().ClusterBomblets = 0; // no bomblets: the whole charge
    EXPECT_NEAR(ComputeBlastFactor(bomb), std::pow(500.0 * 42000 * 1000 / 5000, 0.25), 1e-3);
    bomb.Guided().ClusterBomblets = 100;
    bomb.Guided().WarheadType = 14; // not a cluster warhead
    EXPECT_NEAR(ComputeBlastFactor(bomb), std::pow(500.0 * 42000 * 1000 / 5000, 0.25), 1e-3);
}

TEST(DerivedValuesTest, PodsStoresTanksAndRacks) {
    WeaponRecord pod;
    pod.common.WeaponDataType = kTypeRocketPod;
    // The fire interval is 1 / ROF, so a rate of 0 must give infinity, while the rate of 4 below
    // gives 0.25.
    pod.rocketPod.ROF = 0;
    // Reserved fields get non-zero values here so that the checks below prove they are cleared.
    pod.rocketPod.ReservedPod = 7;
    pod.common.ReservedCommon2[0] = 1;
    DeriveValues(pod);
    EXPECT_EQ(pod.rocketPod.FireInterval, std::numeric_limits<float>::infinity());
    EXPECT_EQ(pod.common.StationClass, kStationRP);
    EXPECT_EQ(pod.rocketPod.ReservedPod, 0);
    EXPECT_EQ(pod.common.ReservedCommon2[0], 0);
    EXPECT_EQ(pod.rocketPod.RocketTypeHandle, -1);
    EXPECT_EQ(pod.rocketPod.FireEffectHandle, -1);
    EXPECT_EQ(pod.rocketPod.FrontCoverNodeHandle, -1);
    EXPECT_EQ(pod.rocketPod.RearCoverNodeHandle, -1);
    EXPECT_EQ(pod.common.WeaponFlags, kFlagGroundAttack);
    pod.rocketPod.ROF = 4;
    // A fuel amount turns the pod's station class from kStationRP into kStationRFT.
    pod.rocketPod.MaxFuelAmount = 10;
    // RocketPosition has room for 32 rockets, so code that walks it by NumRockets has to stop
    // there itself.
    pod.rocketPod.NumRockets = 40; // the derived step has no clamp: counts are limited by readers
    DeriveRocketPod(pod);
    EXPECT_EQ(pod.rocketPod.FireInterval, 0.25f);
    EXPECT_EQ(pod.common.StationClass, kStationRFT);
    EXPECT_EQ(pod.rocketPod.NumRockets, 40);

    WeaponRecord gun;
    DeriveGunPod(gun);
    EXPECT_EQ(gun.common.WeaponDataType, kTypeGunPod);
    EXPECT_EQ(gun.common.StationClass, kStationGP);
    EXPECT_EQ(gun.common.WeaponFlags, kFlagAirToAir | kFlagGroundAttack);
    EXPECT_EQ(gun.gunPod.GunTypeHandle, -1);

    const std::pair<std::int32_t, std::uint32_t> stores[] = {
        {0, kStationEP},  {3, kStationEP},  {4, kStationLP}, {5, kStationNP},
        {6, kStationDLP}, {7, kStationRCN}, {8, kStationFT}, {-1, kStationFT}};
    for (auto [storeType, station] : stores) {
        WeaponRecord store;
        store.common.StationClass = kStationFT;
        store.store.StoreType = storeType;
        DeriveStore(store);
        EXPECT_EQ(store.common.StationClass, station) << storeType;
        EXPECT_EQ(store.common.WeaponDataType, kTypeStore);
    }

    WeaponRecord tank;
    DeriveFuelTank(tank);
    EXPECT_EQ(tank.common.StationClass, kStationFT);
    EXPECT_EQ(tank.common.WeaponDataType, kTypeFuelTank);

    WeaponRecord rack;
    // For a rack the station class is an input: it stays 8 and decides which classes the rack
    // carries.
    rack.common.StationClass = 8; // TER
    rack.rack.NumWeapons = 9;     // no clamp here either
    DeriveRack(rack);
    EXPECT_EQ(rack.rack.CarriedClasses, kStationBOMB | kStationLGB);
    EXPECT_EQ(rack.common.StationClass, 8u);
    EXPECT_EQ(rack.common.WeaponDataType, kTypeRack);
    EXPECT_EQ(rack.rack.NumWeapons, 9);
    rack.common.StationClass = 3; // not a single rack bit: carried classes stay
    // 77 is a marker that no derivation above produced, so finding it again shows that the field
    // was not written.
    rack.rack.CarriedClasses = 77;
    DeriveRack(rack);
    EXPECT_EQ(rack.rack.CarriedClasses, 77u);
}

TEST(DerivedValuesTest, InvalidTypeIsLeftAlone) {
    WeaponRecord record;
    record.common.WeaponDataType = 8;
    // With a valid type, diameter 1 would give an area of about 0.785; the 0 below shows that no
    // step ran.
    record.common.Diameter = 1;
    DeriveValues(record);
    EXPECT_EQ(record.common.CrossSectionArea, 0.0f);
}

} // namespace
