#pragma once

#include <string_view>

namespace sv2::ini {
class IniFile;
}

namespace sv2::services {

using ini::IniFile;

// The version service (registry tag "VER"): a shared version document and an update check through
// the optional "WEB" service.
class IVersionService {
public:
    virtual ~IVersionService() = default;
    // Remembers the version file's path.
    virtual void SetVersionFile(std::u16string_view path) = 0;
    // The shared version document (opened on first use, with write-defaults on); each call counts
    // one reference. Null when no path is set.
    virtual IniFile* AcquireVersionFile() = 0;
    // Gives one reference back and saves the document; the last one closes it. The references
    // left.
    virtual int ReleaseVersionFile() = 0;
    virtual void SetVersionCheck(int value) = 0;
    [[nodiscard]] virtual int GetVersionCheck() = 0;
    // Starts asking the update service for the latest version. 1 when "WEB" exists, else 0.
    virtual int StartUpdateCheck(std::u16string_view address, std::u16string_view request) = 0;
    // -1 not known (yet), 0 this release is current, 1 another version is available.
    virtual int PollUpdateCheck() = 0;
    // The version the update service reported last.
    [[nodiscard]] virtual std::u16string_view GetLatestVersionText() = 0;
};

} // namespace sv2::services
