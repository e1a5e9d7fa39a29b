#include "ini/IniFile.h"

#include "files/FileManagerInterface.h"

#include "ini/IniFileHelpers.h"
#include "ini/IniSupport.h"
#include "ini/IniText.h"
#include "ini/LineScan.h"
#include "platform/FreedMemory.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string.h> // memrchr
#include <utility>
#include <vector>

namespace sv2::ini {

using namespace detail;

static_assert(std::endian::native == std::endian::little, "UTF-16 LE text is used in place");

namespace {

// The piece of a Windows-1252 file read and converted at a time: small enough to stay in the
// processor's caches, large enough that the reads cost little.
constexpr std::size_t kAnsiChunk = std::size_t{64} << 10;

// Text from which closing a document hands the freed memory back to the system (see
// platform::ReturnFreedMemory): a weapon list of about a thousand weapons. Smaller documents are
// opened and closed often, and what they free is soon used again.
constexpr std::size_t kBigDocumentUnits = (std::size_t{2} << 20) / sizeof(char16_t);

// How a loaded file is told apart on the include chain: the file it stands for.
std::u16string IncludeKey(std::u16string_view folder, std::u16string_view name) {
    return support::FileIdentity(folder, support::ResolveName(name, u""));
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return NamesEqual(a, b);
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

void IniFile::SetFolder(std::u16string_view folder) {
    m_folder = std::u16string(folder);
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
    m_unreadFiles.clear();
    m_notLoaded = 1;
    m_missing = false;
    if (m_path.empty())
        return 0;
    std::vector<std::u16string> chain;
    platform::FileError why;
    const LoadOutcome outcome = LoadFile(m_path, chain, m_source, why);
    if (outcome == LoadOutcome::Unreadable && why) {
        // A document that is simply missing is a normal case (defaults apply); one that exists
        // but cannot be read is worth telling.
        const std::u16string path = support::DisplayPath(m_folder, m_path);
        support::Report(support::Channel::Error, u"INI file %s %s!", path, support::DescribeError(why));
        Warn(path + u" " + support::DescribeError(why));
        m_unreadFiles.push_back(m_path);
    }
    m_notLoaded = outcome == LoadOutcome::Loaded ? 0 : 1;
    m_missing = outcome == LoadOutcome::Unreadable && !why;
    return m_notLoaded ? 0 : 1;
}

void IniFile::Warn(std::u16string text) {
    m_warnings.push_back(std::move(text));
}

void IniFile::Close() {
    const bool big = m_pool.Capacity() >= kBigDocumentUnits;
    ResetContent();
    m_path.clear();
    m_warnings.clear();
    m_unreadFiles.clear();
    m_saveError = {};
    m_notLoaded = 1;
    m_missing = false;
    m_writeDefaults = 0;
    m_source = 0;
    m_open = false;
    if (big)
        platform::ReturnFreedMemory();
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
    if (!file.Open(m_folder, name, source, &why))
        return LoadOutcome::Unreadable;
    // The first read takes the whole of most files (a weapon's is a few kilobytes), byte order
    // mark and all: one read a file is what a load of thousands of them pays for.
    std::vector<char> buffer(std::min<std::size_t>(std::max<std::size_t>(file.Size(), 16), kAnsiChunk));
    std::size_t held = 0;
    while (held < sizeof(char16_t)) {
        const std::size_t got = file.Read(buffer.data() + held, buffer.size() - held);
        if (got == 0)
            break;
        held += got;
    }
    if (held == 0)
        return LoadOutcome::Empty;
    char16_t mark = 0;
    if (held >= sizeof mark)
        std::memcpy(&mark, buffer.data(), sizeof mark);
    LoadContext ctx;
    ctx.fileName = name;
    if (mark == 0xFEFF) {
        // UTF-16 LE with its byte order mark: the text is read into a block of the pool and used
        // where it was read.
        const std::size_t room = std::max(file.Size(), held) + 2;
        platform::MemoryBlock block(room);
        std::size_t bytes = held - sizeof mark;
        std::memcpy(block.data(), buffer.data() + sizeof mark, bytes);
        buffer = {};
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
        // The bytes of the first read are at the start of the buffer already.
        std::size_t firstRead = std::exchange(held, 0);
        for (bool atEnd = false; !atEnd;) {
            const std::size_t got = firstRead != 0 ? std::exchange(firstRead, 0)
                                                   : file.Read(buffer.data() + held, buffer.size() - held);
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
    chain.push_back(IncludeKey(m_folder, name));
    // Every include left out is reported and kept as a warning, naming the include as written
    // and the including file by its host path.
    const std::u16string from = support::DisplayPath(m_folder, name);
    auto skip = [&](const std::u16string& include, std::u16string_view reason) {
        std::u16string text = u"Skipping include " + include + u" from " + from + u": ";
        text += reason;
        support::Report(support::Channel::Warning, u"%s", text);
        Warn(std::move(text));
    };
    for (const std::u16string& include : ctx.includes) {
        const std::u16string key = IncludeKey(m_folder, include);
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
        if (LoadFile(include, chain, files::kSourceDiskThenCatalogs, refused) != LoadOutcome::Unreadable)
            continue;
        skip(include, refused ? u"it " + support::DescribeError(refused) : u"it was not found");
        if (refused)
            m_unreadFiles.push_back(include);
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

} // namespace sv2::ini
