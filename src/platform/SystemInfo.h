#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sv2::platform {

// Facts about the process and the logged-on user, as the host reports them. Paths and names are
// host text (UTF-8); callers convert them to internal form.

// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> GetEnvironmentValue(std::string_view name);

// Full host path of the running program file; empty when the system does not tell.
std::string GetProgramFilePath();

// Number of processors available to the process, at least 1.
int GetProcessorCount();

// Name of the user the process runs as; empty when it cannot be found.
std::string GetLogonUserName();

// The user's home folder ($HOME, else the password database); empty when unknown.
std::string GetHomeFolder();

} // namespace sv2::platform
