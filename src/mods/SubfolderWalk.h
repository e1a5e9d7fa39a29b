#pragma once

#include "platform/FileSystem.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv2::mods {

// A walk over the subfolders of one folder, named by its absolute path. Each subfolder is
// reached by the path built from the walked folder's own path, never through "..": after going
// through a folder that is a symbolic link, ".." would be the link target's parent. The walk
// changes no current directory; its caller reads each subfolder by the path Visit gives.
//
// A subfolder that cannot be entered (a dangling link, a link loop) is skipped, and so is one that
// leads to a folder the walk has visited already or to the walked folder itself, so each folder is
// read once however many links lead to it.
class SubfolderWalk final {
public:
    // Lists folder's subfolders (listing order, "." and ".." excluded). An empty folder lists
    // nothing.
    explicit SubfolderWalk(std::u16string_view folder);

    [[nodiscard]] const std::vector<std::u16string>& Names() const { return m_names; }
    [[nodiscard]] const std::u16string& Folder() const { return m_folder; }

    enum class Entry { Entered, CannotEnter, SeenAlready, PathTooLong };
    // Visits the named subfolder: Entered, with path (when given) set to its path, when it can be
    // entered and leads to a folder not visited yet; otherwise the result says why not: it cannot
    // be entered (a dangling link, a loop, no permission), it leads to a folder visited already,
    // or its path would be longer than the path limit (the game could not open it, so it is not
    // read even where the host could).
    Entry Visit(std::u16string_view name, std::u16string* path = nullptr);

    // Visit in two steps, so that the look at the disk may run on several threads: Probe looks at
    // the subfolder and changes nothing (safe to call from any thread); Admit then decides, in
    // listing order on one thread, whether it leads to a folder visited already.
    struct Probe {
        Entry entry = Entry::CannotEnter; // Entered: a folder is there, a candidate for Admit
        bool enterable = false;           // and it can be entered
        std::u16string path;
        platform::FolderIdentity identity;
    };
    [[nodiscard]] Probe ProbeSubfolder(std::u16string_view name) const;
    Entry Admit(const Probe& probe);

    // The walked folder, held open for the walk: its subfolders' files are read relative to it
    // (platform::ReadingBelow). Null when it could not be opened.
    [[nodiscard]] const platform::OpenFolder* HeldFolder() const { return m_open ? &*m_open : nullptr; }

private:
    std::u16string m_folder;
    std::optional<platform::OpenFolder> m_open; // m_folder, for looking at its subfolders
    std::vector<std::u16string> m_names;
    std::set<std::pair<std::uint64_t, std::uint64_t>> m_visited; // device, node
};

// Why a subfolder was not entered, for the user ("its path is longer than the 259-character path
// limit"); empty for Entered.
std::u16string DescribeNotEntered(SubfolderWalk::Entry entry);

} // namespace sv2::mods
