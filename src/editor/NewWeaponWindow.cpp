/*
 * Builds a modal chooser whose radio buttons come from the table dialogs::kWeaponTypeChoices. A
 * button group ties each radio to its weapon type, and toggling one stores that type in m_type,
 * which the caller reads through ChosenType() after the dialog is accepted. The window's placement
 * is restored at the end of construction and stored again in done().
 */
#include "editor/NewWeaponWindow.h"

#include "dialogs/EditDialogs.h"
#include "toolkit/DialogPlacements.h"
#include "toolkit/QtText.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sv2::editor {

namespace {

// The dialog's name among the dialogs that remember where they stood.
const QString& PlacementKind() {
    static const QString kind = QStringLiteral("new-weapon");
    return kind;
}

} // namespace

NewWeaponWindow::NewWeaponWindow(QWidget* parent) : QDialog(parent), m_type(dialogs::kDefaultNewWeaponType) {
    setWindowTitle(toolkit::ToQString(dialogs::kNewWeaponCaption));
    auto* box = new QGroupBox(toolkit::ToQString(dialogs::kNewWeaponGroup), this);
    auto* grid = new QGridLayout(box);
    auto* group = new QButtonGroup(this);
    // The guided types fill the first column, the others the second.
    int guided = 0, other = 0;
    for (const dialogs::WeaponTypeChoice& choice : dialogs::kWeaponTypeChoices) {
        auto* radio = new QRadioButton(toolkit::ToQString(choice.text), box);
        radio->setObjectName(QStringLiteral("radio%1").arg(choice.radioId));
        // Each column counts its own rows, so neither gets gaps: choices of types 0, 2, 1 in that
        // order would land at row 0 of column 0, row 0 of column 1 and row 1 of column 0.
        const bool first = choice.type == 0 || choice.type == 1 || choice.type == 7;
        grid->addWidget(radio, first ? guided++ : other++, first ? 0 : 1);
        group->addButton(radio, choice.type);
        radio->setChecked(choice.type == dialogs::kDefaultNewWeaponType);
    }
    // Connected after the default radio is checked, so that first toggle is not heard here; m_type
    // already holds the same default from the initializer. A change of choice toggles two buttons,
    // and the one being unchecked must not overwrite m_type.
    connect(group, &QButtonGroup::idToggled, this, [this](int type, bool checked) {
        if (checked)
            m_type = type;
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    toolkit::RestoreDialogPlacement(*this, PlacementKind());
    if (QAbstractButton* bomb = group->button(dialogs::kDefaultNewWeaponType))
        bomb->setFocus();
}

// accept() and reject() both end here, so OK, Cancel and Escape alike store the placement, before
// the base class hides the window.
void NewWeaponWindow::done(int result) {
    toolkit::RememberDialogPlacement(*this, PlacementKind());
    QDialog::done(result);
}

QRadioButton* NewWeaponWindow::Radio(int id) const {
    // Looked up by the object name given in the constructor, so id is a choice's radioId, not its
    // weapon type; an unknown id gives null.
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(id));
}

} // namespace sv2::editor
