#pragma once

#include "mods/WeaponDocument.h"

#include <functional>
#include <memory>
#include <string_view>

class QDialog;
class QWidget;

namespace sv2::dialogs {
class EditDialog;
}

namespace sv2::editor {

class MainWindow;

// How a dialog is run: modally on screen; tests pass their own to act as the user.
using DialogRunner = std::function<int(QDialog&)>;
int RunModally(QDialog& dialog);

// "Edit Weapon": the selected weapon's dialog of its type, loaded from the record; OK stores the
// values into a copy of the record, which replaces the row (no change when nothing changed).
// focusField, a record field as the CSV table names it ("Mass", "RocketPosition03.y"), puts the
// focus in the box that shows it, when the dialog has one.
mods::ListChange EditSelectedWeapon(QWidget& owner, mods::WeaponDocument& document,
                                    const DialogRunner& run = RunModally, std::string_view focusField = {});
// "New Weapon": the type dialog, then that type's edit dialog from its initial values; OK appends
// the weapon unless its name is taken ("Weapon Name %s already exists!").
mods::ListChange CreateNewWeapon(QWidget& owner, mods::WeaponDocument& document,
                                 const DialogRunner& run = RunModally);

} // namespace sv2::editor
