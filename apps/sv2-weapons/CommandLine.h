#pragma once

#include "Commands.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace sv2::cli {

// --game-dir and --user-dir of every command that finds the game and the saved games.
struct FolderOptions {
    std::optional<std::string> gameDir;
    std::optional<std::string> userDir;
};

// One command's words parsed with CLI11, with the tool's own rules around it, the same for every
// command that uses it: -h/--help anywhere prints the usage and succeeds; any other word starting
// with '-' that the command does not know is refused as an unknown option, before anything else is
// looked at; an option that takes a value and is last, or followed by another option, says what it
// needs ("--game-dir needs a folder"); everything else is CLI11's parse.
class CommandLine final {
public:
    CommandLine(std::string_view command, std::string_view usage);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // A word in order; required ones must be given.
    void Positional(const std::string& name, std::optional<std::string>& into, bool required);
    void Flag(const std::string& names, bool& into);
    // An option with a value ("-o,--output"); needs names what it takes ("a file").
    void Value(const std::string& names, const std::string& needs, std::optional<std::string>& into);
    void Folders(FolderOptions& options);

    // Empty when the command goes on; otherwise the exit code to end with (0 after --help, 2 after a
    // mistake, the message and the usage on standard error).
    std::optional<int> Parse(const Arguments& args);

private:
    std::string m_command;
    std::string m_usage;
    std::unique_ptr<CLI::App> m_app;
    struct Known {
        std::string name;
        std::string needs; // empty for a flag
    };
    std::vector<Known> m_known;
};

} // namespace sv2::cli
