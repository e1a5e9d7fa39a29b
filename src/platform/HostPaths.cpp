#include "platform/HostPaths.h"

#include "platform/CaseFolding.h"
#include "platform/TextEncoding.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace sv2::platform {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

struct PrefixState {
    std::mutex mutex;
    bool initialised = false;
    std::optional<std::string> prefix;
};

PrefixState& State() {
    static PrefixState state;
    return state;
}

bool HostExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool HostIsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> DefaultPrefix() {
    if (const char* env = std::getenv("WINEPREFIX"); env != nullptr && *env != '\0')
        return std::string(env);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        std::string candidate = std::string(home) + "/.wine";
        if (HostIsFolder(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> CurrentPrefix() {
    PrefixState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.initialised) {
        state.prefix = DefaultPrefix();
        state.initialised = true;
    }
    return state.prefix;
}

std::string RealPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Splits a host path on '/' into its non-empty components, resolving "." and ".." lexically.
std::vector<std::string> HostComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string_view::npos)
            next = path.size();
        std::string_view part = path.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        pos = next + 1;
    }
    return parts;
}

std::string JoinHost(const std::vector<std::string>& parts) {
    if (parts.empty())
        return "/";
    std::string out;
    for (const std::string& part : parts) {
        out += '/';
        out += part;
    }
    return out;
}

// The host folder a drive letter stands for; empty when the letter is not mapped.
std::string DriveRoot(char16_t letter, const std::optional<std::string>& prefix) {
    const char lower = static_cast<char>(ToLowerChar(letter));
    if (lower == 'z')
        return "/";
    if (!prefix || lower < 'a' || lower > 'y')
        return {};
    std::string entry = *prefix + "/dosdevices/" + lower + ":";
    if (HostExists(entry))
        return entry;
    if (lower == 'c') {
        std::string driveC = *prefix + "/drive_c";
        if (HostIsFolder(driveC))
            return driveC;
    }
    return {};
}

// The entry of folder whose name equals name ignoring case: the one that sorts first in plain
// code-unit order; empty when there is none. The caller has tried the exact name already.
std::string MatchEntryIgnoringCase(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return {};
    const std::u16string wanted = Utf8ToUtf16(name);
    std::string best;
    std::u16string bestWide;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == "..")
            continue;
        std::u16string wide = Utf8ToUtf16(entryName);
        if (!EqualsNoCase(wide, wanted))
            continue;
        if (best.empty() || wide < bestWide) {
            best = std::string(entryName);
            bestWide = std::move(wide);
        }
    }
    return best;
}

void AppendComponent(std::string& host, const std::string& name) {
    if (host.empty() || host.back() != '/')
        host += '/';
    host += name;
}

// root followed by the first count of parts.
std::string JoinBelow(const std::string& root, const std::vector<std::string>& parts, std::size_t count) {
    std::string host = root;
    for (std::size_t i = 0; i < count; ++i)
        AppendComponent(host, parts[i]);
    return host;
}

// Resolves parts below root: each existing component takes its exact name when that exists, else
// its first case-insensitive match; from the first component without any match on, the names stay
// as given.
//
// Most paths exist exactly as written, so the whole path is tried first with one lstat. When it
// exists, every leading part exists exactly as well (the kernel walked through them), which is the
// answer the component-by-component walk gives. Otherwise the longest prefix that exists exactly
// is found by bisection - a prefix exists whenever a longer one does - and only the components
// after it are matched against folder listings.
std::string ResolveBelow(const std::string& root, const std::vector<std::string>& parts) {
    std::string host = JoinBelow(root, parts, parts.size());
    if (parts.empty() || HostExists(host))
        return host;
    // Invariant: the first `known` parts exist exactly (0: only the root, taken as given), the
    // first `missing` parts do not.
    std::size_t known = 0;
    std::size_t missing = parts.size();
    if (missing > 1) {
        if (HostExists(JoinBelow(root, parts, missing - 1)))
            known = missing - 1; // the usual case: a new or absent file in an existing folder
        else
            --missing;
    }
    while (missing - known > 1) {
        const std::size_t mid = known + (missing - known) / 2;
        if (HostExists(JoinBelow(root, parts, mid)))
            known = mid;
        else
            missing = mid;
    }
    host = JoinBelow(root, parts, known);
    bool resolving = true;
    for (std::size_t i = known; i < parts.size(); ++i) {
        std::string name = parts[i];
        if (resolving) {
            // Part `known` is known not to exist exactly; later parts get the exact try first.
            std::string exact = host;
            AppendComponent(exact, parts[i]);
            if (i == known || !HostExists(exact)) {
                std::string match = MatchEntryIgnoringCase(host, parts[i]);
                if (match.empty())
                    resolving = false;
                else
                    name = std::move(match);
            }
        }
        AppendComponent(host, name);
    }
    return host;
}

