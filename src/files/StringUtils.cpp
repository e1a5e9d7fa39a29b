/*
 * Copies, compares, trims and changes the case of UTF-16 text, both in std::u16string and in fixed
 * buffers whose size n counts the terminator. Bounded copying and appending cut silently at n - 1
 * units. Case mapping, caseless comparison and the white space test are left to the platform
 * functions, so these helpers follow the same tables. Most functions return the string they
 * changed, which lets calls be nested.
 */
#include "files/StringUtils.h"

#include "platform/CaseFolding.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sv2::files {

namespace {

std::size_t TerminatedLength(const char16_t* s, std::size_t capacity) {
    std::size_t length = 0;
    // The capacity is tested before the unit is read, so a full buffer without a terminator is not
    // read past its end; the result is then capacity itself.
    while (length < capacity && s[length] != 0)
        ++length;
    return length;
}

// The case table of the platform layer already maps every Latin-1 letter (0xE0..0xFE <-> 0xC0..0xDE
// without the multiplication and division signs), which is what the Latin-1 rule of these functions
// asks for. The rule is not applied to the low byte of code units above 0xFF: that would turn
// unrelated characters (U+04E0, U+4EE0 ...) into others.
char16_t UpperOne(char16_t c) {
    return platform::ToUpperChar(c);
}

char16_t LowerOne(char16_t c) {
    return platform::ToLowerChar(c);
}

} // namespace

std::u16string_view TerminatedView(const char16_t* s, std::size_t capacity) {
    if (s == nullptr)
        return {};
    return std::u16string_view(s, TerminatedLength(s, capacity));
}

int IsEmptyString(std::u16string_view s) {
    // A view that starts with a 0 unit counts as empty whatever its length, as a terminated buffer
    // would.
    return s.empty() || s[0] == 0 ? 1 : 0;
}

std::u16string& ClearString(std::u16string& s) {
    s.clear();
    return s;
}

char16_t* ClearString(char16_t* s) {
    if (s != nullptr)
        s[0] = 0;
    return s;
}

char16_t* ClearFirstChar(char16_t* s) {
    if (s == nullptr)
        return nullptr;
    s[0] = 0;
    return s + 1;
}

std::unique_ptr<char16_t[]> DuplicateString(const char16_t* s) {
    if (s == nullptr)
        return nullptr;
    std::size_t length = 0;
    while (s[length] != 0)
        ++length;
    return DuplicateString(std::u16string_view(s, length));
}

std::unique_ptr<char16_t[]> DuplicateString(std::u16string_view s) {
    // The array starts uninitialised; the copy and the terminator below fill all of its size + 1
    // units.
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[s.size() + 1]);
    if (!copy)
        return nullptr;
    std::copy(s.begin(), s.end(), copy.get());
    copy[s.size()] = 0;
    return copy;
}

void FreeString(std::unique_ptr<char16_t[]>& s) {
    s.reset();
}

int StringsEqual(std::u16string_view a, std::u16string_view b, int exact) {
    const bool emptyA = IsEmptyString(a) != 0;
    const bool emptyB = IsEmptyString(b) != 0;
    // Settled before comparing, because a view holding just a 0 unit and one of length 0 are both
    // empty here yet differ under ==.
    if (emptyA || emptyB)
        return emptyA == emptyB ? 1 : 0;
    if (exact != 0)
        return a == b ? 1 : 0;
    return platform::EqualsNoCase(a, b) ? 1 : 0;
}

std::u16string& BoundedCopy(std::u16string& dst, std::u16string_view src, std::size_t n) {
    if (n == 0)
        return dst;
    // src may view dst, so the text is copied out before dst is replaced.
    std::u16string copy(src.substr(0, std::min(src.size(), n - 1)));
    dst = std::move(copy);
    return dst;
}

char16_t* BoundedCopy(char16_t* dst, std::u16string_view src, std::size_t n) {
    if (dst == nullptr || n == 0)
        return dst;
    const std::size_t count = std::min(src.size(), n - 1);
    // memmove: the source may be a part of the destination buffer.
    std::memmove(dst, src.data(), count * sizeof(char16_t));
    dst[count] = 0;
    return dst;
}

std::u16string& BoundedAppend(std::u16string& dst, std::u16string_view src, std::size_t n) {
    if (n == 0)
        return dst;
    // Text already at the limit is cut to it: with n 5, ABCDEF becomes ABCD. This test also keeps
    // the subtraction below from wrapping.
    if (dst.size() >= n - 1) {
        dst.resize(n - 1);
        return dst;
    }
    const std::size_t room = n - 1 - dst.size();
    // Taken as a separate string because src may view dst, whose storage can move as it grows.
    std::u16string tail(src.substr(0, std::min(src.size(), room)));
    dst += tail;
    return dst;
}

char16_t* BoundedAppend(char16_t* dst, std::u16string_view src, std::size_t n) {
    if (dst == nullptr || n == 0)
        return dst;
    std::size_t length = TerminatedLength(dst, n);
    // Without a terminator within n, length equals n, and writing at n - 1 makes the buffer a
    // valid text again.
    if (length >= n - 1) {
        dst[n - 1] = 0;
        return dst;
    }
    // With n 8 and ABC in dst there is room for 8 - 1 - 3 = 4 units: appending DEFGHI gives
    // ABCDEFG and the terminator lands at index 7.
    const std::size_t count = std::min(src.size(), n - 1 - length);
    std::memmove(dst + length, src.data(), count * sizeof(char16_t));
    dst[length + count] = 0;
    return dst;
}

std::u16string& ToUpperInPlace(std::u16string& s) {
    for (char16_t& c : s)
        c = UpperOne(c);
    return s;
}

char16_t* ToUpperInPlace(char16_t* s, std::size_t n) {
    if (s == nullptr)
        return s;
    // Stops at the terminator, so units behind it in a record field keep their values.
    for (std::size_t i = 0; i < n && s[i] != 0; ++i)
        s[i] = UpperOne(s[i]);
    return s;
}

std::u16string& ToLowerInPlace(std::u16string& s) {
    for (char16_t& c : s)
        c = LowerOne(c);
    return s;
}

char16_t* ToLowerInPlace(char16_t* s, std::size_t n) {
    if (s == nullptr)
        return s;
    for (std::size_t i = 0; i < n && s[i] != 0; ++i)
        s[i] = LowerOne(s[i]);
    return s;
}

std::u16string ToUpperCopy(std::u16string_view s) {
    return platform::FoldCaseKey(s);
}

std::u16string ToLowerCopy(std::u16string_view s) {
    std::u16string copy(s);
    return ToLowerInPlace(copy);
}

std::u16string& TrimLeft(std::u16string& s) {
    std::size_t first = 0;
    while (first < s.size() && platform::IsSpaceChar(s[first]))
        ++first;
    s.erase(0, first);
    return s;
}

std::u16string& TrimRight(std::u16string& s) {
    std::size_t end = s.size();
    // For white space only, end reaches 0 and the text becomes empty; the end > 0 test keeps s[end
    // - 1] in range.
    while (end > 0 && platform::IsSpaceChar(s[end - 1]))
        --end;
    s.resize(end);
    return s;
}

std::u16string& Trim(std::u16string& s) {
    if (!s.empty()) {
        // Trimming the left first leaves an all-white-space text empty, so TrimRight has nothing
        // to scan.
        TrimLeft(s);
        TrimRight(s);
    }
    return s;
}

} // namespace sv2::files
