/*
 * Turns chooser calls into requests for the installed prompts and checks what comes back. Each
 * chooser builds its request through MakeRequest, which also notes the owner in one process-wide
 * record. The answer is a list of paths: the single-file choosers need exactly one and pass it
 * through FinishSingle, while the multiple chooser measures the whole selection first. The
 * caller's file, title and files are written only after the checks pass, so a cancel or an error
 * leaves them as they were.
 */
#include "framework/FileChooser.h"

#include "platform/FileSystem.h"

namespace sv2::framework {

namespace {

struct ChooserRecord {
    WindowHandle owner = nullptr;
};

ChooserRecord& SharedRecord() {
    static ChooserRecord record;
    return record;
}

// Index of the first character after the last separator of either kind: "C:\d\a.txt" gives 5, a
// path without separators 0. A path that ends in a separator gives its own size, which means an
// empty name.
std::size_t NameStart(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

bool HasExtension(std::u16string_view path) {
    const std::u16string_view name = path.substr(NameStart(path));
    const std::size_t dot = name.rfind(u'.');
    // The dot counts towards the limit, so four characters may follow it: "a.html" gives 5 and
    // passes, "a.12345" gives 6 and does not. A name ending in a dot gives 1 and counts as having
    // an extension.
    return dot != std::u16string_view::npos && name.size() - dot <= 5;
}

FileChooserRequest MakeRequest(FileChooserRequest::Kind kind, WindowHandle owner, std::u16string_view folder,
                               std::u16string_view initialFile, const FileFilter& filter) {
    ChooserRecord& record = SharedRecord();
    record.owner = owner;
    FileChooserRequest request;
    request.kind = kind;
    request.owner = owner;
    request.initialFolder = folder.empty() ? platform::GetProcessFolder() : std::u16string(folder);
    request.initialFile = std::u16string(initialFile);
    request.filter = filter;
    return request;
}

int FinishSingle(std::u16string chosen, std::u16string& file, std::u16string* title) {
    // The longest path accepted has 259 characters, since the terminator takes the last place.
    if (chosen.empty() || chosen.size() >= kChooserPathCapacity)
        return 0;
    file = std::move(chosen);
    if (title)
        *title = file.substr(NameStart(file));
    return 1;
}

} // namespace

FileFilter ParseFileFilter(std::u16string_view list) {
    FileFilter filter;
    std::vector<std::u16string_view> parts;
    while (!list.empty()) {
        const std::size_t end = list.find(u'\0');
        const std::u16string_view part = list.substr(0, end);
        if (part.empty())
            break;
        parts.push_back(part);
        if (end == std::u16string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filter.push_back(FileFilterEntry{std::u16string(parts[i]), std::u16string(parts[i + 1])});
    return filter;
}

void PrepareFileChooser(WindowHandle owner) {
    SharedRecord() = ChooserRecord{owner};
}

int ChooseFileToOpen(WindowHandle owner, std::u16string_view folder, std::u16string& file,
                     std::u16string* title, const FileFilter& filter) {
    IUserPrompts* prompts = GetUserPrompts();
    if (!prompts)
        return 0;
    std::vector<std::u16string> chosen =
        prompts->ChooseFiles(MakeRequest(FileChooserRequest::Kind::Open, owner, folder, file, filter));
    if (chosen.size() != 1)
        return 0;
    return FinishSingle(std::move(chosen.front()), file, title);
}

int ChooseFilesToOpen(WindowHandle owner, std::u16string_view folder, std::vector<std::u16string>& files,
                      const FileFilter& filter, std::size_t bufferSize) {
    IUserPrompts* prompts = GetUserPrompts();
    if (!prompts)
        return 0;
    std::vector<std::u16string> chosen =
        prompts->ChooseFiles(MakeRequest(FileChooserRequest::Kind::OpenMany, owner, folder, u"", filter));
    if (chosen.empty())
        return 0;
    // The platform's form: one full path, or the folder followed by the names; nulls after each
    // part and one more at the end.
    std::size_t needed = 1;
    // One path "C:\d\a.txt" needs 1 + 10 + 1 = 12. With "C:\d\bb.txt" added it is 1, then 5 for
    // the folder, then 6 and 7 for the names, 19 in all. The first path alone supplies the folder.
    if (chosen.size() == 1) {
        needed += chosen.front().size() + 1;
    } else {
        // The folder without its closing separator, then its null.
        needed += NameStart(chosen.front());
        for (const std::u16string& path : chosen)
            needed += path.size() - NameStart(path) + 1;
    }
    for (const std::u16string& path : chosen)
        if (path.empty() || path.size() >= kChooserPathCapacity)
            return 0;
    if (needed > bufferSize)
        return 0;
    files = std::move(chosen);
    return 1;
}

int ChooseFileToSave(WindowHandle owner, std::u16string_view folder, std::u16string& file,
                     std::u16string* title, const FileFilter& filter, std::u16string_view defaultExtension) {
    IUserPrompts* prompts = GetUserPrompts();
    if (!prompts)
        return 0;
    FileChooserRequest request = MakeRequest(FileChooserRequest::Kind::Save, owner, folder, file, filter);
    request.defaultExtension = std::u16string(defaultExtension);
    std::vector<std::u16string> chosen = prompts->ChooseFiles(request);
    if (chosen.size() != 1)
        return 0;
    std::u16string path = std::move(chosen.front());
    // The extension goes on before the length check in FinishSingle, so the completed path must
    // fit: 256 characters plus ".txt" make 260 and are refused. A path ending in a separator has
    // no name to extend.
    if (!defaultExtension.empty() && !path.empty() && NameStart(path) < path.size() && !HasExtension(path)) {
        path.push_back(u'.');
        path.append(defaultExtension);
    }
    return FinishSingle(std::move(path), file, title);
}

} // namespace sv2::framework
