#include "mods/SubfolderWalk.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "mods/SubfolderNames.h"

#include <string>

namespace sv2::mods {

SubfolderWalk::SubfolderWalk(std::u16string_view folder) : m_folder(folder) {
    if (m_folder.empty())
        return;
    m_names = ListSubfolderNames(m_folder);
    m_open = platform::OpenFolder::Open(m_folder);
    if (const auto self = platform::GetFolderIdentity(m_folder))
        m_visited.emplace(self->device, self->node);
}

SubfolderWalk::Probe SubfolderWalk::ProbeSubfolder(std::u16string_view name) const {
    Probe probe;
    if (m_folder.empty() || name.empty())
        return probe;
    if (!files::JoinPath(name, m_folder, probe.path)) {
        probe.entry = Entry::PathTooLong;
        return probe;
    }
    // One look tells both what the folder is and whether it can be entered: a walk probes every
    // weapon folder of a mod. It goes through the open folder, one name deep; a name with a
    // separator in it, or one not found that way, is looked for by its whole path, as the readers
    // will open it.
    std::optional<platform::FolderLook> look;
    if (m_open && name.find_first_of(u"\\/") == std::u16string_view::npos && name != u"." && name != u"..")
        look = m_open->LookAt(name);
    if (!look)
        look = platform::LookAtFolder(probe.path);
    if (!look)
        return probe;
    probe.identity = look->identity;
    probe.entry = Entry::Entered;
    probe.enterable = look->enterable;
    return probe;
}

SubfolderWalk::Entry SubfolderWalk::Admit(const Probe& probe) {
    if (probe.entry != Entry::Entered)
        return probe.entry;
    // A folder seen already is that whether or not it can be entered.
    if (m_visited.contains({probe.identity.device, probe.identity.node}))
        return Entry::SeenAlready;
    if (!probe.enterable)
        return Entry::CannotEnter;
    m_visited.emplace(probe.identity.device, probe.identity.node);
    return Entry::Entered;
}

SubfolderWalk::Entry SubfolderWalk::Visit(std::u16string_view name, std::u16string* path) {
    Probe probe = ProbeSubfolder(name);
    const Entry entry = Admit(probe);
    if (entry == Entry::Entered && path != nullptr)
        *path = std::move(probe.path);
    return entry;
}

std::u16string DescribeNotEntered(SubfolderWalk::Entry entry) {
    switch (entry) {
    case SubfolderWalk::Entry::Entered:
        break;
    case SubfolderWalk::Entry::CannotEnter:
        return u"cannot be entered (a broken link, a link loop or no permission)";
    case SubfolderWalk::Entry::SeenAlready:
        return u"leads to a folder that was read already";
    case SubfolderWalk::Entry::PathTooLong: {
        const std::string limit = std::to_string(files::kMaxPath - 1);
        return u"its path is longer than the " + std::u16string(limit.begin(), limit.end()) +
               u"-character path limit";
    }
    }
    return {};
}

} // namespace sv2::mods
