#pragma once

#include "framework/ServiceLifecycle.h"
#include "ini/IniFile.h"
#include "services/VersionServiceInterface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sv2::services {

using ini::IniFile;

class IUpdateService;

// The version service. Used from the main thread only; it has no lock.
class VersionService final : public IVersionService, public framework::IServiceLifecycle {
public:
    VersionService() = default;
    VersionService(const VersionService&) = delete;
    VersionService& operator=(const VersionService&) = delete;

    void SetVersionFile(std::u16string_view path) override;
    IniFile* AcquireVersionFile() override;
    int ReleaseVersionFile() override;
    void SetVersionCheck(int value) override { m_versionCheck = value; }
    int GetVersionCheck() override { return m_versionCheck; }
    int StartUpdateCheck(std::u16string_view address, std::u16string_view request) override;
    int PollUpdateCheck() override;
    std::u16string_view GetLatestVersionText() override;

    // Start step: every field to its initial value. Returns 1.
    int StartService() override;
    // Stop step: forgets the requests and texts, closes the document.
    void StopService() override;
    void* ServiceInterface() override { return static_cast<void*>(static_cast<IVersionService*>(this)); }

    [[nodiscard]] int References() const { return m_references; }

private:
    void StartRequests(IUpdateService& web);

    static constexpr int kResponseBytes = 2048;
    static constexpr int kLatestUnits = 24;

    std::u16string m_fileName;
    std::unique_ptr<IniFile> m_document;
    std::int32_t m_references = 0;
    std::int32_t m_versionCheck = 1;
    std::int32_t m_firstRequest = -1;
    std::int32_t m_secondRequest = -1;
    std::int32_t m_updateResult = -1;
    char16_t m_response[kResponseBytes / 2] = {};
    char16_t m_latest[kLatestUnits] = {};
    std::u16string m_requestText1;
    std::u16string m_requestText2;
};

// The program's version service.
[[nodiscard]] VersionService& ProgramVersionService();

} // namespace sv2::services
