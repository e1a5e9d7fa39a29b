/*
 * Checks the reading of weapon records from INI data at three levels: one numbered section of an
 * open document, the run of numbered sections in a file, and a weapon folder whose main file names
 * a data file. Tests of single records fill a document without saving it, while list and folder
 * tests write files to a temporary folder. The comparisons are made on the finished record, after
 * defaults, clamps and derived values, so they depend on the order in which the reader applies
 * them. Folder tests need a started file manager behind gFileManager, which their fixture installs
 * and later replaces with the previous one.
 */
#include "weapons/WeaponIniReader.h"

#include "WeaponIniFixtures.h"
#include "files/FileManager.h"
#include "framework/ServicePointers.h"
#include "ini/IniFile.h"
#include "platform/Deadline.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

namespace {

using namespace sv2::weapons;
using sv2::weapons::testing::Key;
using sv2::weapons::testing::TempFolder;
using sv2::weapons::testing::WriteIni;

// Reads one weapon from a section "WeaponData001" holding the keys (values as text).
std::unique_ptr<WeaponRecord> ReadKeys(std::initializer_list<Key> keys) {
    sv2::ini::IniFile doc;
    doc.Open(u"fixture.ini", 0, 1);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return a record.
    for (const Key& k : keys)
        EXPECT_EQ(doc.SetString(u"WeaponData001", k.name, k.value), 1);
    // Callers inspect the record after the document is closed, so it must hold its own copies of
    // the texts.
    auto record = ReadWeapon(doc, 1);
    doc.Close();
    return record;
}

TEST(ReadWeaponTest, NoRecordWithoutAValidType) {
    // Valid types run from 0 to 7. A missing key counts as no type and not as 0, which would make
    // it a bomb; 8 and -1 lie just outside the range.
    EXPECT_EQ(ReadKeys({{u"TypeName", u"X"}}), nullptr);
    EXPECT_EQ(ReadKeys({{u"WeaponDataType", u"8"}}), nullptr);
    EXPECT_EQ(ReadKeys({{u"WeaponDataType", u"-1"}}), nullptr);
    EXPECT_NE(ReadKeys({{u"WeaponDataType", u"6"}}), nullptr);
}

TEST(ReadWeaponTest, CruiseMissileIsFinStabilizedWhateverItsFileSays) {
    // Both stabilization keys contradict what the type demands, so the test fails if the flags are
    // merely defaulted and the file is allowed to override them.
    auto r = ReadKeys({{u"WeaponDataType", u"7"},
                       {u"FinStabilized", u"FALSE"},
                       {u"SpinStabilized", u"TRUE"},
                       {u"GuidanceType", u"8"}});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->common.WeaponDataType, kTypeCruiseMissile);
    EXPECT_NE(r->common.WeaponFlags & kFlagFinStabilized, 0u);
    EXPECT_EQ(r->common.WeaponFlags & kFlagSpinStabilized, 0u);
    EXPECT_EQ(r->common.StationClass, kStationASM);
    // The fin-stabilized factors come from the common step run after the common keys.
    EXPECT_FLOAT_EQ(r->common.StabilityFactor, r->common.DragArea * -2.9f);
}

TEST(ReadWeaponTest, CountsOfRocketsAndRackWeaponsAreClampedToTheirSlots) {
    struct Case {
        const char16_t* value;
        std::int32_t rockets;
        std::int32_t rackWeapons;
    };
    // Negative counts become 0 and large ones stop at 32 rockets or 6 rack weapons. The value 9
    // tells the two limits apart: the pod keeps 9 and the rack gets 6.
    const Case cases[] = {
        {u"-3", 0, 0}, {u"0", 0, 0},   {u"1", 1, 1},   {u"5", 5, 5},   {u"6", 6, 6},
        {u"9", 9, 6},  {u"31", 31, 6}, {u"32", 32, 6}, {u"40", 32, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)));
        // Keys are numbered from 1 and slots from 0, so Rocket32Position belongs to slot 31. With
        // a count of 31 the key is present but skipped, and z stays 0.
        auto pod =
            ReadKeys({{u"WeaponDataType", u"2"}, {u"NumRockets", c.value}, {u"Rocket32Position", u"1,2,3"}});
        ASSERT_NE(pod, nullptr);
        EXPECT_EQ(pod->rocketPod.NumRockets, c.rockets);
        // The last slot is read only when the clamped count reaches it.
        EXPECT_EQ(pod->rocketPod.RocketPosition[31].z, c.rockets == 32 ? 3.0f : 0.0f);

        auto rack = ReadKeys(
            {{u"WeaponDataType", u"6"}, {u"NumWeapons", c.value}, {u"Attachment01Position", u"4,5,6"}});
        ASSERT_NE(rack, nullptr);
        // The same rule seen from the low end: with a count of 0 or -3 even the first attachment's
        // key is left unread and x stays 0.
        EXPECT_EQ(rack->rack.NumWeapons, c.rackWeapons);
        EXPECT_EQ(rack->rack.AttachmentPosition[0].x, c.rackWeapons > 0 ? 4.0f : 0.0f);
    }
}

