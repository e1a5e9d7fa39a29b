/*
 * Defines the program-wide service pointers, which begin as null, so code that can run before
 * StartServices has filled them must test them before use.
 */
#include "framework/ServicePointers.h"

namespace sv2::framework {

intIInterfaceManagerClass* gInterfaceManager = nullptr;
appIApplicationShellClass* gApplicationShell = nullptr;
files::fmgIFileManagerClass* gFileManager = nullptr;
mtdIThreadManagerClass* gThreadManager = nullptr;
dllILibraryManagerClass* gLibraryManager = nullptr;
rndIRandomClass* gRandom = nullptr;
dbgIDebugClass* gDebug = nullptr;
memIMemoryManagerClass* gMemoryManager = nullptr;
InstanceHandle gInstance = nullptr;
WindowHandle gMainWindow = nullptr;

} // namespace sv2::framework
