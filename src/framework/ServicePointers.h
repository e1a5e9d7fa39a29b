#pragma once

#include "framework/Handles.h"
#include "framework/ServiceLifecycle.h"

namespace sv2::framework {

class intIInterfaceManagerClass;
class appIApplicationShellClass;
class mtdIThreadManagerClass;
class dllILibraryManagerClass;
class rndIRandomClass;
class dbgIDebugClass;
class memIMemoryManagerClass;

// Program-wide service pointers. They are written only by the start-up and shut-down steps (and
// gMainWindow by the main window when it opens) and read without locking from the user-interface
// thread.
extern intIInterfaceManagerClass* gInterfaceManager; // set at start, never cleared
extern appIApplicationShellClass* gApplicationShell;
extern files::fmgIFileManagerClass* gFileManager;
extern mtdIThreadManagerClass* gThreadManager;
extern dllILibraryManagerClass* gLibraryManager;
extern rndIRandomClass* gRandom;
extern dbgIDebugClass* gDebug;
extern memIMemoryManagerClass* gMemoryManager;
extern InstanceHandle gInstance; // set by the application entry after start-up
extern WindowHandle gMainWindow; // set by the main window when it opens

} // namespace sv2::framework