TEST(ReadWeaponTest, StoreCodeFromStoreTypeAndDualMode) {
    struct Case {
        const char16_t* storeType;
        const char16_t* dualMode; // null: no key
        std::int32_t code;
    };
    // INI types 0 and 1 become code 2 when DualMode is exactly 1; a DualMode of 2 leaves type 1 as
    // code 1. Types from 2 up are stored one higher and ignore DualMode, so 2 gives 3 either way.
    // A negative type is kept as it is.
    const Case cases[] = {
        {u"0", nullptr, 0}, {u"1", nullptr, 1}, {u"1", u"1", 2},    {u"0", u"1", 2},    {u"1", u"2", 1},
        {u"2", nullptr, 3}, {u"2", u"1", 3},    {u"3", nullptr, 4}, {u"6", nullptr, 7}, {u"-2", u"1", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storeType, c.storeType + std::char_traits<char16_t>::length(c.storeType)));
        // The key is left out when there is no value, because a missing key is a case of its own
        // and differs from an empty one.
        auto r =
            c.dualMode
                ? ReadKeys(
                      {{u"WeaponDataType", u"4"}, {u"StoreType", c.storeType}, {u"DualMode", c.dualMode}})
                : ReadKeys({{u"WeaponDataType", u"4"}, {u"StoreType", c.storeType}});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->store.StoreType, c.code);
        // The handle starts at -1, not at the zero a cleared record would hold.
        EXPECT_EQ(r->store.SeekerNodeHandle, -1);
    }
}

TEST(ReadWeaponTest, JammerDefaultsAndKeysOfOtherStoreCodesIgnored) {
    auto jammer = ReadKeys({{u"WeaponDataType", u"4"}, {u"StoreType", u"0"}, {u"NumChaff", u"30"}});
    ASSERT_NE(jammer, nullptr);
    // Neither frequency key is given, so 1 and 20 are the defaults for this store type.
    EXPECT_EQ(jammer->store.MinFreq, 1.0f);
    EXPECT_EQ(jammer->store.MaxFreq, 20.0f);
    EXPECT_EQ(jammer->store.JammerFlags, kJamCanJamCW); // CanJamCW defaults to TRUE
    // The file says 30, but the key is not read for store type 0 and the field stays 0.
    EXPECT_EQ(jammer->store.NumChaff, 0);

    // This record and the next get the same display flags, SearchFOV and SeekerRange, so the store
    // type decides the difference: INI type 3, held as code 4, keeps 2.5 and 9000, while type 6
    // leaves both at 0.
    auto camera = ReadKeys({{u"WeaponDataType", u"4"},
                            {u"StoreType", u"3"},
                            {u"EODisplayFlags", u"262144"}, // dual field of view
                            {u"SearchFOV", u"2.5"},
                            {u"SeekerRange", u"9000"}});
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->store.StoreType, 4);
    EXPECT_EQ(camera->store.SearchFOV, 2.5f);
    EXPECT_EQ(camera->store.SeekerRange, 9000.0f);

    auto recon = ReadKeys({{u"WeaponDataType", u"4"},
                           {u"StoreType", u"6"},
                           {u"EODisplayFlags", u"262144"},
                           {u"SearchFOV", u"2.5"},
                           {u"SeekerRange", u"9000"},
                           {u"CameraFOV", u"30"}});
    ASSERT_NE(recon, nullptr);
    EXPECT_EQ(recon->store.CameraFOV, 30.0f);
    EXPECT_EQ(recon->store.SearchFOV, 0.0f); // seeker keys are for laser designators and data links
    EXPECT_EQ(recon->store.SeekerRange, 0.0f);
}

