#include "dialogs/StoreDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/DialogValues.h"
#include "dialogs/SightDisplay.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

namespace {

using weapons::StoreRecord;
using weapons::WeaponRecord;

// SV2_FIELD names a field by what follows the first dot of its path ("common.Mass" is "Mass"); a
// vector of this type's own part has no part prefix, so its component keeps the whole path
// ("EjectPosition.x").
constexpr FieldRef Named(FieldRef field, std::string_view name) {
    field.name = name;
    return field;
}
#define SV2_COMPONENT(R, path) Named(SV2_FIELD(R, path), #path)

// Entry i is store type code i.
constexpr std::array<std::u16string_view, 8> kStoreTypeTexts = {
    u"Noise Jammer",     u"Deceptive Jammer", u"Dual-Mode Jammer", u"Decoy Dispenser",
    u"Laser Designator", u"Data Link",        u"Navigation",       u"Recon Camera"};
constexpr bool StoreTextsMatch() {
    for (std::size_t i = 0; i < kStoreTypeTexts.size(); ++i) {
        if (kStoreTypeTexts[i] != weapons::kStoreTypes[i].text)
            return false;
    }
    return kStoreTypeTexts.size() == weapons::kStoreTypes.size();
}
static_assert(StoreTextsMatch());

constexpr ControlSpec kStoreType[] = {
    ListBox(kStoreTypeList, u"Store Type", kStoreTypeTexts, SV2_FIELD(StoreRecord, StoreType)),
};

// Every control below belongs to one kind of store and is moved by the dialog's own steps, which
// store it only for a store of that kind.
constexpr ControlSpec kEcmData[] = {
    ByRules(NumberBox(kJammingStrengthBox, u"Jamming Strength", SV2_FIELD(StoreRecord, JammerStrength))),
    ByRules(NumberBox(kStoreMinFreqBox, u"Min Freq (Ghz)", SV2_FIELD(StoreRecord, MinFreq))),
    ByRules(NumberBox(kStoreMaxFreqBox, u"Max Freq (Ghz)", SV2_FIELD(StoreRecord, MaxFreq))),
    ByRules(CheckBox(kCanJamCwBox, u"Can Jam CW", SV2_BIT(StoreRecord, JammerFlags, weapons::kJamCanJamCW))),
    ByRules(CheckBox(kInterfereRwrBox, u"Interfere with own RWR",
                     SV2_BIT(StoreRecord, JammerFlags, weapons::kJamInterfereRWR))),
};

constexpr ControlSpec kDecoyDispenserData[] = {
    ByRules(IntegerBox(kNumChaffBox, u"Num Chaff", SV2_FIELD(StoreRecord, NumChaff))),
    ByRules(IntegerBox(kNumFlaresBox, u"Num Flares", SV2_FIELD(StoreRecord, NumFlare))),
    StartsRow(ByRules(NumberBox(kDecoyEjectXBox, {}, SV2_COMPONENT(StoreRecord, EjectPosition.x))),
              u"Eject Position Offset"),
    ByRules(NumberBox(kDecoyEjectYBox, {}, SV2_COMPONENT(StoreRecord, EjectPosition.y))),
    ByRules(NumberBox(kDecoyEjectZBox, {}, SV2_COMPONENT(StoreRecord, EjectPosition.z))),
    StartsRow(ByRules(NumberBox(kDecoyVelocityXBox, {}, SV2_COMPONENT(StoreRecord, EjectVelocity.x))),
              u"Eject Velocity"),
    ByRules(NumberBox(kDecoyVelocityYBox, {}, SV2_COMPONENT(StoreRecord, EjectVelocity.y))),
    ByRules(NumberBox(kDecoyVelocityZBox, {}, SV2_COMPONENT(StoreRecord, EjectVelocity.z))),
};

constexpr ControlSpec kSensorPodData[] = {
    StartsRow(ByRules(NumberBox(kCameraXBox, {}, SV2_COMPONENT(StoreRecord, CameraPosition.x))),
              u"Camera Position Offset"),
    ByRules(NumberBox(kCameraYBox, {}, SV2_COMPONENT(StoreRecord, CameraPosition.y))),
    ByRules(NumberBox(kCameraZBox, {}, SV2_COMPONENT(StoreRecord, CameraPosition.z))),
    StartsRow(ByRules(NumberBox(kCameraYawBox, {}, SV2_FIELD(StoreRecord, CameraYaw))), u"Camera Aim Angle"),
    ByRules(NumberBox(kCameraPitchBox, {}, SV2_FIELD(StoreRecord, CameraPitch))),
    ByRules(NumberBox(kCameraRollBox, {}, SV2_FIELD(StoreRecord, CameraRoll))),
    ByRules(NumberBox(kCameraFovBox, u"FOV", SV2_FIELD(StoreRecord, CameraFOV))),
    ByRules(TextBox(kSightTextureBox, u"TV Display Sight Texture", SV2_FIELD(StoreRecord, SightTexture))),
    ByRules(CheckBox(kStoreBypassTvFilterBox, kBypassTvFilterLabel,
                     SV2_BIT(StoreRecord, EODisplayFlags, weapons::kEoBypassTvFilter))),
    ByRules(CheckBox(kIrImageBox, u"IR Image", SV2_BIT(StoreRecord, EODisplayFlags, weapons::kEoInfrared))),
    ByRules(CheckBox(kDualFovBox, u"Dual FOV", SV2_BIT(StoreRecord, EODisplayFlags, weapons::kEoDualFov))),
    ByRules(NumberBox(kSearchFovBox, u"Search FOV", SV2_FIELD(StoreRecord, SearchFOV))),
    ByRules(TextBox(kSearchTextureBox, u"Search Texture", SV2_FIELD(StoreRecord, SearchTexture))),
    ByRules(ListBox(kStoreTrackingGateList, kTrackingGateLabel, kTrackingGateTexts,
                    SV2_FIELD(StoreRecord, EODisplayFlags))),
    ByRules(ListBox(kStoreGimbleAngleList, kGimbleAngleLabel, kGimbleAngleTexts,
                    SV2_FIELD(StoreRecord, EODisplayFlags))),
    ByRules(NumberBox(kStoreSeekerGimbleLimitBox, u"Seeker Gimble Limit (off aim angle)",
                      SV2_FIELD(StoreRecord, SeekerGimbleLimit))),
    // Shown as stored: the store keeps this range in the unit its label names.
    ByRules(NumberBox(kStoreSeekerRangeBox, u"Seeker Range (km)", SV2_FIELD(StoreRecord, SeekerRange))),
    ByRules(TextBox(kSeekerNodeBox, u"Seeker Node Name", SV2_FIELD(StoreRecord, SeekerNodeName))),
};

#undef SV2_COMPONENT

const DialogTemplate& StoreTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Store Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData());
        t.Group(u"Store Type", 0).Add(kStoreType);
        t.Group(u"ECM Data", 0).Add(kEcmData);
        t.Group(u"Decoy Dispenser Data", 0).Add(kDecoyDispenserData);
        t.Group(u"Laser Designator / Data Link / Nav / Recon Pod  Data", 1).Add(kSensorPodData);
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        return t;
    }();
    return dialog;
}

