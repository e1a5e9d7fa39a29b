#include "weapons/WeaponIniWriter.h"

#include "files/PathUtils.h"
#include "ini/IniFile.h"
#include "ini/IniValues.h"
#include "weapons/NationList.h"
#include "weapons/WeaponIniKeys.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace sv2::weapons {
namespace {

// Room per weapon the document is opened with (a hint: the document grows when it needs more).
constexpr int kRoomPerWeapon = 2048;

// Writes the keys of one section and remembers whether every key was stored.
class SectionWriter final {
public:
    SectionWriter(ini::IniFile& doc, std::u16string section) : m_doc(doc), m_section(std::move(section)) {}

    void Int(std::u16string_view key, std::int32_t value) { Check(m_doc.SetInt(m_section, key, value)); }
    void Float(std::u16string_view key, float value) { Check(m_doc.SetFloat(m_section, key, value)); }
    void Bool(std::u16string_view key, bool value) { Check(m_doc.SetBool(m_section, key, value ? 1 : 0)); }
    void Flag(std::u16string_view key, std::uint32_t flags, std::uint32_t bit) {
        Bool(key, (flags & bit) != 0);
    }
    void Hex(std::u16string_view key, std::uint32_t value) { Check(m_doc.SetHex(m_section, key, value)); }
    // A text from a damaged or hostile binary list may hold line breaks; the document writes
    // them as blanks (see IniFile::Save), so they cannot add keys, or whole weapons, to the file.
    template <std::size_t N> void Text(std::u16string_view key, const char16_t (&field)[N]) {
        Check(m_doc.SetString(m_section, key, FieldText(field)));
    }
    void Vector(std::u16string_view key, const Vector3& v) {
        Check(ini::SetVector3(m_doc, m_section, key, v));
    }
    void Angles(std::u16string_view key, const Vector3& v) {
        Check(ini::SetAngles(m_doc, m_section, key, v));
    }
    void Nations(std::uint32_t bits) { Check(WriteNationList(m_doc, m_section, bits)); }
    void RackType(std::uint32_t bit) { Check(WriteRackType(m_doc, m_section, bit)); }

    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    void Check(int result) {
        if (result == 0)
            m_ok = false;
    }