TEST(ReadWeaponTest, ExportKeysCountOnlyForExportedWeapons) {
    // All three export keys hold values here, yet the fields stay 0. That includes the end year,
    // which would otherwise fall back to EndYear.
    auto notExported = ReadKeys({{u"WeaponDataType", u"5"},
                                 {u"EndYear", u"1990"},
                                 {u"Exported", u"FALSE"},
                                 {u"ExportStartYear", u"1970"},
                                 {u"ExportEndYear", u"1980"},
                                 {u"ExportAvailability", u"3"}});
    ASSERT_NE(notExported, nullptr);
    EXPECT_EQ(notExported->common.Exported, 0);
    EXPECT_EQ(notExported->common.ExportStartYear, 0);
    EXPECT_EQ(notExported->common.ExportEndYear, 0);
    EXPECT_EQ(notExported->common.ExportAvailability, 0);

    // ExportEndYear is left out on purpose, to show the fallback to 1990.
    auto exported = ReadKeys({{u"WeaponDataType", u"5"},
                              {u"EndYear", u"1990"},
                              {u"Exported", u"TRUE"},
                              {u"ExportStartYear", u"1970"},
                              {u"ExportAvailability", u"3"}});
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->common.Exported, 1);
    EXPECT_EQ(exported->common.ExportStartYear, 1970);
    EXPECT_EQ(exported->common.ExportEndYear, 1990); // defaults to EndYear
    EXPECT_EQ(exported->common.ExportAvailability, 3);
}

TEST(ReadWeaponTest, LiftValueOfMissilesComesFromCLmaxWhenPresent) {
    struct Case {
        const char16_t* type;
        const char16_t* clmax;    // null: no key
        const char16_t* liftDrag; // null: no key
        float expected;
    };
    // Types 1 and 7 take CLmax first, then LiftDragRatio, then 14, and all three land in the
    // LiftDragRatio field. With 22.5 and 9 both given, 22.5 wins. Type 0 ignores CLmax and falls
    // back to 4.
    const Case cases[] = {
        {u"1", u"22.5", nullptr, 22.5f}, // what the writer saves comes back
        {u"1", u"22.5", u"9", 22.5f},
        {u"1", nullptr, u"9", 9.0f},
        {u"1", nullptr, nullptr, 14.0f},
        {u"7", u"3.25", nullptr, 3.25f},
        {u"7", nullptr, nullptr, 14.0f},
        {u"0", u"22.5", nullptr, 4.0f}, // bombs keep their lift-drag ratio under its own name
        {u"0", u"22.5", u"6", 6.0f},
    };
    for (const Case& c : cases) {
        // The document is built here and not through ReadKeys because either of two keys may be
        // missing, which a fixed list of keys cannot express.
        sv2::ini::IniFile doc;
        doc.Open(u"fixture.ini", 0, 1);
        doc.SetString(u"WeaponData001", u"WeaponDataType", c.type);
        if (c.clmax)
            doc.SetString(u"WeaponData001", u"CLmax", c.clmax);
        if (c.liftDrag)
            doc.SetString(u"WeaponData001", u"LiftDragRatio", c.liftDrag);
        auto r = ReadWeapon(doc, 1);
        doc.Close();
        ASSERT_NE(r, nullptr);
        // The type is narrowed to char for the message because a char16_t does not print as a
        // character on a narrow stream. This works because each type text is a single ASCII digit.
        EXPECT_EQ(r->Guided().LiftDragRatio, c.expected)
            << "type " << char(c.type[0]) << (c.clmax ? " CLmax" : "")
            << (c.liftDrag ? " LiftDragRatio" : "");
    }
}

