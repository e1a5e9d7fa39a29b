/*
 * Answers questions about the process and its user from the environment, the password database,
 * sysconf and /proc. It keeps no state, so each call asks the system again, and a lookup that
 * fails gives nullopt, an empty string or a fallback number. The user name comes from the password
 * database before the environment, while the home folder is looked up the other way round.
 */
#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace sv2::platform {

namespace {

// The password-database entry of the effective user, read with the re-entrant call.
std::optional<std::pair<std::string, std::string>> PasswordEntry() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the 16384. The strings in entry point
    // into this buffer, so they are copied before it is destroyed.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives return value 0 and a null result, so both are tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return std::nullopt;
    return std::make_pair(std::string(result->pw_name ? result->pw_name : ""),
                          std::string(result->pw_dir ? result->pw_dir : ""));
}

} // namespace

std::optional<std::string> GetEnvironmentValue(std::string_view name) {
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string GetProgramFilePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

int GetProcessorCount() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0)
        return static_cast<int>(online);
    const unsigned hint = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 for "unknown".
    return hint > 0 ? static_cast<int>(hint) : 1;
}

std::string GetLogonUserName() {
    if (auto entry = PasswordEntry(); entry && !entry->first.empty())
        return entry->first;
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return {};
}

std::string GetHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (auto entry = PasswordEntry())
        return entry->second;
    return {};
}

} // namespace sv2::platform
