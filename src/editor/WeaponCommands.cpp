#include "editor/WeaponCommands.h"

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "editor/NewWeaponWindow.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/StockFieldMarks.h"
#include "weapons/WeaponRecord.h"

namespace sv2::editor {

int RunModally(QDialog& dialog) {
    return dialog.exec();
}

mods::ListChange EditSelectedWeapon(QWidget& owner, mods::WeaponDocument& document, const DialogRunner& run) {
    const int row = document.Selection();
    if (row < 0)
        return {.selection = row, .modified = document.IsModified()};
    const weapons::WeaponRecord& record = document.At(row);
    std::unique_ptr<dialogs::EditDialog> dialog = dialogs::MakeEditDialog(record.common.WeaponDataType);
    if (!dialog)
        return {.selection = row, .modified = document.IsModified()};
    dialog->LoadFromRecord(record);
    toolkit::EditDialogWindow window(*dialog, &owner);
    // Boxes that differ from the stock weapon of the name are marked (owned by the window).
    if (const weapons::WeaponRecord* stock = document.Stock().StockOf(record);
        stock && stock->Type() == record.Type())
        new toolkit::StockFieldMarks(window, *dialog, record, *stock);
    if (run(window) != QDialog::Accepted)
        return {.selection = row, .modified = document.IsModified()};
    auto edited = weapons::CopyRecord(record);
    if (!edited || dialog->StoreToRecord(*edited))
        return {.selection = row, .modified = document.IsModified(), .done = false};
    return document.ReplaceRecord(row, std::move(edited));
}

mods::ListChange CreateNewWeapon(QWidget& owner, mods::WeaponDocument& document, const DialogRunner& run) {
    const auto nothing = [&document] {
        return mods::ListChange{.selection = document.Selection(), .modified = document.IsModified()};
    };
    NewWeaponWindow chooser(&owner);
    if (run(chooser) != QDialog::Accepted)
        return nothing();
    const std::int32_t type = chooser.ChosenType();
    std::unique_ptr<dialogs::EditDialog> dialog = dialogs::MakeNewWeaponDialog(type);
    if (!dialog)
        return nothing();
    toolkit::EditDialogWindow window(*dialog, &owner);
    if (run(window) != QDialog::Accepted)
        return nothing();
    auto record = weapons::NewRecord(type);
    if (!record || dialog->StoreToRecord(*record))
        return nothing();
    return document.New(std::move(record));
}

} // namespace sv2::editor
