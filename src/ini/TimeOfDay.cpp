/*
 * Holds a clock time and does arithmetic in seconds on it. Set and the add and subtract methods
 * end in Normalise, which brings the fields into range and leaves whole days in DayCarry. Sums are
 * formed in 64 bits and narrowed when stored.
 */
#include "ini/TimeOfDay.h"

#include "ini/IniSupport.h"

#include <cstdint>
#include <limits>
#include <tuple>

namespace sv2::ini {

namespace {

// Rounds down where plain division rounds toward zero: -1 by 60 gives -1, not 0, so the remainder
// becomes 59 rather than -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int32_t Clamp32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

} // namespace

void TimeOfDay::Set(std::int32_t hour, std::int32_t minute, std::int32_t second) {
    Hour = hour;
    Minute = minute;
    Second = second;
    Normalise();
}

void TimeOfDay::Normalise() {
    // Seconds carry into minutes and minutes into hours (borrowing when negative); whole days of
    // hours go to DayCarry. Done with floor division rather than one step at a time.
    std::int64_t s = Second;
    std::int64_t m = Minute + FloorDiv(s, 60);
    s -= FloorDiv(s, 60) * 60;
    std::int64_t h = Hour + FloorDiv(m, 60);
    m -= FloorDiv(m, 60) * 60;
    const std::int64_t days = FloorDiv(h, 24);
    h -= days * 24;
    Second = static_cast<std::int32_t>(s);
    Minute = static_cast<std::int32_t>(m);
    Hour = static_cast<std::int32_t>(h);
    // Overwritten, not added up: normalising a time already in range sets it to 0, so read it
    // before the next change.
    DayCarry = Clamp32(days);
}

void TimeOfDay::AddSeconds(std::int32_t seconds) {
    // 23:59:30 plus 45 makes s 75, so the minute becomes 60 and the second 15; Normalise then
    // gives 00:00:15 with DayCarry 1.
    const std::int64_t s = std::int64_t{Second} + seconds;
    // Whole minutes go straight to the minute so the sum cannot overflow.
    Minute = Clamp32(std::int64_t{Minute} + FloorDiv(s, 60));
    Second = static_cast<std::int32_t>(s - FloorDiv(s, 60) * 60);
    Normalise();
}

void TimeOfDay::SubtractSeconds(std::int32_t seconds) {
    // Subtracting in 64 bits avoids negating seconds, which would overflow for the smallest 32-bit
    // value.
    const std::int64_t s = std::int64_t{Second} - seconds;
    Minute = Clamp32(std::int64_t{Minute} + FloorDiv(s, 60));
    Second = static_cast<std::int32_t>(s - FloorDiv(s, 60) * 60);
    Normalise();
}

TimeOfDay TimeOfDay::PlusSeconds(std::int32_t seconds) const {
    TimeOfDay t = *this;
    t.AddSeconds(seconds);
    return t;
}

TimeOfDay TimeOfDay::MinusSeconds(std::int32_t seconds) const {
    TimeOfDay t = *this;
    t.SubtractSeconds(seconds);
    return t;
}

std::int32_t TimeOfDay::TotalSeconds() const {
    return Clamp32(std::int64_t{Hour} * 3600 + std::int64_t{Minute} * 60 + Second);
}

std::int32_t TimeOfDay::SecondsSince(const TimeOfDay& other) const {
    // Does not wrap past midnight: 00:10:00 since 23:50:00 gives 0.
    return *this > other ? TotalSeconds() - other.TotalSeconds() : 0;
}

bool operator<(const TimeOfDay& a, const TimeOfDay& b) {
    return std::tie(a.Hour, a.Minute, a.Second) < std::tie(b.Hour, b.Minute, b.Second);
}

int TimeOfDay::WriteTo(int handle) const {
    return support::WriteFieldTriple(handle, Hour, Minute, Second);
}

int TimeOfDay::ReadFrom(int handle) {
    // Normalise is not called here, and DayCarry keeps its old value.
    return support::ReadFieldTriple(handle, Hour, Minute, Second);
}

} // namespace sv2::ini
