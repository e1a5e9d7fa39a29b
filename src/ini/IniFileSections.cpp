/*
 * Keeps a document's sections in two structures at once: the ordered list m_sections, and
 * m_sectionIndex, which finds them by name. The two are tied together by m_cursor, the section
 * last found, made or stepped to. Look-ups set m_cursor without moving the list's own current
 * node, so code that walks or edits the list from there calls SyncSectionCursor first. A look-up
 * that misses clears m_cursor.
 */
#include "ini/IniFile.h"

#include "ini/IniFileHelpers.h"
#include "ini/IniText.h"

namespace sv2::ini {

using namespace detail;

// ---------------------------------------------------------------------------------------------
// Sections

IniSection* IniFile::NewSection(std::u16string_view name, std::uint32_t hash) {
    IniSection* s = m_sectionStore.Make();
    // Only the pointer and length are kept, so the characters must outlive the section;
    // FindOrAppendSection passes an interned copy.
    s->m_name = name.data();
    s->m_nameLength = static_cast<std::uint32_t>(name.size());
    s->m_hash = hash;
    s->m_cursor = nullptr;
    s->m_lastHit = nullptr;
    s->m_keysIndexed = false;
    s->m_scanSteps = 0;
    s->ClearKeyFilter();
    m_sections.Append(s);
    m_cursor = s;
    if (!name.empty())
        m_sectionIndex.Insert(s, hash);
    return s;
}

// Empties the section before giving it back, because NewSection resets neither m_entries nor
// m_keys. The caller takes it out of m_sections and the index first, as DeleteSection does.
void IniFile::FreeSection(IniSection* section) {
    for (IniEntry* e : section->m_entries)
        m_entryStore.Release(e);
    section->m_entries.Clear();
    section->m_keys.Clear();
    section->m_keysIndexed = false;
    section->m_scanSteps = 0;
    section->ClearKeyFilter();
    section->m_cursor = nullptr;
    section->m_lastHit = nullptr;
    m_sectionStore.Release(section);
}

// Compares addresses rather than names, since several sections may share a name.
void IniFile::SyncSectionCursor() {
    if (!m_cursor)
        m_sections.Seek(-1);
    else if (m_sections.Current() != m_cursor)
        m_sections.Search([this](const IniSection& s) { return &s == m_cursor; });
}

void IniFile::SyncKeyCursor(IniSection& section) {
    if (!section.m_cursor)
        section.m_entries.Seek(-1);
    else if (section.m_entries.Current() != section.m_cursor)
        section.m_entries.Search([&](const IniEntry& e) { return &e == section.m_cursor; });
}

IniSection* IniFile::LookUpSection(std::u16string_view name, std::uint32_t hash) {
    IniSection* hit = name.empty() ? nullptr : m_sectionIndex.Find(name, hash);
    // Counting is skipped until m_sharedNames is set, which RenameSection does when it gives a
    // section a name already in use.
    if (hit && m_sharedNames && m_sectionIndex.CountOf(name, hash) > 1) {
        // Several sections carry the name: the first one found from the cursor on wins.
        SyncSectionCursor();
        hit = m_sections.Search([&](const IniSection& s) { return NamesEqual(s.Name(), name); });
    }
    m_cursor = hit;
    return hit;
}

// An empty name skips the shortcut and always misses, which also clears the cursor.
IniSection* IniFile::FindSection(std::u16string_view section) {
    // Readers ask for the same section key after key: the cursor answers without hashing. This
    // agrees with the shared-name rule too, whose search starts at the cursor.
    if (m_cursor && !section.empty()) {
        const std::u16string_view current = m_cursor->Name();
        // A caller holding the section's own name is answered without comparing it.
        if ((section.data() == current.data() && section.size() == current.size()) ||
            NamesEqual(current, section))
            return m_cursor;
    }
    return LookUpSection(section, HashName(section));
}

// Hashes once for both the look-up and the new section. As an empty name is never found, each call
// with one appends another unnamed section.
IniSection* IniFile::FindOrAppendSection(std::u16string_view section) {
    const std::uint32_t hash = HashName(section);
    if (IniSection* s = LookUpSection(section, hash))
        return s;
    return NewSection(Intern(section), hash);
}

int IniFile::HasSection(std::u16string_view section) {
    return FindSection(section) ? 1 : 0;
}

// Stops at the first gap: with sections numbered 1, 2 and 4 the result is 2. The look-up that ends
// the count misses, so the cursor is null afterwards.
int IniFile::CountNumberedSections(std::u16string_view pattern) {
    int n = 0;
    while (HasSection(FormatNumbered(pattern, n + 1)))
        ++n;
    return n;
}

int IniFile::FirstSection() {
    m_cursor = m_sections.Seek(0);
    return m_cursor ? 0 : -1;
}

// Stepping past the last section clears the cursor, so further calls give -1 until something sets
// it again.
int IniFile::NextSection() {
    if (!m_cursor)
        return -1;
    SyncSectionCursor();
    m_cursor = m_sections.Seek(m_sections.CurrentIndex() + 1);
    return m_cursor ? m_sections.CurrentIndex() : -1;
}

void IniFile::GetSectionName(char16_t* out, int max) const {
    if (m_cursor)
        BoundedCopy(out, max, m_cursor->Name());
}

std::u16string_view IniFile::CurrentSectionName() const {
    return m_cursor ? m_cursor->Name() : std::u16string_view{};
}

int IniFile::GetSectionIndex() {
    SyncSectionCursor();
    return m_sections.CurrentIndex();
}

int IniFile::SeekSection(int index) {
    if (index < 0 || index >= m_sections.Count())
        return 0;
    m_cursor = m_sections.Seek(index);
    return 1;
}

int IniFile::RenameSection(std::u16string_view newName, std::u16string_view section) {
    IniSection* s = FindSection(section);
    if (!s)
        return 0;
    // The index entry is filed under the old hash, so it must go before m_hash changes.
    m_sectionIndex.Remove(s, s->m_hash);
    const std::u16string_view name = Intern(newName);
    s->m_name = name.data();
    s->m_nameLength = static_cast<std::uint32_t>(name.size());
    s->m_hash = HashName(name);
    if (!name.empty()) {
        m_sectionIndex.Insert(s, s->m_hash);
        if (m_sectionIndex.CountOf(name, s->m_hash) > 1)
            m_sharedNames = true;
    }
    return 1;
}

// FindSection has just made the section the cursor, so syncing puts the list on the node to
// remove. The index needs no change, as name and hash stay the same.
int IniFile::MoveSectionToFront(std::u16string_view section) {
    IniSection* s = FindSection(section);
    if (!s)
        return 0;
    SyncSectionCursor();
    m_sections.RemoveCurrent();
    m_sections.Seek(0);
    m_sections.InsertBeforeCurrent(s);
    m_cursor = s;
    return 1;
}

int IniFile::DeleteSection(std::u16string_view section) {
    IniSection* s = FindSection(section);
    if (!s)
        return 0;
    SyncSectionCursor();
    m_sections.RemoveCurrent();
    m_cursor = m_sections.Current();
    // Must come before FreeSection, which releases the section whose hash is read here.
    m_sectionIndex.Remove(s, s->m_hash);
    FreeSection(s);
    return 1;
}

} // namespace sv2::ini
