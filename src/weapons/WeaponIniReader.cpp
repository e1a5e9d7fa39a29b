#include "weapons/WeaponIniReader.h"

#include "files/FileManagerInterface.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "ini/IniFile.h"
#include "ini/IniValues.h"
#include "ini/NameIndex.h"
#include "weapons/DerivedValues.h"
#include "weapons/NationList.h"
#include "weapons/WeaponIniKeys.h"
#include "weapons/WeaponTables.h"

#include <string>

namespace sv2::weapons {
namespace {

// Reads the keys of one section into record fields. A missing key gives the default passed in,
// so each call site reads like the key table it implements.
class SectionReader final {
public:
    SectionReader(ini::IniFile& doc, std::u16string_view section) : m_doc(doc), m_section(section) {}

    [[nodiscard]] float Float(std::u16string_view key, float def = 0.0f) const {
        return m_doc.GetFloat(m_section, key, def);
    }
    [[nodiscard]] std::int32_t Int(std::u16string_view key, std::int32_t def = 0) const {
        return m_doc.GetInt(m_section, key, def);
    }
    // An int read into an int16 field keeps its low 16 bits.
    [[nodiscard]] std::int16_t Int16(std::u16string_view key, std::int32_t def = 0) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(Int(key, def)));
    }
    [[nodiscard]] bool Bool(std::u16string_view key, bool def = false) const {
        return m_doc.GetBool(m_section, key, def ? 1 : 0) != 0;
    }
    [[nodiscard]] std::uint32_t Hex(std::u16string_view key, std::uint32_t def = 0) const {
        return m_doc.GetHex(m_section, key, def);
    }
    // The text cut to the field's capacity less its terminator.
    template <std::size_t N> void Text(std::u16string_view key, char16_t (&field)[N]) const {
        m_doc.GetString(m_section, key, u"", field, static_cast<int>(N));
    }
    // A text that fills no record field, cut to capacity - 1 units.
    [[nodiscard]] std::u16string Text(std::u16string_view key, std::size_t capacity) const {
        std::u16string text = m_doc.GetString(m_section, key, u"");
        if (text.size() > capacity - 1)
            text.resize(capacity - 1);
        return text;
    }
    [[nodiscard]] Vector3 Vector(std::u16string_view key) const {
        return ini::GetVector3(m_doc, m_section, key);
    }
    [[nodiscard]] Vector3 Angles(std::u16string_view key) const {
        return ini::GetAngles(m_doc, m_section, key);
    }
    // A boolean key that sets one bit of a flag word when true.
    void Flag(std::u16string_view key, std::uint32_t& flags, std::uint32_t bit) const {
        if (Bool(key))
            flags |= bit;
    }
    // The flag keys of the record's type.
    void Flags(WeaponRecord& r) const {
        for (const FlagKey& k : FlagKeysRead(r.Type()))
            Flag(k.key, r.common.WeaponFlags, k.bit);
    }
    [[nodiscard]] bool Has(std::u16string_view key) const { return m_doc.HasKey(m_section, key) != 0; }

private:
    ini::IniFile& m_doc;
    std::u16string_view m_section;
};

void ReadWarheadKeys(const SectionReader& in, GuidedPart& g) {
    g.WarheadType = in.Int(u"WarheadType");
    g.Explosives = in.Float(u"Explosives");
    g.FusingDistance = in.Float(u"FusingDistance");
    g.ClusterBomblets = in.Int(u"ClusterBomblets");
    g.ClusterDispersion = in.Float(u"ClusterDispersion");
}

