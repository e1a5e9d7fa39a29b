#pragma once

#include "dialogs/EditDialog.h"

#include <QObject>

#include <memory>
#include <vector>

namespace sv2::weapons {
union WeaponRecord;
}

namespace sv2::toolkit {

class EditDialogWindow;

// Marks the boxes of an open edit dialog whose record field differs from the stock weapon of the
// same name: the box is bold (not coloured alone), its tooltip gives the stock value as the dialog
// would show it, and its context menu has "Revert to Stock", which puts the stock record's exact
// value back into the box (OK then stores that value bit for bit).
class StockFieldMarks final : public QObject {
    Q_OBJECT
public:
    // The dialog holds `edited` (loaded already); `stock` is a record of the same type. Both must
    // outlive this object.
    StockFieldMarks(EditDialogWindow& window, dialogs::EditDialog& dialog,
                    const weapons::WeaponRecord& edited, const weapons::WeaponRecord& stock);
    ~StockFieldMarks() override;

    // The control ids now marked, in template order.
    [[nodiscard]] const std::vector<dialogs::ControlId>& Marked() const { return m_marked; }
    // The box shows the stock value again and is no longer marked.
    void RevertToStock(dialogs::ControlId id);

private:
    void Mark(dialogs::ControlId id);

    EditDialogWindow& m_window;
    dialogs::EditDialog& m_dialog;
    // The stock weapon in a dialog of its own: its values are what the boxes show for it.
    std::unique_ptr<dialogs::EditDialog> m_stockDialog;
    std::vector<dialogs::ControlId> m_marked;
};

} // namespace sv2::toolkit