TEST(ReadWeaponTest, SustainerKeysNeedTheSustainerCapability) {
    // The three reads share these keys and differ in CapabilityFlags. The bit that matters is
    // 0x10000000: 0x1 lacks it and 0x10000001 has it.
    const Key common[] = {{u"WeaponDataType", u"1"},
                          {u"BoosterPosition", u"1,2,3"},
                          {u"SustainerDuration", u"12.5"},
                          {u"SustainerEffectName", u"smoke"},
                          {u"SustainerPosition", u"7,8,9"}};
    auto without =
        ReadKeys({common[0], common[1], common[2], common[3], common[4], {u"CapabilityFlags", u"0x1"}});
    ASSERT_NE(without, nullptr);
    // The sustainer keys are present but ignored without the capability. Duration and effect stay
    // empty, while the position is not left at zero: it takes the booster's 1,2,3 instead of the
    // 7,8,9 in the file.
    EXPECT_EQ(without->Motor().SustainerDuration, 0.0f);
    EXPECT_EQ(without->Motor().SustainerEffectName[0], u'\0');
    EXPECT_EQ(without->Motor().SustainerPosition.x, 1.0f); // the booster's position
    EXPECT_EQ(without->Motor().SustainerPosition.z, 3.0f);

    auto with = ReadKeys(
        {common[0], common[1], common[2], common[3], common[4], {u"CapabilityFlags", u"0x10000001"}});
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(with->Motor().SustainerDuration, 12.5f);
    EXPECT_EQ(FieldText(with->Motor().SustainerEffectName), u"smoke");
    EXPECT_EQ(with->Motor().SustainerPosition.x, 7.0f);

    // Having the capability does not make the position key compulsory: when it is missing, the
    // booster's position is used here too.
    auto noPosition = ReadKeys({common[0], common[1], {u"CapabilityFlags", u"0x10000000"}});
    ASSERT_NE(noPosition, nullptr);
    EXPECT_EQ(noPosition->Motor().SustainerPosition.y, 2.0f);
}

TEST(ReadWeaponTest, StreamlinedChoosesTheDragDefaultsOfGuidedWeaponsOnly) {
    struct Case {
        const char16_t* type;
        const char16_t* streamlined;
        float subsonic;
        float supersonic;
    };
    // Two independent choices are crossed. The subsonic default is 0.12 for a streamlined weapon
    // of type 0, 1 or 7, and 0.2 otherwise. The supersonic default is the subsonic one times 1.85
    // for types 1 and 7, and times 3.85 for types 0, 2 and 6, so a plain type 1 gets 0.2 * 1.85 =
    // 0.37.
    const Case cases[] = {
        {u"0", u"TRUE", 0.12f, 0.12f * 3.85f}, {u"0", u"FALSE", 0.2f, 0.2f * 3.85f},
        {u"1", u"TRUE", 0.12f, 0.12f * 1.85f}, {u"1", u"FALSE", 0.2f, 0.2f * 1.85f},
        {u"7", u"TRUE", 0.12f, 0.12f * 1.85f}, {u"2", u"TRUE", 0.2f, 0.2f * 3.85f},
        {u"6", u"TRUE", 0.2f, 0.2f * 3.85f},
    };
    for (const Case& c : cases) {
        auto r = ReadKeys({{u"WeaponDataType", c.type}, {u"Streamlined", c.streamlined}});
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->common.SubsonicDragCoeff, c.subsonic) << "type " << char(c.type[0]);
        EXPECT_FLOAT_EQ(r->common.SupersonicDragCoeff, c.supersonic) << "type " << char(c.type[0]);
    }
    // A coefficient given in the file wins over the streamlined default of 0.12.
    auto given =
        ReadKeys({{u"WeaponDataType", u"0"}, {u"Streamlined", u"TRUE"}, {u"SubsonicDragCoeff", u"0.5"}});
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->common.SubsonicDragCoeff, 0.5f);
}

