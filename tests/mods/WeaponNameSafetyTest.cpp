/*
 * Feeds proposed weapon folder names to CheckWeaponFolderName and pins down the one reason it
 * returns, or None. The names sit in a table, and a name that breaks two rules also fixes which
 * rule wins. A second test passes the listed reasons on to DescribeUnsafeName and requires
 * different text for each.
 */
#include "mods/WeaponNameSafety.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sv2::mods::CheckWeaponFolderName;
using sv2::mods::UnsafeNameReason;

TEST(WeaponNameSafetyTest, ClassifiesNames) {
    struct Case {
        std::u16string name;
        UnsafeNameReason expected;
    };
    // CONSOLE and COM10 merely begin like devices, so they stay None. A device name counts in
    // either case and with extensions after it: aux.tar.gz is matched on aux, and PRN .x despite
    // the blank before its dot. The bare dots report DotName although they also end in a dot. The
    // length 6 keeps the embedded zero, where a plain literal would stop at nul and be a device.
    const Case cases[] = {
        {u"Mk.82", UnsafeNameReason::None},
        {u"AIM-9 Sidewinder", UnsafeNameReason::None},
        {u"CONSOLE", UnsafeNameReason::None},
        {u"COM10", UnsafeNameReason::None},
        {u"Null", UnsafeNameReason::None},
        {u".hidden", UnsafeNameReason::None},
        {u"", UnsafeNameReason::Empty},
        {u".", UnsafeNameReason::DotName},
        {u"..", UnsafeNameReason::DotName},
        {u"..\\..\\evil", UnsafeNameReason::Separator},
        {u"a/b", UnsafeNameReason::Separator},
        {u"C:x", UnsafeNameReason::Separator},
        {std::u16string(u"tab\there"), UnsafeNameReason::ControlCharacter},
        {std::u16string(u"nul\0in", 6), UnsafeNameReason::ControlCharacter},
        {u"del\u007f", UnsafeNameReason::ControlCharacter},
        {u"Bomb.", UnsafeNameReason::TrailingDotOrBlank},
        {u"Bomb ", UnsafeNameReason::TrailingDotOrBlank},
        {u"CON", UnsafeNameReason::ReservedDevice},
        {u"nul", UnsafeNameReason::ReservedDevice},
        {u"NUL.txt", UnsafeNameReason::ReservedDevice},
        {u"aux.tar.gz", UnsafeNameReason::ReservedDevice},
        {u"PRN .x", UnsafeNameReason::ReservedDevice},
        {u"com1", UnsafeNameReason::ReservedDevice},
        {u"LPT9", UnsafeNameReason::ReservedDevice},
        {u"LPT\u00b9", UnsafeNameReason::ReservedDevice},
        {u"CONOUT$", UnsafeNameReason::ReservedDevice},
        {u".sv2-save", UnsafeNameReason::SaveBookkeeping},
        {u".SV2-Save.Journal", UnsafeNameReason::SaveBookkeeping},
        {u".sv2-saver", UnsafeNameReason::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckWeaponFolderName(c.name), c.expected)
            << "case with " << c.name.size() << " units, first " << (c.name.empty() ? 0 : int(c.name[0]));
    }
}

TEST(WeaponNameSafetyTest, EveryReasonHasItsOwnText) {
    const UnsafeNameReason reasons[] = {UnsafeNameReason::Empty,
                                        UnsafeNameReason::DotName,
                                        UnsafeNameReason::Separator,
                                        UnsafeNameReason::ControlCharacter,
                                        UnsafeNameReason::TrailingDotOrBlank,
                                        UnsafeNameReason::ReservedDevice,
                                        UnsafeNameReason::SaveBookkeeping};
    for (std::size_t i = 0; i < std::size(reasons); ++i) {
        // Starting j past i compares each pair once and no text with itself, 21 pairs for 7
        // reasons. A new reason is covered only when it is also listed above.
        for (std::size_t j = i + 1; j < std::size(reasons); ++j)
            EXPECT_NE(sv2::mods::DescribeUnsafeName(reasons[i]), sv2::mods::DescribeUnsafeName(reasons[j]));
    }
}

} // namespace
