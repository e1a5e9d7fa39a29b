#include "editor/WeaponCommands.h"

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "editor/NewWeaponWindow.h"
#include "mods/WeaponCsv.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/StockFieldMarks.h"
#include "weapons/WeaponRecord.h"

namespace sv2::editor {

namespace {

// The box of an edit dialog that shows a record field named as the CSV table names it: the
// control whose field starts at that scalar's bytes (the first of the check boxes of a bit field).
QWidget* BoxOfField(const toolkit::EditDialogWindow& window, const dialogs::EditDialog& dialog,
                    std::int32_t type, std::string_view name) {
    if (name.empty() || !weapons::IsValidType(type))
        return nullptr;
    for (const mods::CsvColumn& column : mods::AllCsvColumns()) {
        if (column.name != name)
            continue;
        const weapons::FieldDescriptor* field = column.fields[static_cast<std::size_t>(type)];
        if (!field)
            return nullptr;
        const std::uint32_t offset = field->offset + 4u * column.index;
        for (const dialogs::ControlSpec* control : dialog.Template().Controls()) {
            if (control->field.Present() && control->field.offset == offset) {
                if (QWidget* box = window.Control(control->id))
                    return box;
            }
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

int RunModally(QDialog& dialog) {
    return dialog.exec();
}

mods::ListChange EditSelectedWeapon(QWidget& owner, mods::WeaponDocument& document, const DialogRunner& run,
                                    std::string_view focusField) {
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
    // Kept as the window's focus: it goes there when the window opens.
    if (QWidget* box = BoxOfField(window, *dialog, record.Type(), focusField))
        box->setFocus(Qt::OtherFocusReason);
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
