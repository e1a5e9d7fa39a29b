#include "framework/SaveChangesPrompt.h"

#include "framework/TextFormat.h"

namespace sv2::framework {

namespace {
constexpr std::size_t kTextCapacity = 260;
}

void SaveChangesPrompt::Initialize(WindowHandle owner, std::u16string_view title) {
    m_title = std::u16string(title.substr(0, kTextCapacity - 1));
    m_owner = owner;
    m_modified = false;
}

int SaveChangesPrompt::AskSaveChanges(std::u16string_view documentName) {
    if (!m_modified)
        return kAnswerNo;
    std::u16string question = Format(u"Save changes to %s?", documentName);
    // The question is cut to its buffer rather than not asked: the answer decides whether the
    // user's changes are kept.
    if (question.size() >= kTextCapacity)
        question.resize(kTextCapacity - 1);
    IUserPrompts* prompts = m_prompts ? m_prompts : GetUserPrompts();
    const int answer =
        prompts ? prompts->ShowMessage(m_owner, m_title, question,
                                       MessageBoxType{MessageButtons::YesNoCancel, MessageIcon::Warning})
                : 0;
    if (answer == kAnswerYes || answer == kAnswerNo)
        return answer;
    return kAnswerCancel;
}

} // namespace sv2::framework
