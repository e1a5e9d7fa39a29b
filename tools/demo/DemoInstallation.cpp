// sv2-demo-install: an invented Sky Vane 2 installation for trying the editor without the game.
//
//   sv2-demo-install --has-game   exit 0 when a game installation is found the way the editor
//                                 looks for it (SV2_GAME_DIR, the Wine registry, ../Sky Vane 2
//                                 beside the current folder), 1 when not
//   sv2-demo-install DIR          writes DIR/game (the game folder, its Objects/ObjectData001.CAT
//                                 holding a stock WeaponData.dat) and DIR/user (a per-user folder
//                                 with several saved games below Keldrake), then DIR/.complete
//   sv2-demo-install --weapons N DIR
//                                 the same, plus the saved game "Foxtrot Armada" whose mod has N
//                                 weapon folders (a large mod for trying loads; 1..1000000)
//   sv2-demo-install --weapons N --saved-games M DIR
//                                 instead of Foxtrot Armada, M saved games "Foxtrot Armada 01", ...
//                                 each with such a mod (a long folder list for timing the folder
//                                 window; 1..999)
//
// Every weapon, value and name is invented.

#include "files/CatalogBuilder.h"
#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "ini/IniFile.h"
#include "mods/GameFolders.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/DerivedValues.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponTables.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sv2;
using weapons::WeaponRecord;
namespace fs = std::filesystem;

// Fills the fields that all weapon types share, starting from a zero-filled record. The type must
// be a valid code, since NewRecord returns null for others and the result is used at once.
// DeriveValues is left to the callers, which run it after setting the fields of their own type.
std::unique_ptr<WeaponRecord> Base(std::int32_t type, std::u16string_view name, std::u16string_view fullName,
                                   float mass, float diameter, float length) {
    auto r = weapons::NewRecord(type);
    weapons::SetFieldText(r->common.TypeName, name);
    weapons::SetFieldText(r->common.FullName, fullName);
    weapons::SetFieldText(r->common.NationName, u"Aurelia");
    weapons::SetFieldText(r->common.ModelName, std::u16string(name) + u"_model");
    r->common.Mass = mass;
    r->common.Diameter = diameter;
    r->common.Length = length;
    r->common.StartYear = 1965;
    r->common.EndYear = 2030;
    r->common.Availability = 2;
    r->common.BaseQuantity = 40;
    r->common.AttachmentType = 0x1 | 0x4 | 0x20;
    r->common.SubsonicDragCoeff = 0.2f;
    r->common.SupersonicDragCoeff = 0.77f;
    r->common.DragArea = 1.0f;
    return r;
}

// Builds a bomb. Fields that belong to cluster, guided or retarded bombs are set only when the
// matching argument asks for them and otherwise stay zero or at the value from Base.
std::unique_ptr<WeaponRecord> Bomb(std::u16string_view name, std::u16string_view fullName, float mass,
                                   float diameter, float length, float explosives, int warhead = 0,
                                   int guidance = 0, bool retarded = false) {
    auto r = Base(weapons::kTypeBomb, name, fullName, mass, diameter, length);
    auto& g = r->Guided();
    g.WarheadType = warhead;
    g.Explosives = explosives;
    g.GuidanceType = static_cast<std::int16_t>(guidance);
    g.LaunchReliability = 95;
    g.LiftDragRatio = 4.0f;
    g.MinFreq = 1.0f;
    g.MaxFreq = 20.0f;
    // The record starts zero-filled, so -1 has to be written explicitly.
    g.ReleaseAnimationID = -1;
    // CB-400 Scatter is the stock bomb that passes 8 and so gets bomblets.
    if (warhead == 8) {
        g.ClusterBomblets = 180;
        g.ClusterDispersion = 60.0f;
    }
    if (guidance != 0) {
        g.SeekerRange = 9000.0f;
        g.SeekerFOV = 0.35f;
        g.MaxTurnRate = 0.2f;
        g.CEP = 4.0f;
    }
    if (retarded) {
        // The bit is added with |= so that other flags stay, and the drag area rises from the 1.0
        // set in Base to 8.0.
        r->common.WeaponFlags |= 0x40000;
        r->common.DragArea = 8.0f;
    }
    // This comes last so that it works on the finished record, with the changes of all three
    // branches in it.
    weapons::DeriveValues(*r);
    return r;
}

