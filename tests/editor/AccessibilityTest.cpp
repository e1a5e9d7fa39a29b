// Every window of the editor as a keyboard or screen-reader user meets it: the accessibility tree
// names each control the keyboard can reach, no two alike within a window, and Tab visits every
// enabled control exactly once before it comes round again.
#include "mods/ModWorkflowFixture.h"

#include "dialogs/DialogAccessibility.h"
#include "dialogs/EditDialogs.h"
#include "editor/AboutBox.h"
#include "editor/BatchEditDialog.h"
#include "editor/CsvImportPreview.h"
#include "editor/FolderSelectionWindow.h"
#include "editor/KeyboardShortcutsWindow.h"
#include "editor/MainWindow.h"
#include "editor/NewWeaponWindow.h"
#include "mods/WeaponCsv.h"
#include "mods/WeaponDocument.h"
#include "toolkit/EditDialogWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <optional>
#include <set>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

struct Control {
    QWidget* widget = nullptr;
    QString name;
    QString role;
};

// The name a screen reader says for a control. Qt on Linux reports a drop-down list's current
// entry as its name and gives its label through the "labelled by" relation, which is what screen
// readers read there; everywhere else the name is the control's own.
QString SpokenName(QAccessibleInterface* iface) {
    if (iface->role() == QAccessible::ComboBox) {
        for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
            if (!label->text(QAccessible::Name).isEmpty())
                return label->text(QAccessible::Name);
        }
    }
    return iface->text(QAccessible::Name);
}

// Every control of the accessibility tree below iface that takes the keyboard focus and shows.
void CollectFocusable(QAccessibleInterface* iface, std::vector<Control>& out) {
    if (!iface)
        return;
    const QAccessible::State state = iface->state();
    if (state.focusable && !state.invisible && iface->object() && iface->object()->isWidgetType())
        out.push_back({static_cast<QWidget*>(iface->object()), SpokenName(iface),
                       QString::number(static_cast<int>(iface->role()))});
    for (int i = 0; i < iface->childCount(); ++i)
        CollectFocusable(iface->child(i), out);
}

std::string Describe(const QWidget* widget) {
    return (widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() +
            QStringLiteral(" '") + widget->accessibleName() + QStringLiteral("'"))
        .toStdString();
}

// Whether Tab stops at widget: an enabled, shown control that takes focus by Tab; of an exclusive
// group of radio buttons only the checked one (the arrow keys move within the group).
bool IsTabStop(QWidget* widget) {
    if (!widget->isEnabled() || !widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        const QButtonGroup* group = radio->group();
        const bool exclusive = group ? group->exclusive() : radio->autoExclusive();
        return !exclusive || radio->isChecked();
    }
    return true;
}

// The accessibility and keyboard checks on one shown window.
void ExpectAccessible(QWidget& window, const std::string& what) {
    SCOPED_TRACE(what);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<Control> controls;
    CollectFocusable(QAccessible::queryAccessibleInterface(&window), controls);
    ASSERT_FALSE(controls.empty());
    std::map<QString, const QWidget*> names;
    for (const Control& c : controls) {
        EXPECT_FALSE(c.name.trimmed().isEmpty()) << "no accessible name: " << Describe(c.widget);
        EXPECT_FALSE(c.name.contains(QLatin1Char('&')))
            << "a mnemonic marker in the name: " << Describe(c.widget);
        const auto [it, added] = names.emplace(c.name, c.widget);
        EXPECT_TRUE(added || c.name.isEmpty()) << "'" << c.name.toStdString() << "' names both "
                                               << Describe(it->second) << " and " << Describe(c.widget);
    }

    // Tab from the first stop round the whole window.
    std::set<QWidget*> stops;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (IsTabStop(w))
            stops.insert(w);
    }
    ASSERT_FALSE(stops.empty());
    // Every tab stop is in the accessibility tree.
    std::set<QWidget*> inTree;
    for (const Control& c : controls)
        inTree.insert(c.widget);
    for (QWidget* w : stops)
        EXPECT_EQ(inTree.count(w), 1u) << "not in the accessibility tree: " << Describe(w);

    QWidget* start = QApplication::focusWidget();
    if (!start || !stops.count(start)) {
        start = *stops.begin();
        start->setFocus(Qt::TabFocusReason);
    }
    ASSERT_EQ(QApplication::focusWidget(), start) << Describe(start);
    std::vector<QWidget*> visited{start};
    for (std::size_t step = 0; step <= stops.size() + 1; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (now == start)
            break;
        visited.push_back(now);
    }
    std::map<QWidget*, int> counts;
    for (QWidget* w : visited)
        ++counts[w];
    for (QWidget* w : stops)
        EXPECT_EQ(counts[w], 1) << "Tab reached this control " << counts[w] << " times: " << Describe(w);
    for (const auto& [w, n] : counts)
        EXPECT_EQ(stops.count(w), 1u) << "Tab stopped on a control that is no stop: " << Describe(w);
}

class AccessibilityTest : public ModWorkflowTest {};

