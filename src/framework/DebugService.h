#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace sv2::framework {

// Interface of the debug service ("DBG"). Only the level setter does anything; the other
// operations are kept so the interface has its full shape.
class dbgIDebugClass {
public:
    virtual ~dbgIDebugClass() = default;
    virtual void DebugOperation1() = 0;
    virtual void DebugOperation2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) = 0;
    virtual void DebugOperation3(std::int32_t a, std::int32_t b, std::int32_t c) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    virtual void DebugOperation5(std::int32_t a) = 0;
};

// The debug service. It never opens a log file of its own: the diagnostic channels decide where
// their text goes (see DebugChannels.h).
class dbgDebugClass final : public dbgIDebugClass {
public:
    dbgDebugClass() = default;
    ~dbgDebugClass() override { Close(); }
    dbgDebugClass(const dbgDebugClass&) = delete;
    dbgDebugClass& operator=(const dbgDebugClass&) = delete;

    void DebugOperation1() override {}
    void DebugOperation2(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DebugOperation3(std::int32_t, std::int32_t, std::int32_t) override {}
    void SetLevel(std::int32_t level) override;
    void DebugOperation5(std::int32_t) override {}

    // Start step: level 4, no file. The name given is not kept.
    void Initialize(std::u16string_view fileName);
    // Stop step: closes the log file when one is open.
    void Close();

    [[nodiscard]] std::int32_t Level() const;
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] const std::u16string& FileName() const { return m_fileName; }

private:
    bool m_open = false;
    std::FILE* m_logFile = nullptr;
    std::u16string m_fileName;
    std::int32_t m_level = 0;
    mutable std::recursive_mutex m_lock;
};

} // namespace sv2::framework