TEST(ReadWeaponTest, BombDefaultsAndRetardedDragArea) {
    auto r = ReadKeys({{u"WeaponDataType", u"0"}, {u"Retarded", u"TRUE"}, {u"Diameter", u"0.5"}});
    ASSERT_NE(r, nullptr);
    const GuidedPart& g = r->Guided();
    EXPECT_EQ(g.LiftDragRatio, 4.0f);
    EXPECT_EQ(g.MinFreq, 1.0f);
    EXPECT_EQ(g.MaxFreq, 20.0f);
    EXPECT_EQ(g.ReleaseAnimationID, -1); // no key: animation 0, i.e. none
    // A diameter of 0.5 gives pi * 0.25 * 0.25 = 0.19635, and the retarded drag area is 8 times
    // that, 1.5708. The checks allow a tolerance because the expected numbers are rounded.
    EXPECT_NEAR(r->common.CrossSectionArea, 0.19635f, 1e-5f);
    EXPECT_NEAR(r->common.DragArea, 1.5708f, 1e-4f); // default multiplier 8
    EXPECT_EQ(r->common.StationClass, kStationBOMB);

    // The multiplier is given but Retarded is not, so the drag area must equal the plain cross
    // section and not 3 times it.
    auto plain = ReadKeys({{u"WeaponDataType", u"0"}, {u"DragAreaMultiplier", u"3"}, {u"Diameter", u"0.5"}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->common.DragArea, plain->common.CrossSectionArea); // only retarded weapons use it
}

TEST(ReadWeaponTest, ReleaseAnimationIdIsStoredZeroBased) {
    struct Case {
        const char16_t* value;
        std::int32_t stored;
    };
    // 0 or less is none, held as -1: the -1 the writer writes for none reads back as -1.
    const Case cases[] = {{u"1", 0}, {u"3", 2}, {u"0", -1}, {u"-1", -1}, {u"-2147483648", -1}};
    // A positive value is stored one lower, so 3 becomes 2. The lowest int has to be caught before
    // that subtraction, because taking 1 from it would overflow.
    for (const Case& c : cases) {
        auto r = ReadKeys({{u"WeaponDataType", u"1"}, {u"ReleaseAnimationID", c.value}});
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Guided().ReleaseAnimationID, c.stored);
    }
}

TEST(ReadWeaponTest, TextsAreCutToTheirFields) {
    const std::u16string longName(70, u'N');
    const std::u16string longCode(20, u'C');
    auto r = ReadKeys({{u"WeaponDataType", u"3"},
                       {u"TypeName", longName},
                       {u"SpecificStationCode", longCode},
                       {u"AttachmentType", u"usaf, RAF ,notanation"},
                       {u"GunTypeName", u"M61"}});
    ASSERT_NE(r, nullptr);
    // Texts that are too long are shortened and the record is still made: 70 characters keep their
    // first 63, and 20 keep their first 15.
    EXPECT_EQ(FieldText(r->common.TypeName), longName.substr(0, 63));
    EXPECT_EQ(FieldText(r->common.SpecificStationCode), longCode.substr(0, 15));
    // The attachment list goes through the nation words: USAF is 0x4, RAF is an alias for 0x20,
    // and the unknown word adds nothing, which makes 0x24.
    EXPECT_EQ(r->common.AttachmentType, 0x24u);
    EXPECT_EQ(FieldText(r->gunPod.GunTypeName), u"M61");
}

TEST(ReadWeaponTest, WeaponDataSectionStandsInForTheFirstNumberedOne) {
    sv2::ini::IniFile doc;
    doc.Open(u"fixture.ini", 0, 1);
    doc.SetString(u"WeaponData001", u"WeaponDataType", u"5");
    doc.SetString(u"WeaponData001", u"TypeName", u"numbered");
    doc.SetString(u"WeaponData", u"WeaponDataType", u"6");
    doc.SetString(u"WeaponData", u"TypeName", u"plain");
    // Both sections exist, and the one without a number wins for weapon 1. Differing types and
    // names show that the record does not come from WeaponData001.
    auto first = ReadWeapon(doc, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FieldText(first->common.TypeName), u"plain");
    doc.SetString(u"WeaponData002", u"WeaponDataType", u"3");
    auto second = ReadWeapon(doc, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->common.WeaponDataType, 3);
    doc.Close();
}

