// Every edit dialog on real widgets: the widgets show the dialog's values, each click applies the
// enabling rules, OK's transfer names a bad box and selects it, and OK on an unchanged dialog
// changes nothing in the document.
#include "mods/ModWorkflowFixture.h"

#include "dialogs/CommonControls.h"
#include "dialogs/EditDialogs.h"
#include "editor/NewWeaponWindow.h"
#include "editor/WeaponCommands.h"
#include "mods/WeaponDocument.h"
#include "toolkit/EditDialogWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <optional>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

// Each test in this suite runs once for every weapon type. It builds a record of that type, loads
// it into the type's dialog and puts real widgets over it. The window works on the dialog it is
// given, so a test can act on a widget and then read the outcome from the dialog's values. The
// dialog is declared before the window in each test and so outlives it.
class EditDialogWindowTest : public ModWorkflowTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
    // The widgets' enabled states are exactly the dialog's rules for its values.
    static void ExpectEnabledAsRules(const toolkit::EditDialogWindow& window,
                                     const dialogs::EditDialog& dialog) {
        // The rules are worked out here from the values as they stand, so the helper must be
        // called again after each change.
        const dialogs::Enabling enabled = dialog.Enabled();
        for (const dialogs::ControlSpec* spec : dialog.Template().Controls()) {
            const QWidget* widget = window.Control(spec->id);
            // A fatal failure leaves only this helper, not the test that called it.
            ASSERT_NE(widget, nullptr) << spec->id.number;
            // A control that no rule governs must be enabled. A governed one must match its rule,
            // so governed and switched off means a disabled widget.
            EXPECT_EQ(widget->isEnabled(), !enabled.Governs(spec->id) || enabled.IsEnabled(spec->id))
                << "control " << spec->id.number;
        }
    }
};

TEST_P(EditDialogWindowTest, WidgetsFollowTheValuesAndTheRulesAfterEachClick) {
    const std::int32_t type = GetParam();
    auto record = MakeWeapon(type, u"Tester", 120.0f);
    auto dialog = dialogs::MakeEditDialog(type);
    ASSERT_NE(dialog, nullptr);
    // Loading comes before the window is built, so that the widgets have the record's values to
    // show from the start.
    dialog->LoadFromRecord(*record);
    toolkit::EditDialogWindow window(*dialog);
    window.show();
    EXPECT_EQ(window.windowTitle().toStdU16String(), dialog->Caption());

    for (const dialogs::ControlSpec* spec : dialog->Template().Controls()) {
        // The cast gives null for anything but a line edit, which leaves check boxes, lists and
        // labels out of the text comparison.
        if (auto* edit = qobject_cast<QLineEdit*>(window.Control(spec->id))) {
            EXPECT_EQ(edit->text().toStdU16String(), dialog->Values().Text(spec->id)) << spec->id.number;
        }
    }
    ExpectEnabledAsRules(window, *dialog);

    // Every enabled check box clicked twice, and every list moved to its last entry and back:
    // after each, the widgets show exactly what the rules say.
    for (const dialogs::ControlSpec* spec : dialog->Template().Controls()) {
        QWidget* widget = window.Control(spec->id);
        // A disabled widget ignores the mouse, so the check below that a click flips the box would
        // fail on it.
        if (!widget->isEnabled())
            continue;
        if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            // Two clicks cover both states and leave the box as it began, so later controls are
            // tried from the loaded values.
            for (int click = 0; click < 2; ++click) {
                const bool was = check->isChecked();
                // A check box takes clicks only on its mark and label, and a layout may stretch it
                // well past them. Aiming 4 pixels from the left edge, at half the height, hits the
                // mark where the default click at the centre could miss.
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
                EXPECT_NE(check->isChecked(), was) << spec->id.number;
                EXPECT_EQ(dialog->Values().Checked(spec->id), check->isChecked()) << spec->id.number;
                ExpectEnabledAsRules(window, *dialog);
            }
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            const int before = list->currentIndex();
            // Going back to the first index restores the loaded state for the controls that
            // follow.
            for (int index : {list->count() - 1, before}) {
                list->setCurrentIndex(index);
                // Qt sends activated only when a user picks an entry, not from setCurrentIndex, so
                // the test sends it itself.
                Q_EMIT list->activated(index);
                EXPECT_EQ(dialog->Values().State(spec->id), index) << spec->id.number;
                ExpectEnabledAsRules(window, *dialog);
            }
        }
    }
}

