#pragma once

#include "framework/CursorList.h"
#include "framework/Handles.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sv2::framework {

// Called with an owner when an interface that was marked release pending has been given back, so
// the owner (a plug-in library) can be unloaded then.
using ReleaseCallback = std::function<void(OwnerId owner)>;

// The registry of named service interfaces. Names are compared exactly (case-sensitive).
// Results: 1 success, 0 failure.
class intIInterfaceManagerClass {
public:
    virtual ~intIInterfaceManagerClass() = default;

    // Adds an entry (count 0, not pending). A name already present is refused and left unchanged.
    virtual int RegisterInterface(std::u16string_view name, void* iface, OwnerId owner) = 0;
    // Removes the entry whatever its count.
    virtual int UnregisterInterface(std::u16string_view name) = 0;
    // Stores the entry's interface into *out and counts one reference; on failure *out is untouched.
    virtual int GetInterface(std::u16string_view name, void** out) = 0;
    // Gives one reference back and sets *inout to null. Returns 0 without anything else when *inout
    // is already null; an unknown name leaves *inout as it was.
    virtual int ReleaseInterface(std::u16string_view name, void** inout) = 0;
    // 1 when no interface of owner (never 0, the program's own) holds references: the owner may be
    // unloaded now. 0 when such interfaces exist: they are marked release pending and callback runs
    // once the last of them has been given back.
    virtual int RequestOwnerRelease(OwnerId owner, ReleaseCallback callback) = 0;

    // Typed forms: T must be the exact interface class that was registered (converted to void*).
    template <typename T> int GetInterfaceAs(std::u16string_view name, T*& out) {
        void* p = out;
        const int result = GetInterface(name, &p);
        out = static_cast<T*>(p);
        return result;
    }
    template <typename T> int ReleaseInterfaceAs(std::u16string_view name, T*& inout) {
        void* p = inout;
        const int result = ReleaseInterface(name, &p);
        inout = static_cast<T*>(p);
        return result;
    }
};

// One registered interface.
struct InterfaceEntry {
    std::u16string name;
    void* iface = nullptr;
    OwnerId owner = 0;
    std::atomic<std::int32_t> referenceCount{0};
    std::int32_t releasePending = 0;
};

class intInterfaceManagerClass final : public intIInterfaceManagerClass {
public:
    intInterfaceManagerClass() = default;
    ~intInterfaceManagerClass() override;
    intInterfaceManagerClass(const intInterfaceManagerClass&) = delete;
    intInterfaceManagerClass& operator=(const intInterfaceManagerClass&) = delete;

    int RegisterInterface(std::u16string_view name, void* iface, OwnerId owner) override;
    int UnregisterInterface(std::u16string_view name) override;
    int GetInterface(std::u16string_view name, void** out) override;
    int ReleaseInterface(std::u16string_view name, void** inout) override;
    int RequestOwnerRelease(OwnerId owner, ReleaseCallback callback) override;

    // Empties the list; returns this registry.
    intInterfaceManagerClass* Initialize();
    // Reports entries still referenced, then frees every entry.
    void Shutdown();

    // Inspection (does not move the search cursor).
    [[nodiscard]] int EntryCount() const;
    [[nodiscard]] std::optional<std::int32_t> ReferenceCount(std::u16string_view name) const;
    [[nodiscard]] bool IsReleasePending(std::u16string_view name) const;

private:
    InterfaceEntry* Find(std::u16string_view name);
    const InterfaceEntry* Peek(std::u16string_view name) const;
    void FreeAll();

    mutable std::recursive_mutex m_lock;
    CursorList<InterfaceEntry> m_entries; // owns its payloads: each is freed when its node goes
    ReleaseCallback m_releaseCallback;
};

// The program's registry, one static object for the whole process.
[[nodiscard]] intInterfaceManagerClass& ProgramInterfaceManager();

// Empties the program's registry and returns it.
intInterfaceManagerClass* InitializeInterfaceManager();
void ShutdownInterfaceManager();

} // namespace sv2::framework
