/*
 * Reads and writes the typed values of keys. An entry can hold a text, an integer and a float side
 * by side, and its kind decides which of them is saved. Numbers are parsed from the text when
 * first read and then cached, so code that replaces the text or one number calls KeepNumbers
 * beforehand. Getters change state too: they can switch the kind, and with m_writeDefaults they
 * add a missing key with its default.
 */
#include "ini/IniFile.h"

#include "ini/IniFileHelpers.h"
#include "ini/IniText.h"

#include <string>

namespace sv2::ini {

using namespace detail;

// Runs once per entry: SetText does not clear the flag, so a later text is not parsed again. After
// SetString of "5" on a new key and then of "7", IntValue still gives 5.
void IniEntry::MaterialiseInt() const {
    m_int = ParseInt(Text());
    m_intValid = 1;
}

// ToFloat saturates, so a parsed 1e40 is cached as infinity.
void IniEntry::MaterialiseFloat() const {
    m_float = ToFloat(ParseDouble(Text()));
    m_floatValid = 1;
}

std::int32_t IniEntry::IntValue() const {
    if (!m_intValid)
        MaterialiseInt();
    return m_int;
}

float IniEntry::FloatValue() const {
    if (!m_floatValid)
        MaterialiseFloat();
    return m_float;
}

// ---------------------------------------------------------------------------------------------
// Typed values

void IniFile::KeepNumbers(const IniEntry& entry) {
    // Parses the numbers from the text about to be replaced.
    entry.MaterialiseNumbers();
}

// Interns the text because the entry holds only a pointer and length. An empty text still gets a
// non-null pointer, unlike the null m_text a new entry starts with.
void IniFile::SetText(IniEntry& entry, std::u16string_view text) {
    const std::u16string_view stored = text.empty() ? kEmptyText : Intern(text);
    entry.m_text = stored.data();
    entry.m_textLength = static_cast<std::uint32_t>(stored.size());
}

std::int32_t IniFile::GetInt(std::u16string_view section, std::u16string_view key,
                             std::int32_t defaultValue) {
    if (IniEntry* e = FindEntry(section, key)) {
        // From now on the entry is saved as its integer, even if it was loaded as text.
        e->m_kind = kIniInteger;
        return e->IntValue();
    }
    if (m_writeDefaults)
        SetInt(section, key, defaultValue);
    return defaultValue;
}

float IniFile::GetFloat(std::u16string_view section, std::u16string_view key, float defaultValue) {
    if (IniEntry* e = FindEntry(section, key)) {
        e->m_kind = kIniFloat;
        return e->FloatValue();
    }
    if (m_writeDefaults)
        SetFloat(section, key, defaultValue);
    return defaultValue;
}

const IniEntry* IniFile::GetString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue, char16_t* out, int max, int caseMode) {
    IniEntry* e = FindEntry(section, key);
    // Without a buffer this is a plain look-up: the kind stays as it was and no default is
    // written.
    if (!out)
        return e;
    std::u16string_view value = defaultValue;
    if (e) {
        e->m_kind = kIniText;
        value = e->Text();
    } else if (m_writeDefaults) {
        SetString(section, key, defaultValue);
        // The result tells whether the key existed before the call, so a default just written
        // still returns null.
        e = nullptr;
    }
    // Case is changed only in the caller's copy, default included; the stored text keeps its
    // spelling.
    if (caseMode == kUpperCase || caseMode == kLowerCase) {
        const std::u16string cased = caseMode == kUpperCase ? ToUpperText(value) : ToLowerText(value);
        BoundedCopy(out, max, cased);
    } else {
        BoundedCopy(out, max, value);
    }
    return e;
}

std::u16string IniFile::GetString(std::u16string_view section, std::u16string_view key,
                                  std::u16string_view defaultValue, int caseMode) {
    std::u16string value;
    if (IniEntry* e = FindEntry(section, key)) {
        e->m_kind = kIniText;
        value = e->Text();
    } else {
        value = defaultValue;
        if (m_writeDefaults)
            SetString(section, key, defaultValue);
    }
    if (caseMode == kUpperCase)
        return ToUpperText(value);
    if (caseMode == kLowerCase)
        return ToLowerText(value);
    return value;
}

