/*
 * Offers folder and file operations as free functions on internal paths. The current directory,
 * the directory stack and look-ups by name are passed to framework::gFileManager, while creating,
 * deleting, renaming and listing go directly to the platform layer once AbsolutePath has completed
 * the path. The file manager in turn uses AbsoluteIn and ResolveFolder for its own paths. Without
 * a file manager, paths are completed against the process's folder and the calls that need the
 * manager return 0 or do nothing.
 */
#include "files/FolderUtils.h"

#include "files/FileManagerInterface.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "framework/ServicePointers.h"
#include "platform/CaseFolding.h"
#include "platform/FileSystem.h"
#include "platform/HostPaths.h"

#include <optional>
#include <string>

namespace sv2::files {

namespace {

constexpr char16_t kSeparator = u'\\';

// Paths a fixed buffer of 260 units could not hold are refused before they reach the disk.
bool Usable(std::u16string_view path) {
    return !path.empty() && path.size() < kMaxPath;
}

// '*' and '?' matching, ignoring case.
bool GlobMatch(std::u16string_view name, std::u16string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starPattern = std::u16string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || platform::ToUpperChar(pattern[p]) ==
                                                                    platform::ToUpperChar(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::u16string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever remains of the pattern must be stars, which can match
    // nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The entries of the folder a pattern names (its folder part, else the current directory) that
// are files matching the pattern's name part.
std::vector<platform::FolderEntry> MatchingFiles(std::u16string_view pattern) {
    // A pattern that is too long or a folder that cannot be listed gives an empty result, the same
    // as no match.
    std::u16string folder = u".";
    std::u16string namePattern(pattern);
    if (HasFolderPart(pattern) != 0) {
        GetFolderPart(pattern, folder);
        if (folder.empty())
            folder = u"\\"; // "\*.INI": the root of the current drive
        GetFileName(pattern, namePattern);
    }
    std::vector<platform::FolderEntry> files;
    if (pattern.size() >= kMaxPath)
        return files;
    const auto entries = platform::ListFolder(AbsolutePath(folder));
    if (!entries)
        return files;
    for (const platform::FolderEntry& entry : *entries) {
        if (!entry.isFolder && MatchesWildcard(entry.name, namePattern))
            files.push_back(entry);
    }
    return files;
}

std::vector<std::u16string> Subfolders() {
    std::vector<std::u16string> names;
    std::u16string current;
    if (!GetCurrentFolder(current, kMaxPath))
        return names;
    const auto entries = platform::ListFolder(current);
    if (!entries)
        return names;
    for (const platform::FolderEntry& entry : *entries) {
        // ListFolder leaves out "." and ".." already.
        if (entry.isFolder)
            names.push_back(entry.name);
    }
    return names;
}

} // namespace

// Without a file manager the process's folder is used under the same rule: the path must fit in n
// - 1 units, otherwise out is emptied and not cut short.
int GetCurrentFolder(std::u16string& out, std::size_t n) {
    if (framework::gFileManager != nullptr)
        return framework::gFileManager->GetCurrentDirectory(out, n);
    std::u16string current = platform::GetProcessFolder();
    if (current.empty() || n == 0 || current.size() > n - 1) {
        out.clear();
        return 0;
    }
    out = std::move(current);
    return 1;
}

int ChangeFolder(std::u16string_view path) {
    if (!Usable(path) || framework::gFileManager == nullptr)
        return 0;
    return framework::gFileManager->ChangeDirectory(path) != 0 ? 1 : 0;
}

// Works on the text alone and leaves "." and ".." in place. In C:\GAME, "DATA\A.TXT" becomes
// C:\GAME\DATA\A.TXT and "\A.TXT" becomes C:\A.TXT. A path with a drive or a leading "\\" is
// returned unchanged.
std::u16string AbsoluteIn(std::u16string_view folder, std::u16string_view path) {
    if (path.empty())
        return {};
    const bool hasDrive = path.size() >= 2 && path[1] == u':';
    if (hasDrive || (path.size() >= 2 && path[0] == kSeparator && path[1] == kSeparator))
        return std::u16string(path);
    if (path[0] == kSeparator || path[0] == u'/') {
        // A rooted path borrows just the drive from folder; when folder has none, the path stays
        // as it is.
        if (folder.size() >= 2 && folder[1] == u':')
            return std::u16string(folder.substr(0, 2)) + std::u16string(path);
        return std::u16string(path);
    }
    std::u16string result(folder);
    if (!result.empty() && result.back() != kSeparator)
        result.push_back(kSeparator);
    result.append(path);
    return result;
}

std::u16string AbsolutePath(std::u16string_view path) {
    if (path.empty())
        return {};
    // Absolute paths, by far the most common, need no look at the current directory.
    if (path.size() >= 2 && (path[1] == u':' || (path[0] == kSeparator && path[1] == kSeparator)))
        return std::u16string(path);
    std::u16string current;
    if (framework::gFileManager != nullptr)
        framework::gFileManager->GetCurrentDirectory(current, std::u16string::npos);
    else
        current = platform::GetProcessFolder();
    return AbsoluteIn(current, path);
}

// Asks the file manager, so depending on source a file inside a catalog also counts. FolderExists
// looks at the disk alone.
int FileExists(std::u16string_view path, int source) {
    if (framework::gFileManager == nullptr || path.empty())
        return 0;
    return framework::gFileManager->Exists(path, source);
}

int FileSizeOf(std::u16string_view path, int source) {
    if (framework::gFileManager == nullptr)
        return 0;
    return framework::gFileManager->GetSize(path, source);
}

int GetFileCheckSumOf(std::u16string_view path, int source) {
    if (framework::gFileManager == nullptr)
        return 0;
    return framework::gFileManager->GetFileCheckSum(path, source);
}

// PopFolder belongs only after a push that returned 1; otherwise it takes off an entry that
// someone else remembered.
int PushFolder() {
    if (framework::gFileManager == nullptr)
        return 0;
    return framework::gFileManager->PushDirectory();
}

void PopFolder() {
    if (framework::gFileManager != nullptr)
        framework::gFileManager->PopDirectory();
}

// path must not be a view into out, which is emptied before path is read. The length limit is not
// applied here, so a directory can be entered that PushDirectory later refuses as too long.
int ResolveFolder(std::u16string_view path, std::u16string& out) {
    out.clear();
    if (path.empty())
        return 0;
    const std::optional<std::string> host = platform::ToHostPath(AbsolutePath(path));
    if (!host)
        return 0;
    // Converting to the host path and back yields the form in which the folder is stored.
    std::u16string folder = platform::ToInternalPath(*host);
    if (!platform::FolderExists(folder))
        return 0;
    while (folder.size() > 3 && folder.back() == kSeparator)
        folder.pop_back();
    out = std::move(folder);
    return 1;
}

// The length limit applies to the path as passed, before the current directory is put in front of
// it. The same holds for the functions below that call Usable.
int FolderExists(std::u16string_view path) {
    return Usable(path) && platform::FolderExists(AbsolutePath(path)) ? 1 : 0;
}

int MakeFolder(std::u16string_view path) {
    return Usable(path) && platform::CreateFolder(AbsolutePath(path)) ? 1 : 0;
}

int RemoveFolder(std::u16string_view path) {
    return Usable(path) && platform::RemoveFolder(AbsolutePath(path)) ? 1 : 0;
}

int DeleteFileAt(std::u16string_view path) {
    return Usable(path) && platform::DeleteFile(AbsolutePath(path)) ? 1 : 0;
}

// The new path comes first here, while RenameFile takes the existing one first.
int MoveFileTo(std::u16string_view newPath, std::u16string_view existingPath) {
    return Usable(newPath) && Usable(existingPath) &&
                   platform::RenameFile(AbsolutePath(existingPath), AbsolutePath(newPath))
               ? 1
               : 0;
}

// The special forms must be tried before the plain match, which takes a dot literally: "*.*" would
// otherwise miss README. "NAME.*" still falls through to the plain match to find NAME.TXT.
bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*" || pattern == u"*.*")
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" &&
        GlobMatch(name, pattern.substr(0, pattern.size() - 2)))
        return true; // "NAME.*" also finds NAME
    if (!pattern.empty() && pattern.back() == u'.' && pattern != u"." && pattern != u"..") {
        // "*." finds the names that have no extension.
        return name.find(u'.') == std::u16string_view::npos &&
               GlobMatch(name, pattern.substr(0, pattern.size() - 1));
    }
    return GlobMatch(name, pattern);
}

// Lists the folder afresh, as ListFiles does, so the two can disagree if files come or go between
// the calls.
int CountFiles(std::u16string_view pattern) {
    return static_cast<int>(MatchingFiles(pattern).size());
}

void ListFiles(PackedStringList& list, std::u16string_view pattern, int strip) {
    for (const platform::FolderEntry& entry : MatchingFiles(pattern)) {
        std::u16string name = entry.name;
        if (strip != 0)
            GetFileTitle(entry.name, name, entry.name.size() + 1);
        list.Append(name); // a full list holds fewer names; that is its caller's sizing
    }
}

// Looks at the current directory, and gives 0 also when that cannot be listed or its path is too
// long.
int CountSubfolders() {
    return static_cast<int>(Subfolders().size());
}

void ListSubfolders(PackedStringList& list) {
    for (const std::u16string& name : Subfolders())
        list.Append(name);
}

} // namespace sv2::files