void ReadGuidanceKeys(const SectionReader& in, GuidedPart& g) {
    g.GuidanceType = in.Int16(u"GuidanceType");
    g.Accuracy = in.Int16(u"Accuracy");
    g.MaxTurnRate = in.Float(u"MaxTurnRate");
    g.MaxLaunchG = in.Float(u"MaxLaunchG");
    g.LaunchReliability = in.Int16(u"LaunchReliability");
    g.LockonChance = in.Int16(u"LockonChance");
    g.ArmingTime = in.Float(u"ArmingTime");
    g.SeekerFOV = in.Float(u"SeekerFOV");
    g.SeekerGimbleLimit = in.Float(u"SeekerGimbleLimit");
    g.SeekerTrackRate = in.Float(u"SeekerTrackRate");
    g.SeekerRange = in.Float(u"SeekerRange");
    g.MinFreq = in.Float(u"MinFreq", 1.0f);
    g.MaxFreq = in.Float(u"MaxFreq", 20.0f);
    g.EODisplayFlags = static_cast<std::uint32_t>(in.Int(u"EODisplayFlags"));
    g.CEP = in.Float(u"CEP");
}

// "ReleaseAnimationID" holds the one-based animation number; the record keeps it zero-based. The
// file says "none" with -1 (what the writer writes) or 0; every value of 0 or less is none, held
// as -1, so that a weapon without an animation reads back as it was written.
void ReadReleaseAnimationId(const SectionReader& in, GuidedPart& g) {
    const std::int32_t number = in.Int(u"ReleaseAnimationID");
    g.ReleaseAnimationID = number <= 0 ? -1 : number - 1;
}

// Returns the "Streamlined" choice of the drag defaults.
bool ReadBombKeys(const SectionReader& in, WeaponRecord& r) {
    const bool streamlined = in.Bool(u"Streamlined");
    in.Flags(r);
    GuidedPart& g = r.Guided();
    ReadWarheadKeys(in, g);
    ReadGuidanceKeys(in, g);
    g.LiftDragRatio = in.Float(u"LiftDragRatio", 4.0f);
    ReadReleaseAnimationId(in, g);
    g.ReleaseAnimationTime = in.Float(u"ReleaseAnimationTime");
    g.ReleaseAnimationDelay = in.Float(u"ReleaseAnimationDelay");
    DeriveBomb(r);
    return streamlined;
}

// Shared by missiles and cruise missiles; runs the missile's derived step before "Streamlined".
bool ReadMissileKeys(const SectionReader& in, WeaponRecord& r) {
    in.Flags(r);
    r.common.ReleaseDelay = in.Float(u"ReleaseDelay");

    GuidedPart& g = r.Guided();
    ReadWarheadKeys(in, g);
    ReadGuidanceKeys(in, g);
    // The writer stores a missile's lift value under "CLmax"; prefer it so that a saved value
    // survives the next load. Files from elsewhere carry "LiftDragRatio".
    g.LiftDragRatio = in.Has(u"CLmax") ? in.Float(u"CLmax") : in.Float(u"LiftDragRatio", 14.0f);
    ReadReleaseAnimationId(in, g);
    g.ReleaseAnimationTime = in.Float(u"ReleaseAnimationTime");
    g.ReleaseAnimationDelay = in.Float(u"ReleaseAnimationDelay");

    MotorPart& m = r.Motor();
    m.MinLaunchRange = in.Float(u"MinLaunchRange");
    m.MaxLaunchRange = in.Float(u"MaxLaunchRange");
    m.Duration = in.Float(u"Duration");
    m.CounterCountermeasure = in.Float(u"CounterCountermeasure");
    m.NoiseRejection = in.Float(u"NoiseRejection");
    m.CapabilityFlags = in.Hex(u"CapabilityFlags");
    m.LoftAngle = in.Float(u"LoftAngle");
    m.DescentAngle = in.Float(u"DescentAngle");
    m.MaxLoftAltitude = in.Float(u"MaxLoftAltitude");
    m.BoosterStart = in.Float(u"BoosterStart");
    m.BoosterDuration = in.Float(u"BoosterDuration");
    m.BoosterAccel = in.Float(u"BoosterAccel");
    in.Text(u"BoosterEffectName", m.BoosterEffectName);
    in.Text(u"BoosterSoundName", m.BoosterSoundName);
    in.Text(u"BoosterNodeName", m.BoosterNodeName);
    m.BoosterPosition = in.Vector(u"BoosterPosition");
    // Without a sustainer motor its effect sits where the booster's does.
    m.SustainerPosition = m.BoosterPosition;
    if ((m.CapabilityFlags & kCapSustainer) != 0) {
        m.SustainerDuration = in.Float(u"SustainerDuration");
        m.SustainerAccel = in.Float(u"SustainerAccel");
        in.Text(u"SustainerEffectName", m.SustainerEffectName);
        in.Text(u"SustainerSoundName", m.SustainerSoundName);
        if (in.Has(u"SustainerPosition"))
            m.SustainerPosition = in.Vector(u"SustainerPosition");
    }
    in.Text(u"InFlightEffectName", m.InFlightEffectName);
    in.Text(u"InFlightSoundName", m.InFlightSoundName);
    DeriveMissile(r);
    return in.Bool(u"Streamlined");
}

