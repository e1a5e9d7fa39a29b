#include "dialogs/FuelTankDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/DialogValues.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

namespace {

using weapons::FuelTankRecord;
using weapons::WeaponRecord;

constexpr ControlSpec kFuelTankData[] = {
    NumberBox(kTankCapacityBox, u"Capacity (kg)", SV2_FIELD(FuelTankRecord, MaxFuelAmount)),
    CheckBox(kTankAsymmetricalBox, u"Asymmetrical", SV2_FIELD(FuelTankRecord, Asymmetrical)),
    ByRules(TextBox(kTankRightModelBox, u"Right 3D Model Name", SV2_FIELD(FuelTankRecord, RightModelName))),
    CheckBox(kTankHidePylonBox, u"Hide Station Pylon",
             SV2_BIT(FuelTankRecord, common.WeaponFlags, weapons::kFlagHideStationPylon)),
    CheckBox(kTankOptionalPartBox, u"Optional Part of Airframe",
             SV2_BIT(FuelTankRecord, common.WeaponFlags, weapons::kFlagOptionalPart)),
    TextBox(kTankEffectNameBox, u"Effect Name"),
    StartsRow(NumberBox(kTankEffectXBox, {}), u"Effect Position (x, y, z)"),
    NumberBox(kTankEffectYBox, {}),
    NumberBox(kTankEffectZBox, {}),
    TextBox(kTankSoundNameBox, u"Sound Name"),
};

const DialogTemplate& FuelTankTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Fuel Tank Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData());
        t.Group(u"Fuel Tank Data", 0).Add(kFuelTankData);
        return t;
    }();
    return dialog;
}

// The right-hand model is used only by an asymmetrical tank.
Enabling TankAsymmetryRule(const DialogValues& values) {
    return Enabling().Set(kTankRightModelBox, values.Checked(kTankAsymmetricalBox));
}

// The effect and sound boxes have no field behind them: whatever was typed there was dropped on
// OK. They stay in the group, disabled, rather than take input that goes nowhere.
Enabling UnstoredBoxesRule() {
    return Enabling().Set(kTankUnstoredControls, false);
}

} // namespace

FuelTankDialog::FuelTankDialog() : EditDialog(FuelTankTemplate(), weapons::kTypeFuelTank) {}

void FuelTankDialog::LoadOwn(const WeaponRecord& record) {
    const FuelTankRecord& tank = record.fuelTank;
    if (tank.Asymmetrical != 0)
        Values().ShowText(kTankRightModelBox, weapons::FieldText(tank.RightModelName));
}

void FuelTankDialog::StoreOwn(WeaponRecord& record) const {
    // A tank has no attachment types, station code or mission data: the fields are cleared rather
    // than left to whatever the record carried from another type or an old file.
    weapons::CommonPart& c = record.common;
    c.AttachmentType = 0;
    weapons::SetFieldText(c.NationName, u"");
    weapons::SetFieldText(c.SpecificStationCode, u"");
    c.Exported = 0;
    c.BaseQuantity = 0;
    c.StartYear = 0;
    c.EndYear = 0;
    c.ExportStartYear = 0;
    c.ExportEndYear = 0;
    c.Availability = 0;
    c.ExportAvailability = 0;
    // A symmetrical tank keeps the record's right-hand model, so turning asymmetry off and on again
    // in two edits loses nothing.
    if (Values().Checked(kTankAsymmetricalBox))
        weapons::SetFieldText(record.fuelTank.RightModelName, Values().Text(kTankRightModelBox));
}

void FuelTankDialog::Derive(WeaponRecord& record) const {
    weapons::DeriveFuelTank(record);
}

void FuelTankDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(TankAsymmetryRule(Values())).Apply(UnstoredBoxesRule());
}

} // namespace sv2::dialogs
