#pragma once

#include "mods/ModSaver.h"

#include <QDialog>

namespace sv2::mods {
class WeaponDocument;
}

namespace sv2::editor {

// "Preview Save...": the plan of a save into the mod folder, each file it writes, retires or
// deletes with its weapon, the files it keeps because the load could not read them and the
// weapons it cannot write. Save (accept) hands the same plan to the save, so what is shown is
// what happens.
class SavePreviewWindow final : public QDialog {
    Q_OBJECT
public:
    SavePreviewWindow(const mods::WeaponDocument& document, QWidget* parent = nullptr);

    [[nodiscard]] const mods::ModSavePlan& Plan() const { return m_plan; }

private:
    mods::ModSavePlan m_plan;
};

} // namespace sv2::editor
