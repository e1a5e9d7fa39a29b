#pragma once

// The rows the missile and the cruise missile dialogs both show, one constant each: their tables
// place them in different orders among their own rows, so they share the rows rather than a
// block. The motor block sits at the same offset in both records (RecordLayouts.h checks it), so
// the missile's layout names the fields of both.

#include "dialogs/DialogTemplate.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/MissileDialog.h"
#include "weapons/RecordLayouts.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

// A capability check box: one bit of CapabilityFlags.
#define SV2_MISSILE_CAPABILITY(id, label, bit)                                                               \
    CheckBox(id, label, SV2_BIT(weapons::MissileRecord, motor.CapabilityFlags, bit))

inline constexpr ControlSpec kDurationRow =
    NumberBox(kDurationBox, u"Missile Duration (sec)", SV2_FIELD(weapons::MissileRecord, motor.Duration));
inline constexpr ControlSpec kMidCourseRow =
    SV2_MISSILE_CAPABILITY(kMidCourseBox, u"Mid-course Correction", weapons::kCapMidCourseCorrection);
inline constexpr ControlSpec kIffRow =
    SV2_MISSILE_CAPABILITY(kIffBox, u"IFF Interrogator", weapons::kCapIffInterrogator);
inline constexpr ControlSpec kSeaSkimmingRow =
    SV2_MISSILE_CAPABILITY(kSeaSkimmingBox, u"Sea-skimming", weapons::kCapSeaSkimming);
inline constexpr ControlSpec kTerminalPopUpRow =
    SV2_MISSILE_CAPABILITY(kTerminalPopUpBox, u"Terminal Pop-up", weapons::kCapTerminalPopUp);

// The loft rows: "Lofted", then its three values, which the dialogs' own steps move (LoadLoft,
// StoreLoft).
inline constexpr ControlSpec kLoftedRow =
    SV2_MISSILE_CAPABILITY(kLoftedBox, u"Lofted", weapons::kCapLoftedProfile);
inline constexpr ControlSpec kLoftAngleRow = ByRules(
    NumberBox(kLoftAngleBox, u"Loft Angle (deg)", SV2_FIELD(weapons::MissileRecord, motor.LoftAngle)));
inline constexpr ControlSpec kDescentAngleRow = ByRules(NumberBox(
    kDescentAngleBox, u"Descent Angle (deg)", SV2_FIELD(weapons::MissileRecord, motor.DescentAngle)));
inline constexpr ControlSpec kMaxLoftAltRow = ByRules(
    NumberBox(kMaxLoftAltBox, u"Max Loft Alt (m)", SV2_FIELD(weapons::MissileRecord, motor.MaxLoftAltitude)));

#undef SV2_MISSILE_CAPABILITY

} // namespace sv2::dialogs
