#include "dialogs/CruiseMissileDialog.h"

#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/MissileRows.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponRecord.h"
#include "weapons/WeaponTables.h"

#include <cmath>
#include <limits>

namespace sv2::dialogs {

namespace {

using weapons::CruiseMissileRecord;
using weapons::WeaponRecord;

constexpr ControlSpec kCruiseWeaponData[] = {
    NumberBox(kReleaseDelayBox, u"Release Delay (sec)", SV2_FIELD(CruiseMissileRecord, common.ReleaseDelay)),
    NumberBox(kLiftDragRatioBox, u"CL max", SV2_FIELD(CruiseMissileRecord, guided.LiftDragRatio)),
    NumberBox(kCepBox, u"C.E.P. (m)", SV2_FIELD(CruiseMissileRecord, guided.CEP)),
    ByRules(
        IntegerBox(kEcmStrengthBox, u"ECM Strength", SV2_FIELD(CruiseMissileRecord, cruise.JammerStrength))),
    CheckBox(kIsDecoyBox, u"Is Decoy", SV2_FIELD(CruiseMissileRecord, cruise.IsDecoy)),
};

// "Guidance Data" is these tables and the shared rows in turn (see CruiseMissileTemplate).
constexpr ControlSpec kCruiseDuration[] = {kDurationRow};

constexpr ControlSpec kCruiseProfile[] = {
    kIffRow,
    kMidCourseRow,
    kSeaSkimmingRow,
    kTerminalPopUpRow,
    kLoftedRow,
    kLoftAngleRow,
    kMaxLoftAltRow,
    // The record keeps this range in metres like the other ranges, and the box converts by 1000 like
    // the other range boxes, so it shows kilometres and says so.
    NumberBox(kStartDescentRangeBox, u"Start Descent Range (km)",
              SV2_FIELD(CruiseMissileRecord, cruise.StartDecentRange), 1000.0f),
    kDescentAngleRow,
    NumberBox(kMinimumAltBox, u"Minimum Alt (m)", SV2_FIELD(CruiseMissileRecord, cruise.MinimumAltitude)),
};

const DialogTemplate& CruiseMissileTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate t(u"Edit Cruise Missile Data");
        t.Group(u"Weapon Data", 0).Add(CommonWeaponData()).Add(kCruiseWeaponData);
        t.Group(u"Guidance Data", 0)
            .Add(LaunchLimitRows())
            .Add(kCruiseDuration)
            .Add(SeekerAndRangeRows())
            .Add(kCruiseProfile);
        t.Group(u"Warhead Data", 1).Add(WarheadDataGroup());
        t.Group(u"Propulsion Data", 1).Add(PropulsionDataGroup());
        t.Group(u"Attachment Type", 2).Add(AttachmentTypeGroup());
        t.Group(u"Mission Data", 2).Add(MissionDataGroup());
        t.Group(u"Release Animation", 2).Add(ReleaseAnimationGroup());
        return t;
    }();
    return dialog;
}

constexpr std::int16_t kInertialHoming = 7;

// The loft values and the start of the descent belong to a lofted profile.
Enabling CruiseLoftRule(const DialogValues& values) {
    return Enabling().Set({kLoftAngleBox, kDescentAngleBox, kMaxLoftAltBox, kStartDescentRangeBox},
                          values.Checked(kLoftedBox));
}

// JammerStrength truncated toward zero, kept inside what an integer box holds.
std::int64_t WholeStrength(float strength) {
    if (std::isnan(strength))
        return 0;
    const double whole = std::trunc(static_cast<double>(strength));
    if (whole < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (whole > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(whole);
}

} // namespace

CruiseMissileDialog::CruiseMissileDialog()
    : EditDialog(CruiseMissileTemplate(), weapons::kTypeCruiseMissile) {}

void CruiseMissileDialog::LoadOwn(const WeaponRecord& record) {
    const float strength = record.cruiseMissile.cruise.JammerStrength;
    Values().ShowInteger(kEcmStrengthBox, WholeStrength(strength), strength);
    LoadLoft(Values(), record);
    LoadSustainer(Values(), record);
    LoadClusterBoxes(Values(), record);
    LoadReleaseAnimation(Values(), record);
}

void CruiseMissileDialog::StoreOwn(WeaponRecord& record) const {
    weapons::GuidedPart& g = record.Guided();
    weapons::MotorPart& m = record.Motor();
    g.GuidanceType = kInertialHoming;
    m.CounterCountermeasure = 0.0f;
    m.NoiseRejection = 0.0f;
    StoreLoft(Values(), record);
    StoreSustainer(Values(), record);
    StoreClusterBoxes(Values(), record);
    StoreReleaseAnimation(Values(), record);
    g.EODisplayFlags = 0;
    const std::optional<float> kept = Values().KeptFloat(kEcmStrengthBox);
    record.cruiseMissile.cruise.JammerStrength =
        kept ? *kept : static_cast<float>(Values().Integer(kEcmStrengthBox));
}

void CruiseMissileDialog::Derive(WeaponRecord& record) const {
    // The cruise missile's own step, as reading its INI runs it: the missile's step, then its class
    // and type, and the common step again, which makes every cruise missile fin-stabilized. The
    // missile's step alone would leave the fins out of the list file while the INI had them.
    weapons::DeriveCruiseMissile(record);
}

void CruiseMissileDialog::AddRules(Enabling& enabled) const {
    enabled.Apply(SustainerRule(Values()))
        .Apply(ExportRule(Values()))
        .Apply(ClusterRule(Values()))
        .Apply(CruiseLoftRule(Values()));
}

void CruiseMissileDialog::InitialValues() {
    SetNoReleaseAnimation(Values());
}

} // namespace sv2::dialogs
