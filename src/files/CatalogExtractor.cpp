#include "files/CatalogExtractor.h"

#include "files/Catalog.h"
#include "files/PathUtils.h"
#include "files/StringUtils.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"

namespace sv2::files {

bool ReadWholeEntry(Catalog& catalog, int index, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!catalog.SelectEntry(index))
        return false;
    auto handle = catalog.OpenEntry(1 << 16);
    if (!handle)
        return false;
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (int got; (got = catalog.ReadEntry(*handle, buffer.data(), static_cast<int>(buffer.size()))) > 0;)
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    catalog.CloseEntry(std::move(handle));
    return true;
}

bool SafeEntryPath(std::u16string_view name, std::vector<std::u16string>& parts) {
    parts.clear();
    if (name.empty() || name.front() == u'\\' || name.front() == u'/' ||
        name.find(u':') != std::u16string_view::npos)
        return false;
    std::u16string part;
    auto flush = [&]() {
        if (part == u"..")
            return false;
        if (!part.empty() && part != u".")
            parts.push_back(part);
        part.clear();
        return true;
    };
    for (char16_t c : name) {
        if (c == u'\\' || c == u'/') {
            if (!flush())
                return false;
        } else {
            part.push_back(c);
        }
    }
    if (!flush())
        return false;
    return !parts.empty();
}

namespace {

// The path an entry is written to below root, joined part by part, and the lengths of the paths of
// its folders (outermost first). False when the path would pass the path limit: the game could not
// open the file there, and a cut path would name some other file.
bool EntryTargetPath(std::u16string_view root, const std::vector<std::u16string>& parts, std::u16string& path,
                     std::vector<std::size_t>& folderEnds) {
    path.assign(root);
    folderEnds.clear();
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!AppendPathComponent(path, kMaxPath, parts[k]))
            return false;
        if (k + 1 < parts.size())
            folderEnds.push_back(path.size());
    }
    return true;
}

} // namespace

CatalogExtractResult ExtractAllEntries(Catalog& catalog, std::u16string_view outputFolder) {
    CatalogExtractResult result;
    const std::u16string root(outputFolder);
    if (!platform::FolderExists(root))
        platform::CreateFolder(root);
    std::vector<std::u16string> parts;
    std::vector<std::size_t> folderEnds;
    std::u16string path;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < catalog.EntryCount(); ++i) {
        const std::u16string name(catalog.EntryName(i));
        if (!SafeEntryPath(name, parts)) {
            result.refused.push_back(name);
            continue;
        }
        // The whole path is checked before any of its folders is made.
        bool ok = EntryTargetPath(root, parts, path, folderEnds);
        for (std::size_t k = 0; k < folderEnds.size() && ok; ++k) {
            const std::u16string_view folder(path.data(), folderEnds[k]);
            ok = platform::FolderExists(folder) || platform::CreateFolder(folder);
        }
        if (ok && ReadWholeEntry(catalog, i, bytes) && platform::WriteFileAtomically(path, bytes))
            ++result.written;
        else
            result.failed.push_back(name);
    }
    return result;
}

} // namespace sv2::files
