#pragma once

#include "framework/DebugChannels.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sv2::testing {

// Switches the debug channels to a log file for the life of the object, so a test can see which
// texts were reported.
class DebugCapture {
public:
    DebugCapture() {
        m_path = std::filesystem::temp_directory_path() /
                 ("sv2-debug-" + std::to_string(::getpid()) + "-" + std::to_string(s_serial++) + ".log");
        std::filesystem::remove(m_path);
        ::setenv(framework::kDebugLogVariable, m_path.c_str(), 1);
    }
    ~DebugCapture() {
        ::unsetenv(framework::kDebugLogVariable);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Every line reported so far, as "CHANNEL: text".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines()) {
            if (l == line)
                return true;
        }
        return false;
    }
    std::string All() const {
        std::string all;
        for (const std::string& l : Lines())
            all += l + "\n";
        return all;
    }
    void Clear() const { std::filesystem::remove(m_path); }

private:
    static inline int s_serial = 0;
    std::filesystem::path m_path;
};

} // namespace sv2::testing