// The kinds of store by type code (-1: none selected).
bool IsJammer(int type) {
    return type >= 0 && type <= 2;
}
bool IsDispenser(int type) {
    return type == 3;
}
bool IsSensorPod(int type) {
    return type >= 4 && type <= 7;
}
// Laser designators and data links have a seeker; navigation and recon pods do not.
bool HasSeeker(int type) {
    return type == 4 || type == 5;
}

// Only the chosen kind's data is stored, so only its controls take input; with no store type
// selected nothing of the three groups does.
Enabling StoreTypeRule(const DialogValues& values) {
    const int type = values.State(kStoreTypeList);
    return Enabling()
        .Set(kJammerControls, IsJammer(type))
        .Set(kDispenserControls, IsDispenser(type))
        .Set(kSensorControls, IsSensorPod(type))
        .Set(kSeekerControls, HasSeeker(type));
}

// The search view exists only for a seeker pod with two fields of view.
Enabling SearchViewRule(const DialogValues& values) {
    return Enabling().Set(kSearchControls,
                          HasSeeker(values.State(kStoreTypeList)) && values.Checked(kDualFovBox));
}

} // namespace

StoreDialog::StoreDialog() : EditDialog(StoreTemplate(), weapons::kTypeStore) {}

void StoreDialog::InitialValues() {
    // A new store starts as a jammer that can jam continuous-wave radars.
    Values().SetState(kCanJamCwBox, 1);
}

