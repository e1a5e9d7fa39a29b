#pragma once

// The problem checks: a table of rules a weapon list is checked against before the game sees it.
// Each rule has an id (stable, for scripts and JSON), a severity, the record field it concerns and
// a message a modder understands. Every rule but the duplicate-name rule looks at one weapon alone
// (CheckWeapon), so a change to one weapon is re-checked without looking at the others; the
// duplicate-name rule needs the names of all weapons and lives in ProblemChecker.

#include "weapons/WeaponRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::mods {

enum class ProblemSeverity : std::uint8_t {
    Error,   // the game misreads or drops the weapon, or the save cannot keep it as it is
    Warning, // the weapon works, but probably not as meant
};

std::string_view SeverityName(ProblemSeverity severity); // "error", "warning"

enum class RuleId : std::uint8_t {
    DuplicateName,
    NameNotFolder,
    ServiceYears,
    ExportYears,
    LaunchRange,
    MassNotPositive,
    DiameterNotPositive,
    LengthNotPositive,
    RackCarriesNothing,
    RackTooManyWeapons,
    RocketCount,
    StationClass,
    DialogChangesValue,
    NotFinite,
};
inline constexpr std::size_t kRuleCount = 14;

struct ProblemRule {
    RuleId rule;
    std::string_view id; // "duplicate-name"
    ProblemSeverity severity;
    std::u16string_view summary; // what the rule looks for, one line
};

// Every rule, in RuleId order.
std::span<const ProblemRule> ProblemRules();
const ProblemRule& RuleOf(RuleId rule);

// One problem of one weapon.
struct Problem {
    RuleId rule;
    std::string field; // the record field ("StartYear", "RocketPosition03.y"), as the CSV names it
    std::u16string message;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Appends the problems of one weapon under every rule but the duplicate-name rule. A weapon without
// problems appends nothing and allocates nothing.
void CheckWeapon(const weapons::WeaponRecord& record, std::vector<Problem>& problems);

// The duplicate-name problem of a weapon whose name another weapon also carries.
Problem DuplicateNameProblem(const weapons::WeaponRecord& record);

} // namespace sv2::mods
