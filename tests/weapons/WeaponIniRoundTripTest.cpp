// Record -> INI list file -> record, type by type: every field that has an INI key comes back.
// The few differences the file format makes are listed in ExpectedAfterRoundTrip, in one place;
// the flag bits that come back are the carried form's to say, held to the files bit by bit here.

#include "WeaponIniFixtures.h"
#include "ini/IniValues.h"
#include "weapons/DerivedValues.h"
#include "weapons/IniCarriedForm.h"
#include "weapons/WeaponIniKeys.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace sv2::weapons;
using sv2::weapons::testing::FileBytes;
using sv2::weapons::testing::TempFolder;

// Distinct values that survive the writer's "%f" (six decimals) exactly.
class Values {
public:
    float F() { return static_cast<float>(++m_n) + 0.25f; }
    std::int32_t I() { return 100 + ++m_n; }
    std::int16_t S() { return static_cast<std::int16_t>(1900 + ++m_n); }
    Vector3 V() { return {F(), -F(), F()}; }
    template <std::size_t N> void T(char16_t (&field)[N], const char16_t* stem) {
        std::u16string text = stem;
        for (char c : std::to_string(++m_n))
            text += static_cast<char16_t>(c);
        SetFieldText(field, text);
    }

private:
    int m_n = 0;
};

void FillCommon(CommonPart& c, Values& v) {
    v.T(c.TypeName, u"Type");
    v.T(c.FullName, u"Full name ");
    v.T(c.NationName, u"Nation");
    c.Exported = 1;
    c.BaseQuantity = v.S();
    c.StartYear = v.S();
    c.EndYear = v.S();
    c.ExportStartYear = v.S();
    c.ExportEndYear = v.S();
    c.Availability = 2;
    c.ExportAvailability = 3;
    v.T(c.ModelName, u"model");
    c.AttachmentType = 0x1 | 0x20 | 0x8000 | (1u << 18);
    c.Mass = v.F();
    c.Diameter = 0.5f;
    c.Length = v.F();
    c.SubsonicDragCoeff = v.F();
    c.SupersonicDragCoeff = v.F();
    v.T(c.SpecificStationCode, u"STA");
    v.T(c.EffectClassName, u"effect");
    // Every flag that is a key of some type, plus one kept only in the binary record. The ones
    // that steer derived values (retarded, fin-stabilized) are added by the types that have them.
    c.WeaponFlags = kFlagAirToAir | kFlagRailLaunched | kFlagRocketPod | kFlagShowRockets | kFlagHasGrowl |
                    kFlagHideStationPylon | kFlagAttachAtZero | kFlagMirrorOffset | kFlagOptionalPart;
}

void FillGuided(WeaponRecord& r, Values& v, std::int16_t guidance) {
    GuidedPart& g = r.Guided();
    g.WarheadType = 9;
    g.Explosives = v.F();
    g.FusingDistance = v.F();
    g.ClusterBomblets = v.I();
    g.ClusterDispersion = v.F();
    g.GuidanceType = guidance;
    g.Accuracy = v.S();
    g.ArmingTime = v.F();
    g.MaxTurnRate = v.F();
    g.MaxLaunchG = v.F();
    g.SeekerFOV = v.F();
    g.SeekerGimbleLimit = v.F();
    g.SeekerTrackRate = v.F();
    g.SeekerRange = v.F();
    g.LockonChance = v.S();
    g.LaunchReliability = 87;
    g.CEP = v.F();
    g.LiftDragRatio = v.F();
    g.MinFreq = v.F();
    g.MaxFreq = v.F();
    g.EODisplayFlags = 0x10201;
    g.ReleaseAnimationID = 4;
    g.ReleaseAnimationTime = v.F();
    g.ReleaseAnimationDelay = v.F();
    r.common.ReleaseDelay = v.F();
    r.common.WeaponFlags |= kFlagFinStabilized;
    if (r.Type() != kTypeCruiseMissile)
        r.common.WeaponFlags |= kFlagRetarded;
}

