#include "ini/IniFile.h"

#include "ini/IniFileHelpers.h"
#include "ini/IniText.h"

namespace sv2::ini {

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Keys

IniEntry* IniFile::NewEntry(IniSection& section, std::u16string_view key, std::uint32_t hash) {
    IniEntry* e = m_entryStore.Make();
    e->m_key = key.data();
    e->m_keyLength = static_cast<std::uint32_t>(key.size());
    e->m_text = nullptr;
    e->m_textLength = 0;
    e->m_int = 0;
    e->m_float = 0.0f;
    e->m_kind = kIniText;
    e->m_intValid = 0;
    e->m_floatValid = 0;
    section.m_entries.Append(e);
    section.m_cursor = e;
    section.m_lastHit = e;
    if (!key.empty())
        section.NoteKey(hash);
    if (section.m_keysIndexed && !key.empty())
        section.m_keys.Insert(e, hash);
    return e;
}

void IniFile::IndexKeys(IniSection& section) {
    section.m_keys.Reserve(static_cast<std::uint32_t>(section.m_entries.Count()));
    for (IniEntry* e : section.m_entries)
        if (e->m_keyLength != 0)
            section.m_keys.Insert(e, HashName(e->Key()));
    section.m_keysIndexed = true;
}

IniEntry* IniFile::LookUpKey(IniSection& section, std::u16string_view key,
                             std::optional<std::uint32_t> hash) {
    IniEntry* hit = nullptr;
    if (!key.empty()) {
        // Reading keys in file order: the last key found, or the one after it (one list step, as
        // long as the list's current node is still that key).
        if (IniEntry* last = section.m_lastHit) {
            if (SameKey(*last, key)) {
                hit = last;
            } else if (section.m_entries.Current() == last) {
                const int next = section.m_entries.CurrentIndex() + 1;
                if (next < section.m_entries.Count()) {
                    IniEntry* n = section.m_entries.Seek(next);
                    if (SameKey(*n, key))
                        hit = n;
                }
            }
        }
        if (!hit) {
            if (section.m_keysIndexed)
                hit = section.m_keys.Find(key, hash ? *hash : HashName(key));
            else
                hit = ScanKeys(section, key, hash ? *hash : HashName(key));
        }
    }
    section.m_cursor = hit;
    if (hit)
        section.m_lastHit = hit;
    return hit;
}

IniEntry* IniFile::ScanKeys(IniSection& section, std::u16string_view key, std::uint32_t hash) {
    // A section's keys are unique (loading drops repeated keys and adders look a key up before
    // appending it), so walking the whole list finds the same entry as the index would. Readers
    // mostly jump a few keys ahead of the last one, which a walk from the list's current node
    // finds in a few steps, while indexing hashes every key of the section. Walks are paid from
    // a budget of steps proportional to the section's size; once it is spent the section is
    // indexed, so a section read in random order costs at most a few times its indexing. Keys
    // the section's hash filter does not hold are missing without a walk.
    if (!section.MayHoldKey(hash))
        return nullptr;
    framework::CursorList<IniEntry>& entries = section.m_entries;
    const int count = entries.Count();
    if (count == 0)
        return nullptr;
    const std::uint32_t budget = static_cast<std::uint32_t>(count) * kScanBudgetPerKey;
    if (section.m_scanSteps > budget) {
        IndexKeys(section);
        return section.m_keys.Find(key, hash);
    }
    int index = entries.CurrentIndex();
    if (index < 0)
        index = 0;
    const int start = index;
    IniEntry* e = entries.Seek(index);
    std::uint32_t steps = 0;
    for (;;) {
        ++steps;
        if (SameKey(*e, key)) {
            section.m_scanSteps += steps;
            return e;
        }
        index = index + 1 < count ? index + 1 : 0;
        if (index == start)
            break;
        e = entries.Seek(index);
    }
    // A miss walked the whole list and left the list's current node where it began.
    entries.Seek(start);
    section.m_scanSteps += steps;
    return nullptr;
}

IniEntry* IniFile::FindEntry(std::u16string_view section, std::u16string_view key) {
    IniSection* s = FindSection(section);
    return s ? LookUpKey(*s, key) : nullptr;
}

int IniFile::HasKey(std::u16string_view section, std::u16string_view key) {
    return FindEntry(section, key) ? 1 : 0;
}

int IniFile::KeyCount(std::u16string_view section) {
    IniSection* s = FindSection(section);
    return s ? s->m_entries.Count() : 0;
}

int IniFile::FirstKey(std::u16string_view section) {
    IniSection* s = FindSection(section);
    if (!s)
        return 0;
    s->m_cursor = s->m_entries.Seek(0);
    return s->m_cursor ? 1 : 0;
}

int IniFile::NextKey(std::u16string_view section) {
    IniSection* s = FindSection(section);
    if (!s || !s->m_cursor)
        return 0;
    SyncKeyCursor(*s);
    s->m_cursor = s->m_entries.Seek(s->m_entries.CurrentIndex() + 1);
    return s->m_cursor ? 1 : 0;
}

void IniFile::GetKeyName(std::u16string_view section, char16_t* out, int max) {
    IniSection* s = FindSection(section);
    if (s && s->m_cursor)
        BoundedCopy(out, max, s->m_cursor->Key());
}

std::u16string_view IniFile::CurrentKeyName(std::u16string_view section) {
    IniSection* s = FindSection(section);
    return s && s->m_cursor ? s->m_cursor->Key() : std::u16string_view{};
}

int IniFile::CountNumberedKeys(std::u16string_view section, std::u16string_view pattern) {
    IniSection* s = FindSection(section);
    if (!s)
        return 0;
    int n = 0;
    for (;;) {
        const std::u16string key = FormatNumbered(pattern, n + 1);
        if (!LookUpKey(*s, key))
            return n;
        ++n;
    }
}

int IniFile::AddEntry(std::u16string_view section, const IniEntry& entry) {
    IniSection* s = FindOrAppendSection(section);
    const std::uint32_t hash = HashName(entry.Key());
    if (LookUpKey(*s, entry.Key(), hash))
        return 0;
    // Read the source's numbers before anything is added: entry may belong to this document.
    const std::int32_t i = entry.IntValue();
    const float f = entry.FloatValue();
    const int kind = entry.Kind();
    const bool hasText = entry.HasText();
    const std::u16string_view text = entry.Text();
    IniEntry* e = NewEntry(*s, Intern(entry.Key()), hash);
    if (hasText)
        SetText(*e, text);
    e->m_int = i;
    e->m_float = f;
    e->m_kind = static_cast<std::uint32_t>(kind) & 3;
    e->SetNumbersValid();
    return 1;
}

int IniFile::DeleteKey(std::u16string_view section, std::u16string_view key) {
    IniSection* s = FindSection(section);
    IniEntry* e = s ? LookUpKey(*s, key) : nullptr;
    if (!e)
        return 0;
    SyncKeyCursor(*s);
    s->m_entries.RemoveCurrent();
    s->m_cursor = s->m_entries.Current();
    if (s->m_lastHit == e)
        s->m_lastHit = nullptr;
    if (s->m_keysIndexed)
        s->m_keys.Remove(e, HashName(e->Key()));
    m_entryStore.Release(e);
    return 1;
}

int IniFile::CopySection(IniFile& target, IniFile& source, std::u16string_view section) {
    IniSection* s = source.FindSection(section);
    if (!s || s->m_entries.Empty())
        return 0;
    constexpr std::size_t kMaxValue = 61440 - 1;
    constexpr std::size_t kMaxKey = 259;
    for (const IniEntry* e : s->m_entries)
        target.SetString(section, e->Key().substr(0, kMaxKey), e->Text().substr(0, kMaxValue));
    return 1;
}

} // namespace sv2::ini
