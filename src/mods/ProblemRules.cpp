/*
 * Tests one weapon record against a fixed table of rules and appends a problem for each breach it
 * finds. CheckWeapon is the entry: it tests the name, years, ranges, sizes, rack and station class
 * itself, then hands the record to CheckDialogValues and CheckFinite, which append to the same
 * caller-owned vector. The record's type decides which type-specific part may be read, so type
 * tests come before those reads. The rule table is constant and the float layout is built once on
 * first use; nothing else is kept between calls.
 */
#include "mods/ProblemRules.h"

#include "mods/WeaponNameSafety.h"
#include "weapons/FieldValues.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sv2::mods {

namespace {

using weapons::FieldDescriptor;
using weapons::FieldKind;
using weapons::WeaponRecord;

constexpr std::array<ProblemRule, kRuleCount> kRules = {{
    {RuleId::DuplicateName, "duplicate-name", ProblemSeverity::Error,
     u"Two weapons with the same name, ignoring case: the game keeps one of them."},
    {RuleId::NameNotFolder, "name-not-folder", ProblemSeverity::Warning,
     u"A name that cannot be a folder name: a save keeps the weapon only in the list file."},
    {RuleId::ServiceYears, "service-years", ProblemSeverity::Warning,
     u"The start year is after the end year."},
    {RuleId::ExportYears, "export-years", ProblemSeverity::Warning,
     u"An exported weapon's export years lie outside its service years."},
    {RuleId::LaunchRange, "launch-range", ProblemSeverity::Error,
     u"The minimum launch range is above the maximum launch range."},
    {RuleId::MassNotPositive, "mass-not-positive", ProblemSeverity::Error, u"The mass is not above zero."},
    {RuleId::DiameterNotPositive, "diameter-not-positive", ProblemSeverity::Error,
     u"The diameter is not above zero."},
    {RuleId::LengthNotPositive, "length-not-positive", ProblemSeverity::Error,
     u"The length is not above zero."},
    {RuleId::RackCarriesNothing, "rack-carries-nothing", ProblemSeverity::Error,
     u"A weapons rack that carries no class of weapon."},
    {RuleId::RackTooManyWeapons, "rack-weapon-count", ProblemSeverity::Error,
     u"A weapons rack with more weapons than positions (or fewer than none)."},
    {RuleId::RocketCount, "rocket-count", ProblemSeverity::Error,
     u"A rocket pod's rocket count outside 1 to 32."},
    {RuleId::StationClass, "station-class", ProblemSeverity::Warning,
     u"A station class that is not one single class: the list shows it blank."},
    {RuleId::DialogChangesValue, "dialog-changes-value", ProblemSeverity::Warning,
     u"A value the weapon's dialog cannot show: an edit in the dialog would change it."},
    {RuleId::NotFinite, "not-finite", ProblemSeverity::Error, u"A number that is infinite or not a number."},
}};

// RuleOf indexes the table by rule id, so row i must hold the rule whose value is i. A row left
// out also stops the build: the array's last element would then be zero-initialized and carry rule
// 0 at index 13.
static_assert([] {
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (static_cast<std::size_t>(kRules[i].rule) != i)
            return false;
    }
    return true;
}());

std::u16string Int(std::int64_t value) {
    return weapons::FormatInteger(value);
}

// Each char is widened to one char16_t, which is right for plain ASCII such as digits, a sign and
// a point.
std::u16string Num(float value) {
    const std::string text = weapons::ShortestNumber(value);
    return std::u16string(text.begin(), text.end());
}

// Takes four bits at a time from the top, always giving eight digits: 0x1A becomes 0x0000001A.
std::u16string Hex(std::uint32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text = u"0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
    return text;
}

void Add(std::vector<Problem>& problems, RuleId rule, std::string_view field, std::u16string message) {
    problems.push_back(Problem{rule, std::string(field), std::move(message)});
}

// Guards the calls to r.Guided(): the guidance and warhead fields are read for these three types
// only.
bool HasGuidedBlock(std::int32_t type) {
    return type == weapons::kTypeBomb || type == weapons::kTypeMissile || type == weapons::kTypeCruiseMissile;
}

// False for an unknown type as well as for a fuel tank, so neither has its years or availability
// checked.
bool HasMissionData(std::int32_t type) {
    return weapons::IsValidType(type) && type != weapons::kTypeFuelTank;
}