void FillMotor(WeaponRecord& r, Values& v) {
    MotorPart& m = r.Motor();
    m.MinLaunchRange = v.F();
    m.MaxLaunchRange = v.F();
    m.Duration = v.F();
    m.CounterCountermeasure = v.F();
    m.NoiseRejection = v.F();
    m.CapabilityFlags = kCapSustainer | kCapLoftedProfile | kCapAspectAll | kCapHomeOnJam;
    m.BoosterStart = v.F();
    m.BoosterDuration = v.F();
    m.BoosterAccel = v.F();
    v.T(m.InFlightEffectName, u"inflight");
    v.T(m.InFlightSoundName, u"hiss");
    v.T(m.BoosterEffectName, u"boost");
    v.T(m.BoosterSoundName, u"roar");
    v.T(m.BoosterNodeName, u"node");
    m.SustainerDuration = v.F();
    m.SustainerAccel = v.F();
    v.T(m.SustainerEffectName, u"sustain");
    v.T(m.SustainerSoundName, u"hum");
    m.BoosterPosition = v.V();
    m.SustainerPosition = v.V();
    m.LoftAngle = v.F();
    m.DescentAngle = v.F();
    m.MaxLoftAltitude = v.F();
}

struct RoundTripCase {
    const char* what;
    std::int32_t type;
    std::int32_t storeCode; // misc. stores only
};

// A record of the case's type with every field that has an INI key set to a distinct value, and
// its derived fields computed as after an edit.
std::unique_ptr<WeaponRecord> MakeFullRecord(const RoundTripCase& c) {
    auto record = NewRecord(c.type);
    WeaponRecord& r = *record;
    Values v;
    FillCommon(r.common, v);
    switch (c.type) {
    case kTypeBomb:
        FillGuided(r, v, 4);
        break;
    case kTypeMissile:
        FillGuided(r, v, 0); // unguided: the only guidance that keeps "AirToAir" from the file
        FillMotor(r, v);
        break;
    case kTypeCruiseMissile:
        FillGuided(r, v, 8);
        FillMotor(r, v);
        r.cruiseMissile.cruise.StartDecentRange = v.F();
        r.cruiseMissile.cruise.MinimumAltitude = v.F();
        r.cruiseMissile.cruise.IsDecoy = 1;
        r.cruiseMissile.cruise.JammerStrength = v.F();
        break;
    case kTypeRocketPod: {
        RocketPodRecord& p = r.rocketPod;
        v.T(p.RocketTypeName, u"rocket");
        p.NumRockets = 19;
        p.ROF = 8.0f;
        v.T(p.FrontCoverNodeName, u"front");
        v.T(p.RearCoverNodeName, u"rear");
        for (Vector3& pos : p.RocketPosition)
            pos = v.V();
        v.T(p.FireEffectName, u"fire");
        p.FireEffectTime = v.F();
        p.MaxFuelAmount = v.F();
        break;
    }
    case kTypeGunPod: {
        GunPodRecord& p = r.gunPod;
        v.T(p.GunTypeName, u"gun");
        p.MaxRounds = v.I();
        p.MuzzlePosition = v.V();
        p.AimDirection = v.V();
        p.LightPosition = v.V();
        p.EjectShells = 1;
        p.EjectPosition = v.V();
        p.EjectVelocity = v.V();
        break;
    }
    case kTypeStore: {
        StoreRecord& s = r.store;
        s.StoreType = c.storeCode;
        s.JammerStrength = v.F();
        s.NumChaff = v.S();
        s.NumFlare = v.S();
        s.EjectPosition = v.V();
        s.EjectVelocity = v.V();
        s.EODisplayFlags = kEoDualFov | kEoInfrared | 0x3;
        s.CameraPosition = v.V();
        s.CameraPitch = v.F();
        s.CameraYaw = v.F();
        s.CameraRoll = v.F();
        s.CameraFOV = v.F();
        s.SearchFOV = v.F();
        v.T(s.SightTexture, u"sight");
        v.T(s.SearchTexture, u"search");
        v.T(s.SeekerNodeName, u"seeker");
        s.SeekerGimbleLimit = v.F();
        s.SeekerRange = v.F();
        s.MinFreq = v.F();
        s.MaxFreq = v.F();
        s.JammerFlags = kJamInterfereRWR;
        break;
    }
    case kTypeFuelTank: {
        FuelTankRecord& t = r.fuelTank;
        t.MaxFuelAmount = v.F();
        t.Asymmetrical = 1;
        v.T(t.RightModelName, u"right");
        break;
    }
    case kTypeRack: {
        RackRecord& k = r.rack;
        k.common.StationClass = 16; // "TLR"
        k.NumWeapons = 4;
        k.LoadLimit = v.F();
        k.LengthLimit = v.F();
        k.DiameterLimit = v.F();
        k.Asymmetrical = 1;
        v.T(k.RightModelName, u"right");
        for (int i = 0; i < 6; ++i) {
            k.AttachmentPosition[i] = v.V();
            k.AttachmentAngle[i] = {0.1f * static_cast<float>(i + 1), -0.2f, 0.3f};
        }
        k.MaxFuelAmount = v.F();
        break;
    }
    default:
        break;
    }
    // A retarded weapon keeps its drag multiplier in DragArea until the common step. Only bombs
    // write theirs; a missile's reads back as the default 8.
    r.common.DragArea = c.type == kTypeBomb ? 4.0f : 8.0f;
    DeriveValues(r);
    return record;
}

