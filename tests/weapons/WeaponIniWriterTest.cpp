/*
 * The tests save weapon records as INI text in temporary folders and check both the raw keys and
 * what the reader makes of them. For single weapons, Named builds a record, the test sets the
 * fields it cares about, and WrittenWeapon saves the record and opens the file for queries on
 * section WeaponData001. Tests on write modes, line breaks and failures call WriteWeaponList
 * directly, where 1 means success and 0 failure.
 */
#include "weapons/WeaponIniWriter.h"

#include "WeaponIniFixtures.h"
#include "ini/IniFile.h"
#include "platform/TextEncoding.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniReader.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sv2::weapons;
using sv2::weapons::testing::FileBytes;
using sv2::weapons::testing::KeyNames;
using sv2::weapons::testing::TempFolder;

// Derived values are computed here, before a test sets more fields. This helper does not derive
// them again, so a test that changes an input field later keeps the earlier derived values in its
// record.
std::unique_ptr<WeaponRecord> Named(std::int32_t type, const char16_t* name) {
    auto r = NewRecord(type);
    SetFieldText(r->common.TypeName, name);
    DeriveValues(*r);
    return r;
}

// Writes a one-weapon list file and opens it for inspection.
class WrittenWeapon {
public:
    // Takes over the record, since the list owns what is appended. The check is an EXPECT because
    // the fatal ASSERT forms cannot be used in a constructor, so after a failed write the test
    // goes on and its later checks fail too.
    explicit WrittenWeapon(std::unique_ptr<WeaponRecord> record) {
        m_list.Append(std::move(record));
        EXPECT_EQ(WriteWeaponList(m_folder.Internal("W.ini"), m_list, kWriteIniOnly), 1);
        m_doc.Open(Path());
    }
    ~WrittenWeapon() { m_doc.Close(); }

    // The writer was given "W.ini" but names its text file with an upper-case extension, which
    // matters on a file system that tells case apart.
    [[nodiscard]] std::u16string Path() const { return m_folder.Internal("W.INI"); }
    sv2::ini::IniFile& Doc() { return m_doc; }
    // Tells a missing key from one with an empty value. Text gives an empty string for both, so
    // tests that care about the difference need this as well.
    [[nodiscard]] bool Has(std::u16string_view key) { return m_doc.HasKey(u"WeaponData001", key) == 1; }
    [[nodiscard]] std::u16string Text(std::u16string_view key) {
        return m_doc.GetString(u"WeaponData001", key);
    }
    // Reads the names from the file itself, in file order, so comparing two results also compares
    // the order of the keys.
    [[nodiscard]] std::vector<std::u16string> Keys() const { return KeyNames(Path(), u"WeaponData001"); }
    // The list after the save, for checking what writing did to the records in memory.
    WeaponList& List() { return m_list; }

private:
    // Members are destroyed in reverse order, so the folder, declared first, outlives the list and
    // the document that has a file open inside it.
    TempFolder m_folder;
    WeaponList m_list;
    sv2::ini::IniFile m_doc;
};

TEST(WriteWeaponListTest, ReleaseAnimationNoneIsWrittenAsMinusOneAlone) {
    auto missile = Named(kTypeMissile, u"M");
    // With an ID of -1 the time of 2.5 set below is dropped: the writer leaves out the time and
    // delay keys. The ID does not go through the one-based shift either, which would have turned
    // -1 into 0.
    missile->Guided().ReleaseAnimationID = -1;
    missile->Guided().ReleaseAnimationTime = 2.5f;
    WrittenWeapon w(std::move(missile));
    EXPECT_EQ(w.Text(u"ReleaseAnimationID"), u"-1");
    EXPECT_FALSE(w.Has(u"ReleaseAnimationTime"));
    EXPECT_FALSE(w.Has(u"ReleaseAnimationDelay"));

    auto bomb = Named(kTypeBomb, u"B");
    bomb->Guided().ReleaseAnimationID = 2;
    bomb->Guided().ReleaseAnimationTime = 2.5f;
    WrittenWeapon b(std::move(bomb));
    EXPECT_EQ(b.Text(u"ReleaseAnimationID"), u"3"); // one-based in the file
    EXPECT_EQ(b.Text(u"ReleaseAnimationTime"), u"2.500000");
}

