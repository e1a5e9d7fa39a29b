/*
 * Loads plug-in libraries by name, counts their users and unloads them when they are no longer
 * needed. LoadPlugin resolves the name to a path, loads it through the ILibraryLoader, records it
 * and hands the plug-in the interface registry. FreePlugin lowers the use count and, at zero, asks
 * the registry whether the plug-in's interfaces are still referenced; if so, the record stays and
 * the registry calls DeferredFree after the last one is given back. Search and Seek leave the
 * list's cursor on a record, and RemoveCurrentRecord removes whatever the cursor is on.
 */
#include "framework/LibraryManager.h"

#include "framework/DebugChannels.h"
#include "framework/InterfaceManager.h"
#include "platform/HostPaths.h"

#include <dlfcn.h>

namespace sv2::framework {

namespace {

class SystemLibraryLoader final : public ILibraryLoader {
public:
    OwnerId Load(std::u16string_view internalPath) override {
        const std::optional<std::string> host = platform::ToHostPath(internalPath);
        if (!host)
            return 0;
        // RTLD_NOW resolves undefined symbols at load time, so a library that lacks one fails here
        // and not in a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded
        // after it.
        return reinterpret_cast<OwnerId>(dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL));
    }
    void Unload(OwnerId module) override {
        if (module)
            dlclose(reinterpret_cast<void*>(module));
    }
    void* Symbol(OwnerId module, const char* name) override {
        return module ? dlsym(reinterpret_cast<void*>(module), name) : nullptr;
    }
};

// The extension rule of the program's paths: what follows the last "." within the last five
// characters of the file name.
bool HasExtension(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind(u'.');
    return dot != std::u16string_view::npos && file.size() - dot <= 5;
}

} // namespace

std::unique_ptr<ILibraryLoader> MakeSystemLibraryLoader() {
    return std::make_unique<SystemLibraryLoader>();
}

dllLibraryManagerClass::dllLibraryManagerClass() : m_loader(MakeSystemLibraryLoader()) {}

dllLibraryManagerClass::~dllLibraryManagerClass() {
    const std::lock_guard lock(m_lock);
    // Records only; the libraries were unloaded by the stop step (or are left to process exit).
    m_libraries.Seek(0);
    while (Library* library = m_libraries.RemoveCurrent()) {
        const std::unique_ptr<Library> doomed(library);
    }
}

// Module handles belong to the loader that produced them, and Unload uses the one in place at that
// time, so swap loaders only while no library is recorded.
void dllLibraryManagerClass::SetLoader(std::unique_ptr<ILibraryLoader> loader) {
    const std::lock_guard lock(m_lock);
    m_loader = std::move(loader);
}

void dllLibraryManagerClass::Start() {
    const std::lock_guard lock(m_lock);
    m_pathBuffer.clear();
    m_folder = u".\\";
    m_libraries.Seek(0);
    while (Library* library = m_libraries.RemoveCurrent()) {
        const std::unique_ptr<Library> doomed(library);
    }
}

void dllLibraryManagerClass::SetLibraryFolder(std::u16string_view path) {
    const std::lock_guard lock(m_lock);
    m_folder = path.empty() ? std::u16string(u".\\") : std::u16string(path);
}

// With the folder ".\", "snd" becomes ".\snd.DLL" and "snd.dll" becomes ".\snd.dll". "C:\p\snd"
// skips the folder and still gets ".DLL". Only ":" as second character or a leading backslash
// makes a name absolute.
std::u16string dllLibraryManagerClass::ResolvePath(std::u16string_view name) const {
    std::u16string path;
    const bool absolute = (name.size() >= 2 && name[1] == u':') || (!name.empty() && name[0] == u'\\');
    if (!absolute) {
        path = m_folder;
        if (!path.empty() && path.back() != u'\\')
            path.push_back(u'\\');
    }
    path.append(name);
    if (!HasExtension(path))
        path.append(u".DLL");
    return path;
}