// Lowers only A to Z, by adding 32 ('A' 65 becomes 'a' 97); other characters stay as they are.
std::u16string TypeLower(std::int32_t type) {
    std::u16string text(weapons::WeaponTypeText(type));
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return text;
}

// A value the dialog shows as a list entry or a check box, and that it cannot show as it is.
void DialogValue(std::vector<Problem>& problems, std::int32_t type, std::string_view field,
                 std::u16string_view label, std::int64_t value) {
    Add(problems, RuleId::DialogChangesValue, field,
        std::u16string(label) + u" " + Int(value) + u" is not a value the " + TypeLower(type) +
            u" dialog can show; editing the weapon in its dialog would change it.");
}

void CheckDialogValues(const WeaponRecord& r, std::vector<Problem>& problems) {
    const std::int32_t type = r.Type();
    // Both ends are allowed: with last 3, the values 0 to 3 pass while -1 and 4 are outside. The
    // 64-bit parameters take signed and unsigned 32-bit fields alike without wrapping.
    const auto outside = [](std::int64_t value, std::int64_t last) { return value < 0 || value > last; };
    if (HasMissionData(type)) {
        if (outside(r.common.Availability, 3))
            DialogValue(problems, type, "Availability", u"Availability", r.common.Availability);
        if (outside(r.common.ExportAvailability, 3))
            DialogValue(problems, type, "ExportAvailability", u"Export availability",
                        r.common.ExportAvailability);
        if (outside(r.common.Exported, 1))
            DialogValue(problems, type, "Exported", u"Exported", r.common.Exported);
    }
    if (HasGuidedBlock(type)) {
        const weapons::GuidedPart& g = r.Guided();
        // The size is made signed before 1 is taken off, giving the last valid index: a value
        // equal to the size is already outside.
        if (outside(g.WarheadType, static_cast<std::int64_t>(weapons::kWarheadTexts.size()) - 1))
            DialogValue(problems, type, "WarheadType", u"Warhead type", g.WarheadType);
        // What counts as listed depends on the type: a bomb's code must appear in a list of codes,
        // a missile's is an index into the guidance texts, and a cruise missile has one accepted
        // value.
        bool listed = true;
        if (type == weapons::kTypeBomb)
            listed = std::find(weapons::kBombGuidanceCodes.begin(), weapons::kBombGuidanceCodes.end(),
                               g.GuidanceType) != weapons::kBombGuidanceCodes.end();
        else if (type == weapons::kTypeMissile)
            listed = !outside(g.GuidanceType, static_cast<std::int64_t>(weapons::kGuidanceTexts.size()) - 1);
        else
            listed = g.GuidanceType == 7; // the cruise missile's dialog always stores inertial homing
        if (!listed)
            DialogValue(problems, type, "GuidanceType", u"Guidance type", g.GuidanceType);
    }
    // Each case reads only the part of the record that belongs to its type; types without such a
    // field fall to the default and add nothing.
    switch (type) {
    case weapons::kTypeCruiseMissile:
        if (outside(r.cruiseMissile.cruise.IsDecoy, 1))
            DialogValue(problems, type, "IsDecoy", u"Is decoy", r.cruiseMissile.cruise.IsDecoy);
        break;
    case weapons::kTypeGunPod:
        if (outside(r.gunPod.EjectShells, 1))
            DialogValue(problems, type, "EjectShells", u"Eject shells", r.gunPod.EjectShells);
        break;
    case weapons::kTypeStore:
        if (outside(r.store.StoreType, static_cast<std::int64_t>(weapons::kStoreTypes.size()) - 1))
            DialogValue(problems, type, "StoreType", u"Store type", r.store.StoreType);
        break;
    case weapons::kTypeFuelTank:
        if (outside(r.fuelTank.Asymmetrical, 1))
            DialogValue(problems, type, "Asymmetrical", u"Asymmetrical", r.fuelTank.Asymmetrical);
        break;
    case weapons::kTypeRack:
        if (outside(r.rack.Asymmetrical, 1))
            DialogValue(problems, type, "Asymmetrical", u"Asymmetrical", r.rack.Asymmetrical);
        break;
    default:
        break;
    }
}

// The floats of each type as runs of adjacent float fields (vectors included), so the check of
// every float of every weapon reads words in a row instead of walking the field table.
struct FloatRun {
    // The offset is in bytes from the start of the record, while the length counts four-byte
    // floats.
    std::uint32_t offset;
    std::uint32_t words;
};