// One record field goes out under two keys: CLmax for missiles and LiftDragRatio for bombs. The
// reader has to choose by type in the same way, or the value is lost on the way back.
TEST(WriteWeaponListTest, MissileLiftValueIsWrittenAsCLmaxAndReadBack) {
    auto missile = Named(kTypeMissile, u"M");
    missile->Guided().LiftDragRatio = 22.5f;
    WrittenWeapon w(std::move(missile));
    EXPECT_EQ(w.Text(u"CLmax"), u"22.500000");
    EXPECT_FALSE(w.Has(u"LiftDragRatio"));
    // The section number is one-based, so 1 reads WeaponData001. Exact comparison works because
    // 22.5 has an exact float form and survives six decimals.
    auto back = ReadWeapon(w.Doc(), 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Guided().LiftDragRatio, 22.5f);

    auto bomb = Named(kTypeBomb, u"B");
    bomb->Guided().LiftDragRatio = 6.5f;
    WrittenWeapon b(std::move(bomb));
    EXPECT_EQ(b.Text(u"LiftDragRatio"), u"6.500000");
    EXPECT_FALSE(b.Has(u"CLmax"));
    EXPECT_FALSE(b.Has(u"MinFreq")); // bombs read them back as 1 and 20
    EXPECT_FALSE(b.Has(u"MaxFreq"));
}

