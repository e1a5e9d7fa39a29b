#pragma once

// Helpers shared by the files that implement IniFile (document, sections, keys, values, saving).
// Not for use outside the INI layer's IniFile sources.

#include "ini/IniEntry.h"
#include "ini/IniSupport.h"
#include "ini/NameIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace sv2::ini::detail {

constexpr std::u16string_view kEmptyText = u"";
constexpr std::u16string_view kTrueText = u"TRUE";
constexpr std::u16string_view kFalseText = u"FALSE";
constexpr std::size_t kMaxPathUnits = 259;

// The float of a parsed double, saturating instead of overflowing.
inline float ToFloat(double d) {
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// A float truncated toward zero; values without an int32 (NaN, too large) give INT32_MIN, as the
// processor's conversion does.
inline std::int32_t TruncateToInt(float f) {
    if (!(f > -2147483904.0f && f < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

// The document path of a name (see Open). Empty when the name is empty or the path too long.
inline std::u16string ResolveDocumentPath(std::u16string_view name) {
    return support::ResolveName(name, u"INI");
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

// Copies text into out (max units with the terminator), cut to fit; nothing when out is null.
inline void BoundedCopy(char16_t* out, int max, std::u16string_view text) {
    if (!out || max <= 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max - 1));
    if (n)
        std::memmove(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

} // namespace sv2::ini::detail
