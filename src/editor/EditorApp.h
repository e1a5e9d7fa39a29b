#pragma once

namespace sv2::editor {

// The editor's whole run: the services bracket the folder-selection window, which loads the chosen
// mod and runs the main window; when that closes, the program ends. With "--screenshots DIR" each
// window is shown offscreen-ready, drawn into DIR/<window>.png, and closed again without changes.
int RunEditor(int argc, char** argv);

} // namespace sv2::editor