// The words are tested before the number because SetBool on an existing key changes the text but
// not the integer. A key made by SetInt has no text, so its number decides: 5 gives 1.
int IniFile::GetBool(std::u16string_view section, std::u16string_view key, int defaultValue) {
    IniEntry* e = FindEntry(section, key);
    if (!e) {
        if (m_writeDefaults)
            SetBool(section, key, defaultValue);
        return defaultValue ? 1 : 0;
    }
    if (NamesEqual(e->Text(), kTrueText))
        return 1;
    if (NamesEqual(e->Text(), kFalseText))
        return 0;
    const int value = e->IntValue() != 0 ? 1 : 0;
    if (m_writeDefaults) {
        KeepNumbers(*e); // the float still comes from the text being replaced
        const std::u16string_view text = value ? kTrueText : kFalseText;
        // The constants live as long as the program, so they need no interning.
        e->m_text = text.data();
        e->m_textLength = static_cast<std::uint32_t>(text.size());
    } else {
        e->m_kind = kIniInteger;
    }
    return value;
}

// Parses the text on each call and ignores the cached integer. The text kind keeps the hex
// spelling when the document is saved.
std::uint32_t IniFile::GetHex(std::u16string_view section, std::u16string_view key,
                              std::uint32_t defaultValue) {
    if (IniEntry* e = FindEntry(section, key)) {
        e->m_kind = kIniText;
        return ParseUnsigned(e->Text());
    }
    if (m_writeDefaults)
        SetHex(section, key, defaultValue);
    return defaultValue;
}

int IniFile::SetInt(std::u16string_view section, std::u16string_view key, std::int32_t value) {
    IniSection* s = FindOrAppendSection(section);
    const std::uint32_t hash = HashName(key);
    IniEntry* e = LookUpKey(*s, key, hash);
    if (e) {
        // Must run before SetNumbersValid, which would otherwise mark an unparsed float as valid.
        // With the text 2.5, SetInt of 3 leaves the float at 2.5.
        KeepNumbers(*e); // keeps the float it had
    } else {
        e = NewEntry(*s, Intern(key), hash);
        // Rounds beyond 24 bits: 16777217 becomes 16777216.
        e->m_float = static_cast<float>(value);
    }
    e->m_int = value;
    e->SetNumbersValid();
    e->m_kind = kIniInteger;
    return 1;
}

int IniFile::SetFloat(std::u16string_view section, std::u16string_view key, float value) {
    IniSection* s = FindOrAppendSection(section);
    const std::uint32_t hash = HashName(key);
    IniEntry* e = LookUpKey(*s, key, hash);
    if (e) {
        KeepNumbers(*e); // keeps the integer it had
    } else {
        e = NewEntry(*s, Intern(key), hash);
        // Drops the fraction toward zero, so -2.7 gives -2; NaN gives INT32_MIN.
        e->m_int = TruncateToInt(value);
    }
    e->m_float = value;
    e->SetNumbersValid();
    e->m_kind = kIniFloat;
    return 1;
}

int IniFile::SetString(std::u16string_view section, std::u16string_view key, std::u16string_view text) {
    // Tested before the section is looked up, so a refused text leaves no new section or key
    // behind.
    if (text.size() > kMaxValueUnits)
        return 0; // refused rather than cut
    IniSection* s = FindOrAppendSection(section);
    const std::uint32_t hash = HashName(key);
    IniEntry* e = LookUpKey(*s, key, hash);
    if (e)
        KeepNumbers(*e); // an existing key keeps its numbers; only its text changes
    else
        e = NewEntry(*s, Intern(key), hash); // numbers come from the text when first read
    SetText(*e, text);
    e->m_kind = kIniText;
    return 1;
}

int IniFile::SetBool(std::u16string_view section, std::u16string_view key, int flag) {
    IniSection* s = FindOrAppendSection(section);
    const std::uint32_t hash = HashName(key);
    IniEntry* e = LookUpKey(*s, key, hash);
    if (e)
        KeepNumbers(*e);
    else
        e = NewEntry(*s, Intern(key), hash);
    const std::u16string_view text = flag ? kTrueText : kFalseText;
    e->m_text = text.data();
    e->m_textLength = static_cast<std::uint32_t>(text.size());
    e->m_kind = kIniText;
    return 1;
}

// Stored as text, so an existing key keeps its earlier integer and float, and SetString's result
// is passed on.
int IniFile::SetHex(std::u16string_view section, std::u16string_view key, std::uint32_t value) {
    std::u16string text;
    AppendHex(text, value);
    return SetString(section, key, text);
}

} // namespace sv2::ini
