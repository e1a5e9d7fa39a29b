#pragma once

#include "framework/TextFormat.h"

#include <initializer_list>
#include <string_view>

namespace sv2::framework {

enum class DebugChannel { Log, Trace, Notice, Warning, Error };

// Name of the environment variable that, when it names a file, makes every channel append its
// formatted lines to that file. Without it every channel discards what it is given.
inline constexpr const char* kDebugLogVariable = "SV2_DEBUG_LOG";

// True when the channels currently write somewhere (checked on every call, so a test or a user can
// switch the log on and off while the program runs).
[[nodiscard]] bool DebugOutputEnabled();

// Formats one line and appends it to the log file. A format that fails is logged as the raw format
// text, so a broken call site is still visible in the log.
void WriteDebugLine(DebugChannel channel, int level, std::u16string_view format, FormatArgs args);

namespace detail {
template <typename... A>
void Emit(DebugChannel channel, int level, std::u16string_view format, const A&... args) {
    if (!DebugOutputEnabled())
        return;
    const std::initializer_list<FormatArg> list{FormatArg(args)...};
    WriteDebugLine(channel, level, format, FormatArgs(list.begin(), list.size()));
}
} // namespace detail

// Progress of the debug service itself, with an output level.
template <typename... A> void dbgLog(int level, std::u16string_view format, const A&... args) {
    detail::Emit(DebugChannel::Log, level, format, args...);
}

// Progress of the start-up and shut-down steps.
template <typename... A> void dbgTrace(std::u16string_view format, const A&... args) {
    detail::Emit(DebugChannel::Trace, 0, format, args...);
}

// Notable but normal events.
template <typename... A> void dbgNotice(std::u16string_view format, const A&... args) {
    detail::Emit(DebugChannel::Notice, 0, format, args...);
}

// Failed look-ups and inconsistencies.
template <typename... A> void dbgWarning(std::u16string_view format, const A&... args) {
    detail::Emit(DebugChannel::Warning, 0, format, args...);
}

// Failures.
template <typename... A> void dbgError(std::u16string_view format, const A&... args) {
    detail::Emit(DebugChannel::Error, 0, format, args...);
}

} // namespace sv2::framework
