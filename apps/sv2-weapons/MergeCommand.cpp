/*
 * Merges weapon lists by name into one list and writes it in the format the output's extension
 * selects. The first input becomes the result as it stands, and each later one adds only the
 * weapons whose names the result lacks, so earlier inputs win. All argument checks come before
 * loading, and all loading before the single write at the end.
 */
#include "Commands.h"
#include "Options.h"

#include "files/PathUtils.h"
#include "mods/WeaponMerge.h"
#include "platform/HostPaths.h"
#include "weapons/WeaponIniWriter.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListFile.h"
#include "weapons/WeaponListInput.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sv2::cli {
namespace {

constexpr std::string_view kCommand = "sv2-weapons merge";
constexpr std::string_view kUsage =
    "usage: sv2-weapons merge BASE FROM... [-o OUT]\n"
    "  BASE's weapons in order, then each FROM's weapons whose names (ignoring case) are not in the\n"
    "  result yet. Each input is a weapon list file or a weapon list INI, told apart by content.\n"
    "  OUT (default BASE) ending in .dat is written as a list file, in .ini as a list INI.\n";

int Fail(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "%.*s: %s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(), file.c_str(),
                 what.c_str());
    return 1;
}

} // namespace

int RunMerge(const Arguments& args) {
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (IsHelpOption(args[i]))
            return ShowHelp(kUsage);
        if (args[i] == "-o") {
            // The value is consumed with ++i and so is not counted as an input; a second -o is
            // refused.
            if (i + 1 >= args.size() || output)
                return UsageError(kCommand, "-o expects one output file", kUsage);
            output = args[++i];
        } else if (IsOption(args[i])) {
            return UnknownOption(kCommand, args[i], kUsage);
        } else {
            inputs.push_back(args[i]);
        }
    }
    if (inputs.size() < 2)
        return UsageError(kCommand, "expects a base file and at least one file to merge from", kUsage);
    // Without -o the base file itself is overwritten with the merged list.
    const std::string outHost = output.value_or(inputs.front());
    const std::u16string out = platform::ToInternalPath(outHost);
    const bool binary = files::HasExtension(out, u"dat") != 0;
    if (!binary && files::HasExtension(out, u"ini") == 0)
        return UsageError(kCommand, "OUT must end in .dat or .ini", kUsage);

    // Every input is read before anything is written, so a bad one leaves every file untouched.
    weapons::WeaponList result;
    int added = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        weapons::WeaponList list;
        const weapons::ListInputResult input =
            weapons::LoadWeaponListInput(platform::ToInternalPath(inputs[i]), list);
        if (!input.ok)
            return Fail(inputs[i], input.error);
        if (i == 0) {
            result = std::move(list); // the base keeps every weapon it has, duplicates too
            continue;
        }
        // The comparison is with the growing result, not just the base. Base {A}, then {B}, then
        // {B, C} gives A, B, C with added at 2: the second B is already present.
        for (auto& record : mods::TakeNewWeapons(result, list)) {
            // Inserting at Count() appends, which keeps the order of the inputs.
            result.Insert(result.Count(), std::move(record));
            ++added;
        }
    }

    const int written =
        binary ? weapons::WriteWeaponListFile(out, result) : weapons::WriteWeaponIniFile(out, result);
    // The count is examined only after a failed write and only for .dat, to pick the message that
    // explains it; an INI failure gets the general one.
    if (written == 0)
        return Fail(outHost, binary && result.Count() > weapons::kMaxWeaponListCount
                                 ? "cannot be written: a list file holds at most 32767 weapons"
                                 : "cannot be written (the old file, if any, is unchanged)");
    std::printf("%d weapon%s written, %d added\n", result.Count(), result.Count() == 1 ? "" : "s", added);
    return 0;
}

} // namespace sv2::cli
