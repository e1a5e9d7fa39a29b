#pragma once

// What the edit dialogs share: the common "Weapon Data" controls, the "Attachment Type" group
// with "Station Code", the "Mission Data" group and its export rule. Every dialog adds these
// tables to its template (the fuel tank only the first); the shared steps of EditDialog move their
// values, so a dialog writes no code for them.

#include "dialogs/DialogTemplate.h"
#include "dialogs/Enabling.h"

#include <array>
#include <span>

namespace sv2::dialogs {

class DialogValues;

// ---- "Weapon Data" ----
inline constexpr ControlId kTypeNameBox{IdSpace::Common, 1017};
inline constexpr ControlId kFullNameBox{IdSpace::Common, 1019};
inline constexpr ControlId kModelNameBox{IdSpace::Common, 1044};
inline constexpr ControlId kMassBox{IdSpace::Common, 1032};
inline constexpr ControlId kDiameterBox{IdSpace::Common, 1059};
inline constexpr ControlId kLengthBox{IdSpace::Common, 1060};
inline constexpr ControlId kSubsonicDragBox{IdSpace::Common, 1036};
inline constexpr ControlId kSupersonicDragBox{IdSpace::Common, 1038};

// ---- "Attachment Type": one check box per AttachmentType bit ----
inline constexpr ControlId kNatoBox{IdSpace::Common, 1290};
inline constexpr ControlId kWarsawPactBox{IdSpace::Common, 1291};
inline constexpr ControlId kUsafBox{IdSpace::Common, 1292};
inline constexpr ControlId kUsnBox{IdSpace::Common, 1293};
inline constexpr ControlId kArgentinaBox{IdSpace::Common, 1300};
inline constexpr ControlId kBrazilBox{IdSpace::Common, 1301};
inline constexpr ControlId kChinaBox{IdSpace::Common, 1302};
inline constexpr ControlId kFranceBox{IdSpace::Common, 1303};
inline constexpr ControlId kIsraelBox{IdSpace::Common, 1304};
inline constexpr ControlId kItalyBox{IdSpace::Common, 1305};
inline constexpr ControlId kJapanBox{IdSpace::Common, 1306};
inline constexpr ControlId kNorwayBox{IdSpace::Common, 1307};
inline constexpr ControlId kSovietUnionBox{IdSpace::Common, 1308};
inline constexpr ControlId kSouthAfricaBox{IdSpace::Common, 1309};
inline constexpr ControlId kSwedenBox{IdSpace::Common, 1310};
inline constexpr ControlId kTaiwanBox{IdSpace::Common, 1311};
inline constexpr ControlId kUkBox{IdSpace::Common, 1312};
inline constexpr ControlId kWestGermanyBox{IdSpace::Common, 1313};
inline constexpr ControlId kYugoslaviaBox{IdSpace::Common, 1314};
inline constexpr ControlId kStationCodeBox{IdSpace::Common, 1315};

// ---- "Mission Data" ----
inline constexpr ControlId kNationNameBox{IdSpace::Common, 1250};
inline constexpr ControlId kAvailabilityList{IdSpace::Common, 1251};
inline constexpr ControlId kBaseQuantityBox{IdSpace::Common, 1252};
inline constexpr ControlId kStartYearBox{IdSpace::Common, 1253};
inline constexpr ControlId kEndYearBox{IdSpace::Common, 1254};
inline constexpr ControlId kExportedBox{IdSpace::Common, 1255};
inline constexpr ControlId kExportAvailabilityList{IdSpace::Common, 1256};
inline constexpr ControlId kExportStartBox{IdSpace::Common, 1257};
inline constexpr ControlId kExportEndBox{IdSpace::Common, 1258};

// The nineteen attachment boxes, top to bottom as the group shows them, and the bit of each.
struct AttachmentBox {
    ControlId id;
    std::uint32_t bit;
};
inline constexpr std::array<AttachmentBox, 19> kAttachmentBoxes = {{
    {kNatoBox, 0x1},
    {kWarsawPactBox, 0x2},
    {kArgentinaBox, 0x4000},
    {kBrazilBox, 0x800},
    {kChinaBox, 0x400},
    {kFranceBox, 0x200},
    {kIsraelBox, 0x100},
    {kItalyBox, 0x80},
    {kJapanBox, 0x20000},
    {kNorwayBox, 0x10000},
    {kSouthAfricaBox, 0x1000},
    {kSovietUnionBox, 0x10},
    {kSwedenBox, 0x40},
    {kTaiwanBox, 0x2000},
    {kUkBox, 0x20},
    {kUsafBox, 0x4},
    {kUsnBox, 0x8},
    {kWestGermanyBox, 0x8000},
    {kYugoslaviaBox, 0x40000},
}};

// The three controls the export rule governs.
inline constexpr std::array<ControlId, 3> kExportControls = {kExportStartBox, kExportEndBox,
                                                             kExportAvailabilityList};

// The tables, in the order the groups show their controls.
std::span<const ControlSpec> CommonWeaponData();
// The nineteen check boxes, then "Station Code".
std::span<const ControlSpec> AttachmentTypeGroup();
std::span<const ControlSpec> MissionDataGroup();

// "Export Start", "Export End" and "Export Availability" are enabled exactly while "Exported" is
// checked: a weapon that is not exported has no export period to edit (the values stay and are
// stored all the same).
Enabling ExportRule(const DialogValues& values);

} // namespace sv2::dialogs
