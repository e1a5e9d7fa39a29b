#include "dialogs/GunPodDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/DialogValues.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

namespace {

using weapons::GunPodRecord;
using weapons::WeaponRecord;

// SV2_FIELD names a field by what follows the first dot of its path ("common.Mass" is "Mass"); a
// vector of this type's own part has no part prefix, so its component keeps the whole path
// ("EjectPosition.x").
constexpr FieldRef Named(FieldRef field, std::string_view name) {
    field.name = name;
    return field;
}
#define SV2_COMPONENT(R, path) Named(SV2_FIELD(R, path), #path)

constexpr ControlSpec kGunData[] = {
    TextBox(kGunNameBox, u"Gun Name", SV2_FIELD(GunPodRecord, GunTypeName)),
    IntegerBox(kAmmoBox, u"Ammo", SV2_FIELD(GunPodRecord, MaxRounds)),
    StartsRow(NumberBox(kMuzzleXBox, {}, SV2_COMPONENT(GunPodRecord, MuzzlePosition.x)), u"Muzzle Position"),
    NumberBox(kMuzzleYBox, {}, SV2_COMPONENT(GunPodRecord, MuzzlePosition.y)),
    NumberBox(kMuzzleZBox, {}, SV2_COMPONENT(GunPodRecord, MuzzlePosition.z)),
    StartsRow(NumberBox(kAimXBox, {}, SV2_COMPONENT(GunPodRecord, AimDirection.x)), u"Aim Direction"),
    NumberBox(kAimYBox, {}, SV2_COMPONENT(GunPodRecord, AimDirection.y)),
    NumberBox(kAimZBox, {}, SV2_COMPONENT(GunPodRecord, AimDirection.z)),
    StartsRow(NumberBox(kLightXBox, {}, SV2_COMPONENT(GunPodRecord, LightPosition.x)), u"Light Position"),
    NumberBox(kLightYBox, {}, SV2_COMPONENT(GunPodRecord, LightPosition.y)),
    NumberBox(kLightZBox, {}, SV2_COMPONENT(GunPodRecord, LightPosition.z)),
    CheckBox(kEjectShellsBox, u"Eject Shells", SV2_FIELD(GunPodRecord, EjectShells)),
    StartsRow(ByRules(NumberBox(kEjectXBox, {}, SV2_COMPONENT(GunPodRecord, EjectPosition.x))),
              u"Eject Shell Position"),
    ByRules(NumberBox(kEjectYBox, {}, SV2_COMPONENT(GunPodRecord, EjectPosition.y))),
    ByRules(NumberBox(kEjectZBox, {}, SV2_COMPONENT(GunPodRecord, EjectPosition.z))),
    StartsRow(ByRules(NumberBox(kEjectVelocityXBox, {}, SV2_COMPONENT(GunPodRecord, EjectVelocity.x))),
              u"Eject Shell Velocity"),
    ByRules(NumberBox(kEjectVelocityYBox, {}, SV2_COMPONENT(GunPodRecord, EjectVelocity.y))),
    ByRules(NumberBox(kEjectVelocityZBox, {}, SV2_COMPONENT(GunPodRecord, EjectVelocity.z))),
};

#undef SV2_COMPONENT

constexpr ControlSpec kGunPodOptions[] = {
    CheckBox(kGunOptionalPartBox, u"Optional Part of Airframe",
             SV2_BIT(GunPodRecord, common.WeaponFlags, weapons::kFlagOptionalPart)),
};

const DialogTemplate& GunPodTemplate() {
    static const DialogTemplate dialog = [] {
        // Named like the other seven dialogs (the resource this dialog comes from carried the
        // caption "v", a leftover nobody meant).
        DialogTemplate t(u"Edit Gun Pod Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData());
        t.Group(u"Gun Data", 0).Add(kGunData).Add(kGunPodOptions);
        t.Group(u"Attachment Type", 1).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 1).Add(MissionDataGroup());
        return t;
    }();
    return dialog;
}

// The six eject boxes mean something only for a gun that ejects its shells.
Enabling ShellEjectRule(const DialogValues& values) {
    return Enabling().Set(kShellEjectControls, values.Checked(kEjectShellsBox));
}

} // namespace

GunPodDialog::GunPodDialog() : EditDialog(GunPodTemplate(), weapons::kTypeGunPod) {}

void GunPodDialog::LoadOwn(const WeaponRecord& record) {
    const GunPodRecord& pod = record.gunPod;
    // A gun that ejects nothing shows no eject values (the record keeps them, see StoreOwn).
    if (pod.EjectShells == 0)
        return;
    Values().ShowNumber(kEjectXBox, pod.EjectPosition.x);
    Values().ShowNumber(kEjectYBox, pod.EjectPosition.y);
    Values().ShowNumber(kEjectZBox, pod.EjectPosition.z);
    Values().ShowNumber(kEjectVelocityXBox, pod.EjectVelocity.x);
    Values().ShowNumber(kEjectVelocityYBox, pod.EjectVelocity.y);
    Values().ShowNumber(kEjectVelocityZBox, pod.EjectVelocity.z);
}

void GunPodDialog::StoreOwn(WeaponRecord& record) const {
    // Without "Eject Shells" the eject values keep what the record has, so turning ejection off and
    // on again in two edits loses nothing.
    if (!Values().Checked(kEjectShellsBox))
        return;
    GunPodRecord& pod = record.gunPod;
    pod.EjectPosition = {Values().NumberToStore(kEjectXBox), Values().NumberToStore(kEjectYBox),
                         Values().NumberToStore(kEjectZBox)};
    pod.EjectVelocity = {Values().NumberToStore(kEjectVelocityXBox),
                         Values().NumberToStore(kEjectVelocityYBox),
                         Values().NumberToStore(kEjectVelocityZBox)};
}

void GunPodDialog::Derive(WeaponRecord& record) const {
    // Adds the air-to-air and ground-attack flags every gun pod has.
    weapons::DeriveGunPod(record);
}

void GunPodDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(ShellEjectRule(Values())).Apply(ExportRule(Values()));
}

} // namespace sv2::dialogs
