#pragma once

#include <string>
#include <vector>

namespace sv2::weapons {
class WeaponArray;
}

namespace sv2::cli {

// Each subcommand receives the words after its own name and returns the process exit code.
// Errors are reported as one line on standard error naming the file and what is wrong.
using Arguments = std::vector<std::string>;

int RunCatalog(const Arguments& args);
int RunDump(const Arguments& args);
int RunConvert(const Arguments& args);
int RunMerge(const Arguments& args);
int RunSavedGames(const Arguments& args);
int RunDialog(const Arguments& args);
int RunMod(const Arguments& args);
int RunDiff(const Arguments& args);
// mod save (dispatched by RunMod).
int RunModSave(const Arguments& args);

// Prints weapons as dump does: one row per weapon as the main window shows it, or every field as
// JSON. (Defined with dump; mod list uses it too.)
void PrintWeaponArray(const weapons::WeaponArray& array, bool asJson);

} // namespace sv2::cli
