#pragma once

#include <string>
#include <vector>

namespace sv2::cli {

// Each subcommand receives the words after its own name and returns the process exit code.
// Errors are reported as one line on standard error naming the file and what is wrong.
using Arguments = std::vector<std::string>;

int RunCatalog(const Arguments& args);
int RunDump(const Arguments& args);
int RunConvert(const Arguments& args);

} // namespace sv2::cli
