#pragma once

#include "framework/UserPrompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sv2::framework {

// A user who answers from a script: records every question and chooser request and answers from
// queues. An empty queue answers 0 for a message box and cancels a chooser, so a test that did not
// expect a question sees it in Messages() and in the answer.
class ScriptedUserPrompts final : public IUserPrompts {
public:
    struct Message {
        WindowHandle owner = nullptr;
        std::u16string caption;
        std::u16string text;
        MessageBoxType type;
    };

    int ShowMessage(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
                    MessageBoxType type) override;
    std::vector<std::u16string> ChooseFiles(const FileChooserRequest& request) override;

    // Queues the answer to the next message box.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    // Queues the files the next chooser returns; an empty list cancels it.
    void QueueFiles(std::vector<std::u16string> files) { m_files.push_back(std::move(files)); }
    void QueueFile(std::u16string file) { QueueFiles({std::move(file)}); }
    void QueueCancel() { QueueFiles({}); }

    [[nodiscard]] const std::vector<Message>& Messages() const { return m_messages; }
    [[nodiscard]] const std::vector<FileChooserRequest>& Choosers() const { return m_choosers; }
    [[nodiscard]] std::size_t PendingAnswers() const { return m_answers.size() + m_files.size(); }
    void Clear();

private:
    std::vector<Message> m_messages;
    std::vector<FileChooserRequest> m_choosers;
    std::deque<int> m_answers;
    std::deque<std::vector<std::u16string>> m_files;
};

// Installs prompts for the lifetime of this object and restores the previous ones afterwards.
class ScopedUserPrompts {
public:
    explicit ScopedUserPrompts(IUserPrompts* prompts) : m_previous(GetUserPrompts()) {
        SetUserPrompts(prompts);
    }
    ~ScopedUserPrompts() { SetUserPrompts(m_previous); }
    ScopedUserPrompts(const ScopedUserPrompts&) = delete;
    ScopedUserPrompts& operator=(const ScopedUserPrompts&) = delete;

private:
    IUserPrompts* m_previous;
};

} // namespace sv2::framework
