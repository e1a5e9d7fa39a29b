#pragma once

#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sv2::testing {

// A fresh folder below the system's temporary folder, removed again with everything in it. While
// it lives, the Wine prefix is switched off (tests set their own) and the current directory is
// restored on destruction, so tests do not leak state into each other.
class TempFolder {
public:
    TempFolder() : m_savedPrefix(platform::GetWinePrefix()), m_savedCwd(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sv2-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        // Resolve links of the temporary folder itself so that host paths compare plainly.
        m_path = std::filesystem::canonical(pattern);
        platform::SetWinePrefix(std::nullopt);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_savedCwd, ignored);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
        platform::SetWinePrefix(m_savedPrefix);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Host(const std::string& relative = {}) const {
        return relative.empty() ? m_path.string() : (m_path / relative).string();
    }
    // The internal (Windows-form) path of a host path below the folder.
    std::u16string Internal(const std::string& relative = {}) const {
        return platform::ToInternalPath(Host(relative));
    }

    void MakeFolders(const std::string& relative) const {
        std::filesystem::create_directories(m_path / relative);
    }
    void WriteFile(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories((m_path / relative).parent_path());
        std::ofstream out(m_path / relative, std::ios::binary);
        out << content;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(m_path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes the folder the current directory (restored when the object goes).
    void Enter(const std::string& relative = {}) const { std::filesystem::current_path(m_path / relative); }

private:
    std::optional<std::string> m_savedPrefix;
    std::filesystem::path m_savedCwd;
    std::filesystem::path m_path;
};

} // namespace sv2::testing
