#include "mods/SubfolderWalk.h"

#include "files/FolderUtils.h"
#include "files/PathUtils.h"
#include "mods/SubfolderNames.h"

#include <string>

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
    if (m_folder.empty() || name.empty())
        return Entry::CannotEnter;
    std::u16string path;
    if (!files::JoinPath(name, m_folder, path))
        return Entry::PathTooLong;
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
