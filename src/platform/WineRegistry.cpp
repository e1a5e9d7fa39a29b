#include "platform/WineRegistry.h"

#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/TextEncoding.h"

#include <cstdint>

namespace sv2::platform {

namespace {

// Registry names ignore case: they are keyed by FoldCaseKey, the program's one case table.

// A key path in one canonical form: folded, single backslashes, none at either end.
std::u16string NormalizeKey(std::u16string_view path) {
    std::u16string out;
    out.reserve(path.size());
    for (char16_t c : path) {
        if (c == u'\\') {
            if (!out.empty() && out.back() != u'\\')
                out.push_back(u'\\');
        } else {
            out.push_back(ToUpperChar(c));
        }
    }
    if (!out.empty() && out.back() == u'\\')
        out.pop_back();
    return out;
}

std::u16string ToWow32View(const std::u16string& normalized) {
    static constexpr std::u16string_view kSoftware = u"SOFTWARE";
    static constexpr std::u16string_view kWow = u"WOW6432NODE";
    if (normalized.size() < kSoftware.size() || normalized.compare(0, kSoftware.size(), kSoftware) != 0)
        return normalized;
    if (normalized.size() > kSoftware.size() && normalized[kSoftware.size()] != u'\\')
        return normalized; // "SoftwareX" is another key
    std::u16string_view rest = std::u16string_view(normalized).substr(kSoftware.size());
    if (rest.size() > 1 && rest.substr(1, kWow.size()) == kWow &&
        (rest.size() == kWow.size() + 1 || rest[kWow.size() + 1] == u'\\'))
        return normalized; // already names the 32-bit view
    std::u16string out(kSoftware);
    out += u'\\';
    out += kWow;
    out += rest;
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads escaped text from text[pos] up to the first unescaped `close`; pos ends after it. Returns
// nullopt when the line ends first. Escapes: \\ \" \a \b \e \f \n \r \t \v, \xH..HHHH (one to four
// hex digits, one UTF-16 unit), \o..ooo (one to three octal digits); any other escaped character
// stands for itself.
std::optional<std::u16string> ReadEscaped(std::string_view text, std::size_t& pos, char close) {
    std::u16string out;
    // Plain text between escapes is UTF-8 (Wine writes ASCII, other tools may not).
    std::size_t run = pos;
    auto flush = [&] { out += Utf8ToUtf16(text.substr(run, pos - run)); };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == close) {
            flush();
            ++pos;
            return out;
        }
        if (c != '\\') {
            ++pos;
            continue;
        }
        flush();
        ++pos;
        if (pos >= text.size())
            return std::nullopt;
        const char e = text[pos++];
        switch (e) {
        case 'a':
            out.push_back(u'\a');
            break;
        case 'b':
            out.push_back(u'\b');
            break;
        case 'e':
            out.push_back(u'\x1b');
            break;
        case 'f':
            out.push_back(u'\f');
            break;
        case 'n':
            out.push_back(u'\n');
            break;
        case 'r':
            out.push_back(u'\r');
            break;
        case 't':
            out.push_back(u'\t');
            break;
        case 'v':
            out.push_back(u'\v');
            break;
        case 'x': {
            std::uint32_t v = 0;
            int digits = 0;
            while (digits < 4 && pos < text.size() && HexDigit(text[pos]) >= 0) {
                v = v * 16 + static_cast<std::uint32_t>(HexDigit(text[pos++]));
                ++digits;
            }
            if (digits == 0)
                out.push_back(u'x');
            else
                out.push_back(static_cast<char16_t>(v));
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                for (int i = 0; i < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i)
                    v = v * 8 + static_cast<std::uint32_t>(text[pos++] - '0');
                out.push_back(static_cast<char16_t>(v));
                break;
            }
            // Any other escaped character stands for itself (it starts the next plain run).
            run = pos - 1;
            continue;
        }
        run = pos;
    }
    return std::nullopt;
}

bool EndsWithContinuation(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return !line.empty() && line.back() == '\\';
}

} // namespace

WineRegistry WineRegistry::Parse(std::string_view text) {
    WineRegistry reg;
    Values* current = nullptr;
    bool continuation = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (continuation) {
            // The rest of a long binary or multi-string value spread over several lines.
            continuation = EndsWithContinuation(line);
            continue;
        }
        std::size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string_view::npos)
            continue;
        const char first = line[pos];
        if (first == '[') {
            ++pos;
            const auto key = ReadEscaped(line, pos, ']');
            current = key ? &reg.m_keys[NormalizeKey(*key)] : nullptr;
            continue;
        }
        if (first != '"' && first != '@')
            continue; // comments, "#time=", "#arch=", the header line
        std::u16string name;
        if (first == '"') {
            ++pos;
            const auto quoted = ReadEscaped(line, pos, '"');
            if (!quoted)
                continue;
            name = *quoted;
        } else {
            ++pos;
        }
        if (pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        std::string_view data = line.substr(pos);
        std::optional<std::u16string> value;
        if (data.starts_with("\"")) {
            std::size_t p = pos + 1;
            value = ReadEscaped(line, p, '"');
        } else if (data.starts_with("str(")) {
            const std::size_t colon = data.find("):\"");
            if (colon != std::string_view::npos) {
                std::size_t p = pos + colon + 3;
                value = ReadEscaped(line, p, '"');
            }
        } else {
            continuation = EndsWithContinuation(line);
        }
        if (value && current)
            (*current)[FoldCaseKey(name)] = std::move(*value);
    }
    return reg;
}

std::optional<WineRegistry> WineRegistry::LoadFile(const std::string& hostPath) {
    // Through the file reader, which opens regular files only: a system.reg that is a FIFO or a
    // device would otherwise hang the start of the program or read without end.
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeHostFile(hostPath);
    if (!bytes)
        return std::nullopt;
    return Parse(std::string(bytes->begin(), bytes->end()));
}

std::optional<std::u16string> WineRegistry::ReadString(std::u16string_view keyPath,
                                                       std::u16string_view valueName,
                                                       RegistryView view) const {
    std::u16string key = NormalizeKey(keyPath);
    if (view == RegistryView::Wow32)
        key = ToWow32View(key);
    const auto k = m_keys.find(key);
    if (k == m_keys.end())
        return std::nullopt;
    const auto v = k->second.find(FoldCaseKey(valueName));
    if (v == k->second.end())
        return std::nullopt;
    return v->second;
}

std::optional<std::u16string> WineRegistry::ReadStringAnyView(std::u16string_view keyPath,
                                                              std::u16string_view valueName) const {
    if (auto v = ReadString(keyPath, valueName, RegistryView::Wow32))
        return v;
    return ReadString(keyPath, valueName, RegistryView::Native);
}

bool WineRegistry::HasKey(std::u16string_view keyPath, RegistryView view) const {
    std::u16string key = NormalizeKey(keyPath);
    if (view == RegistryView::Wow32)
        key = ToWow32View(key);
    return m_keys.contains(key);
}

} // namespace sv2::platform
