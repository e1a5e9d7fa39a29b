#include "files/FolderUtils.h"

#include "files/FileManagerInterface.h"
#include "files/PackedStringList.h"
#include "files/PathUtils.h"
#include "framework/ServicePointers.h"
#include "platform/CaseFolding.h"
#include "platform/FileSystem.h"

namespace sv2::files {

namespace {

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
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The entries of the folder a pattern names (its folder part, else the current directory) that
// are files matching the pattern's name part.
std::vector<platform::FolderEntry> MatchingFiles(std::u16string_view pattern) {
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
    const auto entries = platform::ListFolder(folder);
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
    const auto entries = platform::ListFolder(u".");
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

int GetCurrentFolder(std::u16string& out, std::size_t n) {
    std::u16string current = platform::GetCurrentFolder();
    if (current.empty() || n == 0 || current.size() > n - 1) {
        out.clear();
        return 0;
    }
    out = std::move(current);
    return 1;
}

int ChangeFolder(std::u16string_view path) {
    if (!Usable(path))
        return 0;
    if (framework::gFileManager != nullptr)
        return framework::gFileManager->ChangeDirectory(path) != 0 ? 1 : 0;
    return platform::SetCurrentFolder(path) ? 1 : 0;
}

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

int PushFolder() {
    if (framework::gFileManager == nullptr)
        return 0;
    return framework::gFileManager->PushDirectory();
}

void PopFolder() {
    if (framework::gFileManager != nullptr)
        framework::gFileManager->PopDirectory();
}

int FolderExists(std::u16string_view path) {
    return Usable(path) && platform::FolderExists(path) ? 1 : 0;
}

int MakeFolder(std::u16string_view path) {
    return Usable(path) && platform::CreateFolder(path) ? 1 : 0;
}

int RemoveFolder(std::u16string_view path) {
    return Usable(path) && platform::RemoveFolder(path) ? 1 : 0;
}

int DeleteFileAt(std::u16string_view path) {
    return Usable(path) && platform::DeleteFile(path) ? 1 : 0;
}

int MoveFileTo(std::u16string_view newPath, std::u16string_view existingPath) {
    return Usable(newPath) && Usable(existingPath) && platform::RenameFile(existingPath, newPath) ? 1 : 0;
}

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

int CountSubfolders() {
    return static_cast<int>(Subfolders().size());
}

void ListSubfolders(PackedStringList& list) {
    for (const std::u16string& name : Subfolders())
        list.Append(name);
}

} // namespace sv2::files