// Builds a missile or, with guidance 0, an unguided rocket such as RK-70. The given range drives
// several fields at once: seeker range, greatest launch range and duration.
std::unique_ptr<WeaponRecord> Missile(std::u16string_view name, std::u16string_view fullName, float mass,
                                      float length, int guidance, float range, float explosives) {
    // The diameter grows with the mass: SR-7 Kestrel at 230 gets 0.13 + 0.0575 = 0.1875.
    auto r = Base(weapons::kTypeMissile, name, fullName, mass, 0.13f + mass / 4000.0f, length);
    auto& g = r->Guided();
    g.WarheadType = 1;
    g.Explosives = explosives;
    g.GuidanceType = static_cast<std::int16_t>(guidance);
    // In the stock list the codes from 10 up are the infrared and radar missiles, which turn
    // harder and may be launched at higher G. AR-11 Siren, with code 9, falls in the lower group.
    g.MaxTurnRate = guidance >= 10 ? 0.6f : 0.25f;
    g.MaxLaunchG = guidance >= 10 ? 7.5f : 4.0f;
    g.LaunchReliability = 90;
    g.LockonChance = 80;
    g.ArmingTime = 0.6f;
    g.SeekerFOV = 0.5f;
    g.SeekerGimbleLimit = 0.9f;
    g.SeekerTrackRate = 0.6f;
    g.SeekerRange = range;
    g.MinFreq = 1.0f;
    g.MaxFreq = 20.0f;
    g.LiftDragRatio = 14.0f;
    g.ReleaseAnimationID = -1;
    auto& m = r->Motor();
    m.MinLaunchRange = 500.0f;
    // For IR-1 Gnat with range 4000 this gives a launch range of 4800 and, in the next line, a
    // duration of 20 + 4 = 24.
    m.MaxLaunchRange = range * 1.2f;
    m.Duration = 20.0f + range / 1000.0f;
    m.BoosterDuration = 3.0f;
    m.BoosterAccel = 250.0f;
    // Half the length along negative z: -1.35 for a missile 2.7 long. The sustainer shares the
    // spot.
    m.BoosterPosition = {0.0f, 0.0f, -length / 2.0f};
    m.SustainerPosition = m.BoosterPosition;
    weapons::SetFieldText(m.InFlightEffectName, u"SmokeTrailThin");
    weapons::DeriveValues(*r);
    return r;
}

// Builds a cruise missile, which has the same guided and motor parts as a missile plus a cruise
// part of its own. Diameter and length are the same for each one; only names, mass and range vary.
std::unique_ptr<WeaponRecord> Cruise(std::u16string_view name, std::u16string_view fullName, float mass,
                                     float range) {
    auto r = Base(weapons::kTypeCruiseMissile, name, fullName, mass, 0.52f, 5.6f);
    auto& g = r->Guided();
    g.WarheadType = 1;
    g.Explosives = 450.0f;
    g.GuidanceType = 3;
    g.LaunchReliability = 92;
    g.SeekerRange = 20000.0f;
    g.LiftDragRatio = 14.0f;
    g.MinFreq = 1.0f;
    g.MaxFreq = 20.0f;
    g.ReleaseAnimationID = -1;
    auto& m = r->Motor();
    // The range passed in has to exceed this for the launch window to be more than empty; the
    // stock missiles use 250000 and 120000.
    m.MinLaunchRange = 20000.0f;
    m.MaxLaunchRange = range;
    // The duration is the time to cover the range at 240 per unit of time: 120000 / 240 = 500 for
    // CM-3 Petrel.
    m.Duration = range / 240.0f;
    m.BoosterDuration = 4.0f;
    m.BoosterAccel = 60.0f;
    r->cruiseMissile.cruise.StartDecentRange = 15000.0f;
    r->cruiseMissile.cruise.MinimumAltitude = 30.0f;
    weapons::DeriveValues(*r);
    return r;
}

// Builds a pod that refers to its rocket by name. NumRockets takes the count as given, while at
// most 32 positions are filled in.
std::unique_ptr<WeaponRecord> RocketPod(std::u16string_view name, std::u16string_view fullName, float mass,
                                        int rockets, std::u16string_view rocket) {
    auto r = Base(weapons::kTypeRocketPod, name, fullName, mass, 0.4f, 2.4f);
    auto& p = r->rocketPod;
    // Nothing here checks the name. The stock pods use RK-57 and RK-70, so those two missiles have
    // to stay in the stock list under these names.
    weapons::SetFieldText(p.RocketTypeName, rocket);
    p.NumRockets = rockets;
    p.ROF = 12.0f;
    // Places the rockets in rows of four, 0.05 apart. Rocket 5 lands in column 1 of row 1, at
    // 0.05, 0.05; the 19 rockets of RP-19x70 fill four rows and three places of a fifth.
    for (int i = 0; i < rockets && i < 32; ++i)
        p.RocketPosition[i] = {0.05f * static_cast<float>(i % 4), 0.05f * static_cast<float>(i / 4), 0.0f};
    weapons::SetFieldText(p.FireEffectName, u"RocketFlash");
    p.FireEffectTime = 0.3f;
    weapons::DeriveValues(*r);
    return r;
}

