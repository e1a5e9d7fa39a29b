#pragma once

#include "framework/ServiceLifecycle.h"
#include "ini/IniFile.h"
#include "services/OptionsServiceInterface.h"

#include <cstdint>
#include <memory>

namespace sv2::services {

using ini::IniFile;

// The options service. Used from the main thread only; it has no lock.
class OptionsService final : public IOptionsService, public framework::IServiceLifecycle {
public:
    OptionsService() = default;
    OptionsService(const OptionsService&) = delete;
    OptionsService& operator=(const OptionsService&) = delete;

    IniFile* LoadOptions(std::u16string_view path) override;
    void ReloadOptions() override;
    int AcquireOptions(IniFile** out) override;
    int ReleaseOptions(IniFile** inout) override;
    int ReleaseAndSaveOptions(IniFile** inout) override;
    int SetOptionsReadOnly(int flag) override;

    // Start step: no document, no references, not read-only. Returns 1.
    int StartService() override;
    // Stop step: closes the document.
    void StopService() override;
    void* ServiceInterface() override { return static_cast<void*>(static_cast<IOptionsService*>(this)); }

    [[nodiscard]] int References() const { return m_references; }

private:
    // The checks shared by both release operations; false when there is nothing to give back.
    bool CheckRelease(IniFile** inout);

    std::unique_ptr<IniFile> m_document;
    std::int32_t m_references = 0;
    std::int32_t m_readOnly = 0;
};

// The program's options service.
[[nodiscard]] OptionsService& ProgramOptionsService();

} // namespace sv2::services