void ClearFlags(WeaponRecord& r, std::uint32_t bits) {
    r.common.WeaponFlags &= ~bits;
}

// What reading the written file gives for each type: the record as it was before writing, except
// where the file format cannot carry a field. This is the one list of exceptions. (read is used
// only where a value comes back within a tolerance, which is checked here.)
std::unique_ptr<WeaponRecord> ExpectedAfterRoundTrip(const WeaponRecord& original, const WeaponRecord& read) {
    auto expected = CopyRecord(original);
    WeaponRecord& e = *expected;
    // Flags that have no key for the type are not written, so they do not come back (the optional
    // part flag, kept only in the binary list file, has none on any type). Which those are is the
    // carried form's to say: SingleFlagBitsComeBackAsTheCarriedFormSays holds it to the files.
    ClearFlags(e, ~IniCarriedFlagBits(e));
    switch (e.Type()) {
    case kTypeBomb:
        // Bombs have no "MinFreq"/"MaxFreq" keys: the reader's defaults come back.
        e.Guided().MinFreq = 1.0f;
        e.Guided().MaxFreq = 20.0f;
        break;
    case kTypeCruiseMissile:
        // The cruise missile writes neither the frequencies nor the countermeasure values nor
        // "EODisplayFlags".
        e.Guided().MinFreq = 1.0f;
        e.Guided().MaxFreq = 20.0f;
        e.Guided().EODisplayFlags = 0;
        e.Motor().CounterCountermeasure = 0.0f;
        e.Motor().NoiseRejection = 0.0f;
        break;
    case kTypeRocketPod:
        // Only the first NumRockets positions are written.
        for (int i = e.rocketPod.NumRockets; i < kMaxRockets; ++i)
            e.rocketPod.RocketPosition[i] = {};
        break;
    case kTypeStore: {
        // Each store code writes only its own group of fields.
        StoreRecord& s = e.store;
        // The reader marks the seeker node's run-time slot unused, which the store's derived step
        // does not touch.
        s.SeekerNodeHandle = -1;
        const std::int32_t code = s.StoreType;
        if (code > 2) {
            s.JammerStrength = 0.0f;
            s.MinFreq = s.MaxFreq = 0.0f;
            s.JammerFlags = 0;
        }
        if (code != 3) {
            s.NumChaff = s.NumFlare = 0;
            s.EjectPosition = s.EjectVelocity = {};
        }
        if (code < 4) {
            s.EODisplayFlags = 0;
            s.CameraPosition = {};
            s.CameraPitch = s.CameraYaw = s.CameraRoll = s.CameraFOV = 0.0f;
            std::memset(s.SightTexture, 0, sizeof s.SightTexture);
        } else {
            // Camera stores are written with (and keep) the camera-store bit.
            s.EODisplayFlags |= kEoCameraStore;
        }
        if (code < 4 || code > 5) {
            s.SearchFOV = s.SeekerGimbleLimit = s.SeekerRange = 0.0f;
            std::memset(s.SearchTexture, 0, sizeof s.SearchTexture);
            std::memset(s.SeekerNodeName, 0, sizeof s.SeekerNodeName);
        }
        break;
    }
    case kTypeRack:
        // Only the first NumWeapons attachments are written.
        for (int i = e.rack.NumWeapons; i < kMaxRackWeapons; ++i)
            e.rack.AttachmentPosition[i] = e.rack.AttachmentAngle[i] = {};
        // Attachment angles pass through degrees with six decimals, so they come back only to
        // within that precision.
        for (int i = 0; i < kMaxRackWeapons; ++i) {
            const Vector3& want = e.rack.AttachmentAngle[i];
            const Vector3& got = read.rack.AttachmentAngle[i];
            EXPECT_NEAR(want.x, got.x, 1e-6f) << "attachment " << i;
            EXPECT_NEAR(want.y, got.y, 1e-6f) << "attachment " << i;
            EXPECT_NEAR(want.z, got.z, 1e-6f) << "attachment " << i;
            e.rack.AttachmentAngle[i] = got;
        }
        break;
    default:
        break;
    }
    // Pods, stores, tanks and racks are written without "EffectClassName".
    if (e.Type() != kTypeBomb && e.Type() != kTypeMissile && e.Type() != kTypeCruiseMissile)
        std::memset(e.common.EffectClassName, 0, sizeof e.common.EffectClassName);
    return expected;
}