// Builds a cannon pod. The gun is given by name too, but unlike a pod's rocket it is not one of
// the weapons in the stock list.
std::unique_ptr<WeaponRecord> GunPod(std::u16string_view name, std::u16string_view fullName, float mass,
                                     int rounds, std::u16string_view gun) {
    auto r = Base(weapons::kTypeGunPod, name, fullName, mass, 0.45f, 3.5f);
    auto& p = r->gunPod;
    weapons::SetFieldText(p.GunTypeName, gun);
    p.MaxRounds = rounds;
    // With a length of 3.5 the nose is 1.75 ahead of the middle, so the muzzle at 1.7 sits just
    // behind it and points along positive z.
    p.MuzzlePosition = {0.0f, -0.1f, 1.7f};
    p.AimDirection = {0.0f, 0.0f, 1.0f};
    p.EjectShells = 1;
    p.EjectPosition = {0.1f, -0.2f, 0.0f};
    p.EjectVelocity = {3.0f, -1.0f, 0.0f};
    weapons::DeriveValues(*r);
    return r;
}

// Builds a store whose type number decides which group of fields is filled; the groups not chosen
// stay zero.
std::unique_ptr<WeaponRecord> Store(std::u16string_view name, std::u16string_view fullName, float mass,
                                    int storeType) {
    auto r = Base(weapons::kTypeStore, name, fullName, mass, 0.35f, 2.6f);
    auto& s = r->store;
    s.StoreType = storeType;
    s.SeekerNodeHandle = -1;
    // Up to 2 is a jammer, 3 a chaff and flare dispenser, and any higher number a pod with a
    // camera. The stock list uses 4, 5 and 7 for the last group.
    if (storeType <= 2) {
        s.JammerStrength = 0.7f;
        s.MinFreq = 2.0f;
        s.MaxFreq = 18.0f;
        s.JammerFlags = 0x1;
    } else if (storeType == 3) {
        s.NumChaff = 60;
        s.NumFlare = 30;
        s.EjectVelocity = {0.0f, -15.0f, 0.0f};
    } else {
        s.CameraFOV = 0.3f;
        s.CameraPosition = {0.0f, -0.2f, 1.0f};
        s.SeekerRange = 15000.0f;
        s.SeekerGimbleLimit = 2.0f;
    }
    weapons::DeriveValues(*r);
    return r;
}

// Builds a drop tank whose mass and size follow from its fuel alone. For 300 this gives a mass of
// 324, a diameter of 0.375 and a length of 3.6.
std::unique_ptr<WeaponRecord> Tank(std::u16string_view name, std::u16string_view fullName, float fuel) {
    auto r = Base(weapons::kTypeFuelTank, name, fullName, fuel * 1.08f, 0.3f + fuel / 4000.0f,
                  3.0f + fuel / 500.0f);
    r->fuelTank.MaxFuelAmount = fuel;
    weapons::DeriveValues(*r);
    return r;
}

// Builds a rack; rackBit must be a single bit of the rack type table for the rack to have a type
// text.
std::unique_ptr<WeaponRecord> Rack(std::u16string_view name, std::u16string_view fullName, float mass,
                                   std::uint32_t rackBit, int stations, float loadLimit) {
    auto r = Base(weapons::kTypeRack, name, fullName, mass, 0.3f, 3.8f);
    // For a rack this field holds the rack type instead of a station class: 1 stands for 2BR and 8
    // for TER.
    r->common.StationClass = rackBit;
    auto& k = r->rack;
    k.NumWeapons = stations;
    k.LoadLimit = loadLimit;
    k.LengthLimit = 4.0f;
    k.DiameterLimit = 0.5f;
    // Stations go in pairs, the even ones at x -0.3 and the odd ones at +0.3, with each pair 0.9
    // further along z. The third station of TR-3 Triple is thus at -0.3, -0.3, 0.9. At most six
    // positions are filled.
    for (int i = 0; i < stations && i < 6; ++i)
        k.AttachmentPosition[i] = {0.3f * static_cast<float>(i % 2 ? 1 : -1), -0.3f,
                                   0.9f * static_cast<float>(i / 2)};
    weapons::DeriveValues(*r);
    return r;
}

