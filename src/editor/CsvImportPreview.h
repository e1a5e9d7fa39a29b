#pragma once

#include "mods/WeaponCsv.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;

namespace sv2::weapons {
class WeaponList;
}

namespace sv2::editor {

// "Import CSV...": what an import of a CSV table would change, before anything changes: every
// changed field of every weapon with its old and new value, and every bad cell by line and column,
// in which case nothing can be applied. Rows naming no weapon of the list are bad cells unless
// "Add weapons with new names" is checked; the plan is made again when it is. Apply (accept)
// hands over the plan shown.
class CsvImportPreview final : public QDialog {
    Q_OBJECT
public:
    CsvImportPreview(const weapons::WeaponList& list, std::string text, const QString& fileName,
                     QWidget* parent = nullptr);

    [[nodiscard]] QTreeWidget* Changes() const { return m_changes; }
    [[nodiscard]] QTreeWidget* Errors() const { return m_errors; }
    [[nodiscard]] QCheckBox* AddNew() const { return m_addNew; }
    [[nodiscard]] QLabel* Summary() const { return m_summary; }
    [[nodiscard]] bool CanApply() const;
    // The plan shown, for the document to carry out; the window keeps none.
    [[nodiscard]] mods::CsvImportPlan TakePlan() { return std::move(m_plan); }

private:
    void Replan();

    const weapons::WeaponList& m_list;
    std::string m_text;
    mods::CsvImportPlan m_plan;
    QLabel* m_summary = nullptr;
    QCheckBox* m_addNew = nullptr;
    QTreeWidget* m_changes = nullptr;
    QLabel* m_errorsLabel = nullptr;
    QTreeWidget* m_errors = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace sv2::editor
