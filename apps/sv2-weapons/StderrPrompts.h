#pragma once

#include "framework/UserPrompts.h"
#include "platform/TextEncoding.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sv2::cli {

// The command line has no windows: a message box becomes a line on standard error (its caption,
// then its text), every question is answered Cancel, so nothing is lost unasked, and a file
// chooser is cancelled.
class StderrPrompts final : public framework::IUserPrompts {
public:
    int ShowMessage(framework::WindowHandle, std::u16string_view caption, std::u16string_view text,
                    framework::MessageBoxType type) override {
        std::fprintf(stderr, "%s %s\n", platform::Utf16ToUtf8(caption).c_str(),
                     platform::Utf16ToUtf8(text).c_str());
        return type.buttons == framework::MessageButtons::Ok ? framework::kAnswerOk
                                                             : framework::kAnswerCancel;
    }
    std::vector<std::u16string> ChooseFiles(const framework::FileChooserRequest&) override { return {}; }
};

} // namespace sv2::cli