TEST_P(EditDialogWindowTest, OkNamesTheFirstBadBoxAndSelectsIt) {
    const std::int32_t type = GetParam();
    auto record = MakeWeapon(type, u"Tester", 120.0f);
    auto dialog = dialogs::MakeEditDialog(type);
    dialog->LoadFromRecord(*record);
    toolkit::EditDialogWindow window(*dialog);
    window.show();
    // One pass spoils a number box, the next an integer box, since each kind has its own message.
    // A type with no suitable box of a kind skips that pass.
    for (const dialogs::ControlKind kind : {dialogs::ControlKind::Number, dialogs::ControlKind::Integer}) {
        const dialogs::ControlSpec* target = nullptr;
        for (const dialogs::ControlSpec* spec : dialog->Template().Controls()) {
            // The test types a letter, so it passes over boxes marked digitsOnly.
            if (spec->kind == kind && !spec->digitsOnly && window.Control(spec->id)->isEnabled()) {
                target = spec;
                break;
            }
        }
        if (!target)
            continue;
        auto* edit = qobject_cast<QLineEdit*>(window.Control(target->id));
        const QString kept = edit->text();
        // Selecting first makes the typing replace the old text; otherwise 120 could become 120x1.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("x1"));
        // Earlier messages are dropped so that the count below belongs to this one accept.
        prompts.Clear();
        window.accept();
        EXPECT_TRUE(window.isVisible()) << "a bad box keeps the dialog open";
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_EQ(prompts.Messages()[0].text,
                  kind == dialogs::ControlKind::Number ? u"Enter a number." : u"Enter an integer.");
        // The whole bad text is selected, so the user's next keystroke replaces it.
        EXPECT_EQ(edit->selectedText(), QStringLiteral("x1"));
        // setText does not send textEdited, so the widget and the dialog's value are each put
        // back. An x1 left behind could make the second pass stop at this box instead of its own.
        edit->setText(kept);
        dialog->Values().SetText(target->id, kept.toStdU16String());
    }
}