// Offset of the first byte that differs, or -1.
long FirstDifference(const WeaponRecord& a, const WeaponRecord& b) {
    const std::size_t size = RecordSize(a.Type());
    for (std::size_t i = 0; i < size; ++i) {
        if (a.bytes[i] != b.bytes[i])
            return static_cast<long>(i);
    }
    return -1;
}

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.what;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, EveryFieldWithAKeyComesBack) {
    const RoundTripCase& c = GetParam();
    TempFolder folder;
    WeaponList list;
    list.Append(MakeFullRecord(c));
    // Kept from before writing: the writer's own change to a camera store is one of the exceptions.
    const auto original = CopyRecord(*list.First());
    ASSERT_EQ(WriteWeaponList(folder.Internal("RoundTrip.ini"), list, kWriteIniOnly), 1);

    WeaponList read;
    ASSERT_EQ(ReadWeaponList(read, folder.Internal("RoundTrip.INI")), 1);
    ASSERT_EQ(read.Count(), 1);
    const auto expected = ExpectedAfterRoundTrip(*original, *read.First());
    EXPECT_EQ(RecordsEqual(*expected, *read.First()), 1)
        << "first difference at byte " << FirstDifference(*expected, *read.First());
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"Bomb", kTypeBomb, 0}, RoundTripCase{"Missile", kTypeMissile, 0},
        RoundTripCase{"CruiseMissile", kTypeCruiseMissile, 0}, RoundTripCase{"RocketPod", kTypeRocketPod, 0},
        RoundTripCase{"GunPod", kTypeGunPod, 0}, RoundTripCase{"NoiseJammer", kTypeStore, 0},
        RoundTripCase{"DeceptiveJammer", kTypeStore, 1}, RoundTripCase{"DualModeJammer", kTypeStore, 2},
        RoundTripCase{"DecoyDispenser", kTypeStore, 3}, RoundTripCase{"LaserDesignator", kTypeStore, 4},
        RoundTripCase{"DataLink", kTypeStore, 5}, RoundTripCase{"Navigation", kTypeStore, 6},
        RoundTripCase{"ReconCamera", kTypeStore, 7}, RoundTripCase{"FuelTank", kTypeFuelTank, 0},
        RoundTripCase{"Rack", kTypeRack, 0}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.what); });

