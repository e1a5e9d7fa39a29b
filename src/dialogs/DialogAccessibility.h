#pragma once

#include "dialogs/DialogTemplate.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace sv2::dialogs {

// What a keyboard or screen-reader user needs of an edit dialog beyond its layout, worked out from
// the template alone so the rules are tested without widgets:
//
// - Every control gets an accessible name: its label; a box of a row or grid without a label of its
//   own gets its row's text and its column's ("Rocket 7 Y", "Effect Position X"). A name that two
//   controls of the dialog would share gets its group's title in front.
// - The text that labels a control (its label, its row's text, a check box's own text) gets a
//   mnemonic: a letter no other label of the dialog uses, else one no other label of its group
//   uses, else none. Word initials come first.
struct DialogAccess {
    // By control id.
    std::unordered_map<ControlId, std::u16string> names;
    // By the id of the control a label text is shown for (the first box of its row): where in
    // that text the mnemonic letter stands. A text without one is not here.
    std::unordered_map<ControlId, std::size_t> mnemonics;
};

// reserved: letters (lower case) the dialog's own buttons already use ("oc" for OK and Cancel).
[[nodiscard]] DialogAccess MakeDialogAccess(const DialogTemplate& dialogTemplate,
                                            std::u16string_view reserved);

// The text a label shows for the control: its own label, else the text of the row it starts
// (empty for a box inside a row).
[[nodiscard]] std::u16string_view LabelTextOf(const ControlSpec& spec);

// text with the mnemonic marker '&' before position at (npos: none), and every '&' of the text
// itself doubled so it shows as written.
[[nodiscard]] std::u16string WithMnemonic(std::u16string_view text, std::size_t at);

} // namespace sv2::dialogs
