// The marks of an edit dialog against the stock weapon: the boxes whose field differs are bold
// with the stock value in their tooltip, and "Revert to Stock" gives back the stock record's exact
// value, so that OK then stores a record equal to stock.
#include "dialogs/DialogTestSupport.h"

#include "dialogs/CommonControls.h"
#include "toolkit/EditDialogWindow.h"
#include "toolkit/StockFieldMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace {

using namespace sv2;

TEST(StockFieldMarksTest, MarkTheBoxesThatDifferAndRevertThemExactly) {
    for (std::int32_t type = 0; type < weapons::kTypeCount; ++type) {
        SCOPED_TRACE(type);
        const auto stock = dialogs::testing::InventedWeapon(type);
        auto edited = weapons::CopyRecord(*stock);
        edited->common.Mass = stock->common.Mass + 1.5f;
        weapons::SetFieldText(edited->common.FullName, u"A long form of another name");
        auto dialog = dialogs::MakeEditDialog(type);
        ASSERT_NE(dialog, nullptr);
        dialog->LoadFromRecord(*edited);
        toolkit::EditDialogWindow window(*dialog);
        auto* marks = new toolkit::StockFieldMarks(window, *dialog, *edited, *stock);
        EXPECT_EQ(marks->Marked(),
                  (std::vector<dialogs::ControlId>{dialogs::kFullNameBox, dialogs::kMassBox}));
        auto* mass = qobject_cast<QLineEdit*>(window.Control(dialogs::kMassBox));
        ASSERT_NE(mass, nullptr);
        EXPECT_TRUE(mass->font().bold());
        auto stockDialog = dialogs::MakeEditDialog(type);
        stockDialog->LoadFromRecord(*stock);
        const QString stockMass =
            QString::fromStdU16String(std::u16string(stockDialog->Values().Text(dialogs::kMassBox)));
        EXPECT_TRUE(mass->toolTip().contains(stockMass)) << mass->toolTip().toStdString();
        EXPECT_NE(mass->text(), stockMass);
        EXPECT_FALSE(window.Control(dialogs::kTypeNameBox)->font().bold());
        // Nor do digits past the six decimals a file keeps.
        {
            auto base = weapons::CopyRecord(*stock);
            base->common.Diameter = 0.1f;
            auto tiny = weapons::CopyRecord(*base);
            tiny->common.Diameter = std::nextafter(0.1f, 1.0f);
            auto tinyDialog = dialogs::MakeEditDialog(type);
            tinyDialog->LoadFromRecord(*tiny);
            toolkit::EditDialogWindow tinyWindow(*tinyDialog);
            const toolkit::StockFieldMarks tinyMarks(tinyWindow, *tinyDialog, *tiny, *base);
            EXPECT_TRUE(tinyMarks.Marked().empty());
        }
        // What no INI file carries marks no box: a pod that is "Optional Part of Airframe" where
        // the stock one is not is still the stock pod once saved into a mod.
        if (type == weapons::kTypeRocketPod || type == weapons::kTypeGunPod ||
            type == weapons::kTypeFuelTank) {
            auto optional = weapons::CopyRecord(*stock);
            optional->common.WeaponFlags ^= weapons::kFlagOptionalPart;
            auto optionalDialog = dialogs::MakeEditDialog(type);
            optionalDialog->LoadFromRecord(*optional);
            toolkit::EditDialogWindow optionalWindow(*optionalDialog);
            const toolkit::StockFieldMarks optionalMarks(optionalWindow, *optionalDialog, *optional, *stock);
            EXPECT_TRUE(optionalMarks.Marked().empty());
        }

        marks->RevertToStock(dialogs::kMassBox);
        marks->RevertToStock(dialogs::kFullNameBox);
        EXPECT_TRUE(marks->Marked().empty());
        EXPECT_FALSE(mass->font().bold());
        EXPECT_EQ(mass->text().toStdU16String(), dialog->Values().Text(dialogs::kMassBox));
        auto stored = weapons::CopyRecord(*edited);
        ASSERT_EQ(dialog->StoreToRecord(*stored), std::nullopt);
        // The reverted fields hold the stock record's values bit for bit.
        EXPECT_EQ(std::memcmp(&stored->common.Mass, &stock->common.Mass, sizeof(float)), 0);
        EXPECT_EQ(weapons::FieldText(stored->common.FullName), weapons::FieldText(stock->common.FullName));
    }
}

// From the keyboard: the box's context menu, then S, reverts it.
TEST(StockFieldMarksTest, TheContextMenuRevertsABoxFromTheKeyboard) {
    const auto stock = dialogs::testing::InventedWeapon(weapons::kTypeBomb);
    auto edited = weapons::CopyRecord(*stock);
    edited->common.Mass = stock->common.Mass + 1.5f;
    auto dialog = dialogs::MakeEditDialog(weapons::kTypeBomb);
    dialog->LoadFromRecord(*edited);
    toolkit::EditDialogWindow window(*dialog);
    auto* marks = new toolkit::StockFieldMarks(window, *dialog, *edited, *stock);
    auto* mass = qobject_cast<QLineEdit*>(window.Control(dialogs::kMassBox));
    ASSERT_NE(mass, nullptr);
    const QString changed = mass->text();
    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions())
            shown += action->text() + QLatin1Char('|');
        QTest::keyClick(menu, Qt::Key_S);
        if (menu->isVisible())
            menu->close(); // S chose nothing
    });
    Q_EMIT mass->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(shown.contains(QStringLiteral("Revert to &Stock"))) << shown.toStdString();
    EXPECT_NE(mass->text(), changed);
    EXPECT_EQ(mass->text().toStdU16String(), dialog->Values().Text(dialogs::kMassBox));
    EXPECT_TRUE(marks->Marked().empty());
}

} // namespace
