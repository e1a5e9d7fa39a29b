#include "toolkit/StockFieldMarks.h"

#include "dialogs/EditDialogs.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/QtText.h"
#include "weapons/IniCarriedForm.h"
#include "weapons/RecordFields.h"
#include "weapons/WeaponRecord.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace sv2::toolkit {

namespace {

// True when the field a control feeds holds other values in the two records (in their carried
// form): a check box's bit, a text up to its terminator, or the field as its INI file would
// hold it, as the stock comparison compares it.
bool Differs(const dialogs::FieldRef& field, const weapons::WeaponRecord& a, const weapons::WeaponRecord& b) {
    if (field.offset + weapons::FieldWidth(field) > sizeof a.bytes)
        return false;
    if (field.bit != 0)
        return (weapons::FieldUInt32(a, field) & field.bit) != (weapons::FieldUInt32(b, field) & field.bit);
    if (field.kind == weapons::FieldKind::Text)
        return weapons::FieldTextOf(a, field) != weapons::FieldTextOf(b, field);
    return !weapons::FieldSameAsWritten(a, b, field);
}

} // namespace

StockFieldMarks::StockFieldMarks(EditDialogWindow& window, dialogs::EditDialog& dialog,
                                 const weapons::WeaponRecord& edited, const weapons::WeaponRecord& stock)
    : QObject(&window), m_window(window), m_dialog(dialog),
      m_stockDialog(dialogs::MakeEditDialog(stock.Type())) {
    if (!m_stockDialog || stock.Type() != edited.Type())
        return;
    m_stockDialog->LoadFromRecord(stock);
    // Compared as the stock comparison compares them: what no INI file carries marks nothing, as
    // it makes no weapon "Changed".
    weapons::WeaponRecord editedCarried = edited;
    weapons::WeaponRecord stockCarried = stock;
    weapons::ToIniCarriedForm(editedCarried);
    weapons::ToIniCarriedForm(stockCarried);
    for (const dialogs::ControlSpec* control : dialog.Template().Controls()) {
        if (control->field.Present() && m_window.Control(control->id) &&
            Differs(control->field, editedCarried, stockCarried))
            Mark(control->id);
    }
}

StockFieldMarks::~StockFieldMarks() = default;

void StockFieldMarks::Mark(dialogs::ControlId id) {
    const dialogs::ControlSpec* control = m_dialog.Template().Find(id);
    QWidget* widget = m_window.Control(id);
    const dialogs::DialogValues& stock = m_stockDialog->Values();
    QString shown;
    switch (control->kind) {
    case dialogs::ControlKind::Check:
        shown = stock.Checked(id) ? tr("checked") : tr("not checked");
        break;
    case dialogs::ControlKind::List: {
        const int index = stock.State(id);
        shown = index >= 0 && static_cast<std::size_t>(index) < control->entries.size()
                    ? ToQString(control->entries[static_cast<std::size_t>(index)])
                    : tr("none");
        break;
    }
    default:
        shown = QStringLiteral("\"%1\"").arg(ToQString(stock.Text(id)));
        break;
    }
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
    widget->setProperty("stockValue", shown);
    widget->setToolTip(
        tr("Differs from the stock weapon, whose value is %1. Right-click to revert it.").arg(shown));
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, id, widget](const QPoint& at) {
        std::unique_ptr<QMenu> menu;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            menu.reset(edit->createStandardContextMenu());
        else
            menu = std::make_unique<QMenu>();
        if (!menu->isEmpty())
            menu->addSeparator();
        // S: free beside the line edit's own Undo, Redo, Cut, Copy and Paste.
        QAction* revert = menu->addAction(tr("Revert to &Stock"));
        revert->setEnabled(std::find(m_marked.begin(), m_marked.end(), id) != m_marked.end());
        if (menu->exec(widget->mapToGlobal(at)) == revert)
            RevertToStock(id);
    });
    m_marked.push_back(id);
}

void StockFieldMarks::RevertToStock(dialogs::ControlId id) {
    const auto it = std::find(m_marked.begin(), m_marked.end(), id);
    if (it == m_marked.end())
        return;
    const dialogs::ControlSpec* control = m_dialog.Template().Find(id);
    const dialogs::DialogValues& stock = m_stockDialog->Values();
    dialogs::DialogValues& values = m_dialog.Values();
    switch (control->kind) {
    case dialogs::ControlKind::Check:
    case dialogs::ControlKind::List:
        values.SetState(id, stock.State(id));
        break;
    case dialogs::ControlKind::Text:
        values.SetText(id, stock.Text(id));
        break;
    case dialogs::ControlKind::Number:
    case dialogs::ControlKind::Integer: {
        // The stock record's exact value stays behind the box, as when the dialog loads it, so
        // that OK stores it bit for bit rather than the number the box shows.
        const QString text = ToQString(stock.Text(id));
        const auto keptFloat = stock.KeptFloat(id);
        const auto kept = stock.Kept(id);
        if (control->kind == dialogs::ControlKind::Number && keptFloat)
            values.ShowNumber(id, text.toFloat(), *keptFloat);
        else if (control->field.kind == weapons::FieldKind::Float && keptFloat)
            values.ShowInteger(id, text.toLongLong(), *keptFloat);
        else if (kept)
            values.ShowInteger(id, text.toLongLong(), *kept);
        else
            values.SetText(id, stock.Text(id));
        break;
    }
    }
    m_marked.erase(it);
    QWidget* widget = m_window.Control(id);
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
    widget->setToolTip(tr("The stock weapon's value"));
    m_window.ShowValues();
}

} // namespace sv2::toolkit
