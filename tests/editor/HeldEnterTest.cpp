// Enter held down, as when a key's release went to a window that had just closed and the window
// system goes on repeating the key by itself: only the first press acts. Acting on the repeats
// opened an edit dialog with one repeat and pressed its OK with the next, before the dialog was
// ever drawn, for as long as the key stayed down. The X server sends each repeat as a release and
// a press with the same time, which Qt does not always mark as repeated.
#include "mods/ModWorkflowFixture.h"

#include "dialogs/CommonControls.h"
#include "editor/MainWindow.h"
#include "editor/WeaponCommands.h"
#include "mods/WeaponDocument.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/HeldEnterFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <optional>

namespace {

using namespace sv2;
using sv2::testing::MakeWeapon;
using sv2::testing::ModWorkflowTest;

// One event of the Enter key as the window system delivers it, at time ms.
void SendEnter(QWidget* target, QEvent::Type type, quint64 ms, bool markedRepeated = false) {
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), markedRepeated);
    key.setTimestamp(ms);
    QApplication::sendEvent(target, &key);
}
// The key held down from time ms on: n repeats, 40 ms apart, each a release and a press with the
// same time; every other one also marked as repeated, as Qt marks those it recognises.
quint64 Hold(QWidget* target, quint64 ms, int n) {
    for (int i = 0; i < n; ++i) {
        ms += 40;
        SendEnter(target, QEvent::KeyRelease, ms, i % 2 == 1);
        SendEnter(target, QEvent::KeyPress, ms, i % 2 == 1);
    }
    return ms;
}

class HeldEnterTest : public ModWorkflowTest {
protected:
    HeldEnterTest() { QApplication::instance()->installEventFilter(&filter); }

    void Open() {
        ws.list.Append(MakeWeapon(0, u"Held", 10.0f));
        ws.list.Append(MakeWeapon(1, u"Down", 20.0f));
        ws.savedGameName = u"Campaign";
        doc.emplace(ws, mods::EditorSettings{});
        window.emplace(*doc, std::u16string());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
        window->View()->setFocus();
    }

    toolkit::HeldEnterFilter filter; // removed from the application when it goes
    std::optional<mods::WeaponDocument> doc;
    std::optional<editor::MainWindow> window;
};

TEST_F(HeldEnterTest, OnlyTheFirstPressInTheListOpensTheEditDialog) {
    Open();
    int opened = 0;
    window->SetEditWeapon([&](editor::MainWindow&, mods::WeaponDocument& d) {
        ++opened;
        return mods::ListChange{.selection = d.Selection(), .modified = d.IsModified()};
    });
    SendEnter(window->View(), QEvent::KeyPress, 1000);
    EXPECT_EQ(opened, 1);
    const quint64 held = Hold(window->View(), 1000, 8);
    EXPECT_EQ(opened, 1) << "no repeat opened it again";
    SendEnter(window->View(), QEvent::KeyRelease, held + 40);
    SendEnter(window->View(), QEvent::KeyPress, held + 250); // let go, then pressed again
    EXPECT_EQ(opened, 2);
    // Keys another program sends carry no time; each press acts.
    QTest::keyClick(window->View(), Qt::Key_Return);
    QTest::keyClick(window->View(), Qt::Key_Return);
    EXPECT_EQ(opened, 4);
}

TEST_F(HeldEnterTest, TheEnterThatOpenedADialogDoesNotCloseIt) {
    Open();
    int runs = 0;
    quint64 ms = 5000;
    window->SetEditWeapon([&](editor::MainWindow& owner, mods::WeaponDocument& d) {
        return editor::EditSelectedWeapon(owner, d, [&](QDialog& dialog) {
            ++runs;
            dialog.show();
            auto& editWindow = static_cast<toolkit::EditDialogWindow&>(dialog);
            QWidget* typeBox = editWindow.Control(dialogs::kTypeNameBox);
            typeBox->setFocus();
            // The key that opened the dialog is still down: its repeats reach the focused box.
            ms = Hold(typeBox, ms, 8);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), 0) << "no repeat pressed OK";
            // Let go and pressed again: Enter presses OK.
            SendEnter(typeBox, QEvent::KeyRelease, ms + 40);
            SendEnter(typeBox, QEvent::KeyPress, ms + 300);
            EXPECT_FALSE(dialog.isVisible());
            ms += 300;
            return dialog.result();
        });
    });
    SendEnter(window->View(), QEvent::KeyPress, ms);
    EXPECT_EQ(runs, 1);
    // Held once more after the dialog closed: nothing opens again.
    Hold(window->View(), ms, 8);
    EXPECT_EQ(runs, 1);
}

} // namespace