TEST(ReadWeaponListTest, ReadsTheUnbrokenRunOfNumberedSectionsAndAppends) {
    TempFolder folder;
    const std::u16string path = folder.Internal("List.ini");
    // The numbers decide, not the order of the sections in the file nor the case of their names.
    const std::u16string unordered = folder.Internal("Unordered.ini");
    // Section 002 has no type, so it yields no record but does not end the run. The missing 004
    // does, and 005 is left unread.
    WriteIni(path, {{u"WeaponData001", {{u"WeaponDataType", u"0"}, {u"TypeName", u"first"}}},
                    {u"WeaponData002", {{u"TypeName", u"no type"}}},
                    {u"WeaponData003", {{u"WeaponDataType", u"5"}, {u"TypeName", u"third"}}},
                    {u"WeaponData005", {{u"WeaponDataType", u"5"}, {u"TypeName", u"after the gap"}}}});
    // The section named Other has a valid type but no number, so it must not turn into a record.
    WriteIni(unordered, {{u"Other", {{u"WeaponDataType", u"1"}}},
                         {u"weapondata003", {{u"WeaponDataType", u"5"}, {u"TypeName", u"third"}}},
                         {u"WeaponData005", {{u"WeaponDataType", u"5"}, {u"TypeName", u"after the gap"}}},
                         {u"WeaponData001", {{u"WeaponDataType", u"0"}, {u"TypeName", u"first"}}},
                         {u"WeaponData002", {{u"TypeName", u"no type"}}}});
    // Each list starts with one gun pod to show that reading appends: 1 held plus 2 read makes 3,
    // and the new records begin at index 1.
    for (const std::u16string& file : {path, unordered}) {
        WeaponList list;
        list.Append(NewRecord(kTypeGunPod));
        EXPECT_EQ(ReadWeaponList(list, file), 1);
        ASSERT_EQ(list.Count(), 3);
        EXPECT_EQ(list.CurrentIndex(), 2); // the last record appended is current
        EXPECT_EQ(FieldText(list.Seek(1)->common.TypeName), u"first");
        EXPECT_EQ(FieldText(list.Seek(2)->common.TypeName), u"third");
    }
    WeaponList list;
    list.Append(NewRecord(kTypeGunPod));
    EXPECT_EQ(ReadWeaponList(list, path), 1);

    WeaponList empty;
    // The result tells whether the list holds records, not whether the file was read: the same
    // missing file gives 0 for an empty list and 1 for a filled one. Callers that need to know
    // whether anything was added have to compare counts.
    EXPECT_EQ(ReadWeaponList(empty, folder.Internal("missing.ini")), 0);
    EXPECT_EQ(ReadWeaponList(list, folder.Internal("missing.ini")), 1); // the list held records
    EXPECT_EQ(list.Count(), 3);
}

TEST(ReadWeaponListTest, ReadsAnsiText) {
    TempFolder folder;
    {
        // The braces end the stream's life here, which flushes and closes the file before the
        // reader opens it.
        std::ofstream out(folder.Host("Ansi.ini"), std::ios::binary);
        // A lone byte 0xE9 followed by a letter is not valid UTF-8, so the text has to be taken as
        // single-byte characters, where it stands for U+00E9. The blanks around the first equals
        // sign must not become part of the key or the value.
        out << "; a comment\r\n[WeaponData001]\r\nWeaponDataType = 5\r\nFullName=Tank \xe9t\xe9\r\n"
               "MaxFuelAmount=1200.5\r\n";
    }
    WeaponList list;
    ASSERT_EQ(ReadWeaponList(list, folder.Internal("Ansi.ini")), 1);
    EXPECT_EQ(FieldText(list.First()->common.FullName), u"Tank \u00e9t\u00e9");
    EXPECT_EQ(list.First()->fuelTank.MaxFuelAmount, 1200.5f);
}

} // namespace

namespace {

// A running file manager installed for the length of a test. The weapon folders are read by their
// paths: no current directory is involved.
class FolderReading : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion, because gtest runs TearDown even when SetUp fails, and the
        // pointer put back there must be the real previous one and not null.
        m_savedManager = sv2::framework::gFileManager;
        ASSERT_EQ(m_manager.Start(), 1);
        sv2::framework::gFileManager = &m_manager;
    }
    void TearDown() override {
        // The global is put back before the manager stops, so that it does not point to a stopped
        // manager.
        sv2::framework::gFileManager = m_savedManager;
        m_manager.Stop();
    }
    // Makes a weapon folder with its main file and data file; m_folder names it.
    void EnterWeaponFolder(const std::string& folder, const std::string& mainFile,
                           const std::u16string& dataFile,
                           std::initializer_list<sv2::weapons::testing::Section> data) {
        // Host gives the path for the standard library's file calls, Internal the form that
        // IniFile and the weapon readers take. Both name the same folder.
        std::filesystem::create_directories(m_temp.Host(folder));
        WriteIni(m_temp.Internal(folder + "/" + mainFile),
                 {{u"WeaponData", {{u"ObjectDataFile", dataFile}}}});
        // An empty list writes no Data.ini at all, which is how a test gets a main file that
        // points to a missing data file.
        if (data.size() != 0)
            WriteIni(m_temp.Internal(folder + "/Data.ini"), data);
        m_folder = m_temp.Internal(folder);
    }

    TempFolder m_temp;
    std::u16string m_folder;

