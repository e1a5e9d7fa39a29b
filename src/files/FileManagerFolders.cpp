/*
 * Keeps the file manager's own current directory, a stack of remembered directories, and the base
 * and cache folders. ChangeDirectory is the one place here that replaces m_currentFolder, so
 * IsFolder and PopDirectory both go through it, and relative paths are completed against that
 * folder. The cache methods resolve their folder the same way before writing to it or emptying it.
 * Each method takes m_lock, and as they call one another while holding it, the mutex has to be
 * recursive.
 */
#include "files/FileManager.h"

#include "files/Crc32.h"
#include "files/FileManagerHelpers.h"
#include "files/FolderUtils.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "framework/DebugChannels.h"
#include "platform/CaseFolding.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <set>
#include <vector>

namespace sv2::files {

using framework::dbgError;
using framework::dbgNotice;
using namespace detail;

// ---- folders --------------------------------------------------------------------------------

int fmgFileManagerClass::IsFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    // Without a pushed entry the pop would return to someone else's directory.
    if (!PushDirectory())
        return 0;
    // Entering the folder is the test itself. The lock spans push, change and pop, so other
    // threads that take it never see the trial directory.
    const int changed = ChangeDirectory(path);
    PopDirectory();
    return changed;
}

// An empty path selects ".\", which is stored as it stands and completed only when a file is
// looked up or created, so it follows later directory changes.
void fmgFileManagerClass::SetBaseFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    if (path.empty())
        m_baseFolder = u".\\";
    else
        BoundedCopy(m_baseFolder, path, kMaxPath);
}

void fmgFileManagerClass::GetBaseFolder(std::u16string& out, std::size_t n) {
    const Lock lock(m_lock);
    BoundedCopy(out, m_baseFolder, n);
}

std::u16string fmgFileManagerClass::Absolute(std::u16string_view path) const {
    const Lock lock(m_lock);
    return AbsoluteIn(m_currentFolder, path);
}

int fmgFileManagerClass::GetCurrentDirectory(std::u16string& out, std::size_t n) {
    const Lock lock(m_lock);
    // n leaves room for a terminator: with n = 4, "C:\" fits and "C:\A" does not. The zero test
    // comes first because n - 1 would wrap round to a huge unsigned value.
    if (m_currentFolder.empty() || n == 0 || m_currentFolder.size() > n - 1) {
        out.clear();
        return 0;
    }
    out = m_currentFolder;
    return 1;
}

int fmgFileManagerClass::PushDirectory() {
    const Lock lock(m_lock);
    std::u16string directory;
    if (!GetCurrentDirectory(directory, kMaxPath)) {
        // A folder whose path does not fit the limit could only be remembered cut short, and
        // returning to a shortened path would land somewhere else: refuse the push instead.
        dbgError(u"Error PushDirectory - the current directory %s is longer than %d characters",
                 HostForm(m_currentFolder), static_cast<int>(kMaxPath - 1));
        return 0;
    }
    m_directoryChanged = 0;
    try {
        if (static_cast<int>(m_directoryStack.size()) >= m_directoryCapacity) {
            // The capacity doubles from 8 up to 16384. The next step, 32768, passes the limit of
            // 32767 and is refused, so at most 16384 directories are remembered.
            const int grown = m_directoryCapacity == 0 ? kInitialDirectoryCapacity : m_directoryCapacity * 2;
            if (grown >= kDirectoryCapacityLimit) {
                dbgError(u"Error PushDirectory - unable to push directory %s", directory);
                return 0;
            }
            // Reserving before the push means that a failed allocation leaves directory intact for
            // the message and the recorded capacity unchanged.
            m_directoryStack.reserve(static_cast<std::size_t>(grown));
            m_directoryCapacity = grown;
        }
        m_directoryStack.push_back(std::move(directory));
    } catch (const std::bad_alloc&) {
        dbgError(u"Error PushDirectory - unable to allocate memory for %s", directory);
        return 0;
    }
    return 1;
}

void fmgFileManagerClass::PopDirectory() {
    const Lock lock(m_lock);
    if (m_directoryStack.empty())
        return;
    const std::u16string top = std::move(m_directoryStack.back());
    m_directoryStack.pop_back();
    // The entry is already off the stack. If its folder can no longer be entered, the current
    // directory stays as it is, yet m_directoryChanged is still set.
    ChangeDirectory(top);
    m_directoryChanged = 1;
}

int fmgFileManagerClass::ChangeDirectory(std::u16string_view path) {
    const Lock lock(m_lock);
    // The folder is kept as the disk spells it, with "." and ".." collapsed by its path, as
    // Windows does (see ResolveFolder).
    std::u16string folder;
    if (path.empty() || !ResolveFolder(AbsoluteIn(m_currentFolder, path), folder))
        return 0;
    m_currentFolder = std::move(folder);
    m_directoryChanged = 1;
    return 1;
}

// ---- cache ----------------------------------------------------------------------------------

void fmgFileManagerClass::SetCacheFolder(std::u16string_view path) {
    const Lock lock(m_lock);
    if (path.empty()) {
        m_cacheFolder = u".\\";
        return;
    }
    BoundedCopy(m_cacheFolder, path, kMaxPath);
    if (!FolderExists(Absolute(m_cacheFolder)))
        MakeFolder(Absolute(m_cacheFolder));
}

void fmgFileManagerClass::GetCacheFolder(std::u16string& out, std::size_t n) {
    const Lock lock(m_lock);
    BoundedCopy(out, m_cacheFolder, n);
}

void fmgFileManagerClass::EnableCache(int flag) {
    const Lock lock(m_lock);
    m_cacheEnabled = flag;
}

int fmgFileManagerClass::WriteCacheFile(std::u16string_view name, const void* data, int size) {
    const Lock lock(m_lock);
    if (!m_cacheEnabled || size <= 0 || !data || name.empty())
        return 0;
    std::u16string path;
    // Just the file name is kept, matching the cache look-up in OpenOnDisk, so A\X.DAT and B\X.DAT
    // share one cache file.
    ResolvePath(m_cacheFolder, FileNameOf(name), path);
    path = Absolute(path);
    const int fd = path.empty() ? -1 : platform::CreateFileForWriting(path);
    if (fd < 0) {
        dbgError(u"Unable to create cache file %s!", path);
        return 0;
    }
    platform::WriteToFile(fd, data, static_cast<std::size_t>(size));
    platform::CloseFile(fd);
    return 1;
}

void fmgFileManagerClass::ClearCache() {
    const Lock lock(m_lock);
    // The cache folder's files by their full paths: the current directory is left alone, and a
    // cache folder that cannot be listed deletes nothing.
    const std::u16string cache = Absolute(m_cacheFolder);
    if (cache.empty() || !platform::FolderExists(cache))
        return;
    const std::optional<std::vector<platform::FolderEntry>> entries = platform::ListFolder(cache);
    if (!entries)
        return;
    std::u16string path;
    // Subfolders and their contents are kept.
    for (const platform::FolderEntry& entry : *entries)
        if (!entry.isFolder && JoinPath(entry.name, cache, path))
            DeleteFileAt(path);
}

} // namespace sv2::files