// The index is not checked, so the type must be valid; CheckFinite tests that first. The table is
// built on the first call and lives until the program ends, so the returned reference stays good.
const std::vector<FloatRun>& FloatRuns(std::int32_t type) {
    static const std::array<std::vector<FloatRun>, weapons::kTypeCount> runs = [] {
        std::array<std::vector<FloatRun>, weapons::kTypeCount> made;
        for (std::int32_t t = 0; t < weapons::kTypeCount; ++t) {
            for (const FieldDescriptor& field : weapons::RecordFields(t)) {
                if (field.kind != FieldKind::Float && field.kind != FieldKind::Vector3)
                    continue;
                const std::uint32_t words = field.kind == FieldKind::Float ? 1u : 3u * field.count;
                auto& list = made[static_cast<std::size_t>(t)];
                // A field that starts where the last run ends extends it: a run at 16 with 3 words
                // ends at 28, so a float at 28 makes it 4 words. After a gap, or a field out of
                // offset order, a new run starts, and no float is lost.
                if (!list.empty() && list.back().offset + 4 * list.back().words == field.offset)
                    list.back().words += words;
                else
                    list.push_back(FloatRun{field.offset, words});
            }
        }
        return made;
    }();
    return runs[static_cast<std::size_t>(type)];
}

// Turns a byte offset back into a field name, walking the field table only once a bad number is
// found. For a field at offset 40, a bad word at 48 is index 2. It returns at the first field that
// covers the offset, so one word gives one problem.
void ReportNotFinite(const WeaponRecord& r, std::uint32_t offset, std::vector<Problem>& problems) {
    for (const FieldDescriptor& field : weapons::RecordFields(r.Type())) {
        if (offset < field.offset || offset >= field.offset + weapons::FieldWidth(field))
            continue;
        const std::uint32_t index = (offset - field.offset) / 4;
        const std::string name = weapons::ScalarName(field, index);
        const float value = weapons::FieldFloat(r, field, index);
        Add(problems, RuleId::NotFinite, name,
            std::u16string(name.begin(), name.end()) + u" is " + Num(value) +
                u", not a finite number; the game cannot use it.");
        return;
    }
}

void CheckFinite(const WeaponRecord& r, std::vector<Problem>& problems) {
    if (!weapons::IsValidType(r.Type()))
        return;
    for (const FloatRun& run : FloatRuns(r.Type())) {
        for (std::uint32_t w = 0; w < run.words; ++w) {
            std::uint32_t bits;
            // Copying the bytes reads the float as an integer without alignment or aliasing
            // trouble. The mask used below drops the sign, so minus infinity (0xFF800000) is
            // caught like plus infinity.
            std::memcpy(&bits, r.bytes + run.offset + 4 * w, sizeof bits);
            // An exponent of all ones is an infinity or a NaN.
            if ((bits & 0x7F800000u) == 0x7F800000u)
                ReportNotFinite(r, run.offset + 4 * w, problems);
        }
    }
}

} // namespace

std::string_view SeverityName(ProblemSeverity severity) {
    return severity == ProblemSeverity::Error ? "error" : "warning";
}

std::span<const ProblemRule> ProblemRules() {
    return kRules;
}

const ProblemRule& RuleOf(RuleId rule) {
    return kRules[static_cast<std::size_t>(rule)];
}

// Only builds the problem and tests nothing: the caller must already know that another weapon
// shares the name.
Problem DuplicateNameProblem(const WeaponRecord& record) {
    return Problem{RuleId::DuplicateName, "TypeName",
                   u"Another weapon is also named \"" +
                       std::u16string(weapons::FieldText(record.common.TypeName)) +
                       u"\" (names ignore case); the game keeps only one of them."};
}

