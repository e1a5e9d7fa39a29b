/*
 * Cuts, joins and resolves backslash paths as plain text; the one outside state it reads is the
 * current directory, in ResolveFromCurrentFolder. Results are built in a separate string and reach
 * out last, mostly through Store, which applies the length limit. ExtensionDot is the shared test
 * for an extension and AppendComponent the shared rule for separators, so a change to either shows
 * in several public functions at once.
 */
#include "files/PathUtils.h"

#include "files/FolderUtils.h"
#include "platform/CaseFolding.h"

#include <algorithm>

namespace sv2::files {

namespace {

constexpr char16_t kSeparator = u'\\';
// The extension's dot is looked for within this many units at the end of the file name.
constexpr std::size_t kExtensionWindow = 5;

// Stores result in out when it fits a buffer of n units; else empties out. Paths are never cut.
int Store(std::u16string& out, std::u16string result, std::size_t n) {
    // n counts the terminator, so 260 admits 259 units. n == 0 is tested first because n - 1 would
    // wrap to a huge limit.
    if (n == 0 || result.size() > n - 1) {
        out.clear();
        return 0;
    }
    out = std::move(result);
    return 1;
}

std::size_t FileNameStart(std::u16string_view path) {
    const std::size_t slash = path.rfind(kSeparator);
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// Index of the extension's dot in path, or npos.
std::size_t ExtensionDot(std::u16string_view path) {
    const std::size_t nameStart = FileNameStart(path);
    // Bounded by the name's start so that a dot in a folder name is not taken: in A.B\C the scan
    // begins at index 4, past the dot at 1. NAME.JPEG has nine units, so its window starts at 4,
    // just on the dot.
    const std::size_t windowStart =
        std::max(nameStart, path.size() >= kExtensionWindow ? path.size() - kExtensionWindow : 0);
    // i stays one above the index tested, so the unsigned countdown can end at 0 without wrapping.
    for (std::size_t i = path.size(); i > windowStart; --i) {
        if (path[i - 1] == u'.')
            return i - 1;
    }
    return std::u16string_view::npos;
}

// The one rule by which a name is put below a folder: a backslash between them unless the folder
// is empty, already ends in one or the name begins with one.
void AppendComponent(std::u16string& path, std::u16string_view name) {
    // An empty name still adds the backslash (A becomes A\), which is why JoinPath tests for an
    // empty name before calling.
    if (!path.empty() && path.back() != kSeparator && (name.empty() || name.front() != kSeparator))
        path += kSeparator;
    path += name;
}

} // namespace

int GetFolderPart(std::u16string_view path, std::u16string& out, std::size_t n) {
    if (path.empty()) {
        out.clear();
        return 0;
    }
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::u16string_view::npos) {
        // The 0 returned next means that path names no folder, even though out holds text.
        Store(out, u".\\", n);
        return 0;
    }
    // The backslash itself is dropped: C:\X.INI gives C: and \X.INI gives an empty out with result
    // 1.
    return Store(out, std::u16string(path.substr(0, slash)), n);
}

int HasFolderPart(std::u16string_view path) {
    return path.find(kSeparator) != std::u16string_view::npos ? 1 : 0;
}

int GetFileName(std::u16string_view path, std::u16string& out, std::size_t n) {
    return Store(out, std::u16string(path.substr(FileNameStart(path))), n);
}

int GetExtension(std::u16string_view path, std::u16string& out, std::size_t n) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::u16string_view::npos) {
        out.clear();
        return 0;
    }
    return Store(out, std::u16string(path.substr(dot + 1)), n);
}

int HasExtension(std::u16string_view path, std::u16string_view ext) {
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::u16string_view::npos)
        return 0;
    return platform::EqualsNoCase(path.substr(dot + 1), ext) ? 1 : 0;
}

int StripExtension(std::u16string_view path, std::u16string& out, std::size_t n) {
    const std::size_t dot = ExtensionDot(path);
    return Store(out, std::u16string(dot == std::u16string_view::npos ? path : path.substr(0, dot)), n);
}

int GetFileTitle(std::u16string_view path, std::u16string& out, std::size_t n) {
    const std::u16string_view name = path.substr(FileNameStart(path));
    const std::size_t dot = ExtensionDot(name);
    return Store(out, std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot)), n);
}

int ChangeExtension(std::u16string_view path, std::u16string_view ext, std::u16string& out, std::size_t n) {
    std::u16string result;
    // The stripped path must fit n by itself before the new extension is added. Work goes on in
    // result because path and ext may both view out.
    if (StripExtension(path, result, n) == 0) {
        out.clear();
        return 0;
    }
    if (!ext.empty() && AppendExtension(n, result, ext) == 0) {
        out.clear();
        return 0;
    }
    out = std::move(result);
    return 1;
}

int AppendExtension(std::size_t n, std::u16string& path, std::u16string_view ext) {
    if (ext.empty())
        return Store(path, std::u16string(path), n);
    std::u16string result = path;
    // INI has no dot, so one is added; .INI brings its own.
    if (ExtensionDot(ext.substr(FileNameStart(ext))) == std::u16string_view::npos)
        result += u'.';
    result += ext;
    return Store(path, std::move(result), n);
}

