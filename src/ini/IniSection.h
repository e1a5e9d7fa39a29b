#pragma once

#include "framework/CursorList.h"
#include "ini/IniEntry.h"
#include "ini/NameIndex.h"

#include <cstdint>
#include <string_view>

namespace sv2::ini {

// One section of a document: its name and its entries in file order. Changed through its document
// only.
class IniSection final {
public:
    IniSection() = default;
    IniSection(const IniSection&) = delete;
    IniSection& operator=(const IniSection&) = delete;

    // The name as written between the brackets (blanks inside the brackets are kept).
    [[nodiscard]] std::u16string_view Name() const { return {m_name, m_nameLength}; }
    // The entries in order. (The section's key cursor is kept by the document: read it with
    // IniFile::CurrentKeyName rather than from this list.)
    [[nodiscard]] const framework::CursorList<IniEntry>& Entries() const { return m_entries; }
    [[nodiscard]] int KeyCount() const { return m_entries.Count(); }

private:
    friend class IniFile;
    friend std::u16string_view NameOf(const IniSection& s) { return s.Name(); }
    friend std::uint32_t HashOf(const IniSection& s) { return s.m_hash; }

    const char16_t* m_name = nullptr;
    std::uint32_t m_nameLength = 0;
    std::uint32_t m_hash = 0;
    framework::CursorList<IniEntry> m_entries;
    NameIndex<IniEntry> m_keys; // every entry with a non-empty key
    // The key cursor. Look-ups set it without walking the list; the list's own current node is
    // brought to it only when an operation walks from it (NextKey, DeleteKey).
    IniEntry* m_cursor = nullptr;
};

} // namespace sv2::ini
