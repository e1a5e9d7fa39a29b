/*
 * Plays back queued answers in order, one per question or chooser, and records each request.
 */
#include "framework/ScriptedUserPrompts.h"

namespace sv2::framework {

int ScriptedUserPrompts::ShowMessage(WindowHandle owner, std::u16string_view caption,
                                     std::u16string_view text, MessageBoxType type) {
    // Recorded before the queue is checked, so an unanswered question still shows up in
    // Messages().
    m_messages.push_back(Message{owner, std::u16string(caption), std::u16string(text), type});
    if (m_answers.empty())
        return 0;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::vector<std::u16string> ScriptedUserPrompts::ChooseFiles(const FileChooserRequest& request) {
    m_choosers.push_back(request);
    if (m_files.empty())
        return {};
    std::vector<std::u16string> files = std::move(m_files.front());
    m_files.pop_front();
    return files;
}

// Drops unused answers as well as the records, so nothing carries over.
void ScriptedUserPrompts::Clear() {
    m_messages.clear();
    m_choosers.clear();
    m_answers.clear();
    m_files.clear();
}

} // namespace sv2::framework