// Returns the 41 stock weapons, in the order in which they enter the catalog. Generate looks up
// FB-250, FB-1000, IR-5 Hornet and RP-19x70 by name and exits when one is gone. It also leaves out
// PB-15 and CM-3 Petrel by name, and there a renamed weapon would simply stay in the list without
// a message.
std::vector<std::unique_ptr<WeaponRecord>> StockWeapons() {
    std::vector<std::unique_ptr<WeaponRecord>> w;
    w.push_back(Bomb(u"FB-125", u"FB-125 General Purpose Bomb", 125.0f, 0.27f, 1.9f, 55.0f));
    w.push_back(Bomb(u"FB-250", u"FB-250 General Purpose Bomb", 250.0f, 0.32f, 2.2f, 110.0f));
    // The two zeros spell out the default warhead and guidance, just to reach the last argument.
    w.push_back(Bomb(u"FB-250R", u"FB-250R Retarded Bomb", 265.0f, 0.32f, 2.3f, 110.0f, 0, 0, true));
    w.push_back(Bomb(u"FB-500", u"FB-500 General Purpose Bomb", 500.0f, 0.38f, 2.6f, 240.0f));
    w.push_back(Bomb(u"FB-1000", u"FB-1000 General Purpose Bomb", 1000.0f, 0.46f, 3.3f, 450.0f));
    w.push_back(Bomb(u"FB-2000", u"FB-2000 Heavy Bomb", 2000.0f, 0.6f, 3.9f, 950.0f, 3));
    w.push_back(Bomb(u"PB-15", u"PB-15 Practice Bomb", 15.0f, 0.1f, 0.9f, 0.5f));
    w.push_back(Bomb(u"CB-400 Scatter", u"CB-400 Scatter Cluster Bomb", 420.0f, 0.4f, 2.4f, 180.0f, 8));
    w.push_back(
        Bomb(u"LG-500 Lancet", u"LG-500 Lancet Laser-Guided Bomb", 560.0f, 0.38f, 3.4f, 240.0f, 0, 4));
    w.push_back(Bomb(u"EO-900 Owl", u"EO-900 Owl Electro-Optical Bomb", 930.0f, 0.46f, 3.8f, 430.0f, 0, 5));
    w.push_back(
        Missile(u"IR-1 Gnat", u"IR-1 Gnat Short-Range Infrared Missile", 75.0f, 2.7f, 10, 4000.0f, 9.0f));
    w.push_back(Missile(u"IR-3 Wasp", u"IR-3 Wasp Infrared Missile", 86.0f, 2.9f, 10, 6000.0f, 10.0f));
    w.push_back(
        Missile(u"IR-5 Hornet", u"IR-5 Hornet Agile Infrared Missile", 91.0f, 3.0f, 10, 9000.0f, 11.0f));
    w.push_back(Missile(u"SR-7 Kestrel", u"SR-7 Kestrel Semi-Active Radar Missile", 230.0f, 3.7f, 11,
                        30000.0f, 30.0f));
    w.push_back(
        Missile(u"SR-9 Merlin", u"SR-9 Merlin Semi-Active Radar Missile", 250.0f, 3.8f, 12, 40000.0f, 33.0f));
    w.push_back(
        Missile(u"AR-9 Falcon", u"AR-9 Falcon Active Radar Missile", 160.0f, 3.6f, 13, 50000.0f, 22.0f));
    w.push_back(Missile(u"AG-2 Mole", u"AG-2 Mole Wire-Guided Missile", 45.0f, 1.6f, 1, 3500.0f, 6.0f));
    w.push_back(Missile(u"LG-4 Spear", u"LG-4 Spear Laser-Guided Missile", 48.0f, 1.7f, 4, 8000.0f, 8.0f));
    w.push_back(
        Missile(u"EO-6 Lynx", u"EO-6 Lynx Electro-Optical Missile", 210.0f, 2.5f, 5, 22000.0f, 57.0f));
    w.push_back(
        Missile(u"AR-11 Siren", u"AR-11 Siren Anti-Radiation Missile", 360.0f, 4.2f, 9, 60000.0f, 66.0f));
    // These two are rockets for the pods below: missile records with guidance 0.
    w.push_back(Missile(u"RK-57", u"RK-57 Unguided Rocket", 4.0f, 0.9f, 0, 3000.0f, 1.0f));
    w.push_back(Missile(u"RK-70", u"RK-70 Unguided Rocket", 8.0f, 1.1f, 0, 5000.0f, 2.0f));
    w.push_back(RocketPod(u"RP-7x70", u"RP-7x70 Rocket Pod", 120.0f, 7, u"RK-70"));
    w.push_back(RocketPod(u"RP-19x70", u"RP-19x70 Rocket Pod", 280.0f, 19, u"RK-70"));
    w.push_back(RocketPod(u"RP-32x57", u"RP-32x57 Rocket Pod", 260.0f, 32, u"RK-57"));
    w.push_back(GunPod(u"GP-23 Twin", u"GP-23 Twin Cannon Pod", 480.0f, 250, u"Cannon23"));
    w.push_back(GunPod(u"GP-30 Ranger", u"GP-30 Ranger Cannon Pod", 860.0f, 350, u"Cannon30"));
    w.push_back(Store(u"ECM-1 Shroud", u"ECM-1 Shroud Jamming Pod", 140.0f, 0));
    w.push_back(Store(u"ECM-2 Veil", u"ECM-2 Veil Dual-Mode Jamming Pod", 170.0f, 2));
    w.push_back(Store(u"CD-60 Dispenser", u"CD-60 Chaff and Flare Dispenser", 90.0f, 3));
    w.push_back(Store(u"TP-2 Hawkeye", u"TP-2 Hawkeye Targeting Pod", 210.0f, 4));
    w.push_back(Store(u"NV-3 Nightglass", u"NV-3 Nightglass Navigation Pod", 200.0f, 5));
    w.push_back(Store(u"RC-5 Survey", u"RC-5 Survey Reconnaissance Pod", 380.0f, 7));
    w.push_back(Tank(u"FT-300", u"FT-300 Drop Tank", 300.0f));
    w.push_back(Tank(u"FT-600", u"FT-600 Drop Tank", 600.0f));
    w.push_back(Tank(u"FT-1100", u"FT-1100 Ferry Tank", 1100.0f));
    w.push_back(Rack(u"TW-2 Twin", u"TW-2 Twin Bomb Rack", 45.0f, 1, 2, 700.0f));
    w.push_back(Rack(u"TR-3 Triple", u"TR-3 Triple Ejector Rack", 80.0f, 8, 3, 1100.0f));
    w.push_back(Rack(u"MR-6 Multi", u"MR-6 Multiple Ejector Rack", 100.0f, 32, 6, 1600.0f));
    w.push_back(Cruise(u"CM-1 Albatross", u"CM-1 Albatross Cruise Missile", 1200.0f, 250000.0f));
    w.push_back(Cruise(u"CM-3 Petrel", u"CM-3 Petrel Stand-Off Missile", 950.0f, 120000.0f));
    return w;
}

