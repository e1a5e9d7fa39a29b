#pragma once

#include "dialogs/EditDialog.h"

#include <QDialog>

#include <unordered_map>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace sv2::toolkit {

// An edit dialog on screen, laid out from its template: its groups as titled boxes in columns,
// each control as a line edit, a check box or a drop-down list. The values live in the dialog
// object: every edit, click and selection is written to them at once, the enabling rules are
// applied after each click or selection, and OK runs the transfer, which on a bad box shows its
// message ("Enter a number.") and puts the focus on that box with its text selected. A dialog bigger
// than its screen (a small screen, or large scaling) scrolls its groups, with OK and Cancel below
// them in view; OK's refusal then also scrolls the bad box into view.
class EditDialogWindow final : public QDialog {
    Q_OBJECT
public:
    EditDialogWindow(dialogs::EditDialog& dialog, QWidget* parent = nullptr);

    // The widget of a control id (QLineEdit, QCheckBox or QComboBox); null for none.
    [[nodiscard]] QWidget* Control(dialogs::ControlId id) const;
    // Copies the dialog's values to the widgets and applies the enabled states.
    void ShowValues();
    void ApplyEnabled();

    void accept() override;
    // Closing, whatever the result, remembers where the dialog stood for its weapon type.
    void done(int result) override;

private:
    void Build();
    // Accessible names, label mnemonics and the tab order, from the template (DialogAccessibility).
    void MakeAccessible();
    void FitToScreen(QWidget& page, QVBoxLayout& outer);
    // The name under which the dialogs of this weapon type share their placement.
    [[nodiscard]] QString PlacementKind() const;

    dialogs::EditDialog& m_dialog;
    std::unordered_map<dialogs::ControlId, QWidget*> m_controls;
    std::unordered_map<dialogs::ControlId, QWidget*> m_labels;
    QScrollArea* m_scroll = nullptr; // none when the dialog fits its screen
};

} // namespace sv2::toolkit
