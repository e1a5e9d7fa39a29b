#pragma once

#include <cstdint>

namespace sv2::ini {

// A time of day. Normalisation brings Second and Minute into 0..59 and Hour into 0..23, counting
// the whole days carried out of (or borrowed into) the hour in DayCarry.
struct TimeOfDay {
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;
    std::int32_t DayCarry = 0;

    // Sets the three fields and normalises.
    void Set(std::int32_t hour, std::int32_t minute, std::int32_t second);
    // DayCarry starts at 0 on each normalisation.
    void Normalise();
    void AddSeconds(std::int32_t seconds);
    void SubtractSeconds(std::int32_t seconds);
    [[nodiscard]] TimeOfDay PlusSeconds(std::int32_t seconds) const;
    [[nodiscard]] TimeOfDay MinusSeconds(std::int32_t seconds) const;
    // Hour * 3600 + Minute * 60 + Second.
    [[nodiscard]] std::int32_t TotalSeconds() const;
    // Seconds from other to this time when this one is later, else 0.
    [[nodiscard]] std::int32_t SecondsSince(const TimeOfDay& other) const;

    // Writes / reads Hour, Minute, Second as three 32-bit values to / from a file of the file
    // manager; 1 only when all 12 bytes were transferred.
    int WriteTo(int handle) const;
    int ReadFrom(int handle);

    // Compared by (hour, minute, second).
    friend bool operator==(const TimeOfDay& a, const TimeOfDay& b) {
        return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second;
    }
    friend bool operator<(const TimeOfDay& a, const TimeOfDay& b);
    friend bool operator<=(const TimeOfDay& a, const TimeOfDay& b) { return !(b < a); }
    friend bool operator>(const TimeOfDay& a, const TimeOfDay& b) { return b < a; }
    friend bool operator>=(const TimeOfDay& a, const TimeOfDay& b) { return !(a < b); }
};

} // namespace sv2::ini
