/*
 * Decides whether a weapon name can serve as one plain folder name. CheckWeaponFolderName runs its
 * tests in a fixed order and returns the first reason that applies, so a name with several defects
 * reports only one. The device test works on the part before the first dot and folds ASCII letters
 * alone. DescribeUnsafeName then turns the reason into a clause for the user.
 */
#include "mods/WeaponNameSafety.h"

#include "mods/SaveJournal.h"

#include <array>

namespace sv2::mods {

namespace {

char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

// Only s is folded, so upper must already be in upper case or nothing containing letters can
// match.
bool EqualsAsciiUpper(std::u16string_view s, std::u16string_view upper) {
    if (s.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (UpperAscii(s[i]) != upper[i])
            return false;
    }
    return true;
}

// Windows takes the part before the first dot, with trailing blanks removed, as the device name:
// "NUL", "nul.txt" and "NUL .tar.gz" all open the null device.
bool IsReservedDeviceName(std::u16string_view name) {
    // Without a dot, find gives npos and substr keeps the whole name; a name such as ".nul" gives
    // an empty stem, which matches no device.
    std::u16string_view stem = name.substr(0, name.find(u'.'));
    while (!stem.empty() && stem.back() == u' ')
        stem.remove_suffix(1);
    static constexpr std::array<std::u16string_view, 6> kPlain = {u"CON", u"PRN",    u"AUX",
                                                                  u"NUL", u"CONIN$", u"CONOUT$"};
    for (std::u16string_view device : kPlain) {
        if (EqualsAsciiUpper(stem, device))
            return true;
    }
    // The length test keeps stem[3] in range and lets longer names through: "com1.txt" gives the
    // stem "com1" and is reserved, while "COM10" has five units and is not.
    if (stem.size() == 4 &&
        (EqualsAsciiUpper(stem.substr(0, 3), u"COM") || EqualsAsciiUpper(stem.substr(0, 3), u"LPT"))) {
        const char16_t d = stem[3];
        // Digits, and the superscript digits one to three that Windows also accepts there.
        return (d >= u'0' && d <= u'9') || d == u'\u00B9' || d == u'\u00B2' || d == u'\u00B3';
    }
    return false;
}

} // namespace

UnsafeNameReason CheckWeaponFolderName(std::u16string_view name) {
    if (name.empty())
        return UnsafeNameReason::Empty;
    // Must come before the trailing-dot test below, which would otherwise claim both names with a
    // less exact reason.
    if (name == u"." || name == u"..")
        return UnsafeNameReason::DotName;
    for (char16_t c : name) {
        if (c == u'\\' || c == u'/' || c == u':')
            return UnsafeNameReason::Separator;
        if (c < 0x20 || c == 0x7F)
            return UnsafeNameReason::ControlCharacter;
    }
    // back() needs a non-empty name, which the first test has ensured.
    if (name.back() == u'.' || name.back() == u' ')
        return UnsafeNameReason::TrailingDotOrBlank;
    if (IsReservedDeviceName(name))
        return UnsafeNameReason::ReservedDevice;
    if (IsSaveBookkeepingName(name))
        return UnsafeNameReason::SaveBookkeeping;
    return UnsafeNameReason::None;
}

std::u16string_view DescribeUnsafeName(UnsafeNameReason reason) {
    switch (reason) {
    case UnsafeNameReason::None:
        return u"the name is usable";
    case UnsafeNameReason::Empty:
        return u"the name is empty";
    case UnsafeNameReason::DotName:
        return u"the name is \".\" or \"..\"";
    case UnsafeNameReason::Separator:
        return u"the name contains \\, / or :";
    case UnsafeNameReason::ControlCharacter:
        return u"the name contains a control character";
    case UnsafeNameReason::TrailingDotOrBlank:
        return u"the name ends in a dot or a blank";
    case UnsafeNameReason::ReservedDevice:
        return u"the name is a reserved device name";
    case UnsafeNameReason::SaveBookkeeping:
        return u"the name is kept for the editor's own use while saving";
    }
    // Reached only by a value that is none of the enumerators. With no default case in the switch,
    // compilers can warn when a new reason lacks its text.
    return u"the name cannot be a folder name";
}

} // namespace sv2::mods
