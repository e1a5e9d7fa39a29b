#pragma once

#include "framework/Handles.h"
#include "framework/TextFormat.h"
#include "framework/UserPrompts.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace sv2::framework {

// Every message box formats into one shared buffer of this many UTF-16 units, terminator included.
// A text that does not fit is not shown (never a cut message).
inline constexpr std::size_t kMessageBufferSize = 1024;

// The box the program's error and information messages use: an OK button and the warning icon.
inline constexpr MessageBoxType kWarningBox{MessageButtons::Ok, MessageIcon::Warning};

// Formats the text and shows it through the installed prompts (GetUserPrompts()). Returns 1 when a
// box was shown, 0 when formatting failed, produced no characters or did not fit, or no box could
// be shown. Only the user-interface thread may call these: the buffer is not guarded.
int ShowMessageBoxList(WindowHandle owner, MessageBoxType type, std::u16string_view caption,
                       std::u16string_view format, FormatArgs args);

template <typename... A>
int ShowMessageBox(WindowHandle owner, MessageBoxType type, std::u16string_view caption,
                   std::u16string_view format, const A&... args) {
    const std::initializer_list<FormatArg> list{FormatArg(args)...};
    return ShowMessageBoxList(owner, type, caption, format, FormatArgs(list.begin(), list.size()));
}

template <typename... A>
int ShowWarningBox(WindowHandle owner, std::u16string_view caption, std::u16string_view format,
                   const A&... args) {
    return ShowMessageBox(owner, kWarningBox, caption, format, args...);
}

// The text most recently formatted into the shared buffer (empty after a failed formatting).
[[nodiscard]] std::u16string_view LastMessageText();

} // namespace sv2::framework
