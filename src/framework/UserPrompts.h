#pragma once

#include "framework/Handles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::framework {

// Buttons and icon of a message box, and the answers, with the values the program's callers
// compare against.
enum class MessageButtons { Ok, OkCancel, YesNoCancel, YesNo };
enum class MessageIcon { None, Error, Question, Warning, Information };

struct MessageBoxType {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    bool operator==(const MessageBoxType&) const = default;
};

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// One entry of a file chooser's type list: a description and its pattern(s) ("*.ini").
struct FileFilterEntry {
    std::u16string description;
    std::u16string pattern;
    bool operator==(const FileFilterEntry&) const = default;
};

// What a file chooser is asked to show. Paths are internal paths.
struct FileChooserRequest {
    enum class Kind { Open, OpenMany, Save };
    Kind kind = Kind::Open;
    WindowHandle owner = nullptr;
    std::u16string initialFolder; // the folder to open in, in internal form
    std::u16string initialFile;   // the name already in the caller's buffer, may be empty
    std::vector<FileFilterEntry> filter;
    std::u16string defaultExtension; // save only, without the dot; empty for none
    // Open: the file and its folder must exist. Save: ask before overwriting. Never a read-only box.
};

// Everything the program asks the user goes through this interface: message boxes and the open
// and save file choosers. The toolkit provides the real windows; tests install a scripted one.
class IUserPrompts {
public:
    virtual ~IUserPrompts() = default;
    // Shows the box and returns the answer (kAnswerOk, kAnswerYes, ...); 0 when no box could be shown.
    virtual int ShowMessage(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
                            MessageBoxType type) = 0;
    // The chosen files as full internal paths (one for Open and Save, one or more for OpenMany);
    // empty when the user cancelled or the chooser failed.
    virtual std::vector<std::u16string> ChooseFiles(const FileChooserRequest& request) = 0;
};

// The implementation every message-box and chooser function uses. Not owned; null shows nothing
// (those functions then report failure). The application installs the toolkit's implementation
// at start and removes it before that object goes away.
void SetUserPrompts(IUserPrompts* prompts);
[[nodiscard]] IUserPrompts* GetUserPrompts();

} // namespace sv2::framework