bool ReadCruiseMissileKeys(const SectionReader& in, WeaponRecord& r) {
    const bool streamlined = ReadMissileKeys(in, r);
    CruisePart& c = r.cruiseMissile.cruise;
    c.StartDecentRange = in.Float(u"StartDecentRange");
    c.MinimumAltitude = in.Float(u"MinimumAltitude");
    c.IsDecoy = static_cast<std::int16_t>(in.Bool(u"IsDecoy") ? 1 : 0);
    c.JammerStrength = in.Float(u"JammerStrength");
    r.common.StationClass = kStationASM;
    r.common.WeaponDataType = kTypeCruiseMissile;
    return streamlined;
}

// Clamps a count read from INI to the record's slots: below 1 gives none, above the last slot
// gives every slot.
std::int32_t ClampCount(std::int32_t value, std::int32_t slots) {
    if (value < 1)
        return 0;
    return value > slots - 1 ? slots : value;
}

void ReadRocketPodKeys(const SectionReader& in, WeaponRecord& r) {
    RocketPodRecord& p = r.rocketPod;
    in.Flags(r);
    in.Text(u"RocketTypeName", p.RocketTypeName);
    p.NumRockets = ClampCount(in.Int(u"NumRockets"), 32);
    p.ROF = in.Float(u"ROF");
    in.Text(u"FireEffectName", p.FireEffectName);
    p.FireEffectTime = in.Float(u"FireEffectTime");
    in.Text(u"FrontCoverNodeName", p.FrontCoverNodeName);
    in.Text(u"RearCoverNodeName", p.RearCoverNodeName);
    p.MaxFuelAmount = in.Float(u"MaxFuelAmount");
    for (std::int32_t i = 0; i < p.NumRockets; ++i)
        p.RocketPosition[i] = in.Vector(RocketPositionKey(i + 1));
    DeriveRocketPod(r);
}

void ReadGunPodKeys(const SectionReader& in, WeaponRecord& r) {
    GunPodRecord& p = r.gunPod;
    in.Text(u"GunTypeName", p.GunTypeName);
    p.MaxRounds = in.Int(u"MaxRounds");
    p.MuzzlePosition = in.Vector(u"MuzzlePosition");
    p.LightPosition = in.Vector(u"LightPosition");
    p.AimDirection = in.Vector(u"AimDirection");
    p.EjectShells = in.Int(u"EjectShells");
    if (p.EjectShells != 0) {
        p.EjectPosition = in.Vector(u"EjectPosition");
        p.EjectVelocity = in.Vector(u"EjectVelocity");
    }
    DeriveGunPod(r);
}

