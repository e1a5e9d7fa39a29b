#pragma once

#include <cstdint>

namespace sv2::framework {

// Opaque handles of the windowing layer. The framework only stores and passes them on; the toolkit
// decides what they point at (its top-level widget, its application object).
using WindowHandle = void*;
using InstanceHandle = void*;

// The module that registered an interface: 0 for the program's own services, the library handle
// of a plug-in otherwise.
using OwnerId = std::uintptr_t;

} // namespace sv2::framework
