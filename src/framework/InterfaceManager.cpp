/*
 * Keeps a list of named interface pointers, each with a reference count and the owner that
 * registered it. GetInterface and ReleaseInterface move the count up and down; RequestOwnerRelease
 * marks an owner's interfaces that are still in use, and the release that gives back the last of
 * them runs the stored callback. Public methods hold the recursive lock throughout, callback
 * included, so the callback can call into the registry again on the same thread. Lookups for a
 * change go through Find, which moves the list's cursor; the inspection methods use Peek, which
 * does not.
 */
#include "framework/InterfaceManager.h"

#include "framework/DebugChannels.h"

namespace sv2::framework {

intInterfaceManagerClass& ProgramInterfaceManager() {
    static intInterfaceManagerClass registry;
    return registry;
}

intInterfaceManagerClass::~intInterfaceManagerClass() {
    const std::lock_guard lock(m_lock);
    FreeAll();
}

// The caller holds the lock. Entries are freed without looking at their counts, so interface
// pointers handed out earlier no longer have an entry to be released through.
void intInterfaceManagerClass::FreeAll() {
    m_entries.Seek(0);
    while (InterfaceEntry* entry = m_entries.RemoveCurrent()) {
        const std::unique_ptr<InterfaceEntry> doomed(entry);
    }
    m_entries.Clear();
}

// Leaves the cursor on the entry found, which UnregisterInterface needs for its RemoveCurrent().
// An empty name counts as not found.
InterfaceEntry* intInterfaceManagerClass::Find(std::u16string_view name) {
    if (name.empty() || m_entries.Empty()) {
        m_entries.Seek(-1);
        return nullptr;
    }
    return m_entries.Search([name](const InterfaceEntry& e) { return e.name == name; });
}

const InterfaceEntry* intInterfaceManagerClass::Peek(std::u16string_view name) const {
    for (const InterfaceEntry* e : m_entries)
        if (e->name == name)
            return e;
    return nullptr;
}

int intInterfaceManagerClass::RegisterInterface(std::u16string_view name, void* iface, OwnerId owner) {
    const std::lock_guard lock(m_lock);
    if (Find(name)) {
        dbgWarning(u"Interface %s already registered.", name);
        return 0;
    }
    auto entry = std::make_unique<InterfaceEntry>();
    entry->name = std::u16string(name);
    entry->iface = iface;
    entry->owner = owner;
    m_entries.Append(entry.release());
    return 1;
}

int intInterfaceManagerClass::UnregisterInterface(std::u16string_view name) {
    const std::lock_guard lock(m_lock);
    InterfaceEntry* entry = Find(name);
    if (!entry) {
        dbgWarning(u"Unable to unregister Interface %s.", name);
        return 0;
    }
    const std::int32_t count = entry->referenceCount.load();
    if (count != 0)
        dbgWarning(u"Register count for Interface %s is non-zero (%d)!", name, count);
    // The entry owns the name the caller may have passed in; report before freeing.
    dbgNotice(u"Interface %s successfully unregistered.", name);
    std::unique_ptr<InterfaceEntry> doomed(m_entries.RemoveCurrent());
    return 1;
}

int intInterfaceManagerClass::GetInterface(std::u16string_view name, void** out) {
    const std::lock_guard lock(m_lock);
    InterfaceEntry* entry = Find(name);
    // A pending entry is refused so that its count can only fall and new users do not put off the
    // owner's release.
    if (!entry || entry->releasePending || !out) {
        dbgWarning(u"Unable to get Interface %s!", name);
        return 0;
    }
    entry->referenceCount.fetch_add(1);
    *out = entry->iface;
    return 1;
}

int intInterfaceManagerClass::ReleaseInterface(std::u16string_view name, void** inout) {
    const std::lock_guard lock(m_lock);
    if (!inout || !*inout)
        return 0;
    InterfaceEntry* entry = Find(name);
    if (!entry) {
        dbgError(u"Unable to release Interface %s!", name);
        return 0;
    }
    entry->referenceCount.fetch_sub(1);
    *inout = nullptr;
    if (entry->releasePending && m_releaseCallback) {
        // The owner may go only when none of its interfaces is referenced any more; otherwise the
        // library would be unloaded under a caller still holding one of its interfaces.
        bool stillReferenced = false;
        // Take two interfaces of one owner with a count of 1 each: the first release still finds
        // the other at 1 and waits, the second finds none and runs the callback.
        for (const InterfaceEntry* e : m_entries)
            if (e->owner == entry->owner && e->referenceCount.load() > 0)
                stillReferenced = true;
        if (!stillReferenced) {
            // The copy keeps the function alive if m_releaseCallback is replaced during the call.
            // The callback may also lead to this entry being unregistered and freed, so entry must
            // not be used after it.
            const ReleaseCallback callback = m_releaseCallback;
            callback(entry->owner);
        }
    }
    return 1;
}

int intInterfaceManagerClass::RequestOwnerRelease(OwnerId owner, ReleaseCallback callback) {
    const std::lock_guard lock(m_lock);
    if (owner == 0)
        return 1;
    bool marked = false;
    for (InterfaceEntry* e : m_entries) {
        if (e->owner == owner && e->referenceCount.load() > 0) {
            e->releasePending = 1;
            marked = true;
        }
    }
    if (!marked)
        return 1;
    // One callback serves all owners: the latest request replaces it, and its argument tells it
    // which owner is meant.
    m_releaseCallback = std::move(callback);
    return 0;
}

intInterfaceManagerClass* intInterfaceManagerClass::Initialize() {
    const std::lock_guard lock(m_lock);
    FreeAll();
    dbgTrace(u"Interface Manager initialized...");
    return this;
}

void intInterfaceManagerClass::Shutdown() {
    const std::lock_guard lock(m_lock);
    // The report has to come first, because FreeAll() destroys the names and counts it prints.
    for (const InterfaceEntry* e : m_entries) {
        const std::int32_t count = e->referenceCount.load();
        if (count > 0)
            dbgWarning(u"...Interface %s has reference count of %d.", e->name, count);
    }
    FreeAll();
    dbgTrace(u"Interface Manager deinitialized...");
}

int intInterfaceManagerClass::EntryCount() const {
    const std::lock_guard lock(m_lock);
    return m_entries.Count();
}

std::optional<std::int32_t> intInterfaceManagerClass::ReferenceCount(std::u16string_view name) const {
    const std::lock_guard lock(m_lock);
    const InterfaceEntry* e = Peek(name);
    if (!e)
        return std::nullopt;
    return e->referenceCount.load();
}

bool intInterfaceManagerClass::IsReleasePending(std::u16string_view name) const {
    const std::lock_guard lock(m_lock);
    const InterfaceEntry* e = Peek(name);
    return e && e->releasePending != 0;
}

intInterfaceManagerClass* InitializeInterfaceManager() {
    return ProgramInterfaceManager().Initialize();
}

void ShutdownInterfaceManager() {
    ProgramInterfaceManager().Shutdown();
}

} // namespace sv2::framework