void ReadStoreKeys(const SectionReader& in, WeaponRecord& r) {
    StoreRecord& s = r.store;
    s.SeekerNodeHandle = -1;
    s.StoreType = StoreCodeFromIni(in.Int(u"StoreType"), in.Int(u"DualMode"));
    const std::int32_t code = s.StoreType;
    if (code >= 0 && code <= 2) {
        s.JammerStrength = in.Float(u"JammerStrength");
        s.MinFreq = in.Float(u"MinFreq", 1.0f);
        s.MaxFreq = in.Float(u"MaxFreq", 20.0f);
        s.JammerFlags = (in.Bool(u"CanJamCW", true) ? kJamCanJamCW : 0u) |
                        (in.Bool(u"InterfereRWR") ? kJamInterfereRWR : 0u);
    } else if (code == 3) {
        s.NumChaff = in.Int16(u"NumChaff");
        s.NumFlare = in.Int16(u"NumFlare");
        s.EjectPosition = in.Vector(u"EjectPosition");
        s.EjectVelocity = in.Vector(u"EjectVelocity");
    } else if (code >= 4 && code <= 7) {
        s.CameraFOV = in.Float(u"CameraFOV");
        s.CameraPosition = in.Vector(u"CameraPosition");
        s.CameraYaw = in.Float(u"CameraYaw");
        s.CameraPitch = in.Float(u"CameraPitch");
        s.CameraRoll = in.Float(u"CameraRoll");
        in.Text(u"SightTexture", s.SightTexture);
        s.EODisplayFlags = static_cast<std::uint32_t>(in.Int(u"EODisplayFlags"));
        if (code <= 5) {
            s.SeekerRange = in.Float(u"SeekerRange");
            s.SeekerGimbleLimit = in.Float(u"SeekerGimbleLimit");
            in.Text(u"SeekerNodeName", s.SeekerNodeName);
            if ((s.EODisplayFlags & kEoDualFov) != 0) {
                s.SearchFOV = in.Float(u"SearchFOV");
                in.Text(u"SearchTexture", s.SearchTexture);
            }
        }
    }
    DeriveStore(r);
}

void ReadFuelTankKeys(const SectionReader& in, WeaponRecord& r) {
    FuelTankRecord& t = r.fuelTank;
    t.MaxFuelAmount = in.Float(u"MaxFuelAmount");
    t.Asymmetrical = in.Bool(u"Asymmetrical") ? 1 : 0;
    if (t.Asymmetrical != 0)
        in.Text(u"RightModelName", t.RightModelName);
    in.Flags(r);
    DeriveFuelTank(r);
}

void ReadRackKeys(const SectionReader& in, WeaponRecord& r) {
    RackRecord& k = r.rack;
    k.common.StationClass = ParseRackType(in.Text(u"WeaponsRackType", kMaxIniText));
    k.NumWeapons = ClampCount(in.Int(u"NumWeapons"), 6);
    k.LoadLimit = in.Float(u"LoadLimit");
    k.DiameterLimit = in.Float(u"DiameterLimit");
    k.LengthLimit = in.Float(u"LengthLimit");
    k.MaxFuelAmount = in.Float(u"MaxFuelAmount");
    for (std::int32_t i = 0; i < k.NumWeapons; ++i) {
        k.AttachmentPosition[i] = in.Vector(AttachmentPositionKey(i + 1));
        k.AttachmentAngle[i] = in.Angles(AttachmentAngleKey(i + 1));
    }
    k.Asymmetrical = in.Bool(u"Asymmetrical") ? 1 : 0;
    if (k.Asymmetrical != 0)
        in.Text(u"RightModelName", k.RightModelName);
    in.Flags(r);
    DeriveRack(r);
}

