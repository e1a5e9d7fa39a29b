#pragma once

#include <cstdint>
#include <string_view>

namespace sv2::ini {

class IniFile;
class IniSection;

// How an entry is written when its document is saved; it records the last typed access.
enum IniKind : int {
    kIniText = 0,    // "key=text"
    kIniInteger = 1, // "key=%d" of IntValue
    kIniFloat = 2,   // "key=%f" of FloatValue
};

// One key of a section. The key and value texts live in the document's text pool (or are the
// document's shared texts), so an entry is only valid while its document is open and the entry has
// not been deleted. Entries are changed through their document only.
class IniEntry final {
public:
    IniEntry() = default;
    IniEntry(const IniEntry&) = delete;
    IniEntry& operator=(const IniEntry&) = delete;

    // Key name, white space trimmed at both ends.
    [[nodiscard]] std::u16string_view Key() const { return {m_key, m_keyLength}; }
    // One of IniKind.
    [[nodiscard]] int Kind() const { return m_kind; }
    // The value as text; empty for an empty value.
    [[nodiscard]] std::u16string_view Text() const { return {m_text, m_textLength}; }
    // False for an empty value loaded from a file (the text is "null").
    [[nodiscard]] bool HasText() const { return m_text != nullptr; }
    // The value as a decimal integer (0 for an empty or malformed value), as of the last load or
    // numeric setter.
    [[nodiscard]] std::int32_t IntValue() const;
    // The value as a decimal floating-point number (0 for an empty or malformed value).
    [[nodiscard]] float FloatValue() const;

private:
    friend class IniFile;
    friend class IniSection;
    friend std::u16string_view NameOf(const IniEntry& e) { return e.Key(); }

    // The numbers of a loaded value are parsed on first use, each on its own: most keys of a large
    // file are never read as numbers, and a key read as an integer is seldom read as a float. The
    // result is the same as parsing at load, because the text they are parsed from is kept until
    // both are.
    void MaterialiseInt() const;
    void MaterialiseFloat() const;
    // Both numbers, before the text they come from is replaced.
    void MaterialiseNumbers() const {
        if (!m_intValid)
            MaterialiseInt();
        if (!m_floatValid)
            MaterialiseFloat();
    }
    void SetNumbersValid() {
        m_intValid = 1;
        m_floatValid = 1;
    }

    // 32 bytes, since a large list file holds hundreds of thousands of entries.
    const char16_t* m_key = nullptr;
    const char16_t* m_text = nullptr;
    std::uint32_t m_keyLength = 0;
    std::uint32_t m_textLength : 28 = 0;
    std::uint32_t m_kind : 2 = kIniText;
    mutable std::uint32_t m_intValid : 1 = 0;
    mutable std::uint32_t m_floatValid : 1 = 0;
    mutable std::int32_t m_int = 0;
    mutable float m_float = 0.0f;
};
static_assert(sizeof(void*) != 8 || sizeof(IniEntry) == 32);

} // namespace sv2::ini