    ini::IniFile& m_doc;
    std::u16string m_section;
    bool m_ok = true;
};

void WriteCommonKeys(SectionWriter& out, const CommonPart& c) {
    out.Text(u"TypeName", c.TypeName);
    out.Text(u"FullName", c.FullName);
    out.Text(u"ModelName", c.ModelName);
    out.Float(u"Mass", c.Mass);
    out.Float(u"Diameter", c.Diameter);
    out.Float(u"Length", c.Length);
    out.Float(u"SubsonicDragCoeff", c.SubsonicDragCoeff);
    out.Float(u"SupersonicDragCoeff", c.SupersonicDragCoeff);
    out.Nations(c.AttachmentType);
    out.Text(u"SpecificStationCode", c.SpecificStationCode);
    out.Text(u"NationName", c.NationName);
    out.Int(u"StartYear", c.StartYear);
    out.Int(u"EndYear", c.EndYear);
    out.Int(u"Availability", c.Availability);
    out.Int(u"BaseQuantity", c.BaseQuantity);
    out.Bool(u"Exported", c.Exported != 0);
    out.Int(u"ExportStartYear", c.ExportStartYear);
    out.Int(u"ExportEndYear", c.ExportEndYear);
    out.Int(u"ExportAvailability", c.ExportAvailability);
    out.Int(u"WeaponDataType", c.WeaponDataType);
}

// The warhead and guidance keys up to the lift value, which bombs keep under "LiftDragRatio" and
// missiles under "CLmax".
void WriteWarheadAndGuidanceKeys(SectionWriter& out, const GuidedPart& g, std::u16string_view liftKey) {
    out.Int(u"WarheadType", g.WarheadType);
    out.Float(u"Explosives", g.Explosives);
    out.Float(u"FusingDistance", g.FusingDistance);
    out.Int(u"ClusterBomblets", g.ClusterBomblets);
    out.Float(u"ClusterDispersion", g.ClusterDispersion);
    out.Int(u"GuidanceType", g.GuidanceType);
    out.Int(u"Accuracy", g.Accuracy);
    out.Float(u"MaxTurnRate", g.MaxTurnRate);
    out.Float(u"MaxLaunchG", g.MaxLaunchG);
    out.Int(u"LockonChance", g.LockonChance);
    out.Int(u"LaunchReliability", g.LaunchReliability);
    out.Float(u"ArmingTime", g.ArmingTime);
    out.Float(u"SeekerFOV", g.SeekerFOV);
    out.Float(u"SeekerGimbleLimit", g.SeekerGimbleLimit);
    out.Float(u"SeekerTrackRate", g.SeekerTrackRate);
    out.Float(u"SeekerRange", g.SeekerRange);
    out.Float(liftKey, g.LiftDragRatio);
}

// A negative (zero-based) animation means none: only the marker -1 is written.
void WriteReleaseAnimation(SectionWriter& out, const GuidedPart& g) {
    if (g.ReleaseAnimationID < 0) {
        out.Int(u"ReleaseAnimationID", -1);
        return;
    }
    out.Int(u"ReleaseAnimationID",
            static_cast<std::int32_t>(static_cast<std::uint32_t>(g.ReleaseAnimationID) + 1u));
    out.Float(u"ReleaseAnimationTime", g.ReleaseAnimationTime);
    out.Float(u"ReleaseAnimationDelay", g.ReleaseAnimationDelay);
}

// The motor's effect names and positions, shared by missiles and cruise missiles. Sustainer keys
// are written whatever CapabilityFlags holds.
void WriteMotorEffectKeys(SectionWriter& out, const MotorPart& m) {
    out.Text(u"BoosterEffectName", m.BoosterEffectName);
    out.Text(u"BoosterSoundName", m.BoosterSoundName);
    out.Text(u"BoosterNodeName", m.BoosterNodeName);
    out.Vector(u"BoosterPosition", m.BoosterPosition);
    out.Float(u"SustainerDuration", m.SustainerDuration);
    out.Float(u"SustainerAccel", m.SustainerAccel);
    out.Text(u"SustainerEffectName", m.SustainerEffectName);
    out.Text(u"SustainerSoundName", m.SustainerSoundName);
    out.Vector(u"SustainerPosition", m.SustainerPosition);
    out.Text(u"InFlightEffectName", m.InFlightEffectName);
    out.Text(u"InFlightSoundName", m.InFlightSoundName);
}

// Guided missiles get the air-to-air bit from their guidance when read back, so only an unguided
// one writes it.
bool WritesFlag(const WeaponRecord& r, std::uint32_t bit) {
    return bit != kFlagAirToAir || r.Type() != kTypeMissile || r.Guided().GuidanceType == 0;
}

void WriteFlags(SectionWriter& out, const WeaponRecord& r, std::span<const FlagKey> keys) {
    for (const FlagKey& k : keys) {
        if (WritesFlag(r, k.bit))
            out.Flag(k.key, r.common.WeaponFlags, k.bit);
    }
}

// The flag keys a type writes: a cruise missile reads a missile's but writes none of them.
std::span<const FlagKey> FlagKeysWritten(std::int32_t type) {
    return type == kTypeCruiseMissile ? std::span<const FlagKey>() : FlagKeysRead(type);
}

void WriteBombKeys(SectionWriter& out, const WeaponRecord& r) {
    WriteFlags(out, r, kBombFlagKeys);
    out.Text(u"EffectClassName", r.common.EffectClassName);
    out.Float(u"DragAreaMultiplier", DragAreaMultiplier(r.common));
    const GuidedPart& g = r.Guided();
    WriteWarheadAndGuidanceKeys(out, g, u"LiftDragRatio");
    WriteReleaseAnimation(out, g);
    out.Int(u"EODisplayFlags", static_cast<std::int32_t>(g.EODisplayFlags));
    out.Float(u"CEP", g.CEP);
}

void WriteMissileKeys(SectionWriter& out, const WeaponRecord& r) {
    const GuidedPart& g = r.Guided();
    const MotorPart& m = r.Motor();
    WriteFlags(out, r, kMissileFlagKeys);
    out.Text(u"EffectClassName", r.common.EffectClassName);
    out.Float(u"ReleaseDelay", r.common.ReleaseDelay);
    WriteWarheadAndGuidanceKeys(out, g, u"CLmax");
    out.Float(u"MinFreq", g.MinFreq);
    out.Float(u"MaxFreq", g.MaxFreq);
    out.Float(u"MinLaunchRange", m.MinLaunchRange);
    out.Float(u"MaxLaunchRange", m.MaxLaunchRange);
    out.Float(u"Duration", m.Duration);
    out.Float(u"CounterCountermeasure", m.CounterCountermeasure);
    out.Float(u"NoiseRejection", m.NoiseRejection);
    out.Hex(u"CapabilityFlags", m.CapabilityFlags);
    out.Float(u"LoftAngle", m.LoftAngle);
    out.Float(u"DescentAngle", m.DescentAngle);
    out.Float(u"MaxLoftAltitude", m.MaxLoftAltitude);
    out.Float(u"BoosterStart", m.BoosterStart);
    out.Float(u"BoosterDuration", m.BoosterDuration);
    out.Float(u"BoosterAccel", m.BoosterAccel);
    WriteMotorEffectKeys(out, m);
    WriteReleaseAnimation(out, g);
    out.Int(u"EODisplayFlags", static_cast<std::int32_t>(g.EODisplayFlags));
    out.Float(u"CEP", g.CEP);
}

void WriteCruiseMissileKeys(SectionWriter& out, const WeaponRecord& r) {
    const GuidedPart& g = r.Guided();
    const MotorPart& m = r.Motor();
    const CruisePart& c = r.cruiseMissile.cruise;
    // Cruise missiles always fly fin-stabilized.
    out.Bool(u"FinStabilized", true);
    out.Text(u"EffectClassName", r.common.EffectClassName);
    out.Float(u"ReleaseDelay", r.common.ReleaseDelay);
    WriteWarheadAndGuidanceKeys(out, g, u"CLmax");
    out.Float(u"MinLaunchRange", m.MinLaunchRange);
    out.Float(u"MaxLaunchRange", m.MaxLaunchRange);
    out.Float(u"Duration", m.Duration);
    out.Hex(u"CapabilityFlags", m.CapabilityFlags);
    out.Float(u"LoftAngle", m.LoftAngle);
    out.Float(u"MaxLoftAltitude", m.MaxLoftAltitude);
    out.Float(u"StartDecentRange", c.StartDecentRange);
    out.Float(u"DescentAngle", m.DescentAngle);
    out.Float(u"MinimumAltitude", c.MinimumAltitude);
    out.Float(u"BoosterStart", m.BoosterStart);
    out.Float(u"BoosterDuration", m.BoosterDuration);
    out.Float(u"BoosterAccel", m.BoosterAccel);
    WriteMotorEffectKeys(out, m);
    WriteReleaseAnimation(out, g);
    out.Float(u"CEP", g.CEP);
    out.Bool(u"IsDecoy", c.IsDecoy != 0);
    out.Float(u"JammerStrength", c.JammerStrength);
}

void WriteRocketPodKeys(SectionWriter& out, const WeaponRecord& r) {
    const RocketPodRecord& p = r.rocketPod;
    const std::span<const FlagKey> flagKeys = kRocketPodFlagKeys;
    WriteFlags(out, r, flagKeys.first(1));
    out.Text(u"RocketTypeName", p.RocketTypeName);
    out.Int(u"NumRockets", p.NumRockets);
    out.Float(u"ROF", p.ROF);
    out.Text(u"FireEffectName", p.FireEffectName);
    out.Float(u"FireEffectTime", p.FireEffectTime);
    out.Text(u"FrontCoverNodeName", p.FrontCoverNodeName);
    out.Text(u"RearCoverNodeName", p.RearCoverNodeName);
    WriteFlags(out, r, flagKeys.subspan(1));
    out.Float(u"MaxFuelAmount", p.MaxFuelAmount);
    // A damaged binary record may claim more rockets than it has slots for.
    const int count = std::min<std::int32_t>(p.NumRockets, kMaxRockets);
    for (int i = 0; i < count; ++i)
        out.Vector(RocketPositionKey(i + 1), p.RocketPosition[i]);
}

void WriteGunPodKeys(SectionWriter& out, const WeaponRecord& r) {
    const GunPodRecord& p = r.gunPod;
    out.Text(u"GunTypeName", p.GunTypeName);
    out.Int(u"MaxRounds", p.MaxRounds);
    out.Vector(u"MuzzlePosition", p.MuzzlePosition);
    out.Vector(u"LightPosition", p.LightPosition);
    out.Vector(u"AimDirection", p.AimDirection);
    out.Int(u"EjectShells", p.EjectShells);
    if (p.EjectShells != 0) {
        out.Vector(u"EjectPosition", p.EjectPosition);
        out.Vector(u"EjectVelocity", p.EjectVelocity);
    }
}

void WriteStoreKeys(SectionWriter& out, WeaponRecord& r) {
    StoreRecord& s = r.store;
    const std::int32_t code = s.StoreType;
    const StoreIniCode ini = StoreCodeToIni(code);
    if (ini.dualMode)
        out.Int(u"DualMode", 1);
    out.Int(u"StoreType", ini.storeType);
    if (code >= 0 && code <= 2) {
        out.Float(u"JammerStrength", s.JammerStrength);
        out.Float(u"MinFreq", s.MinFreq);
        out.Float(u"MaxFreq", s.MaxFreq);
        out.Flag(u"CanJamCW", s.JammerFlags, kJamCanJamCW);
        out.Flag(u"InterfereRWR", s.JammerFlags, kJamInterfereRWR);
    } else if (code == 3) {
        out.Int(u"NumChaff", s.NumChaff);
        out.Int(u"NumFlare", s.NumFlare);
        out.Vector(u"EjectPosition", s.EjectPosition);
        out.Vector(u"EjectVelocity", s.EjectVelocity);
    } else if (code >= 4 && code <= 7) {
        // The simulator recognises camera stores by this bit; the record keeps it too.
        s.EODisplayFlags |= kEoCameraStore;
        out.Float(u"CameraFOV", s.CameraFOV);
        out.Vector(u"CameraPosition", s.CameraPosition);
        out.Float(u"CameraYaw", s.CameraYaw);
        out.Float(u"CameraPitch", s.CameraPitch);
        out.Float(u"CameraRoll", s.CameraRoll);
        out.Text(u"SightTexture", s.SightTexture);
        out.Int(u"EODisplayFlags", static_cast<std::int32_t>(s.EODisplayFlags));
        if (code <= 5) {
            out.Float(u"SeekerRange", s.SeekerRange);
            out.Float(u"SeekerGimbleLimit", s.SeekerGimbleLimit);
            out.Text(u"SeekerNodeName", s.SeekerNodeName);
            if ((s.EODisplayFlags & kEoDualFov) != 0) {
                out.Float(u"SearchFOV", s.SearchFOV);
                out.Text(u"SearchTexture", s.SearchTexture);
            }
        }
    }
}

void WriteFuelTankKeys(SectionWriter& out, const WeaponRecord& r) {
    const FuelTankRecord& t = r.fuelTank;
    out.Float(u"MaxFuelAmount", t.MaxFuelAmount);
    out.Bool(u"Asymmetrical", t.Asymmetrical != 0);
    if (t.Asymmetrical != 0)
        out.Text(u"RightModelName", t.RightModelName);
    WriteFlags(out, r, kFuelTankFlagKeys);
}

void WriteRackKeys(SectionWriter& out, const WeaponRecord& r) {
    const RackRecord& k = r.rack;
    out.RackType(k.common.StationClass);
    out.Int(u"NumWeapons", k.NumWeapons);
    out.Float(u"LoadLimit", k.LoadLimit);
    out.Float(u"DiameterLimit", k.DiameterLimit);
    out.Float(u"LengthLimit", k.LengthLimit);
    out.Float(u"MaxFuelAmount", k.MaxFuelAmount);
    const int count = std::min<std::int32_t>(k.NumWeapons, kMaxRackWeapons);
    for (int i = 0; i < count; ++i) {
        out.Vector(AttachmentPositionKey(i + 1), k.AttachmentPosition[i]);
        out.Angles(AttachmentAngleKey(i + 1), k.AttachmentAngle[i]);
    }
    out.Bool(u"Asymmetrical", k.Asymmetrical != 0);
    if (k.Asymmetrical != 0)
        out.Text(u"RightModelName", k.RightModelName);
    WriteFlags(out, r, kRackFlagKeys);
}

// Fills the document with one section per record, walking the list with its cursor (which ends
// with no current node). False when a key could not be stored.
bool FillDocument(ini::IniFile& doc, WeaponList& list) {
    bool ok = true;
    int index = 0;
    for (WeaponRecord* r = list.Seek(0); r != nullptr && ok; r = list.Seek(++index))
        ok = WriteWeaponSection(doc, NumberedSectionName(index + 1), *r);
    list.ClearCursor();
    return ok;
}

} // namespace

