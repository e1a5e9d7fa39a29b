/*
 * Hands the command line to RunEditor, whose result becomes the exit code.
 */
#include "editor/EditorApp.h"

int main(int argc, char** argv) {
    return sv2::editor::RunEditor(argc, argv);
}