struct DriveMapping {
    char16_t letter;
    std::vector<std::string> root; // host components of the drive's folder
};

std::vector<DriveMapping> PrefixDrives(const std::optional<std::string>& prefix) {
    std::vector<DriveMapping> drives;
    if (!prefix)
        return drives;
    for (char letter = 'a'; letter <= 'y'; ++letter) {
        const std::string root = DriveRoot(static_cast<char16_t>(letter), prefix);
        if (root.empty())
            continue;
        auto addRoot = [&](const std::string& path) {
            std::vector<std::string> parts = HostComponents(path);
            if (!parts.empty()) // a drive mapped to the host root is Z: already
                drives.push_back({static_cast<char16_t>(u'A' + (letter - 'a')), std::move(parts)});
        };
        addRoot(root);
        const std::string real = RealPath(root);
        if (!real.empty())
            addRoot(real);
    }
    return drives;
}

bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& root) {
    if (root.size() > path.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i) {
        if (path[i] != root[i])
            return false;
    }
    return true;
}

// Calls f with each part of an internal path between separators ('\\' or '/'), empty parts
// included.
template <typename F> void ForEachPart(std::u16string_view path, F&& f) {
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = pos;
        while (next < path.size() && path[next] != u'\\' && path[next] != u'/')
            ++next;
        f(path.substr(pos, next - pos));
        pos = next + 1;
    }
}

} // namespace

void SetWinePrefix(std::optional<std::string> hostFolder) {
    PrefixState& state = State();
    std::lock_guard lock(state.mutex);
    if (hostFolder && hostFolder->empty())
        hostFolder.reset();
    // Keep the prefix without trailing slashes so that joined paths stay tidy.
    while (hostFolder && hostFolder->size() > 1 && hostFolder->back() == '/')
        hostFolder->pop_back();
    state.prefix = std::move(hostFolder);
    state.initialised = true;
}

void UseDefaultWinePrefix() {
    SetWinePrefix(DefaultPrefix());
}

std::optional<std::string> GetWinePrefix() {
    return CurrentPrefix();
}

std::optional<std::string> ToHostPath(std::u16string_view internalPath) {
    if (internalPath.empty())
        return std::nullopt;
    auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    const std::optional<std::string> prefix = CurrentPrefix();

    std::string root;               // host folder the path starts from
    std::vector<std::string> parts; // components below root, lexically resolved
    std::u16string_view rest = internalPath;
    const bool hasDrive = internalPath.size() >= 2 && internalPath[1] == u':' &&
                          ((internalPath[0] >= u'A' && internalPath[0] <= u'Z') ||
                           (internalPath[0] >= u'a' && internalPath[0] <= u'z'));
    if (hasDrive) {
        root = DriveRoot(internalPath[0], prefix);
        if (root.empty())
            return std::nullopt;
        rest = internalPath.substr(2); // "C:name" is taken from the drive's root as well
    } else if (isSeparator(internalPath[0])) {
        if (internalPath.size() >= 2 && isSeparator(internalPath[1]))
            return std::nullopt; // UNC paths have no host meaning
        const std::u16string current = ToInternalPath(HostCurrentFolder());
        root = DriveRoot(current.empty() ? u'Z' : current[0], prefix);
        if (root.empty())
            return std::nullopt;
    } else {
        root = "/";
        parts = HostComponents(HostCurrentFolder());
    }

    ForEachPart(rest, [&](std::u16string_view part) {
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(Utf16ToUtf8(part));
        }
    });

    return ResolveBelow(root, parts);
}