void ReadCommonKeys(const SectionReader& in, WeaponRecord& r, bool streamlined) {
    CommonPart& c = r.common;
    in.Text(u"TypeName", c.TypeName);
    in.Text(u"FullName", c.FullName);
    in.Text(u"ModelName", c.ModelName);
    c.Mass = in.Float(u"Mass");
    c.Diameter = in.Float(u"Diameter");
    c.Length = in.Float(u"Length");
    const float subsonic = streamlined ? 0.12f : 0.2f;
    const bool missileLike = c.WeaponDataType == kTypeMissile || c.WeaponDataType == kTypeCruiseMissile;
    const float supersonic = subsonic * (missileLike ? 1.85f : 3.85f);
    c.SubsonicDragCoeff = in.Float(u"SubsonicDragCoeff", subsonic);
    c.SupersonicDragCoeff = in.Float(u"SupersonicDragCoeff", supersonic);
    in.Text(u"EffectClassName", c.EffectClassName);
    c.AttachmentType = ParseNationList(in.Text(u"AttachmentType", kMaxIniText));
    in.Text(u"SpecificStationCode", c.SpecificStationCode);
    in.Text(u"NationName", c.NationName);
    c.StartYear = in.Int16(u"StartYear");
    c.EndYear = in.Int16(u"EndYear");
    c.Availability = in.Int16(u"Availability");
    c.BaseQuantity = in.Int16(u"BaseQuantity");
    c.Exported = static_cast<std::int16_t>(in.Bool(u"Exported") ? 1 : 0);
    if (c.Exported != 0) {
        c.ExportStartYear = in.Int16(u"ExportStartYear");
        c.ExportAvailability = in.Int16(u"ExportAvailability");
        c.ExportEndYear = in.Int16(u"ExportEndYear", c.EndYear);
    }
    // The common step multiplies DragArea by what it holds for a retarded weapon.
    c.CrossSectionArea = 1.0f;
    c.DragArea = 1.0f;
    if ((c.WeaponFlags & kFlagRetarded) != 0)
        c.DragArea = in.Float(u"DragAreaMultiplier", kDefaultDragAreaMultiplier);
    DeriveCommon(r);
}

// Appends what the document had to leave out to the caller's notes.
void KeepNotes(const ini::IniFile& doc, std::vector<std::u16string>* warnings,
               std::vector<std::u16string>* unreadFiles = nullptr) {
    if (warnings != nullptr)
        warnings->insert(warnings->end(), doc.Warnings().begin(), doc.Warnings().end());
    if (unreadFiles != nullptr)
        unreadFiles->insert(unreadFiles->end(), doc.UnreadFiles().begin(), doc.UnreadFiles().end());
}

void KeepNotes(const ini::IniFile& doc, IniReadNotes* notes) {
    if (notes != nullptr)
        KeepNotes(doc, &notes->warnings, &notes->unreadFiles);
}

} // namespace

namespace {

// The section of weapon `number` (see ReadWeapon); null when the document has none.
const ini::IniSection* WeaponSection(ini::IniFile& doc, int number) {
    // The first weapon may sit in a plain "WeaponData" section.
    const ini::IniSection* section = number <= 1 ? doc.FindSection(u"WeaponData") : nullptr;
    return section ? section : doc.FindSection(NumberedSectionName(number));
}

// A new record of the type the section names, no other key read; none where ReadWeapon gives none.
std::unique_ptr<WeaponRecord> NewRecordOfType(const SectionReader& in) {
    // A missing key reads as -1, which like every code outside 0..7 gives no record.
    return NewRecord(in.Int(u"WeaponDataType", -1));
}

} // namespace

std::unique_ptr<WeaponRecord> ReadWeapon(ini::IniFile& doc, int number) {
    const ini::IniSection* section = WeaponSection(doc, number);
    if (!section)
        return nullptr;
    // The section's own name, which the document recognises without comparing it, key after key.
    const SectionReader in(doc, section->Name());
    auto record = NewRecordOfType(in);
    if (!record)
        return nullptr;
    WeaponRecord& r = *record;
    bool streamlined = false;
    switch (r.Type()) {
    case kTypeBomb:
        streamlined = ReadBombKeys(in, r);
        break;
    case kTypeMissile:
        streamlined = ReadMissileKeys(in, r);
        break;
    case kTypeCruiseMissile:
        streamlined = ReadCruiseMissileKeys(in, r);
        break;
    case kTypeRocketPod:
        ReadRocketPodKeys(in, r);
        break;
    case kTypeGunPod:
        ReadGunPodKeys(in, r);
        break;
    case kTypeStore:
        ReadStoreKeys(in, r);
        break;
    case kTypeFuelTank:
        ReadFuelTankKeys(in, r);
        break;
    case kTypeRack:
        ReadRackKeys(in, r);
        break;
    default:
        return nullptr;
    }
    ReadCommonKeys(in, r, streamlined);
    return record;
}

