#include "ini/IniFile.h"

#include "ini/IniFileHelpers.h"
#include "ini/IniSupport.h"
#include "ini/IniText.h"

#include <cerrno>
#include <string>
#include <vector>

namespace sv2::ini {

using namespace detail;

bool IniFile::WriteText(const std::function<bool(const void* data, std::size_t size)>& sink) const {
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
}

std::vector<std::uint8_t> IniFile::SavedBytes() const {
    std::vector<std::uint8_t> bytes;
    WriteText([&bytes](const void* data, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        return true;
    });
    return bytes;
}

int IniFile::Save(std::u16string_view newPath) {
    m_saveError = {};
    const std::u16string path = newPath.empty() ? m_path : ResolveDocumentPath(newPath);
    if (path.empty() || path.size() > kMaxPathUnits) {
        m_saveError.kind = platform::FileError::Kind::System;
        m_saveError.code = ENAMETOOLONG;
        m_saveError.writing = true;
        return 0;
    }
    const bool written = support::WriteFileReplacing(
        support::AbsoluteName(m_folder, path),
        [this](const support::ByteSink& sink) { return WriteText(sink); }, &m_saveError);
    if (!written) {
        support::Report(support::Channel::Error, u"INI file %s %s!", support::DisplayPath(m_folder, path),
                        support::DescribeError(m_saveError));
        return 0;
    }
    m_path = path;
    return 1;
}

} // namespace sv2::ini