std::optional<std::string> ToLiteralHostPath(std::u16string_view internalPath) {
    if (internalPath.empty())
        return std::nullopt;
    auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    std::string host;
    std::u16string_view rest = internalPath;
    const bool hasDrive = internalPath.size() >= 2 && internalPath[1] == u':' &&
                          ((internalPath[0] >= u'A' && internalPath[0] <= u'Z') ||
                           (internalPath[0] >= u'a' && internalPath[0] <= u'z'));
    if (hasDrive) {
        // Z: needs no prefix: the prefix is looked up (under its lock) only for the other drives.
        const char16_t letter = internalPath[0];
        host = letter == u'z' || letter == u'Z' ? std::string("/") : DriveRoot(letter, CurrentPrefix());
        if (host.empty())
            return std::nullopt;
        rest = internalPath.substr(2);
    } else if (isSeparator(internalPath[0])) {
        return std::nullopt;
    }

    // Below a root, ".." stops at the root; in a relative path the leading ".." parts stay, and
    // the system takes them from the current directory as ToHostPath does lexically (the current
    // directory has no symbolic links in it to make the two differ). The parts are written into
    // the one result as they come (this runs for every file a load opens); ".." cuts the last one
    // kept back off.
    const std::size_t base = host.size();
    host.reserve(base + rest.size() + 1); // enough for ASCII names
    std::vector<std::size_t> kept;        // where each kept part, with its separator, begins
    kept.reserve(16);
    std::size_t leadingUp = 0;
    ForEachPart(rest, [&](std::u16string_view part) {
        if (part == u"..") {
            if (!kept.empty()) {
                host.resize(kept.back());
                kept.pop_back();
            } else if (!hasDrive) {
                ++leadingUp;
            }
        } else if (!part.empty() && part != u".") {
            kept.push_back(host.size());
            if (hasDrive ? host.back() != '/' : host.size() > base)
                host += '/';
            AppendUtf8(host, part);
        }
    });
    if (hasDrive)
        return host;
    std::string up;
    for (std::size_t i = 0; i < leadingUp; ++i)
        up += i == 0 ? ".." : "/..";
    if (!up.empty() && !host.empty())
        up += '/';
    host.insert(0, up);
    return host.empty() ? std::string(".") : host;
}

std::u16string ToInternalPath(std::string_view hostPath) {
    std::string absolute(hostPath);
    if (absolute.empty() || absolute.front() != '/')
        absolute = HostCurrentFolder() + "/" + absolute;
    const std::vector<std::string> parts = HostComponents(absolute);

    const std::vector<DriveMapping> drives = PrefixDrives(CurrentPrefix());
    auto findDrive = [&](const std::vector<std::string>& path) -> const DriveMapping* {
        const DriveMapping* best = nullptr;
        for (const DriveMapping& drive : drives) {
            if (StartsWith(path, drive.root) && (best == nullptr || drive.root.size() > best->root.size()))
                best = &drive;
        }
        return best;
    };

    char16_t letter = u'Z';
    std::vector<std::string> below = parts;
    const DriveMapping* drive = findDrive(parts);
    std::vector<std::string> realParts;
    if (drive == nullptr && !drives.empty()) {
        // The path may reach a drive through a symbolic link of its own.
        const std::string real = RealPath(JoinHost(parts));
        if (!real.empty()) {
            realParts = HostComponents(real);
            drive = findDrive(realParts);
            if (drive != nullptr)
                below = realParts;
        }
    }
    if (drive != nullptr) {
        letter = drive->letter;
        below.erase(below.begin(), below.begin() + static_cast<std::ptrdiff_t>(drive->root.size()));
    }

    std::u16string out;
    out += letter;
    out += u":\\";
    for (std::size_t i = 0; i < below.size(); ++i) {
        if (i > 0)
            out += u'\\';
        out += Utf8ToUtf16(below[i]);
    }
    return out;
}

std::string HostCurrentFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace sv2::platform