int ReadWeaponList(WeaponList& list, std::u16string_view path, std::vector<std::u16string>* warnings) {
    ini::IniFile doc;
    doc.Open(path, 0, 0, ini::IniFile::kReadExtraRoom);
    KeepNotes(doc, warnings);
    // The weapons are the unbroken run WeaponData001, WeaponData002, ... Each section is read as
    // soon as it is found (reading changes no section), so the reader's look-up of it is answered
    // by the document's section cursor instead of a second search of a large document. Lists
    // mostly hold their weapons in that order, so the section after the one just read is tried
    // before the name is looked up.
    for (int number = 1;; ++number) {
        const std::u16string name = NumberedSectionName(number);
        const bool next = doc.NextSection() >= 0 && ini::NamesEqual(doc.CurrentSectionName(), name);
        if (!next && doc.HasSection(name) == 0)
            break;
        if (auto record = ReadWeapon(doc, number))
            list.Append(std::move(record));
    }
    doc.Close();
    return list.Empty() ? 0 : 1;
}

namespace {

// ReadWeaponFolder, or with allKeys false PeekWeaponFolder.
std::unique_ptr<WeaponRecord> ReadFolder(std::u16string_view folder, std::u16string_view name,
                                         IniReadNotes* notes, bool allKeys) {
    std::u16string mainName;
    if (files::ChangeExtension(name, u"INI", mainName) == 0)
        return nullptr;
    // Only a main file on disk counts (catalogs are not searched for it). Opening it from disk
    // alone answers that and reads it in one step; a main file that is there but empty names no
    // data file, which gives no weapon either.
    ini::IniFile mainDoc;
    mainDoc.SetFolder(folder);
    const int mainLoaded = mainDoc.OpenFromDisk(mainName, 0, 0, ini::IniFile::kReadExtraRoom);
    KeepNotes(mainDoc, notes);
    if (mainLoaded == 0)
        return nullptr;
    const SectionReader main(mainDoc, u"WeaponData");
    const std::u16string dataName = main.Text(u"ObjectDataFile", kMaxIniText);
    ini::IniFile dataDoc;
    dataDoc.SetFolder(folder);
    dataDoc.Open(dataName, 0, 0, ini::IniFile::kReadExtraRoom);
    KeepNotes(dataDoc, notes);
    std::unique_ptr<WeaponRecord> record;
    if (dataDoc.NotLoaded() == 0) {
        if (allKeys) {
            record = ReadWeapon(dataDoc, 1);
        } else if (const ini::IniSection* section = WeaponSection(dataDoc, 1)) {
            record = NewRecordOfType(SectionReader(dataDoc, section->Name()));
        }
        if (record)
            SetFieldText(record->common.TypeName, name);
    } else if (notes != nullptr && (dataName.empty() || dataDoc.Missing())) {
        notes->missingDataFile = dataName.empty() ? std::u16string(u"ObjectDataFile") : dataName;
    }
    dataDoc.Close();
    mainDoc.Close();
    return record;
}

} // namespace

std::unique_ptr<WeaponRecord> ReadWeaponFolder(std::u16string_view folder, std::u16string_view name,
                                               IniReadNotes* notes) {
    return ReadFolder(folder, name, notes, true);
}

std::unique_ptr<WeaponRecord> PeekWeaponFolder(std::u16string_view folder, std::u16string_view name) {
    return ReadFolder(folder, name, nullptr, false);
}

} // namespace sv2::weapons
