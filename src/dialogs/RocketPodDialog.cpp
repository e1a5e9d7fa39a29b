#include "dialogs/RocketPodDialog.h"

#include "dialogs/CommonControls.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <array>

namespace sv2::dialogs {

namespace {

using weapons::RocketPodRecord;
using weapons::WeaponRecord;

constexpr ControlSpec kPodWeaponData[] = {
    CheckBox(kPodMissileRailBox, u"Use Missile Rail",
             SV2_BIT(RocketPodRecord, common.WeaponFlags, weapons::kFlagRailLaunched)),
    CheckBox(kPodOptionalPartBox, u"Optional Part of Airframe",
             SV2_BIT(RocketPodRecord, common.WeaponFlags, weapons::kFlagOptionalPart)),
    NumberBox(kPodFuelCapacityBox, u"Fuel Capacity (kg)", SV2_FIELD(RocketPodRecord, MaxFuelAmount)),
};

// The rocket, the cover nodes and the fire effect, and the two flags about the rockets' places.
constexpr ControlSpec kRocketData[] = {
    TextBox(kRocketNameBox, u"Rocket Name", SV2_FIELD(RocketPodRecord, RocketTypeName)),
    ByRules(IntegerBox(kNumRocketsBox, u"Num. Rockets", SV2_FIELD(RocketPodRecord, NumRockets))),
    NumberBox(kRateOfFireBox, u"ROF (rds/sec)", SV2_FIELD(RocketPodRecord, ROF)),
    TextBox(kFrontCoverNodeBox, u"Front Cover Node Name", SV2_FIELD(RocketPodRecord, FrontCoverNodeName)),
    TextBox(kRearCoverNodeBox, u"Rear Cover Node Name", SV2_FIELD(RocketPodRecord, RearCoverNodeName)),
    TextBox(kFireEffectNameBox, u"Fire Effect Name", SV2_FIELD(RocketPodRecord, FireEffectName)),
    NumberBox(kFireEffectTimeBox, u"Effect Time", SV2_FIELD(RocketPodRecord, FireEffectTime)),
    CheckBox(kShowRocketsBox, u"Show Rockets in Pod",
             SV2_BIT(RocketPodRecord, common.WeaponFlags, weapons::kFlagShowRockets)),
    CheckBox(kMirrorOffsetsBox, u"Mirror Offsets",
             SV2_BIT(RocketPodRecord, common.WeaponFlags, weapons::kFlagMirrorOffset)),
};

constexpr std::array<std::u16string_view, kRocketRows> kRowLabels = {
    u"1",  u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9",  u"10", u"11",
    u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20", u"21", u"22",
    u"23", u"24", u"25", u"26", u"27", u"28", u"29", u"30", u"31", u"32"};
constexpr std::array<std::string_view, 3> kAxisFields = {"RocketPosition.x", "RocketPosition.y",
                                                         "RocketPosition.z"};

// Every row is a plain copy of its RocketPosition entry: all 32 are shown and stored whatever
// NumRockets says, so positions typed for rockets a pod does not (yet) hold are kept.
constexpr std::array<ControlSpec, 3 * kRocketRows> MakeRocketPositions() {
    std::array<ControlSpec, 3 * kRocketRows> grid{};
    for (int row = 1; row <= kRocketRows; ++row) {
        for (int axis = 0; axis < 3; ++axis) {
            const auto offset =
                static_cast<std::uint16_t>(offsetof(RocketPodRecord, RocketPosition) +
                                           sizeof(weapons::Vector3) * (row - 1) + sizeof(float) * axis);
            const FieldRef field{{kAxisFields[axis], offset, weapons::FieldKind::Float, 1}, 0};
            const ControlSpec box = NumberBox(RocketPositionBox(row, axis), {}, field);
            grid[3 * (row - 1) + axis] = axis == 0 ? StartsRow(box, kRowLabels[row - 1]) : box;
        }
    }
    return grid;
}
constexpr std::array<ControlSpec, 3 * kRocketRows> kRocketPositions = MakeRocketPositions();

// Eight rows in each of the four columns: no row is left out of the grid.
static_assert(kRocketRows % kRocketGridColumns == 0);

const DialogTemplate& RocketPodTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Rocket Pod Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData()).Add(kPodWeaponData);
        t.Group(u"Rocket Data", 0).Add(kRocketData);
        t.Group(u"Rocket Positions", 1, kRocketGridColumns).Add(kRocketPositions);
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        return t;
    }();
    return dialog;
}

} // namespace

RocketPodDialog::RocketPodDialog() : EditDialog(RocketPodTemplate(), weapons::kTypeRocketPod) {}

void RocketPodDialog::LoadOwn(const WeaponRecord& record) {
    Values().ShowInteger(kNumRocketsBox, record.rocketPod.NumRockets);
}

void RocketPodDialog::StoreOwn(WeaponRecord& record) const {
    // A typed count is held to what the pod has room for; a count left as it opened stays exactly as
    // it was, like every other box the user did not change.
    const std::int32_t count = Values().IntegerToStore(kNumRocketsBox);
    record.rocketPod.NumRockets =
        Values().Kept(kNumRocketsBox) ? count : std::clamp<std::int32_t>(count, 0, kRocketRows);
}

void RocketPodDialog::Derive(WeaponRecord& record) const {
    // Among other things it makes a pod with a fuel capacity above 0 a fuel-carrying station.
    weapons::DeriveRocketPod(record);
}

void RocketPodDialog::AddRules(Enabling& enabled) const {
    // Neither "Num. Rockets" nor the fuel capacity governs other controls: every row and the fuel
    // box stay enabled.
    enabled.Apply(ExportRule(Values()));
}

} // namespace sv2::dialogs
