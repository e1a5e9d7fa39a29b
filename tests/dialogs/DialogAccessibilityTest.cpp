// Accessible names and label mnemonics of the edit dialogs, from their templates alone.
#include "dialogs/DialogAccessibility.h"
#include "ControlIdPrinting.h"
#include "dialogs/EditDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace sv2::dialogs;

// Cuts each UTF-16 unit down to one char, which is readable for ASCII labels. It serves failure
// messages, not comparisons.
std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// Folds ASCII capitals only: 'S' becomes 's', while digits, signs and other letters pass through
// unchanged.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

TEST(DialogAccessibilityTest, EveryControlHasANameOfItsOwn) {
    // Type codes run from 0 to 7, one dialog for each.
    for (std::int32_t type = 0; type < 8; ++type) {
        const auto dialog = MakeEditDialog(type);
        const DialogTemplate& t = dialog->Template();
        const DialogAccess access = MakeDialogAccess(t, u"oc");
        std::map<std::u16string, ControlId> seen;
        for (const ControlSpec* spec : t.Controls()) {
            const auto name = access.names.find(spec->id);
            // An ASSERT, because the iterator is dereferenced in the checks that follow.
            ASSERT_NE(name, access.names.end()) << "type " << type << " control " << spec->id;
            EXPECT_FALSE(name->second.empty()) << "type " << type << " control " << spec->id;
            // emplace refuses a name that is already in the map, so a duplicate fails here. The
            // map then still holds the earlier control, which lets the message name both.
            EXPECT_TRUE(seen.emplace(name->second, spec->id).second)
                << "type " << type << ": '" << Narrow(name->second) << "' names " << seen[name->second]
                << " and " << spec->id;
            // A labelled control is named by its label, unless two controls share it.
            if (!spec->label.empty()) {
                // Looks for the label inside the name instead of asking for equality, since a name
                // may carry more text to tell two controls with the same label apart.
                EXPECT_NE(name->second.find(spec->label), std::u16string::npos) << Narrow(name->second);
            }
        }
    }
}

TEST(DialogAccessibilityTest, MnemonicsAreUniqueInTheirGroupAndLeaveTheButtonsAlone) {
    for (std::int32_t type = 0; type < 8; ++type) {
        const auto dialog = MakeEditDialog(type);
        const DialogTemplate& t = dialog->Template();
        // The reserved letters are given as capitals here and in lower case in the test above. The
        // checks below compare in lower case, so the reservation has to ignore case.
        const DialogAccess access = MakeDialogAccess(t, u"OC");
        // Letters must be unique within a group, not across the dialog, so both collections start
        // empty for each group.
        for (const DialogGroup& group : t.Groups()) {
            std::set<char16_t> letters;
            std::vector<std::u16string_view> without;
            for (const ControlSpec* spec : group.controls) {
                const std::u16string_view text = LabelTextOf(*spec);
                const auto at = access.mnemonics.find(spec->id);
                if (text.empty()) {
                    EXPECT_EQ(at, access.mnemonics.end()) << "a box inside a row has no label: " << spec->id;
                    continue;
                }
                // Judged after the loop, because whether a label could have had a letter is known
                // only once the group's letters are complete.
                if (at == access.mnemonics.end()) {
                    without.push_back(text);
                    continue;
                }
                // The mnemonic is a position in the label text, so it is checked before it is used
                // as an index.
                ASSERT_LT(at->second, text.size());
                const char16_t letter = Lower(text[at->second]);
                EXPECT_TRUE(letters.insert(letter).second)
                    << "type " << type << ": '" << char(letter) << "' twice in " << Narrow(group.title);
                EXPECT_NE(letter, u'o') << Narrow(text);
                EXPECT_NE(letter, u'c') << Narrow(text);
            }
            // A label goes without only when its group has taken every letter it has.
            for (std::u16string_view text : without) {
                for (char16_t c : text) {
                    const char16_t letter = Lower(c);
                    const bool usable =
                        (letter >= u'a' && letter <= u'z') || (letter >= u'0' && letter <= u'9');
                    // Reserved letters do not count as missed chances. A label "Mach" without a
                    // mnemonic would need m, a and h to be taken, but not c.
                    if (usable && letter != u'o' && letter != u'c') {
                        EXPECT_EQ(letters.count(letter), 1u)
                            << "type " << type << ": '" << Narrow(text) << "' could have had '"
                            << char(letter) << "' in " << Narrow(group.title);
                    }
                }
            }
        }
    }
}

TEST(DialogAccessibilityTest, TheFirstLetterOfAWordComesFirstAndAmpersandsShowAsWritten) {
    DialogTemplate t(u"Test");
    static constexpr ControlSpec kControls[] = {
        TextBox(ControlId{IdSpace::Common, 1}, u"Mass (kg)"),
        TextBox(ControlId{IdSpace::Common, 2}, u"Max Speed"),
        TextBox(ControlId{IdSpace::Common, 3}, u"Mach"),
        CheckBox(ControlId{IdSpace::Common, 4}, u"Rock & Roll"),
    };
    t.Group(u"Group", 0).Add(kControls);
    // Letters are handed out in the order the controls were added: "Mass (kg)" takes M first,
    // which pushes "Max Speed" to its second word and "Mach" to its second letter.
    const DialogAccess access = MakeDialogAccess(t, u"");
    EXPECT_EQ(access.mnemonics.at(ControlId{IdSpace::Common, 1}), 0u); // M
    EXPECT_EQ(access.mnemonics.at(ControlId{IdSpace::Common, 2}), 4u); // S of Speed
    EXPECT_EQ(access.mnemonics.at(ControlId{IdSpace::Common, 3}), 1u); // a: M is taken and Mach has one word
    EXPECT_EQ(access.mnemonics.at(ControlId{IdSpace::Common, 4}), 0u); // R
    // A single ampersand marks the letter after it, so one that belongs to the label has to be
    // doubled. With npos there is no mark, and only the doubling remains.
    EXPECT_EQ(WithMnemonic(u"Rock & Roll", 0), u"&Rock && Roll");
    EXPECT_EQ(WithMnemonic(u"Rock & Roll", std::u16string_view::npos), u"Rock && Roll");
    EXPECT_EQ(WithMnemonic(u"Max Speed", 4), u"Max &Speed");
}

} // namespace
