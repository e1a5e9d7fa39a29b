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

bool SubfolderWalk::Enter(std::u16string_view name) {
    std::u16string path;
    if (m_folder.empty() || !files::JoinPath(name, m_folder, path) || path.empty())
        return false;
    const auto identity = platform::GetFolderIdentity(path);
    if (!identity || m_visited.contains({identity->device, identity->node}))
        return false;
    if (!files::ChangeFolder(path))
        return false;
    m_visited.emplace(identity->device, identity->node);
    return true;
}

void SubfolderWalk::Leave() const {
    if (!m_folder.empty())
        files::ChangeFolder(m_folder);
}

} // namespace sv2::mods
