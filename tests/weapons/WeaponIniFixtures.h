#pragma once

// Small fixtures for the weapon INI tests: the shared temporary folder, INI files written through IniFile,
// and typed access to what a written file holds.

#include "ini/IniFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace sv2::weapons::testing {

using TempFolder = ::sv2::testing::TempFolder;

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
