#pragma once

#include "platform/HostPaths.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sv2::testing {

// A fresh folder below the system's temporary folder, removed again with everything in it. While
// it lives, the Wine prefix is switched off (a test that needs one sets its own, and host paths then
// map to drive Z: whatever the machine has in ~/.wine); the current directory is restored on
// destruction. So tests leak no state into each other.
class TempFolder {
public:
    TempFolder() : m_savedPrefix(platform::GetWinePrefix()), m_savedCwd(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sv2-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
            return;
        }
        // Links in the temporary folder's own path are resolved, so that host paths compare plainly.
        m_path = std::filesystem::canonical(pattern);
        platform::SetWinePrefix(std::nullopt);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_savedCwd, ignored);
        if (!m_path.empty()) {
            // Tests take rights away to provoke failures; give them back so that everything goes.
            std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
                if (it->is_directory(ignored) && !it->is_symlink(ignored))
                    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                 std::filesystem::perm_options::add, ignored);
            }
            std::filesystem::remove_all(m_path, ignored);
        }
        platform::SetWinePrefix(m_savedPrefix);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The host path of the folder, or of a path below it ('/' separated).
    std::string Host(std::string_view relative = {}) const {
        return relative.empty() ? m_path.string() : (m_path / relative).string();
    }
    // The internal (Windows-form) path of the folder or of a path below it.
    std::u16string Internal(std::string_view relative = {}) const {
        return platform::ToInternalPath(Host(relative));
    }

    void MakeFolders(std::string_view relative) const {
        std::filesystem::create_directories(m_path / relative);
    }
    // Writes the bytes to a file below the folder, making the folders on the way.
    void WriteFile(std::string_view relative, std::string_view content) const {
        std::filesystem::create_directories((m_path / relative).parent_path());
        std::ofstream out(m_path / relative, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    // The bytes of a file below the folder; empty when it cannot be read.
    std::string ReadFile(std::string_view relative) const {
        std::ifstream in(m_path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes the folder (or a folder below it) the current directory until the object goes.
    void Enter(std::string_view relative = {}) const { std::filesystem::current_path(m_path / relative); }

private:
    std::optional<std::string> m_savedPrefix;
    std::filesystem::path m_savedCwd;
    std::filesystem::path m_path;
};

// A string's bytes, as the file calls take them.
inline std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The names a host folder holds, sorted.
inline std::vector<std::string> SortedNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sv2::testing
