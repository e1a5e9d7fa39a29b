/*
 * Exports a weapon list to a CSV table and imports such a table back into a list. Both commands
 * parse their words with CommandLine and load the list through ReadList. Export filters by an
 * optional type and writes the text in one go. Import works in two phases: PlanCsvImport works out
 * the changes and the bad cells, and ApplyCsvImport runs just for a plan without errors that is
 * really to be written. Exit code 1 means a failed write, 2 a usage mistake or unreadable input, 3
 * bad cells.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Options.h"

#include "files/PathUtils.h"
#include "mods/WeaponCsv.h"
#include "platform/FileIo.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"
#include "weapons/WeaponTables.h"

#include <cstdio>

namespace sv2::cli {

namespace {

constexpr std::string_view kExportCommand = "sv2-weapons export";
constexpr std::string_view kExportUsage =
    "usage: sv2-weapons export FILE -o OUT.csv [--type T]\n"
    "  writes the weapons of FILE (a weapon list file or list INI) as a CSV table: a header row, then\n"
    "  one row per weapon; --type keeps the weapons of one type (a code 0-7 or a name such as\n"
    "  \"Rocket Pod\").\n";
constexpr std::string_view kImportCommand = "sv2-weapons import";
constexpr std::string_view kImportUsage =
    "usage: sv2-weapons import FILE CSV [-o OUT] [--dry-run] [--add-new]\n"
    "  changes the weapons of FILE to the values of the CSV table (rows matched by TypeName, ignoring\n"
    "  case; a blank cell leaves a field as it is) and writes the list to OUT (.dat or .ini), else back\n"
    "  to FILE; prints each change. --dry-run writes nothing; --add-new adds the rows naming no weapon.\n"
    "  Exit 3 when a cell is bad (each is listed with its line and column); nothing is written then.\n";

int Fail(std::string_view command, const std::string& what, int code) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(command.size()), command.data(), what.c_str());
    return code;
}

// A type code from "2", "Rocket Pod" or "rocketpod"; none for anything else.
std::optional<std::int32_t> ParseType(const std::string& text) {
    // A single digit below kTypeCount is the code itself. A digit beyond it, or a longer number,
    // is compared with the type names instead and normally matches none.
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + weapons::kTypeCount)
        return text[0] - '0';
    // Drops spaces, dots, hyphens and underscores and lowers ASCII letters, so "Rocket Pod",
    // "rocket-pod" and "ROCKETPOD" all become "rocketpod". It is applied to both sides of the
    // comparison; other letters keep their case.
    const auto squeeze = [](std::u16string_view s) {
        std::u16string out;
        for (char16_t c : s) {
            if (c == u' ' || c == u'.' || c == u'-' || c == u'_')
                continue;
            out += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        }
        return out;
    };
    const std::u16string wanted = squeeze(platform::Utf8ToUtf16(text));
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        if (squeeze(weapons::WeaponTypeText(type)) == wanted)
            return type;
    }
    return std::nullopt;
}

// Prints warnings and the error itself, so callers just return 2. kind may be null when the caller
// has no use for it, and it is set on success alone.
bool ReadList(std::string_view command, const std::string& host, weapons::WeaponList& list,
              weapons::ListInputKind* kind) {
    const weapons::ListInputResult input = weapons::LoadWeaponListInput(platform::ToInternalPath(host), list);
    for (const std::string& warning : input.warnings)
        std::fprintf(stderr, "%.*s: %s: warning: %s\n", static_cast<int>(command.size()), command.data(),
                     host.c_str(), warning.c_str());
    if (!input.ok) {
        Fail(command, host + ": " + input.error, 2);
        return false;
    }
    if (kind)
        *kind = input.kind;
    return true;
}

// A write can fail without leaving a reason in why; the fixed text keeps the message from ending
// in nothing.
std::string Describe(const platform::FileError& why) {
    return why ? platform::DescribeFileError(why) : std::string("cannot be written");
}

} // namespace

int RunExport(const Arguments& args) {
    std::optional<std::string> file, out, typeText;
    CommandLine line(kExportCommand, kExportUsage);
    line.Positional("FILE", file, true);
    line.Value("-o,--output", "a file", out);
    line.Value("--type", "a weapon type", typeText);
    if (const std::optional<int> done = line.Parse(args))
        return *done;
    // The parser treats -o as optional, so its absence has to be caught here, before *out is used
    // further down.
    if (!out)
        return UsageError(kExportCommand, "expects -o OUT.csv", kExportUsage);
    // Resolved before the list is read, so a mistyped type is reported at once. Left empty, it
    // stands for no filter.
    std::optional<std::int32_t> type;
    if (typeText) {
        type = ParseType(*typeText);
        if (!type)
            return UsageError(kExportCommand, "no weapon type is named " + *typeText, kExportUsage);
    }
    weapons::WeaponList list;
    if (!ReadList(kExportCommand, *file, list, nullptr))
        return 2;
    // The table is built completely in memory before the file is written. A type that no weapon
    // has is not an error; the file is still written.
    const std::string csv = mods::ExportWeaponsCsv(list, type);
    platform::FileError why;
    if (!platform::WriteFileAtomically(platform::ToInternalPath(*out),
                                       {reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()}, &why))
        return Fail(kExportCommand, *out + ": " + Describe(why) + " (the old file, if any, is unchanged)", 1);
    return 0;
}

// The order of steps protects the target file: settle the target, read the list and the table,
// plan, print the changes, and write last. Changes are printed before the write, so the exit code,
// not the output, tells whether they reached the file.
int RunImport(const Arguments& args) {
    std::optional<std::string> file, csvHost, out;
    bool dryRun = false, addNew = false;
    CommandLine line(kImportCommand, kImportUsage);
    line.Positional("FILE", file, true);
    line.Positional("CSV", csvHost, true);
    line.Value("-o,--output", "a file", out);
    line.Flag("--dry-run", dryRun);
    line.Flag("--add-new", addNew);
    if (const std::optional<int> done = line.Parse(args))
        return *done;

    // Where the list goes and as what, decided before anything is read.
    const std::string target = out.value_or(*file);
    const std::u16string targetPath = platform::ToInternalPath(target);
    // Stays empty without -o; the list then goes back to FILE in the kind it was read as, whatever
    // its extension says.
    std::optional<weapons::ListInputKind> outKind;
    if (out) {
        if (files::HasExtension(targetPath, u"dat"))
            outKind = weapons::ListInputKind::Binary;
        else if (files::HasExtension(targetPath, u"ini"))
            outKind = weapons::ListInputKind::Ini;
        else
            return UsageError(kImportCommand, "OUT must end in .dat or .ini", kImportUsage);
    }

    weapons::WeaponList list;
    weapons::ListInputKind inKind = weapons::ListInputKind::Ini;
    if (!ReadList(kImportCommand, *file, list, &inKind))
        return 2;
    platform::FileError why;
    const std::optional<std::vector<std::uint8_t>> csv =
        platform::ReadWholeFile(platform::ToInternalPath(*csvHost), &why);
    if (!csv)
        return Fail(kImportCommand,
                    *csvHost + ": " + (why ? platform::DescribeFileError(why) : "cannot be read"), 2);

    mods::CsvImportPlan plan = mods::PlanCsvImport(
        list, std::string_view(reinterpret_cast<const char*>(csv->data()), csv->size()), addNew);
    // The plan covers the whole table before anything is applied, so one bad cell in the last row
    // also holds back the good rows above it. All bad cells are listed in one run.
    if (!plan.Ok()) {
        for (const mods::CsvCellError& error : plan.errors)
            std::fprintf(stderr, "%s: %s\n", csvHost->c_str(), mods::DescribeCsvError(error).c_str());
        return Fail(kImportCommand, "nothing was written", 3);
    }
    // Output is tab-separated: weapon, field, old value, new value. For an added weapon, the
    // TypeName entry becomes the short "added" line, and any other entries it has are printed as
    // ordinary four-column lines.
    for (const mods::CsvChange& change : plan.changes) {
        const std::string weapon = platform::Utf16ToUtf8(change.weapon);
        if (change.added && change.field == "TypeName")
            std::printf("%s\tadded\n", weapon.c_str());
        else
            std::printf("%s\t%s\t%s\t%s\n", weapon.c_str(), change.field.c_str(), change.before.c_str(),
                        change.after.c_str());
    }
    // The number counts entries of the plan, which are per field, not weapons: one weapon with
    // three changed fields counts as 3.
    if (dryRun) {
        std::printf("dry run: %zu change%s, nothing written\n", plan.changes.size(),
                    plan.changes.size() == 1 ? "" : "s");
        return 0;
    }
    // With nothing to change, FILE is left alone instead of being rewritten. With -o the run goes
    // on, since OUT must be written even if it is just a copy or a conversion.
    if (plan.changes.empty() && !out)
        return 0;
    mods::ApplyCsvImport(plan, list);
    // The extension of OUT decides when -o was given, else the kind found while reading FILE.
    const bool binary = outKind.value_or(inKind) == weapons::ListInputKind::Binary;
    const bool written = binary ? weapons::WriteWeaponListFile(targetPath, list, &why) != 0
                                : weapons::WriteWeaponIniFile(targetPath, list, &why) != 0;
    if (!written)
        return Fail(kImportCommand, target + ": " + Describe(why) + " (the old file, if any, is unchanged)",
                    1);
    return 0;
}

} // namespace sv2::cli
