/*
 * Maps single UTF-16 code units between cases and builds the case-blind comparison and the hash
 * key on that mapping. CompareNoCase, EqualsNoCase and FoldCaseKey all go through ToUpperChar,
 * which is what keeps ordering, equality and keys in agreement; a change to it shifts all three
 * together. Each unit maps to exactly one unit, so folding never alters a name's length.
 */
#include "platform/CaseFolding.h"

#include <algorithm>

namespace sv2::platform {

namespace {

// Latin Extended-A alternates upper/lower in pairs; the runs below say which member of a pair is
// the upper-case one. Code units outside every run have no mapping.
struct PairRun {
    char16_t first;
    char16_t last;
    bool upperIsEven;
};

// The gaps between runs are deliberate: U+0130, U+0131, U+0138, U+0149, U+0178 and U+017F belong
// to no neighbouring pair, and the parity rule would give them a wrong partner.
constexpr PairRun kLatinExtendedA[] = {
    {0x0100, 0x012F, true},  // Ā ā ... į
    {0x0132, 0x0137, true},  // Ĳ ĳ ... ķ
    {0x0139, 0x0148, false}, // Ĺ ĺ ... ň
    {0x014A, 0x0177, true},  // Ŋ ŋ ... ŷ
    {0x0179, 0x017E, false}, // Ź ź ... ž
};

} // namespace

char16_t ToUpperChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c <= 0xFF) {
        // U+00F7 is the division sign, not a letter. U+00DF (sharp s) lies below the range and
        // stays as it is, since its usual capital form takes two letters.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            return static_cast<char16_t>(c - 0x20);
        // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not
        // apply.
        if (c == 0xFF)
            return 0x0178;
        return c;
    }
    if (c <= 0x017F) {
        for (const PairRun& run : kLatinExtendedA) {
            if (c >= run.first && c <= run.last) {
                const bool even = (c % 2) == 0;
                // U+0101 is odd in a run whose capitals are even, so it becomes U+0100; U+013A is
                // even in a run whose capitals are odd, so it becomes U+0139.
                return even == run.upperIsEven ? c : static_cast<char16_t>(c - 1);
            }
        }
        return c;
    }
    // Greek.
    if (c >= 0x03B1 && c <= 0x03C9)
        return c == 0x03C2 ? char16_t{0x03A3} : static_cast<char16_t>(c - 0x20); // final sigma -> Σ
    // The accented Greek vowels sit at irregular distances from their capitals, so each group has
    // its own offset, for example 0x03AD - 0x25 = 0x0388 and 0x03CD - 0x3F = 0x038E.
    if (c == 0x03AC)
        return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF)
        return static_cast<char16_t>(c - 0x25);
    if (c == 0x03CC)
        return 0x038C;
    if (c == 0x03CD || c == 0x03CE)
        return static_cast<char16_t>(c - 0x3F);
    // Cyrillic.
    if (c >= 0x0430 && c <= 0x044F)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0450 && c <= 0x045F)
        return static_cast<char16_t>(c - 0x50);
    return c;
}

char16_t ToLowerChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    if (c <= 0xFF) {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
            return static_cast<char16_t>(c + 0x20);
        return c;
    }
    if (c <= 0x017F) {
        // Tested before the runs because its small form is back in Latin-1 and no run contains it.
        if (c == 0x0178)
            return 0x00FF;
        for (const PairRun& run : kLatinExtendedA) {
            if (c >= run.first && c <= run.last) {
                const bool even = (c % 2) == 0;
                return even == run.upperIsEven ? static_cast<char16_t>(c + 1) : c;
            }
        }
        return c;
    }
    // U+03A2 is unassigned; adding 0x20 would turn it into final sigma. Capital sigma becomes
    // U+03C3, so a final sigma does not survive a trip through upper case and back.
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x0386)
        return 0x03AC;
    if (c >= 0x0388 && c <= 0x038A)
        return static_cast<char16_t>(c + 0x25);
    if (c == 0x038C)
        return 0x03CC;
    if (c == 0x038E || c == 0x038F)
        return static_cast<char16_t>(c + 0x3F);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

bool IsLowerChar(char16_t c) {
    return ToUpperChar(c) != c;
}

bool IsUpperChar(char16_t c) {
    return ToLowerChar(c) != c;
}

bool IsSpaceChar(char16_t c) {
    if (c == u' ' || (c >= 0x09 && c <= 0x0D))
        return true;
    if (c < 0x85)
        return false;
    return c == 0x0085 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Equal units fold alike. Names compared while sorting a listing share long runs of them
        // ("Generated 000001", "Generated 000002", ...), which then cost no folding.
        if (a[i] == b[i])
            continue;
        // Folding up rather than down affects the order: "a" becomes 0x41 and sorts before "_"
        // (0x5F), whereas lower-casing "A" to 0x61 would put it after.
        const char16_t ua = ToUpperChar(a[i]);
        const char16_t ub = ToUpperChar(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // Names of different length can never be equal because folding keeps the length, so the cheap
    // size test settles those first.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::u16string FoldCaseKey(std::u16string_view name) {
    std::u16string key(name.size(), u'\0');
    FoldCaseKeyInto(name, key.data());
    return key;
}

// Writes exactly name.size() units and no terminator.
void FoldCaseKeyInto(std::u16string_view name, char16_t* out) {
    for (std::size_t i = 0; i < name.size(); ++i)
        out[i] = ToUpperChar(name[i]);
}

} // namespace sv2::platform