int dllLibraryManagerClass::LoadPlugin(std::u16string_view name) {
    const std::lock_guard lock(m_lock);
    // The name is compared as given, before a folder or extension is added: "snd" and "snd.dll"
    // get separate records and counts.
    if (Library* found = m_libraries.Search([name](const Library& l) { return l.name == name; })) {
        found->useCount.fetch_add(1);
        return 1;
    }
    m_pathBuffer = ResolvePath(name);
    const OwnerId module = m_loader ? m_loader->Load(m_pathBuffer) : 0;
    if (!module) {
        dbgError(u"...unable to load DLL library %s!", name);
        return 0;
    }
    auto library = std::make_unique<Library>();
    library->module = module;
    library->name = std::u16string(name);
    Library* raw = library.get();
    m_libraries.Append(library.release());
    if (auto init = reinterpret_cast<InitDllFunction>(m_loader->Symbol(module, "InitDLL")))
        init(module, m_registry);
    raw->useCount.store(1);
    return 1;
}

void dllLibraryManagerClass::Unload(Library* library) {
    // ExitDLL is code inside the library, so it has to run before the loader lets the library go.
    if (auto exit = reinterpret_cast<ExitDllFunction>(m_loader->Symbol(library->module, "ExitDLL")))
        exit();
    m_loader->Unload(library->module);
}

void dllLibraryManagerClass::RemoveCurrentRecord() {
    const std::unique_ptr<Library> doomed(m_libraries.RemoveCurrent());
}

void dllLibraryManagerClass::DeferredFree(OwnerId module) {
    const std::lock_guard lock(m_lock);
    // The registry passes back only the module handle, so the search is by module and not by name.
    Library* library = m_libraries.Search([module](const Library& l) { return l.module == module; });
    if (!library)
        return;
    dbgTrace(u"Freeing Delayed DLL library %s...", library->name);
    Unload(library);
    RemoveCurrentRecord();
}

int dllLibraryManagerClass::FreePlugin(std::u16string_view name) {
    const std::lock_guard lock(m_lock);
    Library* library = m_libraries.Search([name](const Library& l) { return l.name == name; });
    if (!library) {
        dbgWarning(u"...unable to free DLL library %s.", name);
        return 0;
    }
    // fetch_sub returns the old count: after two loads the first call gets 2, leaves 1 and returns
    // success with the library still loaded; the second leaves 0 and goes on.
    const int remaining = library->useCount.fetch_sub(1) - 1;
    if (remaining > 0) {
        dbgNotice(u"...DLL library %s still in use (%d).", name, remaining);
        return 1;
    }
    // The callback holds this, so the manager must still exist whenever the registry may run it.
    // Without a registry nothing can object and the library goes at once.
    const int mayGo = m_registry ? m_registry->RequestOwnerRelease(
                                       library->module, [this](OwnerId module) { DeferredFree(module); })
                                 : 1;
    if (!mayGo) {
        dbgWarning(u"...unable to free DLL library %s.", name);
        return 0;
    }
    Unload(library);
    RemoveCurrentRecord();
    return 1;
}

int dllLibraryManagerClass::FreeAllPlugins() {
    const std::lock_guard lock(m_lock);
    // Walks by index: a removed record's successor moves into its place, a kept one is stepped over.
    int index = 0;
    // Use counts are not consulted here; only interfaces still referenced keep a library loaded.
    while (Library* library = m_libraries.Seek(index)) {
        const int mayGo = m_registry ? m_registry->RequestOwnerRelease(
                                           library->module, [this](OwnerId module) { DeferredFree(module); })
                                     : 1;
        if (mayGo) {
            dbgNotice(u"Freeing DLL library %s.", library->name);
            Unload(library);
            RemoveCurrentRecord();
        } else {
            dbgWarning(u"...unable to free DLL library %s.", library->name);
            ++index;
        }
    }
    return 0;
}

int dllLibraryManagerClass::LoadedCount() {
    const std::lock_guard lock(m_lock);
    return m_libraries.Count();
}

// Gives 0 both for a name that is not loaded and for a library whose last user has gone but whose
// unloading is put off.
int dllLibraryManagerClass::UseCount(std::u16string_view name) {
    const std::lock_guard lock(m_lock);
    for (const Library* l : m_libraries)
        if (l->name == name)
            return l->useCount.load();
    return 0;
}

} // namespace sv2::framework