// Each bit of WeaponFlags alone, on a weapon of each type whose derived values were computed
// with it (as a stock record's are): written and read back, the flags and the drag, stability,
// damping and value derived from them are what the carried form says, and the bits the carried
// form keeps are the ones that come back.
TEST_P(RoundTripTest, SingleFlagBitsComeBackAsTheCarriedFormSays) {
    const RoundTripCase& c = GetParam();
    // Unguided, then guided: a missile writes "AirToAir" only when unguided.
    for (const std::int16_t guidance : {0, 5}) {
        SCOPED_TRACE(::testing::Message() << "guidance " << guidance);
        std::vector<std::unique_ptr<WeaponRecord>> records;
        WeaponList list;
        for (int shift = 0; shift < 32; ++shift) {
            auto record = NewRecord(c.type);
            CommonPart& common = record->common;
            SetFieldText(common.TypeName, u"Bit" + std::u16string(1, static_cast<char16_t>(u'A' + shift)));
            common.Mass = 120.0f;
            common.Diameter = 0.375f;
            common.Length = 2.5f;
            common.DragArea = 3.5f; // the multiplier, for the derived step
            common.WeaponFlags = 1u << shift;
            if (c.type == kTypeStore)
                record->store.StoreType = c.storeCode;
            if (c.type == kTypeBomb || c.type == kTypeMissile || c.type == kTypeCruiseMissile) {
                record->Guided().GuidanceType = guidance;
                record->Guided().WarheadType = 1;
                record->Guided().Explosives = 90.0f;
            }
            DeriveValues(*record);
            list.Append(CopyRecord(*record));
            records.push_back(std::move(record));
        }
        TempFolder folder;
        ASSERT_EQ(WriteWeaponList(folder.Internal("Bits.ini"), list, kWriteIniOnly), 1);
        WeaponList read;
        ASSERT_EQ(ReadWeaponList(read, folder.Internal("Bits.INI")), 1);
        ASSERT_EQ(read.Count(), 32);
        for (int shift = 0; shift < 32; ++shift) {
            SCOPED_TRACE(::testing::Message() << "bit 0x" << std::hex << (1u << shift));
            const WeaponRecord& record = *records[static_cast<std::size_t>(shift)];
            const CommonPart& back = read.At(shift).common;
            WeaponRecord carried = record;
            ToIniCarriedForm(carried);
            const std::uint32_t kept = IniCarriedFlagBits(record);
            EXPECT_EQ(back.WeaponFlags, carried.common.WeaponFlags);
            EXPECT_EQ(back.WeaponFlags & ~kept, 0u);
            EXPECT_EQ(back.WeaponFlags & kept, record.common.WeaponFlags & kept);
            for (const auto& [name, want, got] :
                 {std::tuple{"CrossSectionArea", carried.common.CrossSectionArea, back.CrossSectionArea},
                  std::tuple{"DragArea", carried.common.DragArea, back.DragArea},
                  std::tuple{"StabilityFactor", carried.common.StabilityFactor, back.StabilityFactor},
                  std::tuple{"DampingFactor", carried.common.DampingFactor, back.DampingFactor},
                  std::tuple{"WeaponValue", carried.common.WeaponValue, back.WeaponValue}})
                EXPECT_EQ(want, got) << name;
        }
    }
}