// Returns false in every case, so a caller can report and pass on a failure in one expression, as
// in "return Fail(...)" or "written || Fail(...)".
bool Fail(const std::string& what) {
    std::fprintf(stderr, "sv2-demo-install: %s\n", what.c_str());
    return false;
}

// Creates the parent folders first, so callers need not. The text goes out byte for byte, which is
// why the INI texts carry their own \r\n.
bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Fail runs only when the write returned false, because || stops at the first true operand.
    return platform::WriteFileAtomically(platform::ToInternalPath(file.string()), bytes) ||
           Fail("cannot write " + file.string());
}

// A weapon folder as a mod keeps it: the main INI file (the folder's name with its extension
// changed to INI) pointing at the data file "<name>_data.INI" that holds the weapon.
bool WriteWeaponFolder(const fs::path& weaponsFolder, const std::u16string& folderName,
                       const WeaponRecord& record) {
    const fs::path folder = weaponsFolder / platform::Utf16ToUtf8(folderName);
    fs::create_directories(folder);
    const std::u16string internal = platform::ToInternalPath(folder.string());
    std::u16string iniName, iniPath, dataPath;
    files::ChangeExtension(folderName, u"INI", iniName);
    // The suffix is added to the whole folder name, and the same string is stored below as
    // ObjectDataFile, so the main file and the data file on disk cannot disagree.
    const std::u16string dataName = folderName + u"_data.INI";
    files::JoinPath(iniName, internal, iniPath);
    files::JoinPath(dataName, internal, dataPath);
    ini::IniFile main;
    main.Open(iniPath, 0, 1);
    main.SetString(u"WeaponData", u"ObjectFullName", weapons::FieldText(record.common.FullName));
    main.SetString(u"WeaponData", u"ObjectDataFile", dataName);
    // The result is kept so that the file is closed whether or not saving worked.
    const bool mainSaved = main.Save() == 1;
    main.Close();
    weapons::WeaponList one;
    // The list takes ownership of what is appended, and the caller still owns the record, so a
    // copy goes in.
    one.Append(weapons::CopyRecord(record));
    // The data file is written only if the main file was saved; a failure of either reaches the
    // same message.
    return (mainSaved && weapons::WriteWeaponIniFile(dataPath, one) == 1) ||
           Fail("cannot write the weapon folder " + folder.string());
}