TEST_P(EditDialogWindowTest, OkOnAnUnchangedDialogChangesNothing) {
    const std::int32_t type = GetParam();
    ws.list.Append(MakeWeapon(type, u"Tester", 120.0f));
    mods::WeaponDocument document(ws, {});
    // The edit command works on the document's selection, so a row must be selected first.
    document.Select(0);
    // The copy is taken before the edit, as the record in the document is the one the edit could
    // change.
    const auto before = weapons::CopyRecord(document.At(0));
    QWidget owner;
    // The callback takes the place of a user at the dialog: it accepts at once and hands back the
    // result, so no event loop waits for input.
    const mods::ListChange change = editor::EditSelectedWeapon(owner, document, [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(change.kind, mods::ListChange::Kind::None);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(weapons::RecordsEqual(document.At(0), *before), 1);
}

// Text three times as big, as at 300% scaling, for one test: every dialog, even the small fuel
// tank's, is then bigger than offscreen's screen.
class LargerText {
public:
    LargerText() : m_kept(QApplication::font()) {
        // The change is made on a copy, so m_kept still holds the font to restore. A 9 point font
        // becomes 27.
        QFont larger = m_kept;
        larger.setPointSizeF(m_kept.pointSizeF() * 3);
        QApplication::setFont(larger);
    }
    // Restoring in the destructor also covers a test that a failed ASSERT ends early, so the large
    // font cannot leak into the next one.
    ~LargerText() { QApplication::setFont(m_kept); }
    LargerText(const LargerText&) = delete;
    LargerText& operator=(const LargerText&) = delete;

private:
    QFont m_kept;
};

// A dialog that fits its screen lays its groups out in the window itself, as it always did.
TEST_P(EditDialogWindowTest, ADialogThatFitsTheScreenDoesNotScroll) {
    const std::int32_t type = GetParam();
    auto record = MakeWeapon(type, u"Tester", 120.0f);
    auto dialog = dialogs::MakeEditDialog(type);
    dialog->LoadFromRecord(*record);
    toolkit::EditDialogWindow window(*dialog);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    auto* group = window.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    // The size hint is what the groups ask for, whatever size the window was given, so it tells
    // whether they would have fitted.
    const QSize page = group->parentWidget()->sizeHint();
    auto* scroll = window.findChild<QScrollArea*>();
    // The 100 pixels leave room for the buttons and window frame. On a screen 800 wide, and with
    // height to spare, a page of 650 must not scroll and one of 850 must. One of 750 falls between
    // the two conditions and is not judged.
    if (page.width() + 100 < available.width() && page.height() + 100 < available.height()) {
        EXPECT_EQ(scroll, nullptr);
        EXPECT_EQ(group->parentWidget()->parentWidget(), &window);
    } else if (page.width() > available.width() || page.height() > available.height()) {
        EXPECT_NE(scroll, nullptr);
    }
    EXPECT_TRUE(available.contains(window.frameGeometry()));
}

// Larger text makes every dialog bigger than offscreen's screen: it fits the screen by scrolling
// its groups, OK and Cancel stay in view below them, and OK's refusal scrolls the bad box into view.
TEST_P(EditDialogWindowTest, ADialogBiggerThanTheScreenScrollsItsGroups) {
    const std::int32_t type = GetParam();
    // A font sized in pixels reports -1 points, which cannot be tripled, so this is checked before
    // LargerText is made.
    ASSERT_GT(QApplication::font().pointSizeF(), 0.0);
    // It must exist before the window, which takes its font when built, and it is destroyed after
    // it.
    const LargerText larger;
    auto record = MakeWeapon(type, u"Tester", 120.0f);
    auto dialog = dialogs::MakeEditDialog(type);
    dialog->LoadFromRecord(*record);
    toolkit::EditDialogWindow window(*dialog);
    window.show();
    QApplication::processEvents(); // the scroll area shows or hides its bars in queued calls
    const QRect available = window.screen()->availableGeometry();
    auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr) << "the groups scroll on a screen of " << available.width() << "x"
                               << available.height();
    ASSERT_NE(scroll->widget(), nullptr);
    const QSize page = scroll->widget()->sizeHint();
    EXPECT_TRUE(page.width() > available.width() || page.height() > available.height())
        << "a page of " << page.width() << "x" << page.height();
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    EXPECT_TRUE(scroll->isVisible());

    auto* buttons = window.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(scroll->widget()->isAncestorOf(buttons)) << "OK and Cancel do not scroll";
    for (QAbstractButton* button : buttons->buttons()) {
        EXPECT_TRUE(button->isVisible());
        // The visible region leaves out what parents clip, so it equals the full rectangle only
        // when nothing is cut off.
        EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << "wholly in view";
    }

    // The number or integer box that shows least of itself, made bad.
    const dialogs::ControlSpec* target = nullptr;
    QLineEdit* hidden = nullptr;
    int shown = 0;
    for (const dialogs::ControlSpec* spec : dialog->Template().Controls()) {
        auto* edit = qobject_cast<QLineEdit*>(window.Control(spec->id));
        if (!edit || !edit->isEnabled() || spec->digitsOnly ||
            (spec->kind != dialogs::ControlKind::Number && spec->kind != dialogs::ControlKind::Integer))
            continue;
        const QRect visible = edit->visibleRegion().boundingRect();
        const int area = visible.width() * visible.height();
        // The first candidate is always taken, then only a strictly smaller area replaces it. A
        // box scrolled right out has area 0 and beats one showing 120 by 20, or 2400; on a tie the
        // earlier box stays.
        if (!hidden || area < shown) {
            target = spec;
            hidden = edit;
            shown = area;
        }
    }
    ASSERT_NE(hidden, nullptr);
    // Without this, the final visibility check could pass with no scrolling at all.
    EXPECT_NE(hidden->visibleRegion(), QRegion(hidden->rect())) << "some box starts out of view";
    hidden->setText(QStringLiteral("x1"));
    // setText alone does not send textEdited, so it is sent here as typing would.
    Q_EMIT hidden->textEdited(hidden->text());
    prompts.Clear();
    window.accept();
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text,
              target->kind == dialogs::ControlKind::Number ? u"Enter a number." : u"Enter an integer.");
    EXPECT_EQ(hidden->visibleRegion(), QRegion(hidden->rect())) << "scrolled wholly into view";
    EXPECT_EQ(hidden->selectedText(), QStringLiteral("x1"));
}

