#pragma once

// Helpers shared by the files that implement Catalog (mount, names, entries, listings). Not for use
// outside the files layer's Catalog sources.

#include "files/PathUtils.h"
#include "platform/CaseFolding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv2::files::detail {

// Reads past the room made for the directory (when the header misjudged it) go in pieces of this.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::int64_t kMinExtensionRecord = 5;
// How far ahead of the record being checked the directory bytes are fetched into the cache.
constexpr std::size_t kPrefetchAhead = 1024;

// Empties a container and frees its storage. Assigning {} or clearing keeps the storage, and
// libstdc++ keeps a string's buffer even when an empty string is moved into it.
template <typename T> void FreeStorage(T& container) {
    T().swap(container);
}

inline std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint16_t LoadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The case-folded key under which names are compared ignoring case (platform::EqualsNoCase).
// The same into a caller's buffer of 260 units (longer text is cut, and then matches nothing).
inline std::u16string_view FoldKeyInto(std::u16string_view s, char16_t (&buffer)[kMaxPath]) {
    const std::size_t n = std::min(s.size(), kMaxPath);
    platform::FoldCaseKeyInto(s.substr(0, n), buffer);
    return {buffer, n};
}

// The text of count units up to the first 0 unit.
inline std::u16string_view UpToTerminator(std::u16string_view s) {
    const std::size_t zero = s.find(u'\0');
    return zero == std::u16string_view::npos ? s : s.substr(0, zero);
}

inline void TakePrefix(std::u16string_view s, char16_t (&out)[4]) {
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = i < s.size() ? s[i] : u'\0';
}

inline int ComparePrefix(const char16_t (&a)[4], const char16_t (&b)[4]) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

// A leading decimal number as the C runtime's _wtoi reads it (0 when there is none).
inline int ParseCount(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && platform::IsSpaceChar(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - u'0'), 1'000'000);
    return static_cast<int>(negative ? -value : value);
}

inline std::u16string_view FileNamePart(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

} // namespace sv2::files::detail