// Finds a weapon by its exact name, letter case included. A missing name ends the program with
// exit code 1, so callers get a valid reference without checking. The reference points into the
// list and lasts only as long as the list does.
const WeaponRecord& Named(const std::vector<std::unique_ptr<WeaponRecord>>& list, std::u16string_view name) {
    for (const auto& r : list) {
        if (weapons::FieldText(r->common.TypeName) == name)
            return *r;
    }
    std::fprintf(stderr, "sv2-demo-install: no stock weapon %s\n", platform::Utf16ToUtf8(name).c_str());
    std::exit(1);
}

// Changes the type name alone. The full name and the derived values are still those of the source,
// so a caller that alters the copy sets the full name where it matters and runs DeriveValues
// again.
std::unique_ptr<WeaponRecord> Renamed(const WeaponRecord& source, std::u16string_view name) {
    auto copy = weapons::CopyRecord(source);
    weapons::SetFieldText(copy->common.TypeName, name);
    return copy;
}

// N weapon folders "Generated 000001", ... in weaponsFolder. Their files are the same bytes (the
// folder's name is the weapon's name, and every main file names the data file "Data.INI"), so they
// are written once and copied.
bool WriteGeneratedWeapons(const fs::path& weaponsFolder, int count, const WeaponRecord& sample) {
    // This folder is the source of all the copies, so both of its files must be complete before
    // the loop starts.
    const fs::path first = weaponsFolder / "Generated 000001";
    fs::create_directories(first);
    ini::IniFile main;
    main.Open(platform::ToInternalPath((first / "Generated 000001.INI").string()), 0, 1);
    main.SetString(u"WeaponData", u"ObjectFullName", u"Generated weapon");
    main.SetString(u"WeaponData", u"ObjectDataFile", u"Data.INI");
    const bool mainSaved = main.Save() == 1;
    main.Close();
    weapons::WeaponList one;
    one.Append(weapons::CopyRecord(sample));
    if (!mainSaved ||
        weapons::WriteWeaponIniFile(platform::ToInternalPath((first / "Data.INI").string()), one) != 1)
        return Fail("cannot write the weapon folder " + first.string());
    // Begins at 2 because folder 1 already exists; with a count of 1 nothing is copied.
    for (int i = 2; i <= count; ++i) {
        char name[32];
        // Pads to six digits. The largest count, 1000000, takes seven and still fits the buffer.
        std::snprintf(name, sizeof name, "Generated %06d", i);
        const fs::path folder = weaponsFolder / name;
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Each step runs only while ec is clear, because a later call that succeeds would reset it
        // and hide an earlier error. Existing files are overwritten, so a run that stopped halfway
        // can be repeated in the same folder.
        if (!ec)
            fs::copy_file(first / "Generated 000001.INI", folder / (std::string(name) + ".INI"),
                          fs::copy_options::overwrite_existing, ec);
        if (!ec)
            fs::copy_file(first / "Data.INI", folder / "Data.INI", fs::copy_options::overwrite_existing, ec);
        if (ec)
            return Fail("cannot write the weapon folder " + folder.string());
    }
    return true;
}

