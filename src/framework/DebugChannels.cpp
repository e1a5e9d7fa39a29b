/*
 * Turns a message into one UTF-8 line with a channel prefix and appends it to the file named by an
 * environment variable. WriteDebugLine builds the line before it takes the mutex, which covers
 * only the variable look-up and the file work, so threads of this process write their lines one
 * after another. A file that cannot be opened drops the line silently.
 */
#include "framework/DebugChannels.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace sv2::framework {

namespace {

std::mutex& LogMutex() {
    // Built on the first call, so logging also works while other files' static objects are still
    // being constructed.
    static std::mutex mutex;
    return mutex;
}

const char* ChannelName(DebugChannel channel) {
    switch (channel) {
    case DebugChannel::Log:
        return "LOG";
    case DebugChannel::Trace:
        return "TRACE";
    case DebugChannel::Notice:
        return "NOTICE";
    case DebugChannel::Warning:
        return "WARNING";
    case DebugChannel::Error:
        return "ERROR";
    }
    return "?";
}

// The log is a developer aid; UTF-8 keeps it readable with ordinary tools.
void AppendUtf8(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The extra ++i skips the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form, so the replacement
            // character takes its place.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte holds the high bits and each following byte six more: U+00E9 becomes
            // C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

} // namespace

bool DebugOutputEnabled() {
    const char* path = std::getenv(kDebugLogVariable);
    return path && *path;
}

void WriteDebugLine(DebugChannel channel, int level, std::u16string_view format, FormatArgs args) {
    std::u16string text;
    if (!FormatAppend(text, format, args))
        text = std::u16string(u"(bad format) ") + std::u16string(format);
    std::string line = ChannelName(channel);
    // Only this channel shows its level, so level 2 starts the line with "LOG2: ".
    if (channel == DebugChannel::Log)
        line += std::to_string(level);
    line += ": ";
    AppendUtf8(line, text);
    line += '\n';

    const std::lock_guard lock(LogMutex());
    const char* path = std::getenv(kDebugLogVariable);
    // Checked again because a direct caller may not have asked DebugOutputEnabled first; an unset
    // or empty variable discards the line.
    if (!path || !*path)
        return;
    // Opened per line in append mode: nothing is held open across calls and the file is never read.
    if (std::FILE* f = std::fopen(path, "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

} // namespace sv2::framework
