#pragma once

#include "framework/UserPrompts.h"

namespace sv2::toolkit {

// The user prompts on Qt: message boxes are QMessageBox, the choosers QFileDialog. The owner
// handle is the QWidget the box belongs to (or null).
class QtUserPrompts final : public framework::IUserPrompts {
public:
    int ShowMessage(framework::WindowHandle owner, std::u16string_view caption, std::u16string_view text,
                    framework::MessageBoxType type) override;
    std::vector<std::u16string> ChooseFiles(const framework::FileChooserRequest& request) override;
};

} // namespace sv2::toolkit