// Writes the game folder, then the saved games one after another, and the .complete marker at the
// very end. The first failure returns false, which leaves no marker, so the next run writes
// everything again.
bool Generate(const fs::path& out, int generatedWeapons, int generatedGames) {
    const auto stock = StockWeapons();
    const fs::path game = out / "game";
    const fs::path keldrake = out / "user" / "Keldrake";

    // The game: its stock list exists only inside the catalog.
    {
        weapons::WeaponList list;
        // Copies go into the list because the saved games below still draw on stock.
        for (const auto& r : stock)
            list.Append(weapons::CopyRecord(*r));
        files::CatalogBuilder builder;
        std::u16string error;
        fs::create_directories(game / "Objects");
        // The catalog is written only if the list went in; whichever step fails leaves its reason
        // in error.
        if (!builder.AddFile(u"WeaponData.dat", weapons::SerializeWeaponList(list), &error) ||
            !builder.WriteTo(platform::ToInternalPath((game / "Objects" / "ObjectData001.CAT").string()),
                             &error))
            return Fail("cannot write the stock catalog: " + platform::Utf16ToUtf8(error));
        fs::create_directories(game / "Saves");
    }

    // Alpha Squadron: weapon folders on top of the stock list. One overrides a stock weapon under
    // another spelling of its name, one adds a weapon.
    {
        // This variable has the same name as the weapons namespace. The calls below still compile
        // because a name in front of :: is looked up among namespaces and types, not variables.
        const fs::path weapons = keldrake / "Alpha Squadron" / "Objects" / "Weapons";
        if (!WriteText(keldrake / "Alpha Squadron" / "Options.ini",
                       "[Mods]\r\nModsEnabled=TRUE\r\nEditors=Skyvane2\r\n[MergedTitles]\r\nSkyvane2=1\r\n"))
            return false;
        // Differs from the stock name in letter case alone. Mass goes from 250 to 275 and
        // explosives from 110 to 125, so it is easy to see which of the two records is in use.
        auto heavier = Renamed(Named(stock, u"FB-250"), u"fb-250");
        heavier->common.Mass = 275.0f;
        heavier->Guided().Explosives = 125.0f;
        // The copy still carries values derived for the old mass and explosives, so they are
        // worked out again.
        weapons::DeriveValues(*heavier);
        auto thunder = Renamed(Named(stock, u"FB-1000"), u"FB-750 Thunder");
        weapons::SetFieldText(thunder->common.FullName, u"FB-750 Thunder Penetrator Bomb");
        thunder->common.Mass = 750.0f;
        thunder->Guided().Explosives = 300.0f;
        weapons::DeriveValues(*thunder);
        if (!WriteWeaponFolder(weapons, u"fb-250", *heavier) ||
            !WriteWeaponFolder(weapons, u"FB-750 Thunder", *thunder))
            return false;
    }

    // Bravo Wing: the mod lives in the Directory subfolder Mods\Bravo.
    {
        const fs::path root = keldrake / "Bravo Wing";
        if (!WriteText(root / "Options.ini", "[Mods]\r\nModsEnabled=TRUE\r\nDirectory=Mods\\Bravo\r\n"))
            return false;
        // Starts from IR-5 Hornet and raises the seeker range from 9000 to 12000 and the turn rate
        // from 0.6 to 0.75.
        auto viper = Renamed(Named(stock, u"IR-5 Hornet"), u"IR-7 Viper");
        weapons::SetFieldText(viper->common.FullName, u"IR-7 Viper Imaging Infrared Missile");
        viper->Guided().SeekerRange = 12000.0f;
        viper->Guided().MaxTurnRate = 0.75f;
        weapons::DeriveValues(*viper);
        // Must be the same folder that Directory names in Options.ini above, relative to the saved
        // game's root.
        if (!WriteWeaponFolder(root / "Mods" / "Bravo" / "Objects" / "Weapons", u"IR-7 Viper", *viper))
            return false;
    }

    // Charlie Flight: the mod's own WeaponData.dat, which drops two stock weapons and keeps a
    // weapon of its own that exists nowhere else.
    {
        const fs::path root = keldrake / "Charlie Flight";
        if (!WriteText(root / "Options.ini",
                       "[Mods]\r\nModsEnabled=TRUE\r\n[MergedTitles]\r\nSkyvane2 Levant=1\r\n"))
            return false;
        // Ends up with 40 records: 41 from stock, less two, plus the new pod.
        weapons::WeaponList list;
        for (const auto& r : stock) {
            const std::u16string_view name = weapons::FieldText(r->common.TypeName);
            if (name != u"PB-15" && name != u"CM-3 Petrel")
                list.Append(weapons::CopyRecord(*r));
        }
        auto pod = Renamed(Named(stock, u"RP-19x70"), u"RP-12x70 Desert");
        weapons::SetFieldText(pod->common.FullName, u"RP-12x70 Desert Rocket Pod");
        // Reduced from 19. The positions come from the source pod, and the first twelve of them
        // make three full rows of four.
        pod->rocketPod.NumRockets = 12;
        pod->common.Mass = 190.0f;
        weapons::DeriveValues(*pod);
        // The list takes over the pod, so pod is null from here on.
        list.Append(std::move(pod));
        fs::create_directories(root / "Objects" / "Weapons");
        if (!weapons::WriteWeaponListFile(
                platform::ToInternalPath((root / "Objects" / "Weapons" / "WeaponData.dat").string()), list))
            return Fail("cannot write Charlie Flight's list file");
    }

    // Delta Practice: mods switched off, so it is not listed.
    if (!WriteText(keldrake / "Delta Practice" / "Options.ini", "[Mods]\r\nModsEnabled=FALSE\r\n"))
        return false;
    // Echo Sandbox: made for another editor, so it is not listed either.
    if (!WriteText(keldrake / "Echo Sandbox" / "Options.ini",
                   "[Mods]\r\nModsEnabled=TRUE\r\nEditors=SkyvaneTerrainTool\r\n"))
        return false;
    // Foxtrot Armada: a large mod, when asked for; numbered copies of it when several are.
    for (int game = 1; generatedWeapons > 0 && game <= generatedGames; ++game) {
        char name[32];
        // A single game gets the bare name, also when --saved-games 1 is given; several are
        // numbered from 01, and from 100 on the number takes three digits.
        if (generatedGames == 1)
            std::snprintf(name, sizeof name, "Foxtrot Armada");
        else
            std::snprintf(name, sizeof name, "Foxtrot Armada %02d", game);
        const fs::path root = keldrake / name;
        // Each game gets its own full set of folders, so the total is weapons times games: 1000
        // weapons in 20 games make 20000 folders.
        if (!WriteText(root / "Options.ini", "[Mods]\r\nModsEnabled=TRUE\r\n") ||
            !WriteGeneratedWeapons(root / "Objects" / "Weapons", generatedWeapons, Named(stock, u"FB-250")))
            return false;
    }
    // An empty folder beside the saved games, with no Options.ini in it.
    fs::create_directories(keldrake / "Utilities");
    // Must stay the last write, because main takes this file as proof that all the rest is there.
    return WriteText(out / ".complete", "demo installation complete\n");
}