void StoreDialog::LoadOwn(const WeaponRecord& record) {
    const StoreRecord& s = record.store;
    DialogValues& v = Values();
    // The construction value, which a store of another kind keeps.
    v.SetState(kCanJamCwBox, 1);
    const int type = s.StoreType;
    if (IsJammer(type)) {
        v.ShowNumber(kJammingStrengthBox, s.JammerStrength);
        v.ShowNumber(kStoreMinFreqBox, s.MinFreq);
        v.ShowNumber(kStoreMaxFreqBox, s.MaxFreq);
        v.SetState(kCanJamCwBox, (s.JammerFlags & weapons::kJamCanJamCW) != 0 ? 1 : 0);
        v.SetState(kInterfereRwrBox, (s.JammerFlags & weapons::kJamInterfereRWR) != 0 ? 1 : 0);
    } else if (IsDispenser(type)) {
        v.ShowInteger(kNumChaffBox, s.NumChaff);
        v.ShowInteger(kNumFlaresBox, s.NumFlare);
        v.ShowNumber(kDecoyEjectXBox, s.EjectPosition.x);
        v.ShowNumber(kDecoyEjectYBox, s.EjectPosition.y);
        v.ShowNumber(kDecoyEjectZBox, s.EjectPosition.z);
        v.ShowNumber(kDecoyVelocityXBox, s.EjectVelocity.x);
        v.ShowNumber(kDecoyVelocityYBox, s.EjectVelocity.y);
        v.ShowNumber(kDecoyVelocityZBox, s.EjectVelocity.z);
    } else if (IsSensorPod(type)) {
        const std::uint32_t flags = s.EODisplayFlags;
        v.ShowNumber(kCameraFovBox, s.CameraFOV);
        v.ShowNumber(kCameraXBox, s.CameraPosition.x);
        v.ShowNumber(kCameraYBox, s.CameraPosition.y);
        v.ShowNumber(kCameraZBox, s.CameraPosition.z);
        v.ShowNumber(kCameraYawBox, s.CameraYaw);
        v.ShowNumber(kCameraPitchBox, s.CameraPitch);
        v.ShowNumber(kCameraRollBox, s.CameraRoll);
        v.ShowText(kSightTextureBox, weapons::FieldText(s.SightTexture));
        v.SetState(kStoreBypassTvFilterBox, (flags & weapons::kEoBypassTvFilter) != 0 ? 1 : 0);
        v.SetState(kIrImageBox, (flags & weapons::kEoInfrared) != 0 ? 1 : 0);
        if (HasSeeker(type)) {
            v.SetState(kStoreTrackingGateList, TrackingGateEntry(flags));
            v.SetState(kStoreGimbleAngleList, GimbleAngleEntry(flags));
            v.ShowNumber(kStoreSeekerRangeBox, s.SeekerRange);
            v.ShowNumber(kStoreSeekerGimbleLimitBox, s.SeekerGimbleLimit);
            v.ShowText(kSeekerNodeBox, weapons::FieldText(s.SeekerNodeName));
            if ((flags & weapons::kEoDualFov) != 0) {
                v.SetState(kDualFovBox, 1);
                v.ShowNumber(kSearchFovBox, s.SearchFOV);
                v.ShowText(kSearchTextureBox, weapons::FieldText(s.SearchTexture));
            }
        }
    }
}

