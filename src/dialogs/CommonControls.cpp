/*
 * Builds the constant control tables that the edit dialogs add to their templates, each row tying
 * a control id and label to a field, or one bit of a field, in the weapon record. The tables are
 * private to this source, so dialogs reach them through the span functions at the end. The export
 * rule is the one piece that reads live dialog values, and it changes none: it returns an Enabling
 * that a dialog applies along with its other rules.
 */
#include "dialogs/CommonControls.h"

#include "dialogs/DialogValues.h"
#include "weapons/RecordLayouts.h"
#include "weapons/WeaponTables.h"

namespace sv2::dialogs {

namespace {

using weapons::BombRecord;

// Every layout starts with the common part, so its offsets are the same in every record.
constexpr ControlSpec kWeaponData[] = {
    TextBox(kTypeNameBox, u"Type", SV2_FIELD(BombRecord, common.TypeName)),
    TextBox(kFullNameBox, u"Full Name", SV2_FIELD(BombRecord, common.FullName)),
    TextBox(kModelNameBox, u"3D Model Name", SV2_FIELD(BombRecord, common.ModelName)),
    NumberBox(kMassBox, u"Mass (kg)", SV2_FIELD(BombRecord, common.Mass)),
    NumberBox(kDiameterBox, u"Diameter (m)", SV2_FIELD(BombRecord, common.Diameter)),
    NumberBox(kLengthBox, u"Length (m)", SV2_FIELD(BombRecord, common.Length)),
    NumberBox(kSubsonicDragBox, u"Subsonic Drag Cd", SV2_FIELD(BombRecord, common.SubsonicDragCoeff)),
    NumberBox(kSupersonicDragBox, u"Supersonic Drag Cd", SV2_FIELD(BombRecord, common.SupersonicDragCoeff)),
};

// Each nation row is a check box on one bit of the same AttachmentType field, so ticked boxes
// combine: NATO with USAF gives 0x1 | 0x4 = 0x5.
#define SV2_NATION(id, label, bit) CheckBox(id, label, SV2_BIT(BombRecord, common.AttachmentType, bit))
constexpr ControlSpec kAttachmentType[] = {
    SV2_NATION(kNatoBox, u"NATO", 0x1),
    SV2_NATION(kWarsawPactBox, u"Warsaw Pact", 0x2),
    SV2_NATION(kArgentinaBox, u"Argentina", 0x4000),
    SV2_NATION(kBrazilBox, u"Brazil", 0x800),
    SV2_NATION(kChinaBox, u"China", 0x400),
    SV2_NATION(kFranceBox, u"France", 0x200),
    SV2_NATION(kIsraelBox, u"Israel", 0x100),
    SV2_NATION(kItalyBox, u"Italy", 0x80),
    SV2_NATION(kJapanBox, u"Japan", 0x20000),
    SV2_NATION(kNorwayBox, u"Norway", 0x10000),
    SV2_NATION(kSouthAfricaBox, u"South Africa", 0x1000),
    SV2_NATION(kSovietUnionBox, u"Soviet Union", 0x10),
    SV2_NATION(kSwedenBox, u"Sweden", 0x40),
    SV2_NATION(kTaiwanBox, u"Taiwan", 0x2000),
    SV2_NATION(kUkBox, u"UK", 0x20),
    SV2_NATION(kUsafBox, u"USAF", 0x4),
    SV2_NATION(kUsnBox, u"USN", 0x8),
    SV2_NATION(kWestGermanyBox, u"West Germany", 0x8000),
    SV2_NATION(kYugoslaviaBox, u"Yugoslavia", 0x40000),
    TextBox(kStationCodeBox, u"Station Code", SV2_FIELD(BombRecord, common.SpecificStationCode)),
};
#undef SV2_NATION

constexpr ControlSpec kMissionData[] = {
    TextBox(kNationNameBox, u"Nation Name:", SV2_FIELD(BombRecord, common.NationName)),
    IntegerBox(kStartYearBox, u"Start Year", SV2_FIELD(BombRecord, common.StartYear)),
    IntegerBox(kEndYearBox, u"End Year", SV2_FIELD(BombRecord, common.EndYear)),
    ListBox(kAvailabilityList, u"Availability", weapons::kAvailabilityTexts,
            SV2_FIELD(BombRecord, common.Availability)),
    IntegerBox(kBaseQuantityBox, u"Base Quantity", SV2_FIELD(BombRecord, common.BaseQuantity)),
    CheckBox(kExportedBox, u"Exported", SV2_FIELD(BombRecord, common.Exported)),
    IntegerBox(kExportStartBox, u"Export Start", SV2_FIELD(BombRecord, common.ExportStartYear)),
    IntegerBox(kExportEndBox, u"Export End", SV2_FIELD(BombRecord, common.ExportEndYear)),
    ListBox(kExportAvailabilityList, u"Export Availability", weapons::kAvailabilityTexts,
            SV2_FIELD(BombRecord, common.ExportAvailability)),
};

// The table and the list of bits cannot disagree.
constexpr bool AttachmentTableMatches() {
    // The bound is the header's list of 19, not this table's 20 rows, which leaves out the closing
    // "Station Code" text box. Position counts too: at index 2 both sides must hold kArgentinaBox
    // with 0x4000, so a row moved here must also move there. Labels are not compared.
    for (std::size_t i = 0; i < kAttachmentBoxes.size(); ++i) {
        if (kAttachmentType[i].id != kAttachmentBoxes[i].id ||
            kAttachmentType[i].field.bit != kAttachmentBoxes[i].bit)
            return false;
    }
    return true;
}
static_assert(AttachmentTableMatches());

} // namespace

// The span refers to an array with static storage, so it stays valid for the whole run without a
// copy.
std::span<const ControlSpec> CommonWeaponData() {
    return kWeaponData;
}

std::span<const ControlSpec> AttachmentTypeGroup() {
    return kAttachmentType;
}

std::span<const ControlSpec> MissionDataGroup() {
    return kMissionData;
}

Enabling ExportRule(const DialogValues& values) {
    // The answer reflects the box at the moment of the call, so it has to be worked out again
    // after the box changes.
    return Enabling().Set(kExportControls, values.Checked(kExportedBox));
}

} // namespace sv2::dialogs
