#pragma once

#include <cstdint>

namespace sv2::ini {

// A calendar date: Julian leap years before 1582, Gregorian from then on; years below 1 have no
// leap day. A new date is year 0, month 1, day 1.
struct CalendarDate {
    std::int32_t Year = 0;
    std::int32_t Month = 1;
    std::int32_t Day = 1;

    static bool IsLeapYear(std::int32_t year);
    // Length of a month (1..12) of a year.
    static std::int32_t DaysInMonth(std::int32_t year, std::int32_t month);

    // Sets the fields and normalises.
    void Set(std::int32_t year, std::int32_t month, std::int32_t day);
    // Brings the month into 1..12 (carrying into the year), then the day into the month, carrying
    // whole months forwards or borrowing them backwards.
    void Normalise();
    // Lengths of the months before Month (February 29 days in a leap year) plus Day.
    [[nodiscard]] std::int32_t DayOfYear() const;
    // A running day number (see the implementation for the calendar change).
    [[nodiscard]] std::int32_t DayNumber() const;
    // 0..6 from the day number; 0 for a negative day number.
    [[nodiscard]] std::int32_t DayOfWeek() const;
    // Days from other to this date when this one is later, else 0.
    [[nodiscard]] std::int32_t DaysSince(const CalendarDate& other) const;
    void AddDays(std::int32_t days);
    void SubtractDays(std::int32_t days);
    [[nodiscard]] CalendarDate PlusDays(std::int32_t days) const;
    [[nodiscard]] CalendarDate MinusDays(std::int32_t days) const;

    // Writes / reads Year, Month, Day as three 32-bit values to / from a file of the file manager;
    // 1 only when all 12 bytes were transferred.
    int WriteTo(int handle) const;
    int ReadFrom(int handle);

private:
    void NormaliseFrom(std::int64_t year, std::int64_t month, std::int64_t day);

public:
    friend bool operator==(const CalendarDate& a, const CalendarDate& b) {
        return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
    }
    friend bool operator<(const CalendarDate& a, const CalendarDate& b);
    friend bool operator<=(const CalendarDate& a, const CalendarDate& b) { return !(b < a); }
    friend bool operator>(const CalendarDate& a, const CalendarDate& b) { return b < a; }
    friend bool operator>=(const CalendarDate& a, const CalendarDate& b) { return !(a < b); }
};

} // namespace sv2::ini
