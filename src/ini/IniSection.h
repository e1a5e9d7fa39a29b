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

    const char16_t* m_name = nullptr;
    std::uint32_t m_nameLength = 0;
    std::uint32_t m_hash = 0;
    framework::CursorList<IniEntry> m_entries;
    // Every entry with a non-empty key, once m_keysIndexed: the index is built by the first
    // look-up that the list order does not answer once walks have cost about as much as indexing,
    // so loading builds none.
    NameIndex<IniEntry> m_keys;
    bool m_keysIndexed = false;
    // A one-bit-per-key filter of the HashName of every key ever added (a deleted key leaves its
    // bit): a key whose bit is clear is not in the section, so most look-ups of missing keys are
    // answered without walking the list or indexing it. A weapon reader asks for many keys a
    // section lacks (fields of other weapon types, optional ones): the filter spares it about a
    // tenth of its work (bench_weapon_ini).
    [[nodiscard]] bool MayHoldKey(std::uint32_t hash) const {
        const std::uint32_t bit = hash >> 24;
        return (m_keyFilter[bit >> 6] >> (bit & 63) & 1u) != 0;
    }
    void NoteKey(std::uint32_t hash) {
        const std::uint32_t bit = hash >> 24;
        m_keyFilter[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    void ClearKeyFilter() {
        for (std::uint64_t& word : m_keyFilter)
            word = 0;
    }
    std::uint64_t m_keyFilter[4] = {0, 0, 0, 0};
    // List steps spent on walks for keys that the file-order shortcut missed (see ScanKeys).
    std::uint32_t m_scanSteps = 0;
    // The key cursor. Look-ups set it without walking the list; the list's own current node is
    // brought to it only when an operation walks from it (NextKey, DeleteKey).
    IniEntry* m_cursor = nullptr;
    // The last key found. Keys are mostly read in file order, so a look-up first tries this key
    // and the one after it; the list's current node follows it.
    IniEntry* m_lastHit = nullptr;
};

} // namespace sv2::ini
