/*
 * Formats a message into one shared buffer and shows it through the installed prompts; the text
 * stays there for LastMessageText until the next formatting.
 */
#include "framework/MessageBoxes.h"

#include <array>

namespace sv2::framework {

namespace {
std::array<char16_t, kMessageBufferSize> gMessageBuffer{};
}

int ShowMessageBoxList(WindowHandle owner, MessageBoxType type, std::u16string_view caption,
                       std::u16string_view format, FormatArgs args) {
    const int length = FormatBounded(gMessageBuffer.data(), gMessageBuffer.size(), format, args);
    // Covers both -1, a failed or oversized formatting, and 0, an empty text.
    if (length <= 0)
        return 0;
    IUserPrompts* prompts = GetUserPrompts();
    if (!prompts)
        return 0;
    const std::u16string_view text(gMessageBuffer.data(), static_cast<std::size_t>(length));
    return prompts->ShowMessage(owner, caption, text, type) != 0 ? 1 : 0;
}

std::u16string_view LastMessageText() {
    return std::u16string_view(gMessageBuffer.data());
}

} // namespace sv2::framework
