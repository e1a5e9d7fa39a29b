/*
 * Covers the message boxes and the question asked before unsaved changes are lost. Both send their
 * text to a set of user prompts, here a scripted one that records each box and returns the answers
 * queued for it. An answer must therefore be queued before a call that is meant to succeed.
 * ShowWarningBox and ShowMessageBox give 0 when the text cannot be formatted, does not fit, or no
 * box can be shown.
 */
#include "framework/MessageBoxes.h"

#include "framework/SaveChangesPrompt.h"
#include "framework/ScriptedUserPrompts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sv2::framework;

TEST(MessageBoxesTest, WarningBoxShowsTheFormattedTextWithOkAndTheWarningIcon) {
    ScriptedUserPrompts user;
    const ScopedUserPrompts installed(&user);
    user.QueueAnswer(kAnswerOk);
    int owner = 0;
    EXPECT_EQ(ShowWarningBox(&owner, u"ERROR!", u"Weapon Name %s already exists!", u"Mk82"), 1);
    ASSERT_EQ(user.Messages().size(), 1u);
    const auto& m = user.Messages()[0];
    EXPECT_EQ(m.owner, &owner);
    EXPECT_EQ(m.caption, u"ERROR!");
    EXPECT_EQ(m.text, u"Weapon Name Mk82 already exists!");
    EXPECT_EQ(m.type, kWarningBox);
    // The formatted text stays readable after the box has closed.
    EXPECT_EQ(LastMessageText(), u"Weapon Name Mk82 already exists!");
}

TEST(MessageBoxesTest, TheTextMustFitTheSharedBuffer) {
    ScriptedUserPrompts user;
    const ScopedUserPrompts installed(&user);
    struct Case {
        std::size_t length;
        int shown;
    };
    // 1023 characters and the closing null make 1024, the most that fits. One character more shows
    // nothing at all instead of a shortened text, and an empty text is treated the same way.
    const Case cases[] = {{1023, 1}, {1024, 0}, {5000, 0}, {0, 0}};
    for (const Case& c : cases) {
        user.Clear();
        user.QueueAnswer(kAnswerOk);
        const std::u16string text(c.length, u'x');
        EXPECT_EQ(ShowMessageBox(nullptr, MessageBoxType{MessageButtons::OkCancel, MessageIcon::Information},
                                 u"C", u"%s", text),
                  c.shown)
            << c.length;
        EXPECT_EQ(user.Messages().size(), static_cast<std::size_t>(c.shown)) << c.length;
    }
    // A failed formatting shows nothing either.
    user.Clear();
    EXPECT_EQ(ShowWarningBox(nullptr, u"C", u"%d", u"text"), 0);
    EXPECT_TRUE(user.Messages().empty());
}

TEST(MessageBoxesTest, NothingIsShownWithoutInstalledPromptsOrWhenTheBoxFails) {
    const ScopedUserPrompts none(nullptr);
    EXPECT_EQ(ShowWarningBox(nullptr, u"C", u"text"), 0);
    ScriptedUserPrompts user; // no queued answer: the box "fails"
    const ScopedUserPrompts installed(&user);
    EXPECT_EQ(ShowWarningBox(nullptr, u"C", u"text"), 0);
    // This box did reach the prompts and was recorded before it failed, whereas the earlier call
    // without prompts recorded nothing.
    EXPECT_EQ(user.Messages().size(), 1u);
}

TEST(SaveChangesPromptTest, AsksOnlyWhenModifiedAndReturnsTheButton) {
    ScriptedUserPrompts user;
    int window = 0;
    SaveChangesPrompt prompt;
    prompt.SetPrompts(&user);
    // Set before Initialize on purpose, so that the check below proves that Initialize clears it.
    prompt.SetModified(true);
    prompt.Initialize(&window, u"Sky Vane 2 Weapons Editor");
    EXPECT_FALSE(prompt.IsModified()) << "set-up clears the flag";
    // Without changes the answer is No and no box appears, so a caller can go on as if the user
    // had declined to save.
    EXPECT_EQ(prompt.AskSaveChanges(u"Campaign1"), kAnswerNo);
    EXPECT_TRUE(user.Messages().empty());

    prompt.SetModified(true);
    struct Case {
        int answer;
        int expected;
    };
    // In the last case 0 is a box that failed. It becomes Cancel, so a failure is never taken for
    // a decision to drop the changes.
    const Case cases[] = {
        {kAnswerYes, kAnswerYes}, {kAnswerNo, kAnswerNo}, {kAnswerCancel, kAnswerCancel}, {0, kAnswerCancel}};
    for (const Case& c : cases) {
        user.Clear();
        user.QueueAnswer(c.answer);
        EXPECT_EQ(prompt.AskSaveChanges(u"Campaign1"), c.expected);
        ASSERT_EQ(user.Messages().size(), 1u);
        EXPECT_EQ(user.Messages()[0].text, u"Save changes to Campaign1?");
        EXPECT_EQ(user.Messages()[0].caption, u"Sky Vane 2 Weapons Editor");
        EXPECT_EQ(user.Messages()[0].owner, &window);
        EXPECT_EQ(user.Messages()[0].type,
                  (MessageBoxType{MessageButtons::YesNoCancel, MessageIcon::Warning}));
    }
    EXPECT_TRUE(prompt.IsModified()) << "asking does not clear the flag";
}

// No prompts are set on the object itself here, so it falls back to the installed ones. Overlong
// text is cut to 259 characters, unlike in the message boxes, which refuse it.
TEST(SaveChangesPromptTest, UsesTheInstalledPromptsAndCutsTheTitleAndQuestionToTheirBuffers) {
    ScriptedUserPrompts user;
    const ScopedUserPrompts installed(&user);
    SaveChangesPrompt prompt;
    prompt.Initialize(nullptr, std::u16string(300, u't'));
    EXPECT_EQ(prompt.Title().size(), 259u);
    prompt.SetModified(true);
    user.QueueAnswer(kAnswerYes);
    EXPECT_EQ(prompt.AskSaveChanges(std::u16string(400, u'n')), kAnswerYes);
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text.size(), 259u);
    // "Save changes to " takes 16 characters, so at most 243 of the 400 name characters fit into
    // 259.
    EXPECT_TRUE(user.Messages()[0].text.starts_with(u"Save changes to nnn"));
}

} // namespace
