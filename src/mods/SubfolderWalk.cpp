#include "mods/SubfolderWalk.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "mods/SubfolderNames.h"

namespace sv2::mods {

SubfolderWalk::SubfolderWalk() {
    files::GetCurrentFolder(m_folder);
    if (m_folder.empty())
        return;
    m_names = ListSubfolderNames();
    if (const auto self = platform::GetFolderIdentity(m_folder))
        m_visited.emplace(self->device, self->node);
}

SubfolderWalk::Entry SubfolderWalk::EnterWithReason(std::u16string_view name) {
    std::u16string path;
    if (m_folder.empty() || !files::JoinPath(name, m_folder, path) || path.empty())
        return Entry::CannotEnter;
    const auto identity = platform::GetFolderIdentity(path);
    if (!identity)
        return Entry::CannotEnter;
    if (m_visited.contains({identity->device, identity->node}))
        return Entry::SeenAlready;
    if (!files::ChangeFolder(path))
        return Entry::CannotEnter;
    m_visited.emplace(identity->device, identity->node);
    return Entry::Entered;
}

void SubfolderWalk::Leave() const {
    if (!m_folder.empty())
        files::ChangeFolder(m_folder);
}

} // namespace sv2::mods