void StoreDialog::StoreOwn(WeaponRecord& record) const {
    StoreRecord& s = record.store;
    const DialogValues& v = Values();
    s.EODisplayFlags = 0;
    // StoreType itself is the list's entry (a plain copy); the fields of the other kinds keep their
    // record values, so switching the type back in a later edit shows them again.
    const int type = v.State(kStoreTypeList);
    if (IsJammer(type)) {
        s.JammerStrength = v.NumberToStore(kJammingStrengthBox);
        s.MinFreq = v.NumberToStore(kStoreMinFreqBox);
        s.MaxFreq = v.NumberToStore(kStoreMaxFreqBox);
        s.JammerFlags = (v.Checked(kCanJamCwBox) ? weapons::kJamCanJamCW : 0u) |
                        (v.Checked(kInterfereRwrBox) ? weapons::kJamInterfereRWR : 0u);
    } else if (IsDispenser(type)) {
        // Both boxes accept only what a 16-bit field holds (the transfer refuses the rest).
        s.NumChaff = static_cast<std::int16_t>(v.IntegerToStore(kNumChaffBox));
        s.NumFlare = static_cast<std::int16_t>(v.IntegerToStore(kNumFlaresBox));
        s.EjectPosition = {v.NumberToStore(kDecoyEjectXBox), v.NumberToStore(kDecoyEjectYBox),
                           v.NumberToStore(kDecoyEjectZBox)};
        s.EjectVelocity = {v.NumberToStore(kDecoyVelocityXBox), v.NumberToStore(kDecoyVelocityYBox),
                           v.NumberToStore(kDecoyVelocityZBox)};
    } else if (IsSensorPod(type)) {
        s.CameraFOV = v.NumberToStore(kCameraFovBox);
        s.CameraPosition = {v.NumberToStore(kCameraXBox), v.NumberToStore(kCameraYBox),
                            v.NumberToStore(kCameraZBox)};
        s.CameraYaw = v.NumberToStore(kCameraYawBox);
        s.CameraPitch = v.NumberToStore(kCameraPitchBox);
        s.CameraRoll = v.NumberToStore(kCameraRollBox);
        weapons::SetFieldText(s.SightTexture, v.Text(kSightTextureBox));
        std::uint32_t flags = 0;
        if (v.Checked(kStoreBypassTvFilterBox))
            flags |= weapons::kEoBypassTvFilter;
        if (v.Checked(kIrImageBox))
            flags |= weapons::kEoInfrared;
        // A pod without a seeker has no seeker range or gimbal limit.
        s.SeekerRange = 0.0f;
        s.SeekerGimbleLimit = 0.0f;
        if (HasSeeker(type)) {
            flags |= TrackingGateBits(v.State(kStoreTrackingGateList));
            flags |= GimbleAngleBits(v.State(kStoreGimbleAngleList));
            s.SeekerRange = v.NumberToStore(kStoreSeekerRangeBox);
            s.SeekerGimbleLimit = v.NumberToStore(kStoreSeekerGimbleLimitBox);
            weapons::SetFieldText(s.SeekerNodeName, v.Text(kSeekerNodeBox));
            if (v.Checked(kDualFovBox)) {
                flags |= weapons::kEoDualFov;
                s.SearchFOV = v.NumberToStore(kSearchFovBox);
                weapons::SetFieldText(s.SearchTexture, v.Text(kSearchTextureBox));
            }
        }
        s.EODisplayFlags = flags;
    }
}

void StoreDialog::Derive(WeaponRecord& record) const {
    // Sets the station class of the store's kind.
    weapons::DeriveStore(record);
}

void StoreDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(StoreTypeRule(Values())).Apply(SearchViewRule(Values())).Apply(ExportRule(Values()));
}

} // namespace sv2::dialogs
