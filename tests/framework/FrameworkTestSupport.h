/*
 * Helpers shared by the framework tests: a short name for the temporary folder class and a guard
 * that changes one environment variable for the length of a scope.
 */
#pragma once

#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sv2::framework::test {

using TempFolder = ::sv2::testing::TempFolder;

// Sets (or, with nullopt, removes) an environment variable and restores the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied because a later setenv may invalidate the pointer from getenv.
        // If the variable was unset, m_old stays empty and the destructor removes the variable
        // again.
        if (const char* old = std::getenv(name))
            m_old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace sv2::framework::test