// Appends without clearing, so problems already in the vector stay ahead of the new ones.
void CheckWeapon(const WeaponRecord& r, std::vector<Problem>& problems) {
    const std::int32_t type = r.Type();
    const weapons::CommonPart& c = r.common;

    const UnsafeNameReason unsafe = CheckWeaponFolderName(weapons::FieldText(c.TypeName));
    if (unsafe != UnsafeNameReason::None)
        Add(problems, RuleId::NameNotFolder, "TypeName",
            u"The name cannot be a folder name (" + std::u16string(DescribeUnsafeName(unsafe)) +
                u"); a save keeps this weapon only in the mod's list file.");

    if (HasMissionData(type)) {
        if (c.StartYear > c.EndYear)
            Add(problems, RuleId::ServiceYears, "StartYear",
                u"The start year " + Int(c.StartYear) + u" is after the end year " + Int(c.EndYear) + u".");
        // Any nonzero Exported counts as exported. One problem is added even when both ends stick
        // out: service 1980 to 2000 with export 1975 to 2005 is reported once, on ExportStartYear.
        if (c.Exported != 0 && (c.ExportStartYear < c.StartYear || c.ExportEndYear > c.EndYear))
            Add(problems, RuleId::ExportYears,
                c.ExportStartYear < c.StartYear ? "ExportStartYear" : "ExportEndYear",
                u"It is exported from " + Int(c.ExportStartYear) + u" to " + Int(c.ExportEndYear) +
                    u", outside its service years " + Int(c.StartYear) + u" to " + Int(c.EndYear) + u".");
    }

    if (type == weapons::kTypeMissile || type == weapons::kTypeCruiseMissile) {
        const weapons::MotorPart& m = r.Motor();
        // Equal ranges pass, and a NaN on either side compares false, which leaves it to the
        // not-finite rule.
        if (m.MinLaunchRange > m.MaxLaunchRange)
            Add(problems, RuleId::LaunchRange, "MinLaunchRange",
                u"The minimum launch range " + Num(m.MinLaunchRange) +
                    u" m is above the maximum launch range " + Num(m.MaxLaunchRange) + u" m.");
    }

    // NaN is the not-finite rule's; these rules take numbers at zero or below.
    if (c.Mass <= 0.0f)
        Add(problems, RuleId::MassNotPositive, "Mass",
            u"The mass is " + Num(c.Mass) + u" kg; it must be above zero.");
    // Minus infinity is also at or below zero, so it is reported here and again by the not-finite
    // rule.
    if (c.Diameter <= 0.0f)
        Add(problems, RuleId::DiameterNotPositive, "Diameter",
            u"The diameter is " + Num(c.Diameter) + u" m; it must be above zero.");
    if (c.Length <= 0.0f)
        Add(problems, RuleId::LengthNotPositive, "Length",
            u"The length is " + Num(c.Length) + u" m; it must be above zero.");

    if (type == weapons::kTypeRack) {
        const weapons::RackRecord& rack = r.rack;
        // The carried classes are looked at only when the rack type is known, so this rule reports
        // a rack at most once.
        if (weapons::FindRackType(c.StationClass) == nullptr)
            Add(problems, RuleId::RackCarriesNothing, "StationClass",
                u"The rack type " + Hex(c.StationClass) +
                    u" is none of the eight rack types, so the rack carries no class of weapon.");
        else if (rack.CarriedClasses == 0)
            Add(problems, RuleId::RackCarriesNothing, "CarriedClasses",
                u"The rack carries no class of weapon (its carried classes are 0).");
        // Taken from the record's own array, so the limit and the message follow if the number of
        // positions changes.
        constexpr std::int32_t kPositions =
            static_cast<std::int32_t>(std::size(weapons::RackRecord{}.AttachmentPosition));
        if (rack.NumWeapons < 0 || rack.NumWeapons > kPositions)
            Add(problems, RuleId::RackTooManyWeapons, "NumWeapons",
                u"The rack carries " + Int(rack.NumWeapons) + u" weapons; it has positions for 0 to " +
                    Int(kPositions) + u".");
    } else if (!(type == weapons::kTypeMissile && (c.WeaponFlags & weapons::kFlagRocketPod) != 0) &&
               weapons::IsValidType(type) && weapons::StationClassText(c.StationClass).empty()) {
        // Racks never get here, because their StationClass is matched against the rack types
        // above. Missiles flagged as rocket pods and weapons of unknown type are exempt too.
        Add(problems, RuleId::StationClass, "StationClass",
            u"The station class " + Hex(c.StationClass) +
                u" is not one single class, so the weapon list shows it blank and no station takes the "
                u"weapon.");
    }

    // The type is tested before the rocket count is read. Both limits are allowed: 1 and 32 pass,
    // 0 and 33 are reported.
    if (type == weapons::kTypeRocketPod && (r.rocketPod.NumRockets < 1 || r.rocketPod.NumRockets > 32))
        Add(problems, RuleId::RocketCount, "NumRockets",
            u"The pod holds " + Int(r.rocketPod.NumRockets) + u" rockets; a rocket pod holds 1 to 32.");

    // Both calls are made whatever the type, since each function does its own type tests before
    // reading type-specific fields.
    CheckDialogValues(r, problems);
    CheckFinite(r, problems);
}

} // namespace sv2::mods
