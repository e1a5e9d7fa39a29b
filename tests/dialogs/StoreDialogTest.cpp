// The misc. store dialog, case by case: the store type list and the controls each kind of store
// enables, what a store of each kind shows and stores, and the fields of the other kinds left as
// they were.

#include "DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "dialogs/StoreDialog.h"
#include "dialogs/ValueTransfer.h"
#include "weapons/WeaponList.h"

#include <string>

namespace {

using namespace sv2::dialogs;
using namespace sv2::dialogs::testing;
using namespace sv2::weapons;

// The invented store holds values for every kind, so that a case can see which kind's values a
// dialog shows and which it leaves alone. It starts as a laser designator with a dual field of view.
void Store(WeaponRecord& r) {
    StoreRecord& s = r.store;
    s.StoreType = 4;
    s.JammerStrength = 0.8765432f;
    s.MinFreq = 2.5f;
    s.MaxFreq = 18.0f;
    s.JammerFlags = kJamCanJamCW | kJamInterfereRWR;
    s.NumChaff = 60;
    s.NumFlare = 30;
    s.EjectPosition = {0.0f, -0.4f, -1.2f};
    s.EjectVelocity = {0.0f, -5.0f, 0.0f};
    // Two gate bits are set on purpose: the list can show one entry, and the opening case expects
    // entry 2, the lower of the two.
    s.EODisplayFlags = kEoGateFourCorners | kEoGateDoubleLines | kEoGimbalNoseIndex | kEoBypassTvFilter |
                       kEoInfrared | kEoDualFov;
    s.CameraPosition = {0.0f, -0.3f, 1.1f};
    s.CameraPitch = -0.1f;
    s.CameraYaw = 0.05f;
    s.CameraRoll = 0.0f;
    s.CameraFOV = 30.0f;
    // Has seven significant digits, one more than a box shows, so a field left alone can be told
    // from one rewritten out of its box.
    s.SearchFOV = 6.789012f;
    SetFieldText(s.SightTexture, u"harrow_sight");
    SetFieldText(s.SearchTexture, u"harrow_search");
    SetFieldText(s.SeekerNodeName, u"harrow_seeker");
    s.SeekerGimbleLimit = 60.0f;
    s.SeekerRange = 12.5f;
    // Comes last, so that it works on the fields filled in above.
    DeriveValues(r);
}

// A template, so that StoreOfType<6> is itself a plain function that fits the setup slot of a
// case. Only the type changes; the values for the other kinds stay in the record. The values are
// derived again because Store derived them for type 4.
template <int kType> void StoreOfType(WeaponRecord& r) {
    Store(r);
    r.store.StoreType = kType;
    DeriveValues(r);
}

// Checks a whole group of controls against one expected state and names the control that differs,
// since the loop alone would not tell which one failed.
void ExpectEnabled(const Run& run, std::span<const ControlId> ids, bool enabled) {
    for (const ControlId id : ids)
        EXPECT_EQ(run.enabled.IsEnabled(id), enabled) << "control " << id;
}

// The sensor pod fields of the record, compared as a whole.
void ExpectSensorFieldsKept(const Run& run) {
    const StoreRecord& b = run.before->store;
    const StoreRecord& a = run.after->store;
    EXPECT_EQ(a.CameraPosition, b.CameraPosition);
    EXPECT_EQ(a.CameraPitch, b.CameraPitch);
    EXPECT_EQ(a.CameraYaw, b.CameraYaw);
    EXPECT_EQ(a.CameraFOV, b.CameraFOV);
    EXPECT_EQ(a.SearchFOV, b.SearchFOV);
    EXPECT_EQ(a.SeekerRange, b.SeekerRange);
    EXPECT_EQ(a.SeekerGimbleLimit, b.SeekerGimbleLimit);
    EXPECT_EQ(FieldText(a.SightTexture), FieldText(b.SightTexture));
    EXPECT_EQ(FieldText(a.SearchTexture), FieldText(b.SearchTexture));
    EXPECT_EQ(FieldText(a.SeekerNodeName), FieldText(b.SeekerNodeName));
}

// Each row holds a name, a function that fills the record, the actions applied to the opened
// dialog and the checks on the result. In a run, before is the record as set up, after is the
// record once OK was handled, and refused holds the transfer error if there was one. Rows with no
// actions test what opening shows, or an OK without edits.
const DialogCase kCases[] = {
    // ---- opening ----
    {"ALaserDesignatorShowsItsSensorAndSeekerData",
     Store,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kStoreTypeList), 4);
         EXPECT_EQ(run.Shown(kCameraFovBox), u"30");
         EXPECT_EQ(run.Shown(kCameraYBox), u"-0.3");
         EXPECT_EQ(run.Shown(kCameraYawBox), u"0.05");
         EXPECT_EQ(run.Shown(kCameraPitchBox), u"-0.1");
         EXPECT_EQ(run.Shown(kSightTextureBox), u"harrow_sight");
         EXPECT_EQ(run.State(kStoreBypassTvFilterBox), 1);
         EXPECT_EQ(run.State(kIrImageBox), 1);
         EXPECT_EQ(run.State(kStoreTrackingGateList), 2) << "the first bit set wins";
         EXPECT_EQ(run.State(kStoreGimbleAngleList), 2);
         EXPECT_EQ(run.Shown(kStoreSeekerRangeBox), u"12.5") << "as stored";
         EXPECT_EQ(run.Shown(kStoreSeekerGimbleLimitBox), u"60");
         EXPECT_EQ(run.Shown(kSeekerNodeBox), u"harrow_seeker");
         EXPECT_EQ(run.State(kDualFovBox), 1);
         // 6.789012 is shown with six significant digits, which drops the final 2.
         EXPECT_EQ(run.Shown(kSearchFovBox), u"6.78901");
         EXPECT_EQ(run.Shown(kSearchTextureBox), u"harrow_search");
         // The record does hold a strength of 0.8765432 and 60 chaff, but a designator does not
         // load them, so these boxes keep their starting zeros.
         EXPECT_EQ(run.Shown(kJammingStrengthBox), u"0") << "another kind's value";
         EXPECT_EQ(run.Shown(kNumChaffBox), u"0");
     }},
    {"ANavigationPodShowsNoSeekerData",
     StoreOfType<6>,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kCameraFovBox), u"30");
         EXPECT_EQ(run.State(kIrImageBox), 1);
         // The record still carries gate, gimble and dual field of view bits and a range of 12.5.
         // Type 6 has no seeker, so none of them reaches the controls.
         EXPECT_EQ(run.State(kStoreTrackingGateList), 0);
         EXPECT_EQ(run.State(kDualFovBox), 0);
         EXPECT_EQ(run.Shown(kStoreSeekerRangeBox), u"0");
         EXPECT_EQ(run.Shown(kSearchTextureBox), u"");
     }},
    {"AJammerWithBothFlagsChecksBothBoxes",
     StoreOfType<2>,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kJammingStrengthBox), u"0.876543");
         EXPECT_EQ(run.Shown(kStoreMinFreqBox), u"2.5");
         EXPECT_EQ(run.Shown(kStoreMaxFreqBox), u"18");
         EXPECT_EQ(run.State(kCanJamCwBox), 1);
         EXPECT_EQ(run.State(kInterfereRwrBox), 1);
         EXPECT_EQ(run.Shown(kCameraFovBox), u"0");
     }},
    {"AJammerWithoutFlagsChecksNeither",
     [](WeaponRecord& r) {
         StoreOfType<0>(r);
         // Cleared after the setup call, because Store sets both jammer flags.
         r.store.JammerFlags = 0;
     },
     {},
     [](const Run& run) {
         EXPECT_EQ(run.State(kCanJamCwBox), 0);
         EXPECT_EQ(run.State(kInterfereRwrBox), 0);
     }},
    {"ADecoyDispenserShowsItsCountsAndEjection",
     StoreOfType<3>,
     {},
     [](const Run& run) {
         EXPECT_EQ(run.Shown(kNumChaffBox), u"60");
         EXPECT_EQ(run.Shown(kNumFlaresBox), u"30");
         EXPECT_EQ(run.Shown(kDecoyEjectZBox), u"-1.2");
         EXPECT_EQ(run.Shown(kDecoyVelocityYBox), u"-5");
         EXPECT_EQ(run.State(kCanJamCwBox), 1) << "its construction value";
     }},
    {"AStoreTypeOutsideTheListSelectsNothingAndDisablesEveryKind",
     StoreOfType<9>,
     {},
     [](const Run& run) {
         // The types run from 0 to 7, so 9 has no list entry. The dialog must still open, with no
         // selection and every group off.
         EXPECT_EQ(run.State(kStoreTypeList), -1);
         ExpectEnabled(run, kJammerControls, false);
         ExpectEnabled(run, kDispenserControls, false);
         ExpectEnabled(run, kSensorControls, false);
         ExpectEnabled(run, kSeekerControls, false);
         ExpectEnabled(run, kSearchControls, false);
     }},

    // ---- enabling ----
    {"DataLinkWithDualFovEnablesTheSearchView",
     StoreOfType<6>,
     {"Store Type=5", "Dual FOV=1"},
     [](const Run& run) {
         // Both actions are needed: type 5 brings the seeker controls, and the dual field of view
         // box opened unchecked because a navigation pod does not load that bit.
         ExpectEnabled(run, kSearchControls, true);
         ExpectEnabled(run, kSeekerControls, true);
     }},
    {"ClearingDualFovDisablesTheSearchView",
     Store,
     {"Dual FOV=0"},
     [](const Run& run) {
         // The check box governs the search view alone; the seeker controls depend on the store
         // type.
         ExpectEnabled(run, kSearchControls, false);
         ExpectEnabled(run, kSeekerControls, true);
     }},
    {"ADecoyDispenserNeverEnablesTheSearchView",
     Store,
     {"Store Type=3"},
     [](const Run& run) {
         // Changing the type leaves the box checked, so the search controls must depend on the
         // type as well as on the box.
         EXPECT_EQ(run.State(kDualFovBox), 1) << "still checked from the designator";
         ExpectEnabled(run, kSearchControls, false);
         ExpectEnabled(run, kDispenserControls, true);
         ExpectEnabled(run, kSensorControls, false);
     }},
    {"ExportControlsFollowExported",
     Store,
     {"Exported=0"},
     [](const Run& run) { ExpectEnabled(run, kExportControls, false); }},

    // ---- OK ----
    {"OkUnchangedGivesTheRecordBackByteForByte",
     [](WeaponRecord& r) {
         StoreOfType<6>(r);
         // A navigation pod with a seeker range, display bits it has no box for and a stale class.
         r.store.EODisplayFlags |= kEoCameraStore | kEoGateCrosshair;
         // Set after StoreOfType has derived its values, so that the derivation cannot replace
         // them before the dialog opens.
         r.common.StationClass = kStationEP;
         r.common.WeaponFlags = kFlagAirToAir;
     },
     {},
     [](const Run& run) {
         // Checked first because a refused OK leaves the record unchanged too, and the next check
         // alone would pass for the wrong reason.
         EXPECT_FALSE(run.refused);
         EXPECT_TRUE(run.Unchanged());
     }},
    {"ClearingCanJamCwStoresOnlyTheRwrFlag",
     StoreOfType<1>,
     {"Can Jam CW=0"},
     [](const Run& run) { EXPECT_EQ(run.after->store.JammerFlags, kJamInterfereRWR); }},
    {"ADesignatorTurnedJammerClearsTheDisplayFlagsAndKeepsTheSensorFields",
     Store,
     {"Store Type=0"},
     [](const Run& run) {
         const StoreRecord& a = run.after->store;
         EXPECT_EQ(a.StoreType, 0);
         // A jammer has no display, so all six bits the designator had are dropped, while the
         // sensor fields next to them stay.
         EXPECT_EQ(a.EODisplayFlags, 0u);
         ExpectSensorFieldsKept(run);
         // The record had both jammer flags, but a designator does not load them. The boxes
         // therefore hold their starting state, CW checked and RWR clear, and OK stores that
         // state.
         EXPECT_EQ(a.JammerFlags, kJamCanJamCW) << "the boxes as a non-jammer opened";
         // The same happens to the strength: the box opened at 0, and that 0 replaces 0.8765432.
         EXPECT_EQ(a.JammerStrength, 0.0f);
         EXPECT_EQ(run.after->common.StationClass, kStationEP);
     }},
    {"ANavigationPodStoresNoSeekerRangeOrGimbleLimit",
     StoreOfType<6>,
     {"FOV=25"},
     [](const Run& run) {
         const StoreRecord& a = run.after->store;
         EXPECT_EQ(a.CameraFOV, 25.0f);
         // The range of 12.5 and the limit of 60 are replaced by 0 once a navigation pod is stored
         // with an edit. The search view and the node name are kept from the record instead.
         EXPECT_EQ(a.SeekerRange, 0.0f);
         EXPECT_EQ(a.SeekerGimbleLimit, 0.0f);
         // Of the six bits set up, the two gate bits, the nose index and the dual field of view
         // go. The two that have a box for this type remain.
         EXPECT_EQ(a.EODisplayFlags, kEoBypassTvFilter | kEoInfrared);
         EXPECT_EQ(a.SearchFOV, run.before->store.SearchFOV);
         EXPECT_EQ(FieldText(a.SeekerNodeName), u"harrow_seeker");
     }},
    {"DataLinkWithDualFovStoresTheSearchView",
     StoreOfType<6>,
     {"Store Type=5", "Dual FOV=1", "Search FOV=4", "Search Texture=link_search", "Tracking Gate Display=1",
      "Gimble Angle Display=1", "Seeker Range (km)=20", "IR Image=0"},
     [](const Run& run) {
         const StoreRecord& a = run.after->store;
         // The flags are built from the controls, not merged into the old ones: entry 1 in each
         // list gives the crosshair and the pointing cross, the TV filter box is still checked
         // from opening, and the infrared bit goes with its box. The old corner, line and nose
         // index bits do not survive.
         EXPECT_EQ(a.EODisplayFlags,
                   kEoDualFov | kEoGateCrosshair | kEoGimbalPointingCross | kEoBypassTvFilter);
         EXPECT_EQ(a.SearchFOV, 4.0f);
         EXPECT_EQ(FieldText(a.SearchTexture), u"link_search");
         EXPECT_EQ(a.SeekerRange, 20.0f);
     }},
    {"ADesignatorWithoutDualFovKeepsTheSearchFields",
     [](WeaponRecord& r) {
         Store(r);
         // Removed after Store, so the dialog already opens with the box clear and no action has
         // to clear it.
         r.store.EODisplayFlags &= ~kEoDualFov;
     },
     {"Seeker Node Name=nose"},
     [](const Run& run) {
         const StoreRecord& a = run.after->store;
         EXPECT_EQ(a.EODisplayFlags & kEoDualFov, 0u);
         // An exact comparison: the field keeps 6.789012, where a value read back from the box
         // would be 6.78901.
         EXPECT_EQ(a.SearchFOV, run.before->store.SearchFOV);
         EXPECT_EQ(FieldText(a.SearchTexture), u"harrow_search");
         EXPECT_EQ(FieldText(a.SeekerNodeName), u"nose");
         // This field does pass through its box, and 12.5 survives the six digit text exactly.
         EXPECT_EQ(a.SeekerRange, 12.5f) << "left as shown";
     }},
    {"ADecoyDispenserStoresItsCountsAndLeavesTheRest",
     StoreOfType<3>,
     {"Num Chaff=32767", "Num Flares=-32768", "1237=2"},
     [](const Run& run) {
         const StoreRecord& a = run.after->store;
         EXPECT_FALSE(run.refused);
         // 32767 and -32768 are the two ends of the 16-bit range, so both must be accepted.
         EXPECT_EQ(a.NumChaff, 32767);
         EXPECT_EQ(a.NumFlare, -32768);
         // The last action addresses its control by number instead of by label. It changes the
         // third component from 0 to 2, and the other two are stored as they were shown.
         EXPECT_EQ(a.EjectVelocity, (Vector3{0.0f, -5.0f, 2.0f}));
         EXPECT_EQ(a.EODisplayFlags, 0u);
         // A dispenser does not store the jammer boxes, so both flags stay, unlike in the
         // designator turned jammer above.
         EXPECT_EQ(a.JammerFlags, run.before->store.JammerFlags);
         ExpectSensorFieldsKept(run);
     }},
    {"TheSensorTextsAreCutToTheirFields",
     StoreOfType<7>,
     {"TV Display Sight Texture=" + std::string(64, 's')},
     [](const Run& run) {
         // Of 64 characters typed, 63 are stored. An overlong text is shortened and does not make
         // OK fail.
         EXPECT_EQ(FieldText(run.after->store.SightTexture), std::u16string(63, u's'));
         EXPECT_EQ(run.after->common.StationClass, kStationRCN);
     }},

    // ---- OK refused ----
    {"AChaffCountBeyond16BitsIsRefused",
     StoreOfType<3>,
     {"Num Chaff=40000"},
     [](const Run& run) {
         // 40000 is a valid 32-bit integer, so the refusal comes from the narrower range of the
         // field. The error also names the box at fault.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kNumChaffBox}));
         // Nothing may be stored when one box is refused, including the boxes that were read
         // without trouble.
         EXPECT_TRUE(run.Unchanged());
     }},
    {"AFlareCountBelow16BitsIsRefused",
     StoreOfType<3>,
     {"Num Flares=-32769"},
     [](const Run& run) {
         // One below the lowest 16-bit value; -32768 itself is accepted in the dispenser case
         // above.
         EXPECT_EQ(run.refused, (TransferError{kEnterInteger16, kNumFlaresBox}));
     }},
    {"NotANumberInAFrequencyIsRefused",
     StoreOfType<0>,
     {"Max Freq (Ghz)=high"},
     [](const Run& run) {
         // A box for a fractional value reports a different message from the 16-bit count boxes.
         EXPECT_EQ(run.refused, (TransferError{kEnterNumber, kStoreMaxFreqBox}));
         EXPECT_TRUE(run.Unchanged());
     }},
};

class StoreDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StoreDialogTest, Case) {
    RunCase(kTypeStore, GetParam());
}

// The suffixes CaseName returns must be unique and made of letters, digits or underscores, as
// googletest requires.
INSTANTIATE_TEST_SUITE_P(Store, StoreDialogTest, ::testing::ValuesIn(kCases), CaseName);

// Which groups each store type enables: the jammers their ECM data, the dispenser its decoys, every
// sensor pod its camera, and only the two pods with a seeker the seeker controls.
TEST(StoreDialogEnablingTest, EachTypeEnablesItsKindOfControls) {
    struct Expected {
        bool jammer, dispenser, sensor, seeker;
    };
    // Indexed by store type: 0 to 2 are jammers, 3 is the dispenser, 4 and 5 are sensor pods with
    // a seeker, and 6 and 7 are sensor pods without one. A new type needs a row here and a higher
    // loop bound.
    constexpr Expected kByType[] = {
        {true, false, false, false}, {true, false, false, false}, {true, false, false, false},
        {false, true, false, false}, {false, false, true, true},  {false, false, true, true},
        {false, false, true, false}, {false, false, true, false},
    };
    // One dialog goes through all the types in turn, so each step also checks that the groups of
    // the previous type are switched off again, such as the decoys when 3 gives way to 4.
    StoreDialog dialog;
    dialog.SetNewWeaponValues();
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE("store type " + std::to_string(type));
        ASSERT_TRUE(ApplyAction(dialog, {"Store Type", std::to_string(type)}).Ok());
        const Enabling enabled = dialog.Enabled();
        const Expected& e = kByType[type];
        for (const ControlId id : kJammerControls)
            EXPECT_EQ(enabled.IsEnabled(id), e.jammer) << id;
        for (const ControlId id : kDispenserControls)
            EXPECT_EQ(enabled.IsEnabled(id), e.dispenser) << id;
        for (const ControlId id : kSensorControls)
            EXPECT_EQ(enabled.IsEnabled(id), e.sensor) << id;
        for (const ControlId id : kSeekerControls)
            EXPECT_EQ(enabled.IsEnabled(id), e.seeker) << id;
        // The type list has to stay enabled for every type, or the user could not switch to
        // another kind.
        EXPECT_TRUE(enabled.IsEnabled(kStoreTypeList));
    }
}

// A new store, stored as the noise jammer it opens as without touching a box, can jam CW radars.
TEST(StoreDialogActionTest, ANewJammerCanJamCw) {
    WeaponList list;
    const std::string actions[] = {"Type=Harrow Jammer"};
    ASSERT_TRUE(NewWeapon(list, "Misc. Store", actions).Ok());
    // Stops the test here if nothing was added, before At(0) is used.
    ASSERT_EQ(list.Count(), 1);
    const WeaponRecord& store = list.At(0);
    EXPECT_EQ(store.store.StoreType, 0);
    // The one action sets the name, so this flag comes from the starting state of the boxes. The
    // RWR flag is not set.
    EXPECT_EQ(store.store.JammerFlags, kJamCanJamCW);
    EXPECT_EQ(store.common.WeaponDataType, kTypeStore);
    EXPECT_EQ(store.common.StationClass, kStationEP);
}

} // namespace
