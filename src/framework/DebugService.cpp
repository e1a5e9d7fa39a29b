/*
 * Keeps the debug level and the open state of the log file, both read and changed under one lock.
 */
#include "framework/DebugService.h"

namespace sv2::framework {

void dbgDebugClass::SetLevel(std::int32_t level) {
    const std::lock_guard lock(m_lock);
    m_level = level;
}

void dbgDebugClass::Initialize(std::u16string_view /*fileName*/) {
    const std::lock_guard lock(m_lock);
    m_level = 4;
    m_fileName.clear();
    m_logFile = nullptr;
    m_open = false;
}

void dbgDebugClass::Close() {
    const std::lock_guard lock(m_lock);
    if (m_open && m_logFile)
        std::fclose(m_logFile);
    // The destructor calls Close() again after the stop step; with the flag and pointer cleared,
    // that call closes nothing.
    m_logFile = nullptr;
    m_open = false;
}

std::int32_t dbgDebugClass::Level() const {
    const std::lock_guard lock(m_lock);
    return m_level;
}

bool dbgDebugClass::IsOpen() const {
    const std::lock_guard lock(m_lock);
    return m_open;
}

} // namespace sv2::framework