TEST(WriteWeaponListTest, DualModeJammerIsADeceptiveJammerWithDualMode) {
    struct Case {
        std::int32_t code;
        const char16_t* storeType;
        bool dualMode;
    };
    // Codes above 2 are written one lower, because 2 shares the file's type 1 and is told apart by
    // DualMode. So 3 becomes "2" and 7 becomes "6", while 2 becomes "1" plus DualMode "1". Reading
    // must undo this: type 1 with DualMode gives 2 again, without it 1.
    const Case cases[] = {
        {0, u"0", false}, {1, u"1", false}, {2, u"1", true}, {3, u"2", false}, {7, u"6", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto store = Named(kTypeStore, u"S");
        store->store.StoreType = c.code;
        WrittenWeapon w(std::move(store));
        EXPECT_EQ(w.Text(u"StoreType"), c.storeType);
        EXPECT_EQ(w.Text(u"DualMode"), c.dualMode ? u"1" : u""); // absent unless dual-mode
        EXPECT_EQ(w.Has(u"DualMode"), c.dualMode);
        auto back = ReadWeapon(w.Doc(), 1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->store.StoreType, c.code);
    }
}

TEST(WriteWeaponListTest, CameraStoresGainTheCameraBitInFileAndRecord) {
    auto store = Named(kTypeStore, u"Pod");
    // Store type 7 gets bit 0x10000000 added to its flags. That bit is 268435456, so with the 0x1
    // set here the file shows 268435457. After the save the record in the list holds the same sum,
    // so saving can change the caller's data.
    store->store.StoreType = 7;
    store->store.EODisplayFlags = 0x1;
    WrittenWeapon w(std::move(store));
    EXPECT_EQ(w.Text(u"EODisplayFlags"), u"268435457");
    EXPECT_EQ(w.List().First()->store.EODisplayFlags, 0x10000001u);
}

TEST(WriteWeaponListTest, NationListAndRackTypeTexts) {
    auto any = Named(kTypeFuelTank, u"T");
    // All bits set is written as a key with an empty value, hence the separate check that the key
    // exists. It does not survive a round trip: the empty value reads back as 0.
    any->common.AttachmentType = 0xFFFFFFFFu;
    WrittenWeapon a(std::move(any));
    EXPECT_TRUE(a.Has(u"AttachmentType"));
    EXPECT_EQ(a.Text(u"AttachmentType"), u"");
    EXPECT_EQ(ReadWeapon(a.Doc(), 1)->common.AttachmentType, 0u);

    auto two = Named(kTypeFuelTank, u"T");
    // 0x5 has bits 0 and 2 set, which gives two names joined by a comma with no blank.
    two->common.AttachmentType = 0x5;
    WrittenWeapon t(std::move(two));
    EXPECT_EQ(t.Text(u"AttachmentType"), u"NATO,USAF");

    auto rack = Named(kTypeRack, u"R");
    // A station class of 0 has no rack type text, so that key is left out while the rest of the
    // rack keys still follow.
    rack->common.StationClass = 0;
    WrittenWeapon r(std::move(rack));
    EXPECT_FALSE(r.Has(u"WeaponsRackType"));
    EXPECT_TRUE(r.Has(u"NumWeapons"));
}

// Whole key lists are compared, so a key that is missing, added or out of place fails the test. A
// new key in the writer needs its place in these lists.
TEST(WriteWeaponListTest, KeysOfEachTypeInTheirOrder) {
    const std::vector<std::u16string> common = {u"TypeName",
                                                u"FullName",
                                                u"ModelName",
                                                u"Mass",
                                                u"Diameter",
                                                u"Length",
                                                u"SubsonicDragCoeff",
                                                u"SupersonicDragCoeff",
                                                u"AttachmentType",
                                                u"SpecificStationCode",
                                                u"NationName",
                                                u"StartYear",
                                                u"EndYear",
                                                u"Availability",
                                                u"BaseQuantity",
                                                u"Exported",
                                                u"ExportStartYear",
                                                u"ExportEndYear",
                                                u"ExportAvailability",
                                                u"WeaponDataType"};
    // Bombs, missiles and cruise missiles share this block, but each has its own keys before and
    // after it.
    const std::vector<std::u16string> guidance = {
        u"WarheadType",       u"Explosives",        u"FusingDistance",    u"ClusterBomblets",
        u"ClusterDispersion", u"GuidanceType",      u"Accuracy",          u"MaxTurnRate",
        u"MaxLaunchG",        u"LockonChance",      u"LaunchReliability", u"ArmingTime",
        u"SeekerFOV",         u"SeekerGimbleLimit", u"SeekerTrackRate",   u"SeekerRange"};
    const std::vector<std::u16string> motorNames = {
        u"BoosterEffectName", u"BoosterSoundName",   u"BoosterNodeName",     u"BoosterPosition",
        u"SustainerDuration", u"SustainerAccel",     u"SustainerEffectName", u"SustainerSoundName",
        u"SustainerPosition", u"InFlightEffectName", u"InFlightSoundName"};
    // Flattens the shared blocks and the short lists given in place into one expected order.
    auto join = [](std::initializer_list<std::vector<std::u16string>> parts) {
        std::vector<std::u16string> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // All three keys are expected because the records below do not have an ID of -1, which would
    // leave the first key alone.
    const std::vector<std::u16string> releaseAnimation = {u"ReleaseAnimationID", u"ReleaseAnimationTime",
                                                          u"ReleaseAnimationDelay"};

    auto bomb = Named(kTypeBomb, u"B");
    // The temporary lives until the end of the full expression, so its folder still exists while
    // Keys reads the file.
    EXPECT_EQ(WrittenWeapon(std::move(bomb)).Keys(),
              join({common,
                    {u"RailLaunched", u"Retarded", u"FinStabilized", u"SpinStabilized", u"EffectClassName",
                     u"DragAreaMultiplier"},
                    guidance,
                    {u"LiftDragRatio"},
                    releaseAnimation,
                    {u"EODisplayFlags", u"CEP"}}));

    auto missile = Named(kTypeMissile, u"M"); // guidance 0: "AirToAir" is written
    EXPECT_EQ(
        WrittenWeapon(std::move(missile)).Keys(),
        join({common,
              {u"RailLaunched", u"RocketPod", u"AirToAir", u"Retarded", u"FinStabilized", u"SpinStabilized",
               u"HasGrowl", u"EffectClassName", u"ReleaseDelay"},
              guidance,
              {u"CLmax", u"MinFreq", u"MaxFreq", u"MinLaunchRange", u"MaxLaunchRange", u"Duration",
               u"CounterCountermeasure", u"NoiseRejection", u"CapabilityFlags", u"LoftAngle", u"DescentAngle",
               u"MaxLoftAltitude", u"BoosterStart", u"BoosterDuration", u"BoosterAccel"},
              motorNames,
              releaseAnimation,
              {u"EODisplayFlags", u"CEP"}}));

    auto guided = Named(kTypeMissile, u"M");
    // Guidance 4 drops the AirToAir key, which guidance 0 above does write.
    guided->Guided().GuidanceType = 4;
    WrittenWeapon g(std::move(guided));
    EXPECT_FALSE(g.Has(u"AirToAir"));

    auto cruise = Named(kTypeCruiseMissile, u"C");
    WrittenWeapon c(std::move(cruise));
    EXPECT_EQ(c.Keys(),
              join({common,
                    {u"FinStabilized", u"EffectClassName", u"ReleaseDelay"},
                    guidance,
                    {u"CLmax", u"MinLaunchRange", u"MaxLaunchRange", u"Duration", u"CapabilityFlags",
                     u"LoftAngle", u"MaxLoftAltitude", u"StartDecentRange", u"DescentAngle",
                     u"MinimumAltitude", u"BoosterStart", u"BoosterDuration", u"BoosterAccel"},
                    motorNames,
                    releaseAnimation,
                    {u"CEP", u"IsDecoy", u"JammerStrength"}}));
    EXPECT_EQ(c.Text(u"FinStabilized"), u"TRUE");

    auto pod = Named(kTypeRocketPod, u"P");
    // The number of rockets sets how many position keys follow, counted from 01: two rockets give
    // Rocket01Position and Rocket02Position.
    pod->rocketPod.NumRockets = 2;
    EXPECT_EQ(WrittenWeapon(std::move(pod)).Keys(),
              join({common,
                    {u"RailLaunched", u"RocketTypeName", u"NumRockets", u"ROF", u"FireEffectName",
                     u"FireEffectTime", u"FrontCoverNodeName", u"RearCoverNodeName", u"ShowRockets",
                     u"MirrorOffset", u"MaxFuelAmount", u"Rocket01Position", u"Rocket02Position"}}));

    auto gun = Named(kTypeGunPod, u"G");
    EXPECT_EQ(WrittenWeapon(std::move(gun)).Keys(),
              join({common,
                    {u"GunTypeName", u"MaxRounds", u"MuzzlePosition", u"LightPosition", u"AimDirection",
                     u"EjectShells"}}));

    auto tank = Named(kTypeFuelTank, u"T");
    tank->fuelTank.Asymmetrical = 1;
    EXPECT_EQ(WrittenWeapon(std::move(tank)).Keys(),
              join({common, {u"MaxFuelAmount", u"Asymmetrical", u"RightModelName", u"HideStationPylon"}}));

    auto rack = Named(kTypeRack, u"R");
    // A station class other than 0 is needed here for WeaponsRackType to appear. One weapon gives
    // one pair of attachment position and angle keys.
    rack->common.StationClass = 1;
    rack->rack.NumWeapons = 1;
    EXPECT_EQ(WrittenWeapon(std::move(rack)).Keys(),
              join({common,
                    {u"WeaponsRackType", u"NumWeapons", u"LoadLimit", u"DiameterLimit", u"LengthLimit",
                     u"MaxFuelAmount", u"Attachment01Position", u"Attachment01Angle", u"Asymmetrical",
                     u"AttachAtZero", u"HideStationPylon"}}));

    auto laser = Named(kTypeStore, u"L");
    laser->store.StoreType = 4;
    laser->store.EODisplayFlags = kEoDualFov;
    EXPECT_EQ(WrittenWeapon(std::move(laser)).Keys(),
              join({common,
                    {u"StoreType", u"CameraFOV", u"CameraPosition", u"CameraYaw", u"CameraPitch",
                     u"CameraRoll", u"SightTexture", u"EODisplayFlags", u"SeekerRange", u"SeekerGimbleLimit",
                     u"SeekerNodeName", u"SearchFOV", u"SearchTexture"}}));
}

TEST(WriteWeaponListTest, ModesWriteTheirFilesAndSectionsFollowListOrder) {
    struct Case {
        int mode;
        bool dat;
        bool ini;
    };
    for (const Case& c : {Case{kWriteBoth, true, true}, Case{kWriteIniOnly, false, true},
                          Case{kWriteBinaryOnly, true, false}}) {
        SCOPED_TRACE(c.mode);
        TempFolder folder;
        WeaponList list;
        // The names are in reverse alphabetical order, so a writer that sorted its sections would
        // fail the read-back below.
        list.Append(Named(kTypeGunPod, u"zulu"));
        list.Append(Named(kTypeBomb, u"alpha"));
        // The extension passed in does not choose the format. The mode does, and List.txt becomes
        // List.dat, List.INI or both.
        EXPECT_EQ(WriteWeaponList(folder.Internal("List.txt"), list, c.mode), 1);
        EXPECT_EQ(list.CurrentIndex(), -1);
        EXPECT_EQ(std::filesystem::exists(folder.Host("List.dat")), c.dat);
        EXPECT_EQ(std::filesystem::exists(folder.Host("List.INI")), c.ini);
        if (c.ini) {
            WeaponList read;
            ASSERT_EQ(ReadWeaponList(read, folder.Internal("List.INI")), 1);
            ASSERT_EQ(read.Count(), 2);
            EXPECT_EQ(FieldText(read.Seek(0)->common.TypeName), u"zulu");
            EXPECT_EQ(FieldText(read.Seek(1)->common.TypeName), u"alpha");
        }
    }
    TempFolder folder;
    WeaponList list;
    // A mode other than the three above is refused before anything reaches the disk.
    EXPECT_EQ(WriteWeaponList(folder.Internal("List.ini"), list, 3), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Host()));
}

TEST(WriteWeaponListTest, LineBreaksInTextsCannotAddKeysOrWeapons) {
    // Texts from a binary list file are not checked: each of these tries to start a key or a
    // section of its own. Every line break (CR LF, CR, LF) comes back as one blank; a leading one
    // is trimmed away like any blank before a value.
    struct Case {
        std::u16string_view fullName;
        std::u16string_view readBack;
    };
    // In the last case LF CR is two breaks, since only CR LF counts as a pair, so two blanks stay
    // between the words. The two CR LF pairs at the end become blanks that are trimmed away.
    const Case cases[] = {
        {u"A\r\nB", u"A B"},
        {u"\nMass=1", u"Mass=1"},
        {u"x\r[Sec]", u"x [Sec]"},
        {u"Tank\r\nMass=9\r\n[WeaponData002]\nWeaponDataType=0",
         u"Tank Mass=9 [WeaponData002] WeaponDataType=0"},
        {u"two\n\rbreaks\r\n\r\n", u"two  breaks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sv2::platform::Utf16ToUtf8(c.readBack));
        TempFolder folder;
        WeaponList list;
        auto tank = Named(kTypeFuelTank, u"Tank");
        SetFieldText(tank->common.FullName, c.fullName);
        // Mass and fuel differ from the values the texts try to inject, so a line that got through
        // as a key, such as Mass=9, would show up as a wrong number.
        tank->common.Mass = 5.0f;
        tank->fuelTank.MaxFuelAmount = 800.0f;
        list.Append(std::move(tank));
        ASSERT_EQ(WriteWeaponList(folder.Internal("List.ini"), list, kWriteIniOnly), 1);
        WeaponList plain;
        // The comparison weapon has no full name, mass or fuel set. That is enough because only
        // key names are compared with it, not values.
        plain.Append(Named(kTypeFuelTank, u"Tank"));
        ASSERT_EQ(WriteWeaponList(folder.Internal("Plain.ini"), plain, kWriteIniOnly), 1);

        WeaponList read;
        ASSERT_EQ(ReadWeaponList(read, folder.Internal("List.INI")), 1);
        ASSERT_EQ(read.Count(), 1);
        EXPECT_EQ(FieldText(read.First()->common.FullName), c.readBack);
        EXPECT_EQ(read.First()->common.Mass, 5.0f);
        EXPECT_EQ(read.First()->fuelTank.MaxFuelAmount, 800.0f);
        // One section with exactly the keys of the same weapon without the breaks.
        sv2::ini::IniFile doc;
        ASSERT_EQ(doc.Open(folder.Internal("List.INI")), 1);
        EXPECT_EQ(doc.SectionCount(), 1);
        EXPECT_EQ(KeyNames(folder.Internal("List.INI"), u"WeaponData001"),
                  KeyNames(folder.Internal("Plain.INI"), u"WeaponData001"));
    }
}

TEST(WriteWeaponListTest, EmptyListWritesOnlyTheByteOrderMark) {
    TempFolder folder;
    WeaponList list;
    ASSERT_EQ(WriteWeaponList(folder.Internal("Empty.ini"), list, kWriteIniOnly), 1);
    // FF FE is the UTF-16 little-endian byte order mark. An empty list still counts as a
    // successful save and creates the file.
    EXPECT_EQ(FileBytes(folder.Host("Empty.INI")), (std::vector<unsigned char>{0xFF, 0xFE}));
}

TEST(WriteWeaponListTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    TempFolder folder;
    WeaponList list;
    list.Append(Named(kTypeBomb, u"B"));
    // A folder where the INI file should go: the save cannot replace it.
    std::filesystem::create_directory(folder.Host("Blocked.INI"));
    EXPECT_EQ(WriteWeaponList(folder.Internal("Blocked.ini"), list, kWriteIniOnly), 0);
    // The two files are not written as one unit: the .dat is in place although the call reports
    // failure.
    EXPECT_EQ(WriteWeaponList(folder.Internal("Blocked.ini"), list, kWriteBoth),
              0); // the .dat alone is not enough
    EXPECT_TRUE(std::filesystem::exists(folder.Host("Blocked.dat")));
    // The writer does not create missing folders.
    EXPECT_EQ(WriteWeaponList(folder.Internal("missing\\List.ini"), list, kWriteIniOnly), 0);

    // A list file that exists stays as it was when the new one cannot be written.
    ASSERT_EQ(WriteWeaponList(folder.Internal("Kept.ini"), list, kWriteIniOnly), 1);
    const auto before = FileBytes(folder.Host("Kept.INI"));
    std::filesystem::create_directory(folder.Host("Kept.dat"));
    // Changes the record so that an INI file rewritten by mistake would differ from the bytes
    // saved above.
    list.First()->common.Mass = 99.0f;
    EXPECT_EQ(WriteWeaponList(folder.Internal("Kept.ini"), list, kWriteBinaryOnly), 0);
    EXPECT_EQ(FileBytes(folder.Host("Kept.INI")), before);
}

} // namespace
