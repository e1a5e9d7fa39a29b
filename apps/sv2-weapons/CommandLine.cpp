/*
 * Parses one command's words in two stages. Positional, Flag, Value and Folders register with
 * CLI11, and the option names also go into m_known. Parse checks the words against m_known for the
 * tool's own messages and then lets CLI11 store the values through the references given at
 * registration. Register everything before calling Parse, and keep the target variables alive
 * until it returns.
 */
#include "CommandLine.h"

#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace sv2::cli {

namespace {

// "-o,--output" gives "-o" and "--output". With no comma left, find returns npos and min cuts it
// to the length, so the last name is taken and at moves past the end.
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= names.size()) {
        const std::size_t comma = std::min(names.find(',', at), names.size());
        out.push_back(names.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

} // namespace

CommandLine::CommandLine(std::string_view command, std::string_view usage)
    : m_command(command), m_usage(usage), m_app(std::make_unique<CLI::App>()) {
    // Help is the tool's own (its usage text), handled before CLI11 sees the words.
    m_app->set_help_flag();
}

// Defined here, where CLI::App is complete; the header just declares it, and unique_ptr could not
// delete it there.
CommandLine::~CommandLine() = default;

// Stays out of m_known, since Parse looks up just the words that are options. An absent word
// leaves into untouched, so callers can test it with has_value.
void CommandLine::Positional(const std::string& name, std::optional<std::string>& into, bool required) {
    CLI::Option* option =
        m_app->add_option_function<std::string>(name, [&into](const std::string& value) { into = value; });
    if (required)
        option->required();
}

void CommandLine::Flag(const std::string& names, bool& into) {
    m_app->add_flag(names, into);
    for (std::string& name : SplitNames(names))
        m_known.push_back(Known{std::move(name), {}});
}

void CommandLine::Value(const std::string& names, const std::string& needs,
                        std::optional<std::string>& into) {
    m_app->add_option_function<std::string>(names, [&into](const std::string& value) { into = value; });
    for (std::string& name : SplitNames(names))
        m_known.push_back(Known{std::move(name), needs});
}

void CommandLine::Folders(FolderOptions& options) {
    Value("--game-dir", "a folder", options.gameDir);
    Value("--user-dir", "a folder", options.userDir);
}

// Help is looked for in a pass of its own, so it wins even after an unknown option.
std::optional<int> CommandLine::Parse(const Arguments& args) {
    for (const std::string& word : args) {
        if (IsHelpOption(word))
            return ShowHelp(m_usage);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!IsOption(word))
            continue;
        // "--type=2" is looked up as "--type". Name and word then differ, which skips the
        // missing-value test below, as the value is in the word itself.
        const std::string name = word.substr(0, word.find('='));
        const auto known =
            std::find_if(m_known.begin(), m_known.end(), [&](const Known& k) { return k.name == name; });
        if (known == m_known.end())
            return UnknownOption(m_command, word, m_usage);
        if (!known->needs.empty() && name == word && (i + 1 == args.size() || IsOption(args[i + 1])))
            return UsageError(m_command, word + " needs " + known->needs, m_usage);
    }
    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // ExtrasError derives from ParseError, so it has to be caught first or its own message
        // would never be used.
        m_app->parse(reversed);
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extras = m_app->remaining();
        return UsageError(m_command, extras.empty() ? "too many words" : "unexpected " + extras.front(),
                          m_usage);
    } catch (const CLI::ParseError& error) {
        return UsageError(m_command, error.what(), m_usage);
    }
    return std::nullopt;
}

} // namespace sv2::cli