private:
    sv2::files::fmgFileManagerClass m_manager;
    sv2::files::fmgIFileManagerClass* m_savedManager = nullptr;
};

TEST_F(FolderReading, MainFileNameFollowsTheExtensionRuleAndTheFolderNamesTheWeapon) {
    // The part of the folder name from the dot on gives way to the extension, so "Mk.82" leads to
    // Mk.INI. The data file calls the weapon "Other", which the name passed to the reader must
    // replace.
    EnterWeaponFolder(
        "Mk.82", "Mk.INI", u"Data.ini",
        {{u"WeaponData", {{u"WeaponDataType", u"0"}, {u"TypeName", u"Other"}, {u"Mass", u"241"}}}});
    auto record = ReadWeaponFolder(m_folder, u"Mk.82");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(FieldText(record->common.TypeName), u"Mk.82");
    EXPECT_EQ(record->common.Mass, 241.0f);
    EXPECT_EQ(record->common.StationClass, kStationBOMB); // derived values were computed
}

TEST_F(FolderReading, DataFileMayHoldTheNumberedSection) {
    EnterWeaponFolder("Tank", "Tank.ini", u".\\Data.ini", {{u"WeaponData001", {{u"WeaponDataType", u"5"}}}});
    auto record = ReadWeaponFolder(m_folder, u"Tank");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->common.WeaponDataType, kTypeFuelTank);
    EXPECT_EQ(FieldText(record->common.TypeName), u"Tank");
}

TEST_F(FolderReading, NoWeaponWithoutMainFileOrLoadableData) {
    // The main file of "Mk.82" is Mk.INI: a file named after the whole folder name is not it.
    EnterWeaponFolder("Mk.82", "Mk.82.INI", u"Data.ini", {{u"WeaponData", {{u"WeaponDataType", u"0"}}}});
    EXPECT_EQ(ReadWeaponFolder(m_folder, u"Mk.82"), nullptr);

    // No data is passed, so the main file exists while Missing.ini does not.
    EnterWeaponFolder("NoData", "NoData.INI", u"Missing.ini", {});
    EXPECT_EQ(ReadWeaponFolder(m_folder, u"NoData"), nullptr);

    // Here both files exist and load, and the missing type alone prevents a weapon.
    EnterWeaponFolder("NoType", "NoType.INI", u"Data.ini", {{u"WeaponData", {{u"TypeName", u"x"}}}});
    EXPECT_EQ(ReadWeaponFolder(m_folder, u"NoType"), nullptr);
}

// A peek at a folder gives a weapon exactly where a full read does, of the same type and name.
TEST_F(FolderReading, PeekGivesAWeaponWhereAReadDoes) {
    struct Case {
        std::string folder;
        std::string mainFile;
        std::u16string dataFile;
        std::u16string section;
        std::u16string type; // empty: no WeaponDataType key
    };
    const std::string longName(70, 'L');
    // The rows mix folders that give a weapon with folders that fail at different steps: the main
    // file's name, the data file, the section, and the type. A type that is not a number reads as
    // 0 and so still gives a weapon, while 8 and -1 do not.
    const Case cases[] = {
        {"Mk.82", "Mk.INI", u"Data.ini", u"WeaponData", u"0"},
        {"Tank", "Tank.ini", u".\\Data.ini", u"WeaponData001", u"5"},
        {"Rack", "Rack.INI", u"Data.ini", u"WeaponData002", u"7"}, // not the first weapon's section
        {"Mk.83", "Mk.83.INI", u"Data.ini", u"WeaponData", u"0"},  // not the main file of "Mk.83"
        {"NoData", "NoData.INI", u"Missing.ini", u"WeaponData", u"1"},
        {"NoType", "NoType.INI", u"Data.ini", u"WeaponData", u""},
        {"BadType", "BadType.INI", u"Data.ini", u"WeaponData", u"8"},
        {"Negative", "Negative.INI", u"Data.ini", u"WeaponData", u"-1"},
        {"Malformed", "Malformed.INI", u"Data.ini", u"WeaponData", u"two"}, // reads as 0
        {longName, longName + ".INI", u"Data.ini", u"WeaponData", u"2"},    // name cut to the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(m_temp.Host(c.folder));
        WriteIni(m_temp.Internal(c.folder + "/" + c.mainFile),
                 {{u"WeaponData", {{u"ObjectDataFile", c.dataFile}}}});
        // An empty type still writes the section, with another key in it, so that the row tests a
        // missing type and not a missing section or file.
        if (c.type.empty())
            WriteIni(m_temp.Internal(c.folder + "/Data.ini"), {{c.section, {{u"Mass", u"5"}}}});
        else
            WriteIni(m_temp.Internal(c.folder + "/Data.ini"), {{c.section, {{u"WeaponDataType", c.type}}}});
        const std::u16string folder = m_temp.Internal(c.folder);
        const std::u16string name = sv2::platform::Utf8ToUtf16(c.folder);
        const auto read = ReadWeaponFolder(folder, name);
        const auto peeked = PeekWeaponFolder(folder, name);
        // Two nulls count as agreement. The assertion is fatal because the checks below
        // dereference peeked after testing read alone.
        ASSERT_EQ(peeked != nullptr, read != nullptr);
        if (read) {
            EXPECT_EQ(peeked->common.WeaponDataType, read->common.WeaponDataType);
            EXPECT_EQ(FieldText(peeked->common.TypeName), FieldText(read->common.TypeName));
        }
    }
    // The loop shows that the two functions agree, which they could also do by being wrong
    // together. These two lines pin one success and one failure, using folders the loop has
    // written.
    EXPECT_NE(PeekWeaponFolder(m_temp.Internal("Malformed"), u"Malformed"), nullptr);
    EXPECT_EQ(PeekWeaponFolder(m_temp.Internal("Rack"), u"Rack"), nullptr);
}