TEST_F(AccessibilityTest, EveryEditDialogNamesEveryControlAndTabsThroughAll) {
    for (std::int32_t type = 0; type < 8; ++type) {
        auto record = MakeWeapon(type, u"Tester", 120.0f);
        auto dialog = dialogs::MakeEditDialog(type);
        ASSERT_NE(dialog, nullptr);
        dialog->LoadFromRecord(*record);
        toolkit::EditDialogWindow window(*dialog);
        ExpectAccessible(window, "edit dialog of type " + std::to_string(type));

        // Each labelled control has its label as buddy, and a shared row's label goes to its first box.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->buddy())
                continue;
            EXPECT_EQ(label->buddy()->window(), &window);
        }
        for (const dialogs::ControlSpec* spec : dialog->Template().Controls()) {
            QWidget* widget = window.Control(spec->id);
            ASSERT_NE(widget, nullptr);
            if (spec->kind == dialogs::ControlKind::Check || dialogs::LabelTextOf(*spec).empty())
                continue;
            int buddies = 0;
            for (QLabel* label : window.findChildren<QLabel*>())
                buddies += label->buddy() == widget;
            EXPECT_EQ(buddies, 1) << "control " << spec->id.number;
        }
    }
}

TEST_F(AccessibilityTest, AltAndALabelsLetterGoesToItsBox) {
    int triedInAll = 0;
    for (std::int32_t type = 0; type < 8; ++type) {
        auto dialog = dialogs::MakeEditDialog(type);
        dialog->LoadFromRecord(*MakeWeapon(type, u"Tester", 120.0f));
        toolkit::EditDialogWindow window(*dialog);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The letter of each label and check box, and how many of them use it.
        std::map<QChar, std::vector<QWidget*>> targets;
        auto letterOf = [](const QString& text) {
            const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            return at < 0 ? QChar() : text[at + 1].toLower();
        };
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->buddy() && !letterOf(label->text()).isNull())
                targets[letterOf(label->text())].push_back(label->buddy());
        }
        for (QCheckBox* check : window.findChildren<QCheckBox*>()) {
            if (!letterOf(check->text()).isNull())
                targets[letterOf(check->text())].push_back(check);
        }
        EXPECT_GE(targets.size(), 10u) << "type " << type;
        int tried = 0;
        for (const auto& [letter, widgets] : targets) {
            // A letter of one label only, whose box takes the focus.
            if (widgets.size() != 1 || !widgets.front()->isEnabled())
                continue;
            QWidget* box = widgets.front();
            QWidget* elsewhere = window.findChild<QDialogButtonBox*>()->buttons().front();
            elsewhere->setFocus();
            QTest::keyClick(&window, static_cast<char>(letter.toLatin1()), Qt::AltModifier);
            // A check box also toggles, as a click would.
            EXPECT_TRUE(box->hasFocus()) << "type " << type << " Alt+" << letter.toLatin1() << ": "
                                         << box->accessibleName().toStdString();
            ++tried;
        }
        // Letters shared by labels of different groups cycle among them; each dialog has some of its own.
        EXPECT_GE(tried, 1) << "type " << type;
        triedInAll += tried;
    }
    EXPECT_GE(triedInAll, 40);
}

TEST_F(AccessibilityTest, GridBoxesAreNamedByRowAndColumn) {
    // What a screen reader must say for a box of a grid or of an x/y/z row, one box each.
    const std::vector<std::pair<std::int32_t, QString>> cases = {
        {2, QStringLiteral("Rocket 7 Y")},
        {2, QStringLiteral("Rocket 1 X")},
        {5, QStringLiteral("Effect Position Z")},
        {3, QStringLiteral("Muzzle Position X")},
        {1, QStringLiteral("Booster Effect Position Y")},
        {4, QStringLiteral("Camera Aim Angle Pitch")},
        {6, QStringLiteral("Attachment 3 Yaw")},
    };
    for (const auto& [type, name] : cases) {
        auto dialog = dialogs::MakeEditDialog(type);
        toolkit::EditDialogWindow window(*dialog);
        int found = 0;
        for (QLineEdit* edit : window.findChildren<QLineEdit*>())
            found += edit->accessibleName() == name;
        EXPECT_EQ(found, 1) << "type " << type << ": " << name.toStdString();
    }
}

TEST_F(AccessibilityTest, TheOtherWindowsNameEveryControlAndTabsThroughAll) {
    editor::FolderSelectionWindow folders({{u"Alpha", 12, {}}, {u"Beta", 40, {}}});
    ExpectAccessible(folders, "folder selection");
    editor::NewWeaponWindow types;
    ExpectAccessible(types, "new weapon");
    editor::AboutBox about(u"");
    ExpectAccessible(about, "about");
    editor::KeyboardShortcutsWindow shortcuts;
    ExpectAccessible(shortcuts, "keyboard shortcuts");

    for (int i = 0; i < 3; ++i)
        ws.list.Append(MakeWeapon(i, u"W" + std::u16string(1, static_cast<char16_t>(u'A' + i)), 10.0f));
    ws.savedGameName = u"Campaign";
    mods::EditorSettings settings;
    settings.settingsFilePath = tmp.Internal("settings.INI");
    mods::WeaponDocument document(ws, settings);
    editor::MainWindow main(document, std::u16string());
    ExpectAccessible(main, "main window");

    editor::BatchEditDialog batch(ws.list, {0, 2});
    batch.show();
    QTest::keyClicks(batch.ValueBox(), QStringLiteral("5"));
    ExpectAccessible(batch, "batch edit");
    // A table with one changed mass and one bad cell: both lists show.
    std::string table = mods::ExportWeaponsCsv(ws.list);
    table += "WZ,0,x\r\n";
    table.replace(table.find(",10,"), 4, ",12,");
    editor::CsvImportPreview preview(ws.list, table, QStringLiteral("table.csv"));
    ExpectAccessible(preview, "CSV import preview");
}

} // namespace
