#pragma once

#include "framework/Handles.h"
#include "framework/UserPrompts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sv2::framework {

using FileFilter = std::vector<FileFilterEntry>;

// Paths the choosers hand back must fit the program's path buffers (terminator included).
inline constexpr std::size_t kChooserPathCapacity = 260;

// Reads the platform's filter form: description and pattern pairs, each ended by a null, the list
// ended by an empty string ("Text\0*.txt\0All\0*.*\0\0"). An unpaired description is dropped.
[[nodiscard]] FileFilter ParseFileFilter(std::u16string_view list);

// Resets the shared chooser settings: the owner.
void PrepareFileChooser(WindowHandle owner);

// The choosers open in folder (an absolute internal path; empty: the folder the program was
// started in) and change no current directory: the chosen file comes back by its full path, and
// its caller remembers its folder where it wants. They go through the installed prompts
// (GetUserPrompts()).
// Results: 1 when a file was chosen, 0 on cancel or error (a path that would not fit
// kChooserPathCapacity is an error). file holds the initial name on entry and the chosen full
// path on success; title, when given, receives the file name.
int ChooseFileToOpen(WindowHandle owner, std::u16string_view folder, std::u16string& file,
                     std::u16string* title, const FileFilter& filter);

// Multiple selection. files receives the chosen full paths. bufferSize is the caller's capacity
// for the platform's result form (folder, then each name, each null-terminated, one more null);
// a selection that would not fit is an error.
int ChooseFilesToOpen(WindowHandle owner, std::u16string_view folder, std::vector<std::u16string>& files,
                      const FileFilter& filter, std::size_t bufferSize);

// Save chooser; asks before overwriting. A chosen name without extension gets "." and
// defaultExtension (when not empty).
int ChooseFileToSave(WindowHandle owner, std::u16string_view folder, std::u16string& file,
                     std::u16string* title, const FileFilter& filter, std::u16string_view defaultExtension);

} // namespace sv2::framework