float DragAreaMultiplier(const CommonPart& c) {
    if ((c.WeaponFlags & kFlagRetarded) == 0)
        return 1.0f;
    // Without a cross-section the multiplier cannot be recovered; 1 keeps the file readable
    // instead of writing a division by zero.
    if (c.CrossSectionArea == 0.0f)
        return 1.0f;
    const float ratio = c.DragArea / c.CrossSectionArea;
    // The reader multiplies the cross-section by the six decimals written. Where the float has
    // more digits than those (multipliers of about 4 to 16) or the quotient is a unit in the last
    // place off, the ratio's text can come back as another DragArea, which would then be written
    // as another text at the next save. The ratio stays whenever its text gives DragArea back;
    // otherwise the nearest text that does is written, one step of six decimals, or of the float
    // where that is coarser, at a time.
    const auto givesBack = [&c](float multiplier) { return c.CrossSectionArea * multiplier == c.DragArea; };
    if (givesBack(ini::FloatAsWritten(ratio)) || !std::isfinite(ratio))
        return ratio;
    const float magnitude = std::fabs(ratio);
    const double step = std::max(
        static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude),
        1.0e-6);
    for (int k = 1; k <= 4; ++k) {
        for (const double direction : {1.0, -1.0}) {
            const float multiplier = ini::FloatAsWritten(static_cast<double>(ratio) + direction * k * step);
            if (givesBack(multiplier))
                return multiplier;
        }
    }
    return ratio;
}

