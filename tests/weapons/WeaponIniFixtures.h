#pragma once

// Small fixtures for the weapon INI tests: a temporary folder, INI files written through IniFile,
// and typed access to what a written file holds.

#include "ini/IniFile.h"
#include "platform/HostPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sv2::weapons::testing {

// A fresh host folder removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        m_host = std::filesystem::temp_directory_path() /
                 ("sv2-wini-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_host);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_host, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Host() const { return m_host; }
    [[nodiscard]] std::filesystem::path Host(const std::string& name) const { return m_host / name; }
    // The internal (Windows-form) path of a name inside the folder.
    [[nodiscard]] std::u16string Internal(const std::string& name = {}) const {
        return platform::ToInternalPath(name.empty() ? m_host.string() : (m_host / name).string());
    }

private:
    std::filesystem::path m_host;
};

struct Key {
    std::u16string name;
    std::u16string value;
};
struct Section {
    std::u16string name;
    std::vector<Key> keys;
};

// Writes an INI file of the given sections and keys (values as text) with IniFile's own save.
inline void WriteIni(const std::u16string& internalPath, std::initializer_list<Section> sections) {
    ini::IniFile doc;
    doc.Open(internalPath, 0, 1);
    for (const Section& s : sections) {
        for (const Key& k : s.keys)
            ASSERT_EQ(doc.SetString(s.name, k.name, k.value), 1);
    }
    ASSERT_EQ(doc.Save(), 1);
    doc.Close();
}

// The key names of a section of a saved file, in file order.
inline std::vector<std::u16string> KeyNames(const std::u16string& internalPath,
                                            const std::u16string& section) {
    ini::IniFile doc;
    doc.Open(internalPath);
    std::vector<std::u16string> names;
    if (doc.FirstKey(section) == 1) {
        do
            names.emplace_back(doc.CurrentKeyName(section));
        while (doc.NextKey(section) == 1);
    }
    doc.Close();
    return names;
}

inline std::vector<unsigned char> FileBytes(const std::filesystem::path& host) {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace sv2::weapons::testing
