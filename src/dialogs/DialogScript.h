#pragma once

// The edit dialogs driven as a user drives them, without a window: find a weapon, open its dialog,
// type into boxes, click check boxes, choose list entries, press OK; or run "New Weapon". The
// command line's "dialog" command is this plus reading and writing the list file, and the tests
// call it directly.

#include "dialogs/EditDialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sv2::weapons {
class WeaponList;
}

namespace sv2::dialogs {

// Exit statuses of the dialog command, and of the steps below.
inline constexpr int kScriptOk = 0;
inline constexpr int kScriptNotFound = 1;  // no weapon of that name
inline constexpr int kScriptUsage = 2;     // an unknown or disabled control, a text a control cannot take
inline constexpr int kScriptTransfer = 3;  // OK refused a box's text
inline constexpr int kScriptNameTaken = 4; // a new weapon's name is already in the list

struct ScriptResult {
    int status = kScriptOk;
    std::string message; // what went wrong, one line (UTF-8)
    [[nodiscard]] bool Ok() const { return status == kScriptOk; }
};

// One user action, "ID=TEXT": ID is a control id or its label.
struct DialogAction {
    std::string target;
    std::string text;
};
// None when the word has no "=" or nothing before it.
std::optional<DialogAction> ParseAction(std::string_view word);

// The control an action names: its id, else its label exactly, else its label ignoring case. None
// when nothing matches or a label matches more than one control.
const ControlSpec* FindControl(const DialogTemplate& dialog, std::string_view target);

// Does what the user does: a box gets the text typed, a check box is set to "0" or "1" (a click when
// that changes it), a list selects entry index TEXT. The enabling rules then stand for the new
// values (EditDialog::Enabled). A control that is disabled at that moment cannot be used.
ScriptResult ApplyAction(EditDialog& dialog, const DialogAction& action);
// The actions of the words in order; the first that fails stops.
ScriptResult ApplyActions(EditDialog& dialog, std::span<const std::string> words);

// Presses OK: the transfer, then StoreToRecord into record. A refused text leaves record as it was.
ScriptResult PressOk(const EditDialog& dialog, weapons::WeaponRecord& record);

// The index of the weapon named: exact TypeName first, else ignoring case; -1 when there is none.
int FindWeapon(const weapons::WeaponList& list, std::u16string_view name);

// A type code "0".."7" or its text ("Bomb", "Cruise Missile", ..., ignoring case); -1 otherwise.
std::int32_t ParseWeaponType(std::string_view word);

// The dialog as it shows now, as one JSON object: {"caption": ..., "controls": [{"id", "kind",
// "label", "enabled", and "index" and "entries" for a list, "text" for the others}]}.
std::string DialogJson(const EditDialog& dialog);

// The dialog of the weapon named, opened as the window opens it; status 1 or 2 when it cannot be.
struct OpenedDialog {
    ScriptResult result;
    int index = -1;
    std::unique_ptr<EditDialog> dialog;
};
OpenedDialog OpenWeaponDialog(const weapons::WeaponList& list, std::u16string_view name);

// "Edit Weapon" on the weapon named: opens its dialog, performs the actions, presses OK. The list
// changes only when all of it succeeds.
ScriptResult EditWeapon(weapons::WeaponList& list, std::u16string_view name,
                        std::span<const std::string> actions);

// "New Weapon" of the type (code or text): the type's dialog from its initial values, the actions,
// OK, the name check, then a new record appended to the list. The list changes only on success.
ScriptResult NewWeapon(weapons::WeaponList& list, std::string_view type,
                       std::span<const std::string> actions);

} // namespace sv2::dialogs