// The flags the derived step gives are worked out once for each type and guidance type: records
// of one such kind that differ everywhere else must get what the step, run on each of them, gives.
TEST(IniCarriedFlagBitsTest, RecordsOfOneKindGetWhatTheDerivedStepGivesThem) {
    std::mt19937 random{1218};
    for (std::int32_t type = 0; type < kTypeCount; ++type) {
        for (const std::int16_t guidance : {0, 1, 5, 9, 10, 12, -1, 300}) {
            for (int trial = 0; trial < 6; ++trial) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << ", guidance " << guidance << ", trial " << trial);
                auto record = NewRecord(type);
                for (std::size_t i = 0; i < RecordSize(type); ++i)
                    record->bytes[i] = static_cast<std::uint8_t>(random());
                record->common.WeaponDataType = type;
                if (type == kTypeBomb || type == kTypeMissile || type == kTypeCruiseMissile)
                    record->Guided().GuidanceType = guidance;
                WeaponRecord none = *record;
                none.common.WeaponFlags = 0;
                DeriveValues(none);
                WeaponRecord all = *record;
                all.common.WeaponFlags = ~0u;
                DeriveValues(all);
                EXPECT_EQ(IniCarriedFlagBits(*record),
                          WrittenFlagBits(*record) | none.common.WeaponFlags | ~all.common.WeaponFlags);
            }
        }
    }
}

// The list written into an INI list file and read back from it.
WeaponList WrittenAndRead(WeaponList& list, const TempFolder& folder, const std::string& name) {
    EXPECT_EQ(WriteWeaponList(folder.Internal(name + ".ini"), list, kWriteIniOnly), 1);
    WeaponList read;
    EXPECT_EQ(ReadWeaponList(read, folder.Internal(name + ".INI")), 1);
    EXPECT_EQ(read.Count(), list.Count());
    return read;
}

// A retarded bomb's DragArea goes into its file as six decimals of its ratio to the cross-section
// and comes back as that times the cross-section. On cross-sections of 1e-6 to 1e3 (and damaged
// ones) and ratios of 1e-3 to 1e9: a typed multiplier comes back as the DragArea it gave, and any
// DragArea, once read, is written again as the same text and reads as itself.
TEST(DragAreaMultiplierTest, ARetardedBombsDragAreaReadsBackAsWritten) {
    std::mt19937 random{20261218};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int kCount = 1500;
    WeaponList made;
    for (int trial = 0; trial < kCount; ++trial) {
        auto record = NewRecord(kTypeBomb);
        CommonPart& c = record->common;
        c.WeaponFlags = kFlagRetarded;
        const double area = std::pow(10.0, -6.0 + 9.0 * unit(random));
        c.Diameter = sv2::ini::FloatAsWritten(static_cast<float>(std::sqrt(area / 0.7853982)));
        // Half of 4 to 16, where six decimals hold fewer digits than the float and the quotient
        // can round to another text. Typed, with six decimals, or (one in four) as a stock record
        // may hold it.
        const auto ratio = static_cast<float>(trial % 2 == 0 ? 4.0 + 12.0 * unit(random)
                                                             : std::pow(10.0, -3.0 + 12.0 * unit(random)));
        c.DragArea = trial % 4 == 3 ? ratio : sv2::ini::FloatAsWritten(ratio);
        DeriveValues(*record);
        // One in ten with a damaged cross-section: zero or negative.
        if (trial % 10 == 1)
            c.CrossSectionArea = trial % 20 == 1 ? 0.0f : -c.CrossSectionArea;
        made.Append(std::move(record));
    }
    TempFolder folder;
    WeaponList once = WrittenAndRead(made, folder, "Once");
    WeaponList twice = WrittenAndRead(once, folder, "Twice");
    EXPECT_EQ(FileBytes(folder.Host("Once.INI")), FileBytes(folder.Host("Twice.INI")));
    int typedChanged = 0;
    int dragAreaChanged = 0;
    for (int i = 0; i < kCount; ++i) {
        const float typed = made.At(i).common.DragArea;
        const float first = once.At(i).common.DragArea;
        const float second = twice.At(i).common.DragArea;
        if (i % 4 != 3 && i % 10 != 1 && first != typed && ++typedChanged <= 3)
            ADD_FAILURE() << "typed " << typed << " read back as " << first;
        if (second != first && ++dragAreaChanged <= 3)
            ADD_FAILURE() << first << " read back as " << second;
    }
    EXPECT_EQ(typedChanged, 0);
    EXPECT_EQ(dragAreaChanged, 0);
}

} // namespace
