#pragma once

#include "mods/BatchEdit.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace sv2::weapons {
class WeaponList;
}

namespace sv2::editor {

// "Batch Edit...": one field of the selected weapons set to a value, added to or multiplied. The
// fields offered are those every selected weapon has; each choice is planned at once and the
// preview lists every weapon that changes with its old and new value, or names the weapon whose
// field would refuse the result, in which case OK stays off and nothing can change. OK hands over
// the plan shown.
class BatchEditDialog final : public QDialog {
    Q_OBJECT
public:
    BatchEditDialog(const weapons::WeaponList& list, std::vector<int> rows, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* FieldBox() const { return m_field; }
    [[nodiscard]] QComboBox* OperationBox() const { return m_operation; }
    [[nodiscard]] QLineEdit* ValueBox() const { return m_value; }
    [[nodiscard]] QTreeWidget* Preview() const { return m_preview; }
    [[nodiscard]] QLabel* Summary() const { return m_summary; }
    [[nodiscard]] QString FieldName() const;
    [[nodiscard]] bool CanApply() const;
    // The plan shown, for the document to carry out; the dialog keeps none.
    [[nodiscard]] mods::BatchEditPlan TakePlan() { return std::move(m_plan); }

private:
    void Replan();

    const weapons::WeaponList& m_list;
    std::vector<int> m_rows;
    mods::BatchEditPlan m_plan;
    QComboBox* m_field = nullptr;
    QComboBox* m_operation = nullptr;
    QLineEdit* m_value = nullptr;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_preview = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace sv2::editor
