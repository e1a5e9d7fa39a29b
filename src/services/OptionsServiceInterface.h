#pragma once

#include <string_view>

namespace sv2::ini {
class IniFile;
}

namespace sv2::services {

using ini::IniFile;

// The options service (registry tag "OPT"): one shared options document with reference counting.
class IOptionsService {
public:
    virtual ~IOptionsService() = default;
    // Replaces any document by the file at path (write-defaults unless read-only). The document,
    // or null when it cannot be made.
    virtual IniFile* LoadOptions(std::u16string_view path) = 0;
    // Loads the document's file again.
    virtual void ReloadOptions() = 0;
    // Stores the document into *out and counts one reference; 0 when there is none.
    virtual int AcquireOptions(IniFile** out) = 0;
    // Gives a reference back; *inout becomes null. The references left.
    virtual int ReleaseOptions(IniFile** inout) = 0;
    // Gives a reference back and saves the document (the last reference reloads it); *inout becomes
    // null. The save's result (0 when there was nothing to give back).
    virtual int ReleaseAndSaveOptions(IniFile** inout) = 0;
    // Sets the read-only flag (an open document then stops or starts writing defaults); the
    // previous flag.
    virtual int SetOptionsReadOnly(int flag) = 0;
};

} // namespace sv2::services
