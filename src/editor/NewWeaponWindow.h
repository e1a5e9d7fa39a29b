#pragma once

#include <QDialog>

#include <cstdint>

class QRadioButton;

namespace sv2::editor {

// "New Weapon Dialog": the type of a new weapon, one radio button per type. "Bomb" is chosen at
// every opening; within one run the dialog reopens where the user left it.
class NewWeaponWindow final : public QDialog {
    Q_OBJECT
public:
    explicit NewWeaponWindow(QWidget* parent = nullptr);

    // Closing, whatever the result, remembers where the dialog stood.
    void done(int result) override;

    [[nodiscard]] std::int32_t ChosenType() const { return m_type; }
    [[nodiscard]] QRadioButton* Radio(int id) const;

private:
    std::int32_t m_type;
};

} // namespace sv2::editor