// What the main file and the data file leave out reaches the caller. A data file that is there
// but cannot be read is named apart from the missing and looping includes: the weapon it holds is
// unknown, not absent.
TEST_F(FolderReading, NotesNameIncludesLeftOutAndFilesThatCouldNotBeRead) {
    // The main file includes a file that does not exist, and the data file includes itself. Both
    // includes are to be skipped with a warning while the rest of each file is still used.
    m_temp.WriteFile("Gun/Gun.INI", "[WeaponData]\r\nObjectDataFile=Data.ini\r\n#include Missing.ini\r\n");
    m_temp.WriteFile("Gun/Data.ini", "#include Data.ini\r\n[WeaponData]\r\nWeaponDataType=3\r\n");
    m_folder = m_temp.Internal("Gun");
    // The notes name the including file by its host path in UTF-16, so the expected texts are
    // built from the same path.
    const auto host = [this](const std::string& file) {
        return sv2::platform::Utf8ToUtf16(m_temp.Host(file));
    };
    const std::u16string missingInclude =
        u"Skipping include Missing.ini from " + host("Gun/Gun.INI") + u": it was not found";

    IniReadNotes notes;
    const auto record = ReadWeaponFolder(m_folder, u"Gun", &notes);
    // The weapon type stands after the self-include in Data.ini, so getting a gun pod shows that
    // reading went on past the skipped line.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->common.WeaponDataType, kTypeGunPod);
    // The order matters in this comparison: the main file is read first, so its warning comes
    // before that of the data file.
    EXPECT_EQ(notes.warnings, (std::vector<std::u16string>{
                                  missingInclude, u"Skipping include Data.ini from " + host("Gun/Data.ini") +
                                                      u": it is already being loaded"}));
    EXPECT_TRUE(notes.unreadFiles.empty());

    // The regular file has to go first, since mkfifo fails when the name already exists.
    std::filesystem::remove(m_temp.Host("Gun/Data.ini"));
    ASSERT_EQ(::mkfifo(m_temp.Host("Gun/Data.ini").c_str(), 0644), 0);
    // A fresh object keeps the first read's warnings out of the second comparison.
    IniReadNotes refused;
    // Opening a FIFO for reading can block until a writer appears, and none ever does here. The
    // time limit turns such a hang into a test failure.
    EXPECT_EQ(sv2::testing::FinishesWithin(sv2::testing::kHangSeconds, "reading a FIFO data file",
                                           [&] { return ReadWeaponFolder(m_folder, u"Gun", &refused); }),
              nullptr);
    EXPECT_EQ(refused.warnings,
              (std::vector<std::u16string>{missingInclude,
                                           host("Gun/Data.ini") + u" is a FIFO, not a regular file"}));
    EXPECT_EQ(refused.unreadFiles, std::vector<std::u16string>{u".\\Data.ini"});
}

} // namespace
