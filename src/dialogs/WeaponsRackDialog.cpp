#include "dialogs/WeaponsRackDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/DialogValues.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <cmath>

namespace sv2::dialogs {

namespace {

using weapons::RackRecord;
using weapons::WeaponRecord;

// Entry i stands for rack type weapons::kRackTypes[i], whose bit the rack's StationClass holds.
constexpr std::array<std::u16string_view, 8> kRackTypeTexts = {
    u"2BR (BOMB,LGB)", u"2IR (IRM)",      u"2AR (ARM)",       u"TER (BOMB,LGB)",
    u"TLR (EOGR)",     u"MER (BOMB,LGB)", u"BFT (BOMB+Fuel)", u"ATR (WGR,LGR)"};
static_assert(kRackTypeTexts.size() == weapons::kRackTypes.size());

// The single-precision factors the conversion has always used (not 180/pi and pi/180 exactly).
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

constexpr ControlSpec kRackFoot[] = {
    CheckBox(kRackAsymmetricalBox, u"Asymmetrical", SV2_FIELD(RackRecord, Asymmetrical)),
    ByRules(TextBox(kRackRightModelBox, u"Right 3D Model Name", SV2_FIELD(RackRecord, RightModelName))),
    CheckBox(kAttachAtCenterBox, u"Attach at Rack Center",
             SV2_BIT(RackRecord, common.WeaponFlags, weapons::kFlagAttachAtZero)),
    CheckBox(kRackHidePylonBox, u"Hide Station Pylon Node",
             SV2_BIT(RackRecord, common.WeaponFlags, weapons::kFlagHideStationPylon)),
};

constexpr ControlSpec kRackTypeGroup[] = {
    ByRules(ListBox(kRackTypeList, u"Rack Type", kRackTypeTexts, SV2_FIELD(RackRecord, common.StationClass))),
    ByRules(IntegerBox(kNumWeaponsBox, u"Num Weapons", SV2_FIELD(RackRecord, NumWeapons))),
    NumberBox(kLoadLimitBox, u"Load Limit, each (kg)", SV2_FIELD(RackRecord, LoadLimit)),
    NumberBox(kLengthLimitBox, u"Length Limit (m)", SV2_FIELD(RackRecord, LengthLimit)),
    NumberBox(kDiameterLimitBox, u"Diameter Limit (m)", SV2_FIELD(RackRecord, DiameterLimit)),
    ByRules(NumberBox(kRackFuelCapacityBox, u"Fuel Capacity (kg)", SV2_FIELD(RackRecord, MaxFuelAmount))),
};

constexpr std::array<std::u16string_view, 6> kAttachmentHeads = {u"X", u"Y", u"Z", u"Yaw", u"Pitch", u"Roll"};
constexpr std::array<std::u16string_view, kAttachmentRows> kRowLabels = {u"1", u"2", u"3", u"4", u"5", u"6"};

// The field each column feeds: the position's x, y, z; the angle's y (yaw), x (pitch), z (roll).
struct ColumnField {
    std::string_view name;
    std::size_t vectorOffset;
    std::size_t component;
};
constexpr std::array<ColumnField, 6> kColumnFields = {{
    {"AttachmentPosition.x", offsetof(RackRecord, AttachmentPosition), 0},
    {"AttachmentPosition.y", offsetof(RackRecord, AttachmentPosition), 1},
    {"AttachmentPosition.z", offsetof(RackRecord, AttachmentPosition), 2},
    {"AttachmentAngle.y", offsetof(RackRecord, AttachmentAngle), 1},
    {"AttachmentAngle.x", offsetof(RackRecord, AttachmentAngle), 0},
    {"AttachmentAngle.z", offsetof(RackRecord, AttachmentAngle), 2},
}};

constexpr FieldRef CellField(int row, int column) {
    const ColumnField& f = kColumnFields[static_cast<std::size_t>(column)];
    const auto offset = static_cast<std::uint16_t>(
        f.vectorOffset + sizeof(weapons::Vector3) * static_cast<std::size_t>(row - 1) +
        sizeof(float) * f.component);
    return FieldRef{{f.name, offset, weapons::FieldKind::Float, 1}, 0};
}

// Six rows of six boxes. Every row is shown and stored whatever NumWeapons says; positions are plain
// copies, angles converted between degrees and radians by the dialog's own steps.
constexpr std::array<ControlSpec, 6 * kAttachmentRows> MakeAttachmentGrid() {
    std::array<ControlSpec, 6 * kAttachmentRows> grid{};
    for (int row = 1; row <= kAttachmentRows; ++row) {
        for (int column = 0; column < 6; ++column) {
            ControlSpec box = NumberBox(AttachmentGridBox(row, static_cast<AttachmentColumn>(column)), {},
                                        CellField(row, column));
            if (column >= 3)
                box = ByRules(box);
            if (column == 0)
                box = StartsRow(box, kRowLabels[static_cast<std::size_t>(row - 1)]);
            grid[static_cast<std::size_t>(6 * (row - 1) + column)] = box;
        }
    }
    return grid;
}
constexpr std::array<ControlSpec, 6 * kAttachmentRows> kAttachmentGrid = MakeAttachmentGrid();

const DialogTemplate& WeaponsRackTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Weapons Rack Data");
        t.Group(u"Rack Data", 0).Add(CommonWeaponData()).Add(kRackFoot);
        t.Group(u"Rack Type", 0).Add(kRackTypeGroup);
        t.Group(u"Attachment Positions and Angles", 1).Add(kAttachmentGrid).Heads(kAttachmentHeads);
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        return t;
    }();
    return dialog;
}

