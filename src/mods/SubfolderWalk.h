#pragma once

#include "platform/FileSystem.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv2::mods {

// A walk over the subfolders of the current directory that enters each one by an absolute path
// built from the walked folder's own path, and comes back the same way. It never enters "..":
// after entering a folder that is a symbolic link, ".." would be the link target's parent, and
// every later folder of the walk would be looked for there.
//
// A subfolder that cannot be entered (a dangling link, a link loop) is skipped, and so is one that
// leads to a folder the walk has entered already or to the walked folder itself, so each folder is
// read once however many links lead to it.
class SubfolderWalk final {
public:
    // Lists the current directory's subfolders (listing order, "." and ".." excluded).
    SubfolderWalk();

    [[nodiscard]] const std::vector<std::u16string>& Names() const { return m_names; }
    [[nodiscard]] const std::u16string& Folder() const { return m_folder; }

    enum class Entry { Entered, CannotEnter, SeenAlready, PathTooLong };
    // Enters the named subfolder; otherwise the current directory is unchanged and the result says
    // why: it cannot be entered (a dangling link, a loop, no permission), it leads to a folder
    // visited already, or its path would be longer than the path limit (the game could not open
    // it, so it is not entered even where the host could).
    Entry EnterWithReason(std::u16string_view name);
    bool Enter(std::u16string_view name) { return EnterWithReason(name) == Entry::Entered; }
    // Returns to the walked folder.
    void Leave() const;

private:
    std::u16string m_folder;
    std::vector<std::u16string> m_names;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_visited; // device, node
};

// Why a subfolder was not entered, for the user ("its path is longer than the 259-character path
// limit"); empty for Entered.
std::u16string DescribeNotEntered(SubfolderWalk::Entry entry);

} // namespace sv2::mods