std::uint32_t WrittenFlagBits(const WeaponRecord& record) {
    std::uint32_t bits = 0;
    for (const FlagKey& k : FlagKeysWritten(record.Type())) {
        if (WritesFlag(record, k.bit))
            bits |= k.bit;
    }
    return bits;
}

bool WriteWeaponSection(ini::IniFile& doc, std::u16string_view section, WeaponRecord& record) {
    SectionWriter out(doc, std::u16string(section));
    WriteCommonKeys(out, record.common);
    switch (record.Type()) {
    case kTypeBomb:
        WriteBombKeys(out, record);
        break;
    case kTypeMissile:
        WriteMissileKeys(out, record);
        break;
    case kTypeCruiseMissile:
        WriteCruiseMissileKeys(out, record);
        break;
    case kTypeRocketPod:
        WriteRocketPodKeys(out, record);
        break;
    case kTypeGunPod:
        WriteGunPodKeys(out, record);
        break;
    case kTypeStore:
        WriteStoreKeys(out, record);
        break;
    case kTypeFuelTank:
        WriteFuelTankKeys(out, record);
        break;
    case kTypeRack:
        WriteRackKeys(out, record);
        break;
    default:
        break;
    }
    return out.Ok();
}

// The old file is left in place until the save renames the complete new one over it, so a failed
// write never costs the user the previous file. A document that could not take every key is not
// saved at all.
int WriteWeaponIniFile(std::u16string_view path, WeaponList& list, platform::FileError* error) {
    ini::IniFile doc;
    const int count = list.Count();
    const int room = count < std::numeric_limits<int>::max() / kRoomPerWeapon
                         ? count * kRoomPerWeapon
                         : std::numeric_limits<int>::max();
    doc.Open(path, 0, 1, room);
    const bool filled = FillDocument(doc, list);
    const bool saved = filled && doc.Save() != 0;
    if (error != nullptr)
        *error = filled ? doc.SaveError() : platform::FileError{};
    doc.Close();
    return saved ? 1 : 0;
}

