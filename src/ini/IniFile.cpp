#include "ini/IniFile.h"

#include "files/FileManagerInterface.h"

#include "ini/IniSupport.h"
#include "ini/IniText.h"
#include "ini/LineScan.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string.h> // memrchr
#include <vector>

namespace sv2::ini {

static_assert(std::endian::native == std::endian::little, "UTF-16 LE text is used in place");

namespace {

constexpr std::u16string_view kEmptyText = u"";
constexpr std::u16string_view kTrueText = u"TRUE";
constexpr std::u16string_view kFalseText = u"FALSE";
constexpr std::size_t kMaxPathUnits = 259;
// The piece of a Windows-1252 file read and converted at a time: small enough to stay in the
// processor's caches, large enough that the reads cost little.
constexpr std::size_t kAnsiChunk = std::size_t{64} << 10;

// The float of a parsed double, saturating instead of overflowing.
float ToFloat(double d) {
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// A float truncated toward zero; values without an int32 (NaN, too large) give INT32_MIN, as the
// processor's conversion does.
std::int32_t TruncateToInt(float f) {
    if (!(f > -2147483904.0f && f < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// The document path of a name (see Open). Empty when the name is empty or the path too long.
std::u16string ResolveDocumentPath(std::u16string_view name) {
    return support::ResolveName(name, u"INI");
}

// How a loaded file is told apart on the include chain: the file it stands for.
std::u16string IncludeKey(std::u16string_view name) {
    return support::FileIdentity(support::ResolveName(name, u""));
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return NamesEqual(a, b);
}

// Whether two units certainly differ ignoring case: both ASCII and unequal once letters are
// folded together (folding also pairs a few non-letters, which only lets them through).
inline bool UnitsDiffer(char16_t a, char16_t b) {
    return (a | b) < 0x80 && ((a ^ b) & ~0x20) != 0;
}

// NamesEqual of an entry's key. Keys of one section often share a length, so the first and last
// units are tested inline before the full comparison.
inline bool SameKey(const IniEntry& e, std::u16string_view key) {
    const std::u16string_view k = e.Key();
    if (k.size() != key.size() || k.empty())
        return false;
    if (UnitsDiffer(k.front(), key.front()) || UnitsDiffer(k.back(), key.back()))
        return false;
    return NamesEqual(k, key);
}

void BoundedCopy(char16_t* out, int max, std::u16string_view text) {
    if (!out || max <= 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max - 1));
    if (n)
        std::memmove(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

inline bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

template <typename Ch> inline bool IsSpaceOf(Ch c);
template <> inline bool IsSpaceOf<char>(char c) {
    return IsAnsiSpace(static_cast<unsigned char>(c));
}
template <> inline bool IsSpaceOf<char16_t>(char16_t c) {
    return IsSpaceUnit(c);
}

template <typename Ch> inline const Ch* Find(const Ch* p, const Ch* end, Ch c) {
    if constexpr (sizeof(Ch) == 1) {
        const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
        return hit ? static_cast<const Ch*>(hit) : end;
    } else {
        for (; p < end; ++p)
            if (*p == c)
                return p;
        return end;
    }
}

// Whether Windows-1252 bytes are exactly the text (no case folding: the text is to be shared).
bool SameAnsiText(std::u16string_view text, const char* begin, const char* end) {
    if (text.size() != static_cast<std::size_t>(end - begin))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != detail::kAnsi.units[static_cast<unsigned char>(begin[i])])
            return false;
    return true;
}

// The last carriage return or line feed of the bytes, null when there is none.
const char* LastLineBreak(const char* bytes, std::size_t count) {
    const auto* cr = static_cast<const char*>(memrchr(bytes, '\r', count));
    const auto* lf = static_cast<const char*>(memrchr(bytes, '\n', count));
    if (cr == nullptr)
        return lf;
    if (lf == nullptr)
        return cr;
    return cr > lf ? cr : lf;
}

} // namespace

void IniEntry::MaterialiseInt() const {
    m_int = ParseInt(Text());
    m_intValid = 1;
}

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
// Document

struct IniFile::LoadContext {
    std::u16string_view fileName;
    std::vector<std::u16string> includes;
    NameIndex<IniEntry> keys;      // the keys of the section being read, for the duplicate test
    IniSection* section = nullptr; // the section whose key lines are being read, if any
    // The key names of the section read before and of the one being read, in line order. Sections
    // of a list file mostly repeat the same keys in the same order, so a converted key is shared
    // with the key in the same place of the section before instead of being converted again: that
    // saves about a third of a Windows-1252 file's text in memory.
    std::vector<std::u16string_view> previousKeys;
    std::vector<std::u16string_view> currentKeys;
};

IniFile::IniFile() = default;

IniFile::~IniFile() {
    Close();
}

int IniFile::Open(std::u16string_view name, int writeDefaults, int noLoad, int extraRoom) {
    return OpenFrom(files::kSourceDiskThenCatalogs, name, writeDefaults, noLoad, extraRoom);
}

int IniFile::OpenFromDisk(std::u16string_view name, int writeDefaults, int noLoad, int extraRoom) {
    return OpenFrom(files::kSourceDiskOnly, name, writeDefaults, noLoad, extraRoom);
}

int IniFile::OpenFrom(int source, std::u16string_view name, int writeDefaults, int noLoad, int extraRoom) {
    Close();
    m_open = true;
    m_source = source;
    m_path = ResolveDocumentPath(name);
    m_writeDefaults = writeDefaults ? 1 : 0;
    m_pool.SetBlockHint(extraRoom > 0 ? static_cast<std::size_t>(extraRoom) + 1 : 1);
    m_notLoaded = 1;
    if (noLoad)
        return 0;
    return LoadDocument();
}

int IniFile::LoadDocument() {
    m_warnings.clear();
    m_notLoaded = 1;
    if (m_path.empty())
        return 0;
    std::vector<std::u16string> chain;
    platform::FileError why;
    const LoadOutcome outcome = LoadFile(m_path, chain, m_source, why);
    if (outcome == LoadOutcome::Unreadable && why) {
        // A document that is simply missing is a normal case (defaults apply); one that exists
        // but cannot be read is worth telling.
        const std::u16string path = support::DisplayPath(m_path);
        support::Report(support::Channel::Error, u"INI file %s %s!", path, support::DescribeError(why));
        Warn(path + u" " + support::DescribeError(why));
    }
    m_notLoaded = outcome == LoadOutcome::Loaded ? 0 : 1;
    return m_notLoaded ? 0 : 1;
}

void IniFile::Warn(std::u16string text) {
    m_warnings.push_back(std::move(text));
}

void IniFile::Close() {
    ResetContent();
    m_path.clear();
    m_warnings.clear();
    m_saveError = {};
    m_notLoaded = 1;
    m_writeDefaults = 0;
    m_source = 0;
    m_open = false;
}

void IniFile::ResetContent() {
    m_sections.Clear();
    m_sectionIndex.Clear();
    m_sectionStore.Clear();
    m_entryStore.Clear();
    m_pool.Clear();
    m_cursor = nullptr;
    m_sharedNames = false;
}

void IniFile::RemoveAllSections() {
    ResetContent();
}

int IniFile::Reload() {
    ResetContent();
    return LoadDocument();
}

std::u16string_view IniFile::Intern(std::u16string_view text) {
    return m_pool.Append(text);
}

IniFile::LoadOutcome IniFile::LoadFile(std::u16string_view name, std::vector<std::u16string>& chain,
                                       int source, platform::FileError& why) {
    support::FileReader file;
    if (!file.Open(name, source, &why))
        return LoadOutcome::Unreadable;
    char16_t mark = 0;
    const std::size_t first = file.Read(&mark, sizeof mark);
    if (first == 0)
        return LoadOutcome::Empty;
    LoadContext ctx;
    ctx.fileName = name;
    if (first == sizeof mark && mark == 0xFEFF) {
        // UTF-16 LE with its byte order mark: the text is read into a block of the pool and used
        // where it was read.
        const std::size_t room = file.Size() + 2;
        platform::MemoryBlock block(room);
        std::size_t bytes = 0;
        while (std::size_t got = file.Read(block.data() + bytes, room - bytes))
            bytes += got;
        const auto* units = reinterpret_cast<const char16_t*>(block.data());
        m_pool.Adopt(std::move(block));
        ParseText<char16_t>(units, units + bytes / 2, ctx);
    } else {
        // Windows-1252 (also what UTF-8 and unmarked UTF-16 are taken for): names and values are
        // converted into the pool as they are found; one unit per byte always suffices. The bytes
        // pass through a small buffer, whole lines at a time, so no copy of the file is held.
        m_pool.Reserve(file.Size() + 2);
        std::vector<char> buffer(std::min<std::size_t>(std::max<std::size_t>(file.Size(), 16), kAnsiChunk));
        std::memcpy(buffer.data(), &mark, first);
        std::size_t held = first;
        for (bool atEnd = false; !atEnd;) {
            const std::size_t got = file.Read(buffer.data() + held, buffer.size() - held);
            atEnd = got == 0;
            held += got;
            const char* begin = buffer.data();
            const char* cut = begin + held;
            if (!atEnd) {
                // Up to the last line break: a line is parsed only once it is complete.
                const char* last = LastLineBreak(begin, held);
                if (last == nullptr) {
                    if (held == buffer.size())
                        buffer.resize(buffer.size() * 2); // one line longer than the buffer
                    continue;
                }
                cut = last + 1;
            }
            ParseText<char>(begin, cut, ctx);
            held = static_cast<std::size_t>(begin + held - cut);
            std::memmove(buffer.data(), cut, held);
        }
    }
    // The file's place on the include chain matters only to the files it includes; finding it
    // costs a path resolution, which most files, having no includes, are spared.
    if (ctx.includes.empty())
        return LoadOutcome::Loaded;
    chain.push_back(IncludeKey(name));
    // Every include left out is reported and kept as a warning, naming the include as written
    // and the including file by its host path.
    const std::u16string from = support::DisplayPath(name);
    auto skip = [&](const std::u16string& include, std::u16string_view reason) {
        std::u16string text = u"Skipping include " + include + u" from " + from + u": ";
        text += reason;
        support::Report(support::Channel::Warning, u"%s", text);
        Warn(std::move(text));
    };
    for (const std::u16string& include : ctx.includes) {
        const std::u16string key = IncludeKey(include);
        const bool onChain = std::any_of(chain.begin(), chain.end(),
                                         [&](const std::u16string& c) { return SameName(c, key); });
        if (onChain) {
            skip(include, u"it is already being loaded");
            continue;
        }
        if (chain.size() >= static_cast<std::size_t>(kMaxIncludeDepth)) {
            skip(include, u"includes nest too deeply");
            continue;
        }
        platform::FileError refused;
        if (LoadFile(include, chain, files::kSourceDiskThenCatalogs, refused) == LoadOutcome::Unreadable)
            skip(include, refused ? u"it " + support::DescribeError(refused) : u"it was not found");
    }
    chain.pop_back();
    return LoadOutcome::Loaded;
}

template <typename Ch> void IniFile::ParseText(const Ch* p, const Ch* end, LoadContext& ctx) {
    // Text of the file as UTF-16: UTF-16 input is used in place, ANSI input is converted into the
    // pool.
    auto text = [&](const Ch* b, const Ch* e) -> std::u16string_view {
        if constexpr (sizeof(Ch) == 1)
            return m_pool.AppendAnsi(b, static_cast<std::size_t>(e - b));
        else
            return std::u16string_view(b, static_cast<std::size_t>(e - b));
    };

    IniSection*& section = ctx.section;
    while (p < end) {
        const Ch* lineEnd = detail::FindLineBreak(p, end);
        const Ch* next;
        if (lineEnd < end && *lineEnd == 0) {
            // A line's text ends at a zero unit; the rest of the line is not read.
            next = detail::FindLineEnd(lineEnd, end);
            next = next < end ? next + 1 : end;
        } else {
            next = lineEnd < end ? lineEnd + 1 : end;
        }
        const Ch* s = p;
        const Ch* e = lineEnd;
        p = next;
        while (s < e && IsSpaceOf<Ch>(*s))
            ++s;
        while (e > s && IsSpaceOf<Ch>(e[-1]))
            --e;
        if (s == e)
            continue;

        if (*s == Ch('[')) {
            const Ch* nameEnd = e[-1] == Ch(']') && e - s > 1 ? e - 1 : e;
            const std::u16string_view name = text(s + 1, nameEnd);
            const std::uint32_t hash = HashName(name);
            if (!name.empty() && m_sectionIndex.Find(name, hash)) {
                support::Report(support::Channel::Warning, u"Deleting duplicate section %s from %s...", name,
                                ctx.fileName);
                section = nullptr; // its key lines are dropped with it
            } else {
                section = NewSection(name, hash);
                ctx.keys.Reset();
            }
            if constexpr (sizeof(Ch) == 1) {
                ctx.previousKeys.swap(ctx.currentKeys);
                ctx.currentKeys.clear();
            }
            continue;
        }
        if (*s == Ch('#')) {
            section = nullptr; // a directive ends the key lines of its section
            const Ch* word = s + 1;
            const Ch* blank = word;
            while (blank < e && !IsBlank(static_cast<char16_t>(*blank)))
                ++blank;
            if (blank == e)
                continue;
            constexpr std::u16string_view include = u"include";
            bool isInclude = blank - word == static_cast<std::ptrdiff_t>(include.size());
            for (std::size_t i = 0; isInclude && i < include.size(); ++i) {
                const char16_t c = static_cast<char16_t>(word[i]);
                isInclude = (c >= u'A' && c <= u'Z' ? c + 32 : c) == include[i];
            }
            if (!isInclude)
                continue;
            const Ch* arg = blank + 1;
            const Ch* argEnd;
            if (arg < e && *arg == Ch('"')) {
                ++arg;
                argEnd = Find<Ch>(arg, e, Ch('"'));
            } else {
                argEnd = arg;
                while (argEnd < e && !IsBlank(static_cast<char16_t>(*argEnd)))
                    ++argEnd;
            }
            if (argEnd > arg) {
                std::u16string name(static_cast<std::size_t>(argEnd - arg), u'\0');
                if constexpr (sizeof(Ch) == 1)
                    AnsiToUtf16(arg, name.size(), name.data());
                else
                    std::memcpy(name.data(), arg, name.size() * sizeof(char16_t));
                ctx.includes.push_back(std::move(name));
            }
            continue;
        }
        if (!section || *s == Ch(';'))
            continue;
        const Ch* eq = Find<Ch>(s, e, Ch('='));
        if (eq == e)
            continue;
        const Ch* keyEnd = eq;
        while (keyEnd > s && IsSpaceOf<Ch>(keyEnd[-1]))
            --keyEnd;
        const Ch* value = eq + 1;
        while (value < e && IsSpaceOf<Ch>(*value))
            ++value;
        if (static_cast<std::size_t>(e - value) > kMaxValueUnits) {
            support::Report(support::Channel::Error, u"Value too long in %s, line skipped!", ctx.fileName);
            continue;
        }
        std::u16string_view key;
        if constexpr (sizeof(Ch) == 1) {
            const std::size_t place = ctx.currentKeys.size();
            if (place < ctx.previousKeys.size() && SameAnsiText(ctx.previousKeys[place], s, keyEnd))
                key = ctx.previousKeys[place];
            else
                key = text(s, keyEnd);
            ctx.currentKeys.push_back(key);
        } else {
            key = text(s, keyEnd);
        }
        const std::uint32_t hash = HashName(key);
        if (!key.empty() && ctx.keys.Find(key, hash)) {
            support::Report(support::Channel::Notice, u"Deleting duplicate key %s from %s...", key,
                            ctx.fileName);
            continue;
        }
        IniEntry* entry = NewEntry(*section, key, hash);
        if (!key.empty())
            ctx.keys.Insert(entry, hash);
        if (value < e) {
            const std::u16string_view v = text(value, e);
            entry->m_text = v.data();
            entry->m_textLength = static_cast<std::uint32_t>(v.size());
        }
    }
}

template void IniFile::ParseText<char>(const char*, const char*, LoadContext&);
template void IniFile::ParseText<char16_t>(const char16_t*, const char16_t*, LoadContext&);

int IniFile::Save(std::u16string_view newPath) {
    m_saveError = {};
    const std::u16string path = newPath.empty() ? m_path : ResolveDocumentPath(newPath);
    if (path.empty() || path.size() > kMaxPathUnits) {
        m_saveError.kind = platform::FileError::Kind::System;
        m_saveError.code = ENAMETOOLONG;
        m_saveError.writing = true;
        return 0;
    }

    const auto produce = [this](const support::ByteSink& sink) {
        // The text is built in a buffer of about a megabyte and handed over whenever it fills.
        constexpr std::size_t kChunk = std::size_t{1} << 19;
        std::vector<char16_t> buf;
        buf.reserve(kChunk + 1024);
        bool ok = true;
        auto flush = [&] {
            if (ok && !buf.empty())
                ok = sink(buf.data(), buf.size() * sizeof(char16_t));
            buf.clear();
        };
        auto put = [&](std::u16string_view s) {
            if (buf.size() + s.size() > kChunk)
                flush();
            buf.insert(buf.end(), s.begin(), s.end());
        };
        // Names and values from the program may hold line breaks (a text typed or read from a
        // binary list); written raw, the rest of the line would be read back as a key or a
        // section of its own. Each break - CR LF, CR or LF - becomes one blank.
        auto putOneLine = [&](std::u16string_view s) {
            for (std::size_t at = s.find_first_of(u"\r\n"); at != std::u16string_view::npos;
                 at = s.find_first_of(u"\r\n")) {
                put(s.substr(0, at));
                put(u" ");
                const bool crlf = s[at] == u'\r' && at + 1 < s.size() && s[at + 1] == u'\n';
                s.remove_prefix(at + (crlf ? 2 : 1));
            }
            put(s);
        };
        auto putNumber = [&](const char* b, const char* e) {
            if (buf.size() + static_cast<std::size_t>(e - b) > kChunk)
                flush();
            buf.insert(buf.end(), b, e);
        };
        char number[kNumberChars];
        buf.push_back(0xFEFF);
        for (const IniSection* section : m_sections) {
            put(u"[");
            putOneLine(section->Name());
            put(u"]\r\n");
            for (const IniEntry* entry : section->Entries()) {
                putOneLine(entry->Key());
                put(u"=");
                switch (entry->Kind()) {
                case kIniInteger:
                    putNumber(number, FormatIntChars(number, entry->IntValue()));
                    break;
                case kIniFloat:
                    putNumber(number, FormatFloatChars(number, entry->FloatValue()));
                    break;
                default:
                    putOneLine(entry->Text());
                    break;
                }
                put(u"\r\n");
            }
            put(u"\r\n");
            if (!ok)
                return false;
        }
        flush();
        return ok;
    };
    const bool written = support::WriteFileReplacing(path, produce, &m_saveError);
    if (!written) {
        support::Report(support::Channel::Error, u"INI file %s %s!", support::DisplayPath(path),
                        support::DescribeError(m_saveError));
        return 0;
    }
    m_path = path;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Sections

IniSection* IniFile::NewSection(std::u16string_view name, std::uint32_t hash) {
    IniSection* s = m_sectionStore.Make();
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
    if (hit && m_sharedNames && m_sectionIndex.CountOf(name, hash) > 1) {
        // Several sections carry the name: the first one found from the cursor on wins.
        SyncSectionCursor();
        hit = m_sections.Search([&](const IniSection& s) { return NamesEqual(s.Name(), name); });
    }
    m_cursor = hit;
    return hit;
}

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

IniSection* IniFile::FindOrAppendSection(std::u16string_view section) {
    const std::uint32_t hash = HashName(section);
    if (IniSection* s = LookUpSection(section, hash))
        return s;
    return NewSection(Intern(section), hash);
}

int IniFile::HasSection(std::u16string_view section) {
    return FindSection(section) ? 1 : 0;
}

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
    m_sectionIndex.Remove(s, s->m_hash);
    FreeSection(s);
    return 1;
}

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

// ---------------------------------------------------------------------------------------------
// Typed values

void IniFile::KeepNumbers(const IniEntry& entry) {
    // Parses the numbers from the text about to be replaced.
    entry.MaterialiseNumbers();
}

void IniFile::SetText(IniEntry& entry, std::u16string_view text) {
    const std::u16string_view stored = text.empty() ? kEmptyText : Intern(text);
    entry.m_text = stored.data();
    entry.m_textLength = static_cast<std::uint32_t>(stored.size());
}

std::int32_t IniFile::GetInt(std::u16string_view section, std::u16string_view key,
                             std::int32_t defaultValue) {
    if (IniEntry* e = FindEntry(section, key)) {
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
    if (!out)
        return e;
    std::u16string_view value = defaultValue;
    if (e) {
        e->m_kind = kIniText;
        value = e->Text();
    } else if (m_writeDefaults) {
        SetString(section, key, defaultValue);
        e = nullptr;
    }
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
        e->m_text = text.data();
        e->m_textLength = static_cast<std::uint32_t>(text.size());
    } else {
        e->m_kind = kIniInteger;
    }
    return value;
}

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
        KeepNumbers(*e); // keeps the float it had
    } else {
        e = NewEntry(*s, Intern(key), hash);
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
        e->m_int = TruncateToInt(value);
    }
    e->m_float = value;
    e->SetNumbersValid();
    e->m_kind = kIniFloat;
    return 1;
}

int IniFile::SetString(std::u16string_view section, std::u16string_view key, std::u16string_view text) {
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

int IniFile::SetHex(std::u16string_view section, std::u16string_view key, std::uint32_t value) {
    std::u16string text;
    AppendHex(text, value);
    return SetString(section, key, text);
}

} // namespace sv2::ini
