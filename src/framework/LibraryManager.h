#pragma once

#include "framework/CursorList.h"
#include "framework/Handles.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace sv2::framework {

class intIInterfaceManagerClass;

// How plug-in libraries are loaded; replaceable so the manager's bookkeeping can be exercised
// without real shared libraries.
class ILibraryLoader {
public:
    virtual ~ILibraryLoader() = default;
    // Loads the library at an internal path; 0 on failure.
    virtual OwnerId Load(std::u16string_view internalPath) = 0;
    virtual void Unload(OwnerId module) = 0;
    // An exported function, null when the library does not export it.
    virtual void* Symbol(OwnerId module, const char* name) = 0;
};

// The plug-in entry points: "InitDLL" right after loading, "ExitDLL" right before unloading.
using InitDllFunction = void (*)(OwnerId module, intIInterfaceManagerClass* registry);
using ExitDllFunction = void (*)();

// Interface of the DLL library manager ("DLL").
class dllILibraryManagerClass {
public:
    virtual ~dllILibraryManagerClass() = default;
    virtual void SetLibraryFolder(std::u16string_view path) = 0;
    virtual std::u16string_view GetLibraryFolder() = 0;
    virtual int LoadPlugin(std::u16string_view name) = 0;
    virtual int FreePlugin(std::u16string_view name) = 0;
    virtual int FreeAllPlugins() = 0;
};

class dllLibraryManagerClass final : public dllILibraryManagerClass {
public:
    dllLibraryManagerClass();
    ~dllLibraryManagerClass() override;
    dllLibraryManagerClass(const dllLibraryManagerClass&) = delete;
    dllLibraryManagerClass& operator=(const dllLibraryManagerClass&) = delete;

    void SetLibraryFolder(std::u16string_view path) override;
    std::u16string_view GetLibraryFolder() override { return m_folder; }
    int LoadPlugin(std::u16string_view name) override;
    int FreePlugin(std::u16string_view name) override;
    int FreeAllPlugins() override;

    // The registry plug-ins are given and asked about pending interfaces (the program's registry
    // unless set otherwise), and the loader used.
    void SetRegistry(intIInterfaceManagerClass* registry) { m_registry = registry; }
    void SetLoader(std::unique_ptr<ILibraryLoader> loader);

    void Start();
    void Stop() { FreeAllPlugins(); }

    [[nodiscard]] int LoadedCount();
    [[nodiscard]] int UseCount(std::u16string_view name);

private:
    struct Library {
        OwnerId module = 0;
        std::u16string name;
        std::atomic<int> useCount{0};
    };

    std::u16string ResolvePath(std::u16string_view name) const;
    void Unload(Library* library);
    void RemoveCurrentRecord();
    void DeferredFree(OwnerId module);

    std::u16string m_folder = u".\\";
    std::u16string m_pathBuffer;
    CursorList<Library> m_libraries; // owns its payloads
    intIInterfaceManagerClass* m_registry = nullptr;
    std::unique_ptr<ILibraryLoader> m_loader;
    std::recursive_mutex m_lock;
};

// The loader that maps internal paths to host paths and uses the system's dynamic linker.
std::unique_ptr<ILibraryLoader> MakeSystemLibraryLoader();

} // namespace sv2::framework
