// The bomb dialog, case by case from its description and the common behaviour: what a record
// opens as, which controls the rules enable, and what OK stores.

#include "DialogTestSupport.h"

#include "dialogs/BombDialog.h"
#include "dialogs/CommonControls.h"
#include "dialogs/GuidedBlocks.h"
#include "dialogs/ValueTransfer.h"

#include <cmath>
#include <cstring>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The controls that follow guidance: disabled together for an unguided bomb and enabled together
// for IIR homing. Both cases loop over this list, so a control added here is tested in both
// directions. The CEP box and the guidance list are left out because they stay enabled without
// guidance.
constexpr ControlId kGuidedControls[] = {kAccuracyBox,          kMaxLaunchGBox,   kLaunchReliabilityBox,
                                         kMaxTurnRateBox,       kSeekerFovBox,    kSeekerTrackRateBox,
                                         kSeekerRangeBox,       kArmingTimeBox,   kLockonChanceBox,
                                         kSeekerGimbleLimitBox, kLiftDragRatioBox};

// Uses a non-fatal check, so one wrong control does not hide the result for the ids after it; the
// id is printed because the loop gives no other hint which one failed.
void ExpectEnabled(const Run& run, std::initializer_list<ControlId> ids, bool enabled) {
    for (const ControlId id : ids)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// An entry holds the case name, an optional change to the record before the dialog opens (nullptr
// leaves the record as it is), the inputs applied in order, and the check. An input names its
// control by label or by number, as in "1076=3", and the text after the equals sign is the typed
// text, the check box state or the list entry. An empty input list presses nothing, so the check
// sees the dialog as opened.
const DialogCase kCases[] = {
    // ---- opening ----
    {"OpensWithTheRecordsValues",
     nullptr,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kTypeNameBox), u"Harrow Test Store");
         EXPECT_EQ(run.Shown(kMassBox), u"231.457");
         // The field holds metres and the box shows them divided by 1000 with six significant
         // digits, so about 3141.59 reads 3.14159.
         EXPECT_EQ(run.Shown(kSeekerRangeBox), u"3.14159") << "kilometres";
         EXPECT_EQ(run.Shown(kStartYearBox), u"1971");
         EXPECT_EQ(run.State(kAvailabilityList), 2);
         EXPECT_EQ(run.State(kGuidanceList), 1) << "code 4 is entry 1, Laser Guided";
         EXPECT_EQ(run.State(kNatoBox), 1);
         EXPECT_EQ(run.State(kUkBox), 1);
         EXPECT_EQ(run.State(kWestGermanyBox), 1);
         EXPECT_EQ(run.State(kUsafBox), 0);
         // The record holds 2 here, and the box adds one.
         EXPECT_EQ(run.Shown(kAnimationIdBox), u"3") << "one-based";
         EXPECT_EQ(run.Shown(kDragMultiplierBox), u"0") << "not retarded";
     }},
    {"ASeekerRangeOf3000Shows3",
     [](WeaponRecord& r) { r.Guided().SeekerRange = 3000.0f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kSeekerRangeBox), u"3"); }},
    {"ASevenDigitMassShowsInExponentForm",
     [](WeaponRecord& r) { r.common.Mass = 1234567.0f; },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kMassBox), u"1.23457e+06"); }},
    {"ARetardedBombShowsItsDragMultiplier",
     [](WeaponRecord& r) {
         r.common.WeaponFlags |= kFlagRetarded;
         // The multiplier shown is the drag area divided by the cross section: 0.4 / 0.05 = 8.
         r.common.CrossSectionArea = 0.05f;
         r.common.DragArea = 0.4f;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kDragMultiplierBox), u"8");
         EXPECT_EQ(run.State(kRetardedBox), 1);
     }},
    {"ARetardedBombWithoutCrossSectionShowsMultiplier1",
     [](WeaponRecord& r) {
         r.common.WeaponFlags |= kFlagRetarded;
         // A zero cross section leaves no quotient to show, so the box must fall back to 1 instead
         // of dividing by zero.
         r.common.CrossSectionArea = 0.0f;
         r.common.DragArea = 0.4f;
     },
     {},
     [](const Run& run) { EXPECT_EQ(run.Shown(kDragMultiplierBox), u"1"); }},
    {"AGuidanceCodeTheBombListLacksOpensAsNone",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 9; },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kGuidanceList), 0); }},
    {"EachBombGuidanceCodeOpensAtItsEntry",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 8; },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kGuidanceList), 4); }},
    {"AnAvailabilityOutsideTheListSelectsNothing",
     [](WeaponRecord& r) { r.common.Availability = 7; },
     {},
     [](const Run& run) { EXPECT_EQ(run.State(kAvailabilityList), -1); }},
    {"NoReleaseAnimationShowsMinus1AndZeroTimes",
     [](WeaponRecord& r) { r.Guided().ReleaseAnimationID = -1; },
     {},
     [](const Run& run) {
         // The one-based display does not apply to the value for no animation: -1 stays -1 and
         // does not become 0.
         EXPECT_EQ(run.Shown(kAnimationIdBox), u"-1");
         EXPECT_EQ(run.Shown(kAnimationTimeBox), u"0");
         EXPECT_EQ(run.Shown(kAnimationDelayBox), u"0");
     }},
    {"ClusterValuesShowOnlyForAClusterWarhead",
     [](WeaponRecord& r) {
         r.Guided().ClusterBomblets = 20;
         r.Guided().ClusterDispersion = 15.5f;
     },
     {},
     [](const Run& run) {
         // The record's own warhead is not a cluster one, so the 20 and 15.5 set above must stay
         // out of sight.
         EXPECT_EQ(run.Shown(kBombletsBox), u"0");
         EXPECT_EQ(run.Shown(kDispersionBox), u"0");
     }},
    {"AClusterBombShowsBombletsAndDispersion",
     [](WeaponRecord& r) {
         // Warhead code 9 counts as a cluster type; other cases rely on 8 and 10 in the same way.
         r.Guided().WarheadType = 9;
         r.Guided().ClusterBomblets = 20;
         r.Guided().ClusterDispersion = 15.5f;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kBombletsBox), u"20");
         EXPECT_EQ(run.Shown(kDispersionBox), u"15.5");
         EXPECT_TRUE(run.enabled.IsEnabled(kBombletsBox));
     }},
    {"TheSightDisplayShowsForTvHomingOnly",
     [](WeaponRecord& r) {
         r.Guided().GuidanceType = 5;
         // Two gate bits are set on purpose: the list can select one entry only, so this pins down
         // which bit decides.
         r.Guided().EODisplayFlags =
             kEoGateFourCorners | kEoGateDoubleLines | kEoGimbalNoseIndex | kEoBypassTvFilter;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kTrackingGateList), 2) << "the first bit set wins";
         EXPECT_EQ(run.State(kGimbleAngleList), 2);
         EXPECT_EQ(run.State(kBypassTvFilterBox), 1);
     }},
    {"TheSightDisplayOfALaserBombShowsNone",
     [](WeaponRecord& r) { r.Guided().EODisplayFlags = kEoGateCrosshair | kEoBypassTvFilter; },
     {},
     [](const Run& run) {
         // The bits are in the record, but its laser guidance has no sight display, so the list
         // falls back to entry 0 and the box opens unchecked.
         EXPECT_EQ(run.State(kTrackingGateList), 0);
         EXPECT_EQ(run.State(kBypassTvFilterBox), 0);
     }},

    // ---- enabling ----
    {"AnUnguidedBombDisablesTheGuidanceControls",
     nullptr,
     {"Guidance Type=0"},
     [](const Run& run) {
         for (const ControlId id : kGuidedControls)
             EXPECT_FALSE(run.enabled.IsEnabled(id)) << id;
         // The guidance list has to stay enabled, or a user who picked None could not pick a
         // guidance again.
         ExpectEnabled(run, {kCepBox, kGuidanceList}, true);
         ExpectEnabled(run, {kTrackingGateList, kGimbleAngleList, kBypassTvFilterBox}, false);
     }},
    {"IirHomingEnablesGuidanceAndSightDisplay",
     nullptr,
     {"1076=3"},
     [](const Run& run) {
         for (const ControlId id : kGuidedControls)
             EXPECT_TRUE(run.enabled.IsEnabled(id)) << id;
         ExpectEnabled(run, {kTrackingGateList, kGimbleAngleList, kBypassTvFilterBox}, true);
     }},
    {"GpsHomingHasNoSightDisplay",
     nullptr,
     {"1076=4"},
     [](const Run& run) {
         // GPS homing is guided yet has no sight display, so these three controls cannot simply
         // follow the guided ones.
         ExpectEnabled(run, {kTrackingGateList, kGimbleAngleList, kBypassTvFilterBox}, false);
     }},
    {"TheMultiplierFollowsRetarded",
     nullptr,
     {},
     [](const Run& run) { ExpectEnabled(run, {kDragMultiplierBox}, false); }},
    {"CheckingRetardedEnablesTheMultiplier",
     nullptr,
     {"Retarded=1"},
     [](const Run& run) { ExpectEnabled(run, {kDragMultiplierBox}, true); }},
    {"ExportControlsFollowExported",
     nullptr,
     {"Exported=0"},
     [](const Run& run) {
         ExpectEnabled(run, {kExportStartBox, kExportEndBox, kExportAvailabilityList}, false);
         // The Exported box must not disable itself, or it could not be checked again; the start
         // year belongs to the weapon's own service and is unaffected.
         ExpectEnabled(run, {kExportedBox, kStartYearBox}, true);
     }},
    {"ClusterControlsFollowTheWarhead",
     nullptr,
     {"Warhead Type=13"},
     [](const Run& run) {
         // Entry 13 still counts as a cluster warhead and entry 14, in the next case, does not, so
         // the pair guards the upper edge of that range.
         ExpectEnabled(run, {kBombletsBox, kDispersionBox}, true);
     }},
    {"ANonClusterWarheadDisablesClusterControls",
     nullptr,
     {"Warhead Type=14"},
     [](const Run& run) {
         ExpectEnabled(run, {kBombletsBox, kDispersionBox}, false);
     }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         // Values a rewrite would change: a seven-digit mass, flags without a check box, a station
         // class and stability the derived step would recompute, an availability off the list.
         r.common.Mass = 1234567.0f;
         r.common.WeaponFlags |= kFlagHideStationPylon | kFlagReducedValue;
         r.common.StationClass = kStationNUC;
         r.common.StabilityFactor = 9.87654321f;
         r.common.Availability = 7;
         r.Guided().GuidanceType = 9;
         r.Guided().ReleaseAnimationID = -4;
         // Without a cluster warhead a rewrite would clear this count to 0, so its survival shows
         // that no field was rewritten.
         r.Guided().ClusterBomblets = 3;
     },
     {},
     [](const Run& run) {
         // Checked first because a refused OK also leaves the record unchanged, and the next check
         // alone would then pass for the wrong reason.
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"TypingTheShownTextBackCountsAsUnchanged",
     nullptr,
     {"Mass (kg)=231", "Mass (kg)=231.457", "Exported=0", "Exported=1"},
     [](const Run& run) { EXPECT_TRUE(run.Unchanged()); }},
    {"BoxesLeftAsShownKeepTheirExactFields",
     nullptr,
     {"Type=Harrow Mk2"},
     [](const Run& run) {
         // Only the type name was typed. The other fields must be carried over from the record,
         // not read back from their boxes, whose text is rounded to six digits.
         const GuidedPart& before = run.before->Guided();
         const GuidedPart& after = run.after->Guided();
         EXPECT_EQ(FieldText(run.after->common.TypeName), u"Harrow Mk2");
         EXPECT_EQ(run.after->common.Mass, run.before->common.Mass);
         EXPECT_EQ(after.SeekerRange, before.SeekerRange) << "not 3141.59 from the kilometre display";
         EXPECT_EQ(after.CEP, before.CEP);
         EXPECT_EQ(after.ArmingTime, before.ArmingTime);
         EXPECT_EQ(after.ReleaseAnimationTime, before.ReleaseAnimationTime);
         // The box shows 3 for this field; storing that text without taking one off would move the
         // animation on by one.
         EXPECT_EQ(after.ReleaseAnimationID, 2);
         EXPECT_EQ(run.after->common.Diameter, run.before->common.Diameter);
     }},
    {"AChangedBoxStoresItsValue",
     nullptr,
     {"Mass (kg)=250.5", "Seeker Range (km)=12.5", "Accuracy=70"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.Mass, 250.5f);
         // 12.5 km times 1000 is 12500 m. The typed values have exact float forms, so plain
         // equality is enough here.
         EXPECT_EQ(run.after->Guided().SeekerRange, 12500.0f);
         EXPECT_EQ(run.after->Guided().Accuracy, 70);
         EXPECT_EQ(run.after->common.WeaponDataType, kTypeBomb);
         // The station class is recomputed by the derived step once something has changed; the
         // guidance was left at laser.
         EXPECT_EQ(run.after->common.StationClass, kStationLGB);
     }},
    {"WeaponFlagsAreRebuiltFromTheCheckBoxes",
     [](WeaponRecord& r) { r.common.WeaponFlags |= kFlagHideStationPylon | kFlagAirToAir; },
     {"Use Missile Rail=1"},
     [](const Run& run) {
         // The whole value is compared, so a leftover bit fails the case: the pylon and air-to-air
         // flags set above must be gone, while the rail flag comes from the box just checked.
         EXPECT_EQ(run.after->common.WeaponFlags, kFlagRailLaunched | kFlagGroundAttack | kFlagBomb);
     }},
    {"ARetardedBombStoresItsMultiplierThroughTheDerivedStep",
     nullptr,
     {"Retarded=1", "Drag Area Multiplier=8", "Diameter (m)=0.5"},
     [](const Run& run) {
         const CommonPart& c = run.after->common;
         EXPECT_EQ(c.WeaponFlags & kFlagRetarded, kFlagRetarded);
         // The area of a circle from its diameter, pi/4 times d squared: 0.7853982 * 0.25 is about
         // 0.19635. The comparison allows a few units of rounding, as the order of multiplication
         // may differ.
         EXPECT_FLOAT_EQ(c.CrossSectionArea, 0.5f * 0.7853982f * 0.5f);
         // With multiplier 8 this is about 1.5708. If the multiplier is left at the 0 shown for an
         // unretarded bomb, the same product is 0, which the next case expects.
         EXPECT_FLOAT_EQ(c.DragArea, c.CrossSectionArea * 8.0f);
     }},
    {"RetardedWithoutAMultiplierEndsWithNoDragArea",
     nullptr,
     {"Retarded=1"},
     [](const Run& run) { EXPECT_EQ(run.after->common.DragArea, 0.0f); }},
    {"AnUnretardedBombsDragAreaIsItsCrossSection",
     [](WeaponRecord& r) {
         r.common.WeaponFlags |= kFlagRetarded;
         // Four times the cross section, so a drag area that was merely kept could not be mistaken
         // for the recomputed one.
         r.common.DragArea = r.common.CrossSectionArea * 4.0f;
     },
     {"Retarded=0"},
     [](const Run& run) { EXPECT_EQ(run.after->common.DragArea, run.after->common.CrossSectionArea); }},
    {"AnUnlistedGuidanceIsStoredAsNone",
     [](WeaponRecord& r) {
         r.Guided().GuidanceType = 9;
         r.Guided().EODisplayFlags = kEoGateCrosshair;
     },
     {"Mass (kg)=200"},
     [](const Run& run) {
         // Code 9 opens as None, and changing only the mass is enough to store what the list
         // shows, so the original code is lost.
         EXPECT_EQ(run.after->Guided().GuidanceType, 0);
         EXPECT_EQ(run.after->Guided().EODisplayFlags, 0u);
         // The frequency fields are kept even though the guidance changed to None.
         EXPECT_EQ(run.after->Guided().MinFreq, run.before->Guided().MinFreq);
         EXPECT_EQ(run.after->Guided().MaxFreq, run.before->Guided().MaxFreq);
     }},
    {"IirHomingStoresTheSightDisplayWithTheInfraredBit",
     nullptr,
     {"Guidance Type=3", "Tracking Gate Display=1", "Gimble Angle Display=2", "Bypass TV Filer (Color)=1"},
     [](const Run& run) {
         // List entries are not guidance codes: entry 1 stands for code 4, entry 3 for code 6 and
         // entry 4 for code 8.
         EXPECT_EQ(run.after->Guided().GuidanceType, 6);
         // The first three bits come from the controls. The infrared bit has no input here and
         // follows from the guidance chosen.
         EXPECT_EQ(run.after->Guided().EODisplayFlags,
                   kEoGateCrosshair | kEoGimbalNoseIndex | kEoBypassTvFilter | kEoInfrared);
     }},
    {"GpsHomingStoresNoSightDisplay",
     [](WeaponRecord& r) { r.Guided().GuidanceType = 5; },
     {"Tracking Gate Display=3", "Guidance Type=4"},
     [](const Run& run) {
         // The gate is picked first, while TV homing still offers the sight display; switching to
         // GPS afterwards must drop that choice.
         EXPECT_EQ(run.after->Guided().GuidanceType, 8);
         EXPECT_EQ(run.after->Guided().EODisplayFlags, 0u);
     }},
    {"LeavingAClusterWarheadClearsTheClusterFields",
     [](WeaponRecord& r) {
         r.Guided().WarheadType = 10;
         r.Guided().ClusterBomblets = 40;
         r.Guided().ClusterDispersion = 12.0f;
     },
     {"Warhead Type=0"},
     [](const Run& run) {
         // The record starts with a cluster warhead, so 40 and 12 were on show; the change of
         // warhead alone must clear them.
         EXPECT_EQ(run.after->Guided().WarheadType, 0);
         EXPECT_EQ(run.after->Guided().ClusterBomblets, 0);
         EXPECT_EQ(run.after->Guided().ClusterDispersion, 0.0f);
     }},
    {"ReleaseAnimationIdIsStoredZeroBased",
     nullptr,
     {"ID=3"},
     [](const Run& run) { EXPECT_EQ(run.after->Guided().ReleaseAnimationID, 2); }},
    {"ReleaseAnimationIdZeroStoresNone",
     nullptr,
     {"ID=0"},
     [](const Run& run) {
         // The zero-based rule turns 0 into -1, the value for no animation, and the two times are
         // then stored as 0.
         EXPECT_EQ(run.after->Guided().ReleaseAnimationID, -1);
         EXPECT_EQ(run.after->Guided().ReleaseAnimationTime, 0.0f);
         EXPECT_EQ(run.after->Guided().ReleaseAnimationDelay, 0.0f);
     }},
    {"AnAvailabilityOffTheListIsStoredAsNoneOnceAnythingChanged",
     [](WeaponRecord& r) { r.common.Availability = 7; },
     {"Base Quantity=10"},
     [](const Run& run) {
         // The list opened with nothing selected, state -1, and that is stored in place of the 7
         // as soon as another box changes.
         EXPECT_EQ(run.after->common.Availability, -1);
         EXPECT_EQ(run.after->common.BaseQuantity, 10);
     }},
    {"DisabledExportValuesAreStoredAsShown",
     nullptr,
     {"Export Start=1980", "Exported=0"},
     [](const Run& run) {
         EXPECT_EQ(run.after->common.Exported, 0);
         // The year is typed while the box is enabled and export is switched off after it;
         // disabling a control must not discard its value.
         EXPECT_EQ(run.after->common.ExportStartYear, 1980);
         EXPECT_EQ(run.after->common.ExportAvailability, 1);
     }},
    {"AttachmentTypeIsRebuiltFromTheBoxes",
     [](WeaponRecord& r) { r.common.AttachmentType |= 0x80000000u; },
     {"USAF=1", "NATO=0"},
     [](const Run& run) { EXPECT_EQ(run.after->common.AttachmentType, 0x20u | 0x8000u | 0x4u); }},
    {"ALongTypeIsCutTo63Characters",
     nullptr,
     {"Type=" + std::string(70, 'W')},
     [](const Run& run) { EXPECT_EQ(FieldText(run.after->common.TypeName), std::u16string(63, u'W')); }},
    {"AFullNameOf100CharactersSurvives",
     nullptr,
     {"Full Name=" + std::string(100, 'f')},
     [](const Run& run) { EXPECT_EQ(FieldText(run.after->common.FullName).size(), 100u); }},

    // ---- OK refused ----
    {"NotANumberIsRefusedAndNothingIsStored",
     nullptr,
     {"Mass (kg)=abc", "Type=Changed"},
     [](const Run& run) {
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, kMassBox}));
         // OK is all or nothing: the valid new type name must not be stored when the mass is
         // refused.
         EXPECT_TRUE(run.Unchanged());
     }},
    {"NotAnIntegerIsRefused",
     nullptr,
     {"Lock-on Chance=1.5"},
     [](const Run& run) {
         // 1.5 is a valid number, so this shows that the box insists on whole numbers. The message
         // differs from the 16-bit one used for years and accuracy.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger, kLockonChanceBox}));
     }},
    {"AYearBeyond16BitsIsRefused",
     nullptr,
     {"Start Year=40000"},
     [](const Run& run) {
         // 40000 is a whole number but exceeds 32767, the largest value the field can hold; stored
         // unchecked it would wrap to a negative year.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kStartYearBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AnAccuracyBelow16BitsIsRefused",
     nullptr,
     {"Accuracy=-32769"},
     [](const Run& run) {
         // One below the lowest 16-bit value, -32768, which the next case accepts.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kAccuracyBox}));
     }},
    {"The16BitLimitsThemselvesAreStored",
     nullptr,
     {"Base Quantity=32767", "End Year=-32768"},
     [](const Run& run) {
         EXPECT_FALSE(run.refused);
         EXPECT_EQ(run.after->common.BaseQuantity, 32767);
         EXPECT_EQ(run.after->common.EndYear, -32768);
     }},
    {"BombletsTakeAny32BitInteger",
     [](WeaponRecord& r) { r.Guided().WarheadType = 8; },
     {"Bomblets=40000"},
     [](const Run& run) { EXPECT_EQ(run.after->Guided().ClusterBomblets, 40000); }},
    {"TheFirstBadBoxInTemplateOrderIsReported",
     nullptr,
     {"Seeker Range (km)=x", "Mass (kg)=y"},
     [](const Run& run) {
         // The seeker range is typed first, yet the mass is reported: the order of the boxes in
         // the template decides, not the order of typing.
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, kMassBox}));
     }},
};

class BombDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(BombDialogTest, Case) {
    // The weapon type is fixed here, so the cases only describe how their record differs from the
    // standard bomb.
    RunCase(kTypeBomb, GetParam());
}

// GoogleTest needs the suffixes that CaseName returns to be unique and made of letters, digits and
// underscores, so keep to that when naming a new case.
INSTANTIATE_TEST_SUITE_P(Bomb, BombDialogTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