// Range leaves out its end, so the types are 0 to 7 and the five tests make 40 runs.
INSTANTIATE_TEST_SUITE_P(EveryType, EditDialogWindowTest, ::testing::Range<std::int32_t>(0, 8));

class NewWeaponFlowTest : public ModWorkflowTest {};

TEST_F(NewWeaponFlowTest, TheTypeDialogStartsAtBombAndAnEditedWeaponIsAppended) {
    ws.list.Append(MakeWeapon(0, u"Existing", 10.0f));
    mods::WeaponDocument document(ws, {});
    QWidget owner;
    // First run: choose Cruise Missile, name it, OK.
    auto runner = [&](const char16_t* name, int radio) {
        // Name and radio are captured by value because they are parameters of the outer lambda and
        // are gone once it returns.
        return [&, name, radio](QDialog& dialog) {
            // The same callback serves both dialogs in turn, the type chooser and then the edit
            // dialog, and tells them apart by class.
            if (auto* chooser = qobject_cast<editor::NewWeaponWindow*>(&dialog)) {
                EXPECT_TRUE(chooser->Radio(1027)->isChecked()) << "Bomb is chosen at every opening";
                chooser->Radio(radio)->click();
            } else {
                auto& window = static_cast<toolkit::EditDialogWindow&>(dialog);
                auto* type = qobject_cast<QLineEdit*>(window.Control(dialogs::kTypeNameBox));
                type->selectAll();
                QTest::keyClicks(type, QString::fromStdU16String(name));
            }
            dialog.accept();
            return dialog.result();
        };
    };
    const mods::ListChange added = editor::CreateNewWeapon(owner, document, runner(u"Storm", 1032));
    EXPECT_EQ(added.kind, mods::ListChange::Kind::Inserted);
    ASSERT_EQ(document.Count(), 2);
    // The type is not the radio's distance from 1027, which would be 5 here.
    EXPECT_EQ(document.At(1).common.WeaponDataType, 7);
    EXPECT_EQ(weapons::FieldText(document.At(1).common.TypeName), u"Storm");
    EXPECT_EQ(document.Selection(), 1);

    // A taken name in other case is refused with the message, and nothing is added.
    prompts.Clear();
    const mods::ListChange refused = editor::CreateNewWeapon(owner, document, runner(u"EXISTING", 1030));
    EXPECT_EQ(refused.kind, mods::ListChange::Kind::None);
    EXPECT_EQ(document.Count(), 2);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    // The message repeats the name as typed, not as the existing weapon spells it.
    EXPECT_EQ(prompts.Messages()[0].text, u"Weapon Name EXISTING already exists!");
}

} // namespace
