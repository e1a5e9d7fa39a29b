/*
 * Compares a weapon file with a stock list and prints the differences as text or JSON. Both sides
 * end up as weapon arrays: the file is loaded by ReadWeapons, and stock comes either from a second
 * file the same way or from the workspace of a folder run. Compare then makes two passes, first
 * over the file's weapons, remembering which stock records they matched, then over stock to find
 * those nobody matched. Finding differences does not change the exit status: 2 means bad arguments
 * or input, 1 that the output could not be flushed.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FieldJson.h"
#include "FolderDialogRun.h"
#include "Options.h"
#include "StderrPrompts.h"

#include "framework/ScriptedUserPrompts.h"
#include "mods/StockComparison.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"
#include "weapons/WeaponArray.h"
#include "weapons/WeaponList.h"
#include "weapons/WeaponListInput.h"

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>

namespace sv2::cli {
namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kCommand = "sv2-weapons diff";
constexpr std::string_view kUsage =
    "usage: sv2-weapons diff FILE [--stock STOCKFILE] [--game-dir DIR] [--json]\n"
    "  compares each weapon of FILE (a weapon list file or list INI) with the stock weapon of the\n"
    "  same name, ignoring case: stock, changed (with the fields that differ) or new; a stock weapon\n"
    "  missing from FILE is removed. Stock is the game's stock list, or STOCKFILE. The text output\n"
    "  has one line per weapon that is not stock; --json lists every weapon.\n";

// Reads a weapon file into an array; false (the reason printed, naming the file) when it cannot.
bool ReadWeapons(const std::string& host, weapons::WeaponArray& array) {
    weapons::WeaponList list;
    const weapons::ListInputResult input = weapons::LoadWeaponListInput(platform::ToInternalPath(host), list);
    if (!input.ok) {
        std::fprintf(stderr, "%.*s: %s: %s\n", static_cast<int>(kCommand.size()), kCommand.data(),
                     host.c_str(), input.error.c_str());
        return false;
    }
    for (const std::string& warning : input.warnings)
        std::fprintf(stderr, "%.*s: %s: warning: %s\n", static_cast<int>(kCommand.size()), kCommand.data(),
                     host.c_str(), warning.c_str());
    for (const weapons::WeaponRecord* record : list) {
        // The list is local and ends with this function, so the array is given copies of the
        // records.
        auto copy = weapons::CopyRecord(*record);
        array.Append(copy);
    }
    return true;
}

std::string NameOf(const weapons::WeaponRecord& record) {
    return platform::Utf16ToUtf8(weapons::FieldText(record.common.TypeName));
}

int Compare(const weapons::WeaponArray& file, const weapons::WeaponArray& stockArray, bool asJson) {
    const mods::StockComparison stock(stockArray);
    json out = json::array();
    // The stock weapons FILE names, by the stock record each one matched.
    std::unordered_set<const weapons::WeaponRecord*> present;
    for (const auto& record : file.Records()) {
        if (!record)
            continue;
        // Null when stock has no weapon of this name. Several weapons in the file may match the
        // same stock record; the set simply holds it once.
        const weapons::WeaponRecord* match = stock.StockOf(*record);
        if (match)
            present.insert(match);
        const mods::StockState state = mods::StockComparison::StateAgainst(*record, match);
        json fields = json::array();
        std::string names;
        // Only this state dereferences match, so it relies on StateAgainst reporting Changed only
        // when a match was passed in.
        if (state == mods::StockState::Changed) {
            for (const weapons::FieldDescriptor* field :
                 mods::StockComparison::DifferingFields(*record, *match)) {
                json entry = json::object();
                entry["field"] = std::string(field->name);
                // A field of a type the stock weapon does not have has no stock value.
                const bool stockHasIt = match->Type() == record->Type();
                entry["stock"] = stockHasIt ? FieldJsonValue(*match, *field) : json(nullptr);
                entry["value"] = FieldJsonValue(*record, *field);
                fields.push_back(std::move(entry));
                // The separator goes in front of every name but the first, so fields A and B give
                // "A, B".
                names += (names.empty() ? "" : ", ") + std::string(field->name);
            }
        }
        // JSON takes every record, stock ones included with an empty field list. In text mode an
        // unchanged weapon meets neither branch below and prints nothing.
        if (asJson) {
            out.push_back({{"name", NameOf(*record)},
                           {"state", std::string(mods::StockStateKey(state))},
                           {"fields", std::move(fields)}});
        } else if (state == mods::StockState::Changed) {
            std::printf("changed %s: %s\n", NameOf(*record).c_str(), names.c_str());
        } else if (state == mods::StockState::New) {
            std::printf("new %s\n", NameOf(*record).c_str());
        }
    }
    for (const auto& record : stockArray.Records()) {
        // Only the first stock weapon of a name counts, as in every comparison.
        if (!record || stock.StockOf(*record) != record.get() || present.contains(record.get()))
            continue;
        if (asJson)
            out.push_back({{"name", NameOf(*record)}, {"state", "removed"}, {"fields", json::array()}});
        else
            std::printf("removed %s\n", NameOf(*record).c_str());
    }
    // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the
    // default handler would throw.
    if (asJson)
        std::printf("%s\n", out.dump(2, ' ', false, json::error_handler_t::replace).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int RunDiff(const Arguments& args) {
    std::optional<std::string> fileWord, stockFile;
    bool asJson = false;
    FolderOptions folders;
    CommandLine line(kCommand, kUsage);
    line.Positional("FILE", fileWord, true);
    line.Value("--stock", "a file", stockFile);
    line.Value("--game-dir", "a folder", folders.gameDir);
    line.Flag("--json", asJson);
    if (const std::optional<int> done = line.Parse(args))
        return *done;
    const std::optional<std::string>& gameDir = folders.gameDir;

    weapons::WeaponArray file;
    if (!ReadWeapons(*fileWord, file))
        return 2;
    // A given stock file settles the matter here, so no services are started and no game folder is
    // looked up.
    if (stockFile) {
        weapons::WeaponArray stock;
        if (!ReadWeapons(*stockFile, stock))
            return 2;
        return Compare(file, stock, asJson);
    }
    // Declaration order matters: run is destroyed first, so its teardown still has the prompts
    // installed, and prompts outlives the scope object that points to it.
    StderrPrompts prompts;
    framework::ScopedUserPrompts scoped(&prompts);
    FolderDialogRun run(gameDir, std::nullopt);
    if (!run.Ok())
        return 2;
    // The stock array belongs to the workspace inside run, so run must stay alive until Compare
    // has returned.
    return Compare(file, run.Selection().Workspace().stock, asJson);
}

} // namespace sv2::cli