int AppendPathComponent(std::u16string& path, std::size_t n, std::u16string_view name) {
    std::u16string result = path;
    AppendComponent(result, name);
    return Store(path, std::move(result), n);
}

int JoinPath(std::u16string_view name, std::u16string_view folder, std::u16string& out, std::size_t n) {
    std::u16string result(folder);
    if (!name.empty())
        AppendComponent(result, name);
    return Store(out, std::move(result), n);
}

int GetNameWithParents(std::u16string_view path, std::u16string& out, std::size_t n, int levels) {
    // The text after the (levels + 1)-th backslash counted from the end.
    std::size_t start = 0;
    std::size_t searchEnd = path.size();
    for (int found = 0; found <= std::max(levels, 0); ++found) {
        // After a backslash at index 0 searchEnd is 0, and searchEnd - 1 would wrap and search the
        // whole path again. For A\B\C\D.TXT with levels 1 the passes find 5, then 3, so start is 4
        // and the result C\D.TXT.
        const std::size_t slash =
            searchEnd == 0 ? std::u16string_view::npos : path.rfind(kSeparator, searchEnd - 1);
        if (slash == std::u16string_view::npos) {
            start = 0;
            break;
        }
        start = slash + 1;
        searchEnd = slash;
    }
    return Store(out, std::u16string(path.substr(start)), n);
}

int ResolvePath(std::u16string_view base, std::u16string_view relative, std::u16string& out, std::size_t n) {
    if (relative.empty()) {
        out.clear();
        return 0;
    }
    std::u16string result;
    bool currentFolder = false;
    if (!base.empty()) {
        result = std::u16string(base);
        currentFolder = platform::EqualsNoCase(base, u".\\");
    } else {
        result = u".\\";
        currentFolder = true;
    }

    // No walk is made for a bare name, so even .. is appended as it stands: (C:\GAME, ..) gives
    // C:\GAME\.. here.
    if (relative.find(kSeparator) == std::u16string_view::npos) {
        AppendComponent(result, relative);
        return Store(out, std::move(result), n);
    }
    // Returned before the walk, so any .. in relative stays in the result.
    if (currentFolder || relative.find(u':') != std::u16string_view::npos)
        return Store(out, std::u16string(relative), n);

    // The walk works on a copy of at most 259 units, as a fixed buffer would hold.
    if (relative.size() > kMaxPath - 1) {
        out.clear();
        return 0;
    }
    std::size_t pos = 0;
    for (;;) {
        const std::size_t slash = relative.find(kSeparator, pos);
        if (slash == std::u16string_view::npos) {
            // What follows the last backslash is taken as the name. When relative ends in a
            // backslash it is empty, and the result ends in one too: (C:\A\B, ..\) gives C:\A\.
            AppendComponent(result, relative.substr(pos));
            break;
        }
        const std::u16string_view component = relative.substr(pos, slash - pos);
        if (component == u"..") {
            if (!result.empty() && result.back() == kSeparator)
                result.pop_back();
            // C:\GAME\MODS is cut to C:\GAME. A lone folder name without a colon is cleared, so
            // (A, ..\X) gives X with no backslash in front.
            const std::size_t cut = result.rfind(kSeparator);
            if (cut != std::u16string::npos)
                result.resize(cut);
            else if (result.find(u':') == std::u16string::npos)
                result.clear();
            // else: a drive ("C:") has no parent; ".." stays at its root.
            pos = slash + 1;
            continue;
        }
        if (component == u".") {
            pos = slash + 1;
            continue;
        }
        // Base and earlier steps are dropped: (C:\A, \B\X.INI) gives B\X.INI.
        if (component.empty()) {
            result.clear();
            AppendComponent(result, relative.substr(slash + 1));
            break;
        }
        // The rest goes in whole, so the walk ends at the first real folder name and a later .. is
        // kept.
        AppendComponent(result, relative.substr(pos));
        break;
    }
    return Store(out, std::move(result), n);
}

int ResolveFromCurrentFolder(std::u16string_view relative, std::u16string& out, std::size_t n) {
    std::u16string current;
    // The current directory has its own limit of kMaxPath, whatever n the caller gave for the
    // result.
    if (GetCurrentFolder(current, kMaxPath) == 0) {
        out.clear();
        return 0;
    }
    return ResolvePath(current, relative, out, n);
}

int ResolvePathWithExtension(std::u16string_view base, std::u16string_view relative, std::u16string_view ext,
                             std::u16string& out, std::size_t n) {
    std::u16string result;
    if (relative.empty() || ResolvePath(base, relative, result, n) == 0) {
        out.clear();
        return 0;
    }
    // The extension is a default: X becomes X.INI, while X.DAT stays. A name ending in its dot,
    // such as README., counts as having one and gets nothing.
    if (!ext.empty() && ExtensionDot(result) == std::u16string::npos &&
        AppendExtension(n, result, ext) == 0) {
        out.clear();
        return 0;
    }
    out = std::move(result);
    return 1;
}

} // namespace sv2::files
