#pragma once

#include "framework/Handles.h"
#include "framework/UserPrompts.h"

#include <string>
#include <string_view>

namespace sv2::framework {

// The question asked before unsaved changes would be lost. Callers set and clear the modified flag
// themselves; the question is asked only while it is set.
class SaveChangesPrompt final {
public:
    // Bounded copy of the title (259 characters), the owner kept, modified cleared.
    void Initialize(WindowHandle owner, std::u16string_view title);

    // Not modified: kAnswerNo without asking. Otherwise asks "Save changes to %s?" (Yes, No,
    // Cancel, warning icon, the title as caption) and returns kAnswerYes, kAnswerNo or kAnswerCancel.
    // When no box can be shown the answer is kAnswerCancel, so nothing is lost unasked.
    int AskSaveChanges(std::u16string_view documentName);

    void SetModified(bool modified) { m_modified = modified; }
    [[nodiscard]] bool IsModified() const { return m_modified; }
    [[nodiscard]] const std::u16string& Title() const { return m_title; }
    [[nodiscard]] WindowHandle Owner() const { return m_owner; }

    // The prompts to ask through; null (the default) means the installed ones (GetUserPrompts()).
    void SetPrompts(IUserPrompts* prompts) { m_prompts = prompts; }

private:
    std::u16string m_title;
    WindowHandle m_owner = nullptr;
    bool m_modified = false;
    IUserPrompts* m_prompts = nullptr;
};

} // namespace sv2::framework
