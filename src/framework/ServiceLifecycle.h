#pragma once

namespace sv2::files {
class fmgIFileManagerClass;
}

namespace sv2::framework {

// A service that lives in a layer above the framework (the file manager, the options and version
// services) joins the fixed start/stop sequence through this interface, so the framework can run
// the sequence without depending on those layers.
class IServiceLifecycle {
public:
    virtual ~IServiceLifecycle() = default;
    // The service's start step; its result is not examined by the sequence.
    virtual int StartService() = 0;
    // The service's stop step.
    virtual void StopService() = 0;
    // What is registered under the service's tag and handed out by GetInterface: a pointer to the
    // service's interface class, converted to void* (callers convert it back to that same class).
    virtual void* ServiceInterface() = 0;
};

// The services above the framework, handed to StartServices and StopServices.
struct UpperServices {
    IServiceLifecycle* fileManager = nullptr; // "FMG"
    IServiceLifecycle* options = nullptr;     // "OPT"
    IServiceLifecycle* version = nullptr;     // "VER"
};

} // namespace sv2::framework