// Whether the editor would find a real game installation without the demo.
bool HasGame() {
    // A value that is not empty is enough; whether the folder exists is not checked here.
    if (const char* dir = std::getenv(mods::kGameFolderVariable); dir && *dir)
        return true;
    // The registry is read from the file system.reg in the Wine prefix, so without a prefix this
    // step is skipped.
    if (const auto prefix = platform::GetWinePrefix(); prefix && !prefix->empty()) {
        if (mods::ReadRegisteredGameFolder(*prefix + "/system.reg"))
            return true;
    }
    return platform::FolderExists(
        platform::ToInternalPath((fs::current_path().parent_path() / "Sky Vane 2").string()));
}

} // namespace

// Takes the options with their numbers out of the argument list first, so that exactly one word
// must be left: --has-game or the folder. Exit codes are 0 for success or help, 1 when writing
// fails or no game is found, and 2 for wrong usage.
int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: sv2-demo-install --has-game | [--weapons N [--saved-games M]] DIR\n";
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before anything is parsed, so help is shown even beside a mistyped option.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // --weapons N: the number of generated weapon folders; --saved-games M: how many saved games
    // hold them.
    int generatedWeapons = 0;
    int generatedGames = 1;
    // Finds the option, stores its number in into and removes both words from args. An absent
    // option returns true and leaves the default in place; false means that the option is there
    // without a number from 1 to most.
    const auto takeNumber = [&args](const std::string& option, int most, int& into) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] != option)
                continue;
            // An option at the very end gets an empty value, which from_chars rejects like any
            // other text that is no number.
            const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
            int n = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            // Reading has to stop exactly at the end of the value, so "12x" is refused although
            // from_chars reads 12 from it. A number too large for int comes back as an error.
            if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > most)
                return false;
            into = n;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            // Stops after the first match. A second copy of the option stays in args and is later
            // reported as unknown.
            break;
        }
        return true;
    };
    if (!takeNumber("--weapons", 1000000, generatedWeapons)) {
        std::fprintf(stderr, "sv2-demo-install: --weapons needs a number from 1 to 1000000\n%s", kUsage);
        return 2;
    }
    // A shorter list afterwards shows that --saved-games was given; its value cannot show that,
    // since 1 is also the default.
    const std::size_t before = args.size();
    if (!takeNumber("--saved-games", 999, generatedGames)) {
        std::fprintf(stderr, "sv2-demo-install: --saved-games needs a number from 1 to 999\n%s", kUsage);
        return 2;
    }
    if (args.size() != before && generatedWeapons == 0) {
        std::fprintf(stderr, "sv2-demo-install: --saved-games needs --weapons\n%s", kUsage);
        return 2;
    }
    // Any other word that starts with '-' is a mistyped option, never the folder to write.
    for (const std::string& a : args) {
        if (a.starts_with('-') && a != "--has-game") {
            std::fprintf(stderr, "sv2-demo-install: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Two folders, no folder at all or an empty name end here, before anything is written.
    if (args.size() != 1 || args[0].empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& arg = args[0];
    if (arg == "--has-game")
        return generatedWeapons > 0 ? (std::fputs(kUsage, stderr), 2) : HasGame() ? 0 : 1;
    std::error_code ec;
    const fs::path out = fs::absolute(arg, ec);
    // The comma drops the false from Fail and returns 1 as the exit code.
    if (ec)
        return Fail("bad folder " + arg), 1;
    // A finished installation is left as it is, even when the numbers asked for this time differ
    // from those it was made with.
    if (fs::exists(out / ".complete"))
        return 0;
    return Generate(out, generatedWeapons, generatedGames) ? 0 : 1;
}