// The list entry of a rack-type bit; any other value opens as the first entry.
int RackTypeEntry(std::uint32_t stationClass) {
    for (std::size_t i = 0; i < weapons::kRackTypes.size(); ++i) {
        if (weapons::kRackTypes[i].bit == stationClass)
            return static_cast<int>(i);
    }
    return 0;
}

float& AngleComponent(weapons::Vector3& angle, AttachmentColumn column) {
    switch (column) {
    case AttachmentColumn::Yaw:
        return angle.y;
    case AttachmentColumn::Pitch:
        return angle.x;
    default:
        return angle.z;
    }
}

constexpr std::array<AttachmentColumn, 3> kAngleColumns = {AttachmentColumn::Yaw, AttachmentColumn::Pitch,
                                                           AttachmentColumn::Roll};

// Only the rack type that carries fuel has a fuel capacity to edit.
Enabling RackFuelRule(const DialogValues& values) {
    return Enabling().Set(kRackFuelCapacityBox, values.State(kRackTypeList) == kFuelRackEntry);
}

// The right-hand model is used only by an asymmetrical rack.
Enabling RackAsymmetryRule(const DialogValues& values) {
    return Enabling().Set(kRackRightModelBox, values.Checked(kRackAsymmetricalBox));
}

} // namespace

float AngleBoxDegrees(float radians) {
    const float degrees = radians * kDegreesPerRadian;
    const float hundredths = degrees * 100.0f;
    const float rounded = hundredths > 0.0f ? hundredths + 0.5f : hundredths - 0.5f;
    // Toward zero to a whole number through an integer, so that a small negative angle shows "0"
    // rather than "-0"; a value too large for one is whole already (and NaN stays NaN).
    const float whole =
        std::fabs(rounded) < 2147483648.0f ? static_cast<float>(static_cast<std::int32_t>(rounded)) : rounded;
    return whole * 0.01f;
}

float AngleBoxRadians(float degrees) {
    return degrees * kRadiansPerDegree;
}

WeaponsRackDialog::WeaponsRackDialog() : EditDialog(WeaponsRackTemplate(), weapons::kTypeRack) {}

void WeaponsRackDialog::LoadOwn(const WeaponRecord& record) {
    const RackRecord& rack = record.rack;
    const int entry = RackTypeEntry(rack.common.StationClass);
    Values().SetState(kRackTypeList, entry);
    Values().ShowInteger(kNumWeaponsBox, rack.NumWeapons);
    // A rack type without fuel shows no capacity, whatever an old record holds.
    if (entry == kFuelRackEntry)
        Values().ShowNumber(kRackFuelCapacityBox, rack.MaxFuelAmount);
    if (rack.Asymmetrical != 0)
        Values().ShowText(kRackRightModelBox, weapons::FieldText(rack.RightModelName));
    for (int row = 1; row <= kAttachmentRows; ++row) {
        weapons::Vector3 angle = rack.AttachmentAngle[row - 1];
        for (const AttachmentColumn column : kAngleColumns) {
            const float radians = AngleComponent(angle, column);
            Values().ShowNumber(AttachmentGridBox(row, column), AngleBoxDegrees(radians), radians);
        }
    }
}

void WeaponsRackDialog::StoreOwn(WeaponRecord& record) const {
    RackRecord& rack = record.rack;
    const int entry = Values().State(kRackTypeList);
    if (entry >= 0 && static_cast<std::size_t>(entry) < weapons::kRackTypes.size())
        rack.common.StationClass = weapons::kRackTypes[static_cast<std::size_t>(entry)].bit;
    // A typed count is held to the six attachment points; a count left as it opened stays exactly
    // as it was, like every other box the user did not change.
    const std::int32_t count = Values().IntegerToStore(kNumWeaponsBox);
    rack.NumWeapons =
        Values().Kept(kNumWeaponsBox) ? count : std::clamp<std::int32_t>(count, 0, kAttachmentRows);
    rack.MaxFuelAmount = entry == kFuelRackEntry ? Values().NumberToStore(kRackFuelCapacityBox) : 0.0f;
    // A symmetrical rack keeps the record's right-hand model, so turning asymmetry off and on again
    // in two edits loses nothing.
    if (Values().Checked(kRackAsymmetricalBox))
        weapons::SetFieldText(rack.RightModelName, Values().Text(kRackRightModelBox));
    for (int row = 1; row <= kAttachmentRows; ++row) {
        weapons::Vector3& angle = rack.AttachmentAngle[row - 1];
        for (const AttachmentColumn column : kAngleColumns) {
            const ControlId id = AttachmentGridBox(row, column);
            // An angle box left as it opened keeps the exact radians, not those of its rounded
            // degrees.
            const std::optional<float> kept = Values().KeptFloat(id);
            AngleComponent(angle, column) = kept ? *kept : AngleBoxRadians(Values().Number(id));
        }
    }
}

void WeaponsRackDialog::Derive(WeaponRecord& record) const {
    // Derives what the rack carries from its rack type.
    weapons::DeriveRack(record);
}

void WeaponsRackDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(ExportRule(Values())).Apply(RackFuelRule(Values())).Apply(RackAsymmetryRule(Values()));
}

} // namespace sv2::dialogs
