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
inline constexpr int kTypeNameBox = 1017;
inline constexpr int kFullNameBox = 1019;
inline constexpr int kModelNameBox = 1044;
inline constexpr int kMassBox = 1032;
inline constexpr int kDiameterBox = 1059;
inline constexpr int kLengthBox = 1060;
inline constexpr int kSubsonicDragBox = 1036;
inline constexpr int kSupersonicDragBox = 1038;

// ---- "Attachment Type": one check box per AttachmentType bit ----
inline constexpr int kNatoBox = 1290;
inline constexpr int kWarsawPactBox = 1291;
inline constexpr int kUsafBox = 1292;
inline constexpr int kUsnBox = 1293;
inline constexpr int kArgentinaBox = 1300;
inline constexpr int kBrazilBox = 1301;
inline constexpr int kChinaBox = 1302;
inline constexpr int kFranceBox = 1303;
inline constexpr int kIsraelBox = 1304;
inline constexpr int kItalyBox = 1305;
inline constexpr int kJapanBox = 1306;
inline constexpr int kNorwayBox = 1307;
inline constexpr int kSovietUnionBox = 1308;
inline constexpr int kSouthAfricaBox = 1309;
inline constexpr int kSwedenBox = 1310;
inline constexpr int kTaiwanBox = 1311;
inline constexpr int kUkBox = 1312;
inline constexpr int kWestGermanyBox = 1313;
inline constexpr int kYugoslaviaBox = 1314;
inline constexpr int kStationCodeBox = 1315;

// ---- "Mission Data" ----
inline constexpr int kNationNameBox = 1250;
inline constexpr int kAvailabilityList = 1251;
inline constexpr int kBaseQuantityBox = 1252;
inline constexpr int kStartYearBox = 1253;
inline constexpr int kEndYearBox = 1254;
inline constexpr int kExportedBox = 1255;
inline constexpr int kExportAvailabilityList = 1256;
inline constexpr int kExportStartBox = 1257;
inline constexpr int kExportEndBox = 1258;

// The nineteen attachment boxes, top to bottom as the group shows them, and the bit of each.
struct AttachmentBox {
    int id;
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
inline constexpr std::array<int, 3> kExportControls = {kExportStartBox, kExportEndBox,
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
