#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace sv2::cli {

// Every word that starts with '-' is an option. One a command does not know is a mistake, never a
// file or folder name, so that a mistyped option cannot create a file named after it.
inline bool IsOption(std::string_view word) {
    return !word.empty() && word.front() == '-';
}

inline bool IsHelpOption(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Usage asked for with --help goes to standard output and the run succeeds.
inline int ShowHelp(std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A mistake on the command line: a line saying what is wrong (when given), then the usage, on
// standard error; exit code 2. The command names the program and subcommand ("sv2-weapons dump").
inline int UsageError(std::string_view command, std::string_view what, std::string_view usage) {
    if (!what.empty())
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                     static_cast<int>(what.size()), what.data());
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return 2;
}

inline int UnknownOption(std::string_view command, std::string_view option, std::string_view usage) {
    return UsageError(command, "unknown option '" + std::string(option) + "'", usage);
}

} // namespace sv2::cli
