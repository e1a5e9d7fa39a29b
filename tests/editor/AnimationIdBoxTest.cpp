// The release-animation ID box of the bomb, missile and cruise missile dialogs, typed into with
// real key presses: it holds digits or "-1" for none, digits typed into "-1" take its place, and
// OK stores an ID of 0 or less as none (-1, with time and delay 0) and n as n - 1.
#include "dialogs/EditDialogs.h"
#include "dialogs/GuidedBlocks.h"
#include "support/ModTreeBuilder.h"
#include "toolkit/EditDialogWindow.h"
#include "weapons/WeaponRecord.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sv2;

// One step of typing: either a single key with its modifiers, or a run of characters when text is
// set, in which case the other two members are ignored.
struct Key {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = nullptr; // typed as key clicks instead, when given
};

const Key kEnd{Qt::Key_End};
const Key kHome{Qt::Key_Home};
const Key kLeft{Qt::Key_Left};
const Key kBackspace{Qt::Key_Backspace};
const Key kSelectAll{Qt::Key_A, Qt::ControlModifier};
// Keeps only the pointer, so the text must outlive the Key; the string literals in the table do.
Key Type(const char* text) {
    return {Qt::Key_unknown, Qt::NoModifier, text};
}

struct Case {
    const char* what;
    // The box shows this plus one, so 4 opens as "5"; -1 means no animation and opens as "-1".
    std::int32_t recordId; // the record's zero-based ReleaseAnimationID
    std::vector<Key> keys;
    const char* shown;     // the box's text afterwards
    std::int32_t storedId; // what OK stores
};

// A shown n of 1 or more is stored as n - 1, so "25" gives 24, while "0" and "-1" both give -1.
// With the 1 deleted a lone "-" remains: a following 1 completes "-1" again, but a 7 replaces the
// sign.
const Case kCases[] = {
    {"a digit after -1", -1, {kEnd, Type("3")}, "3", 2},
    {"a digit before -1", -1, {kHome, Type("3")}, "3", 2},
    {"a digit between the sign and the 1", -1, {kEnd, kLeft, Type("4")}, "4", 3},
    {"two digits after -1", -1, {kEnd, Type("25")}, "25", 24},
    {"the 1 deleted, then a digit", -1, {kEnd, kBackspace, Type("7")}, "7", 6},
    {"the 1 deleted and typed again", -1, {kEnd, kBackspace, Type("1")}, "-1", -1},
    {"-1 typed over by 0", -1, {kSelectAll, Type("0")}, "0", -1},
    {"a sign before -1 is refused", -1, {kHome, Type("-")}, "-1", -1},
    {"an ID typed over by -1", 4, {kSelectAll, Type("-1")}, "-1", -1},
    {"a sign before an ID is refused", 4, {kHome, Type("-")}, "5", 4},
    {"a digit after an ID", 4, {kEnd, Type("2")}, "52", 51},
    {"an ID deleted, then a digit", 4, {kEnd, kBackspace, Type("9")}, "9", 8},
};

TEST(AnimationIdBoxTest, TypingIntoTheBoxAndPressingEnter) {
    for (const std::int32_t type : {0, 1, 7}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string("type ") + std::to_string(type) + ": " + c.what);
            auto record = sv2::testing::MakeWeapon(type, u"Animated", 80.0f);
            weapons::GuidedPart& guided = record->Guided();
            guided.ReleaseAnimationID = c.recordId;
            // Only a record with an animation gets a time and delay. They are nonzero so that the
            // checks after OK can tell kept values from cleared ones.
            guided.ReleaseAnimationTime = c.recordId < 0 ? 0.0f : 1.5f;
            guided.ReleaseAnimationDelay = c.recordId < 0 ? 0.0f : 0.25f;
            auto dialog = dialogs::MakeEditDialog(type);
            ASSERT_NE(dialog, nullptr);
            dialog->LoadFromRecord(*record);
            toolkit::EditDialogWindow window(*dialog);
            window.show();
            auto* box = qobject_cast<QLineEdit*>(window.Control(dialogs::kAnimationIdBox));
            ASSERT_NE(box, nullptr);
            // Confirms the starting text first, as the cursor keys in each case assume it.
            ASSERT_EQ(box->text(), c.recordId < 0 ? QStringLiteral("-1") : QString::number(c.recordId + 1));
            box->setFocus();
            for (const Key& key : c.keys) {
                if (key.text)
                    QTest::keyClicks(box, QString::fromLatin1(key.text));
                else
                    QTest::keyClick(box, key.key, key.modifiers);
            }
            EXPECT_EQ(box->text().toStdString(), c.shown);

            // Enter presses OK.
            QTest::keyClick(box, Qt::Key_Return);
            ASSERT_EQ(window.result(), QDialog::Accepted);
            // OK hands the typed values to the dialog, and StoreToRecord then writes them into a
            // record. A copy of the loaded one is used, so its old time and delay are there to be
            // kept or cleared.
            auto stored = weapons::CopyRecord(*record);
            // An empty result means the store was accepted; otherwise it holds the error.
            ASSERT_FALSE(dialog->StoreToRecord(*stored).has_value());
            EXPECT_EQ(stored->Guided().ReleaseAnimationID, c.storedId);
            // Going from an ID to none must clear the 1.5 and 0.25, and going from one ID to
            // another must keep them. Where the record had no animation before, only the new ID is
            // checked.
            if (c.storedId < 0) {
                EXPECT_EQ(stored->Guided().ReleaseAnimationTime, 0.0f);
                EXPECT_EQ(stored->Guided().ReleaseAnimationDelay, 0.0f);
            } else if (c.recordId >= 0) {
                EXPECT_EQ(stored->Guided().ReleaseAnimationTime, 1.5f);
                EXPECT_EQ(stored->Guided().ReleaseAnimationDelay, 0.25f);
            }
        }
    }
}

} // namespace
