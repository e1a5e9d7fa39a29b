/*
 * Brings the services up in a fixed order and takes them down again, with the registry as the
 * meeting point. Each service is started first and registered under its tag afterwards; once the
 * last one is in, AcquireModuleServices looks some of them up again to fill the global pointers.
 * StopServices gives those references back before it stops the services behind them. Debug and
 * memory frame the sequence, since both run before the registry exists and outlast it.
 */
#include "framework/ServiceStartup.h"

#include "framework/ApplicationShell.h"
#include "framework/ClockService.h"
#include "framework/DebugChannels.h"
#include "framework/DebugService.h"
#include "framework/InterfaceManager.h"
#include "framework/LibraryManager.h"
#include "framework/MemoryManager.h"
#include "framework/RandomService.h"
#include "framework/ServicePointers.h"
#include "framework/ThreadManager.h"

#include <string>

namespace sv2::framework {

namespace {

// The framework's own services: static objects that live for the whole process. Construction
// only prepares them; StartServices and StopServices run their start and stop steps.
struct FrameworkServices {
    dbgDebugClass debug;
    memMemoryManagerClass memory;
    dllLibraryManagerClass libraries;
    mtdThreadManagerClass threads;
    rndRandomClass random;
    clkClockClass clock;
    appApplicationShellClass shell;
};

FrameworkServices& Services() {
    // Built on the first call. Members are destroyed in reverse order, so debug, declared first,
    // goes last.
    static FrameworkServices services;
    return services;
}

// At most 63 and 23 characters.
constexpr std::u16string_view kNoticeText = u"Sky Vane 2 Weapons Editor, service framework";
constexpr std::u16string_view kReleaseLabelText = u"2.0.0";
// An edited text that outgrows its limit stops the build; the present ones have 44 and 5
// characters.
static_assert(kNoticeText.size() <= 63 && kReleaseLabelText.size() <= 23);

std::u16string gModuleNotice;
std::u16string gModuleReleaseLabel;

// Registered pointers are the interface class converted to void*; takers convert back to it.
template <typename Interface> void* AsRegistered(Interface* service) {
    // Callers name Interface explicitly, so a derived pointer is converted to its interface class
    // before it becomes void*. Deducing the concrete class instead could store an address that
    // does not match the cast back.
    return static_cast<void*>(service);
}

void StartUpper(intIInterfaceManagerClass& registry, IServiceLifecycle* service, std::u16string_view tag) {
    if (!service)
        return;
    // Started before it is registered, so the registry never hands out a service whose start step
    // has not run.
    service->StartService();
    registry.RegisterInterface(tag, service->ServiceInterface(), 0);
}

void StopUpper(intIInterfaceManagerClass& registry, IServiceLifecycle* service, std::u16string_view tag) {
    if (!service)
        return;
    service->StopService();
    registry.UnregisterInterface(tag);
}

} // namespace

appApplicationShellClass& ProgramApplicationShell() {
    return Services().shell;
}

std::u16string_view ModuleNotice() {
    return gModuleNotice;
}
std::u16string_view ModuleReleaseLabel() {
    return gModuleReleaseLabel;
}

void AcquireModuleServices(appIApplicationShellClass* shell) {
    intIInterfaceManagerClass* registry = gInterfaceManager;
    if (registry) {
        registry->GetInterfaceAs(u"DLL", gLibraryManager);
        registry->GetInterfaceAs(u"MTD", gThreadManager);
        // GetInterface writes through a void**, so a local carries the pointer. It begins with the
        // current value, which leaves gFileManager unchanged if the call stores nothing.
        void* fileManager = gFileManager;
        registry->GetInterface(u"FMG", &fileManager);
        gFileManager = static_cast<files::fmgIFileManagerClass*>(fileManager);
        registry->GetInterfaceAs(u"RND", gRandom);
    }
    gApplicationShell = shell;
    gModuleNotice = std::u16string(kNoticeText);
    gModuleReleaseLabel = std::u16string(kReleaseLabelText);
}

// Undoes AcquireModuleServices. The references go back in reverse order of taking: RND, FMG, MTD,
// DLL.
void ReleaseModuleServices() {
    gModuleNotice.clear();
    gModuleReleaseLabel.clear();
    gApplicationShell = nullptr;
    intIInterfaceManagerClass* registry = gInterfaceManager;
    if (!registry)
        return;
    registry->ReleaseInterfaceAs(u"RND", gRandom);
    void* fileManager = gFileManager;
    registry->ReleaseInterface(u"FMG", &fileManager);
    gFileManager = static_cast<files::fmgIFileManagerClass*>(fileManager);
    registry->ReleaseInterfaceAs(u"MTD", gThreadManager);
    // Must come before the DLL reference is released, because the call goes through that pointer.
    if (gLibraryManager)
        gLibraryManager->FreeAllPlugins();
    registry->ReleaseInterfaceAs(u"DLL", gLibraryManager);
}

int StartServices(const UpperServices& upper) {
    FrameworkServices& s = Services();

    s.debug.Initialize(u"debug.out");
    gDebug = &s.debug;
    dbgLog(1, u"Debug System initialized...");

    s.memory.Start();
    gMemoryManager = &s.memory;

    intInterfaceManagerClass* registry = InitializeInterfaceManager();
    gInterfaceManager = registry;
    // At this point only debug and memory are running and no service has been registered.
    if (!registry) {
        dbgError(u"Unable to Initialize Interface Manager!");
        return 0;
    }

    registry->RegisterInterface(u"DBG", AsRegistered<dbgIDebugClass>(&s.debug), 0);
    dbgLog(1, u"Debug System interface registered...");

    registry->RegisterInterface(u"MEM", AsRegistered<memIMemoryManagerClass>(&s.memory), 0);
    dbgTrace(u"Memory Manager interface registered...");

    // The library manager is given the registry before its start step runs.
    s.libraries.SetRegistry(registry);
    s.libraries.Start();
    registry->RegisterInterface(u"DLL", AsRegistered<dllILibraryManagerClass>(&s.libraries), 0);
    dbgTrace(u"DLL Library Manager initialized...");

    s.threads.Start();
    registry->RegisterInterface(u"MTD", AsRegistered<mtdIThreadManagerClass>(&s.threads), 0);
    dbgTrace(u"ThreadManager initialized...");

    if (upper.fileManager) {
        StartUpper(*registry, upper.fileManager, u"FMG");
        dbgTrace(u"FileManager initialized...");
    }

    s.random.Start();
    registry->RegisterInterface(u"RND", AsRegistered<rndIRandomClass>(&s.random), 0);

    s.clock.Start();
    registry->RegisterInterface(u"CLK", AsRegistered<clkIClockClass>(&s.clock), 0);

    StartUpper(*registry, upper.options, u"OPT");
    StartUpper(*registry, upper.version, u"VER");

    s.shell.Start();
    registry->RegisterInterface(u"APP", AsRegistered<appIApplicationShellClass>(&s.shell), 0);
    // Comes last because it looks up DLL, MTD, FMG and RND, which must be registered by then.
    AcquireModuleServices(&s.shell);
    return 1;
}

void StopServices(const UpperServices& upper) {
    FrameworkServices& s = Services();
    intIInterfaceManagerClass& registry = ProgramInterfaceManager();

    s.shell.DetachMainWindow();
    // Runs while the services are still registered and running, so each reference is returned to a
    // live service.
    ReleaseModuleServices();
    s.shell.Stop();
    registry.UnregisterInterface(u"APP");

    StopUpper(registry, upper.version, u"VER");
    StopUpper(registry, upper.options, u"OPT");

    s.clock.Stop();
    registry.UnregisterInterface(u"CLK");

    s.random.Stop();
    registry.UnregisterInterface(u"RND");

    if (upper.fileManager) {
        dbgTrace(u"FileManager deinitialized...");
        StopUpper(registry, upper.fileManager, u"FMG");
    }

    dbgTrace(u"ThreadManager deinitialized...");
    s.threads.Stop();
    registry.UnregisterInterface(u"MTD");

    dbgTrace(u"DLL Library Manager deinitialized...");
    s.libraries.Stop();
    registry.UnregisterInterface(u"DLL");

    registry.UnregisterInterface(u"MEM");
    dbgTrace(u"Memory Manager interface unregistered...");

    registry.UnregisterInterface(u"DBG");
    dbgLog(1, u"Debug System interface unregistered...");

    ShutdownInterfaceManager();

    // Frees the blocks still allocated, so it waits until the other services and the registry are
    // done.
    s.memory.Stop();
    gMemoryManager = nullptr;

    // Logged before Close, while the debug service is still open.
    dbgLog(1, u"Debug System deinitialized...");
    s.debug.Close();
    gDebug = nullptr;
}

} // namespace sv2::framework
