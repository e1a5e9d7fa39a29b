#pragma once

#include "framework/ServiceLifecycle.h"

#include <string_view>

namespace sv2::framework {

class appIApplicationShellClass;
class appApplicationShellClass;

// Starts the debug service, the memory manager and the registry, then starts and registers every
// service in its fixed order ("DBG", "MEM", "DLL", "MTD", "FMG", "RND", "CLK", "OPT", "VER", "APP")
// and takes the program-wide references. Services above the framework take part through upper; a
// null entry skips that service's step. Returns 1 (0 only when the registry could not be set up).
int StartServices(const UpperServices& upper);
// Stops and unregisters everything in the exact reverse order.
void StopServices(const UpperServices& upper);

// The program's side of the registry: takes the references behind gLibraryManager,
// gThreadManager, gFileManager and gRandom, points gApplicationShell at shell and builds the
// module's notice and release label; and gives it all back.
void AcquireModuleServices(appIApplicationShellClass* shell);
void ReleaseModuleServices();

// The two texts AcquireModuleServices builds (empty outside the start/stop bracket). The version
// service compares the release label with the version an update service reports.
[[nodiscard]] std::u16string_view ModuleNotice();
[[nodiscard]] std::u16string_view ModuleReleaseLabel();

// The program's shell object (what gApplicationShell points at between start and stop).
[[nodiscard]] appApplicationShellClass& ProgramApplicationShell();

} // namespace sv2::framework