std::optional<std::vector<std::uint8_t>> WeaponIniFileBytes(WeaponList& list) {
    ini::IniFile doc;
    const int count = list.Count();
    const int room = count < std::numeric_limits<int>::max() / kRoomPerWeapon
                         ? count * kRoomPerWeapon
                         : std::numeric_limits<int>::max();
    doc.Open(u"Weapons.INI", 0, 1, room);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (FillDocument(doc, list))
        bytes = doc.SavedBytes();
    doc.Close();
    return bytes;
}

int WriteWeaponList(std::u16string_view path, WeaponList& list, int mode, platform::FileError* error) {
    if (error != nullptr)
        *error = {};
    if (mode != kWriteBoth && mode != kWriteIniOnly && mode != kWriteBinaryOnly)
        return 0;
    bool ok = true;
    platform::FileError why;
    if (mode == kWriteBoth || mode == kWriteBinaryOnly) {
        std::u16string datName;
        ok = files::ChangeExtension(path, u"dat", datName) != 0 &&
             WriteWeaponListFile(datName, list, &why) != 0;
        if (!ok && error != nullptr)
            *error = why;
    }
    if (mode == kWriteBoth || mode == kWriteIniOnly) {
        std::u16string iniName;
        const bool written = files::ChangeExtension(path, u"INI", iniName) != 0 &&
                             WriteWeaponIniFile(iniName, list, &why) != 0;
        if (!written && ok && error != nullptr)
            *error = why;
        ok = written && ok;
    }
    return ok ? 1 : 0;
}

} // namespace sv2::weapons
