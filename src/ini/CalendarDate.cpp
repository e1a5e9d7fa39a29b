/*
 * Does date arithmetic across the change from Julian to Gregorian leap years. Changes to a date go
 * through NormaliseFrom, which carries months into years and then days into months. Differences
 * use a plain ordinal that ignores the ten dropped days of October 1582, whereas the day number
 * and the weekday take them into account.
 */
#include "ini/CalendarDate.h"

#include "ini/IniSupport.h"

#include <limits>
#include <tuple>

namespace sv2::ini {

namespace {

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 12 gives 0 with
// remainder -1, so the result becomes -1. NormaliseFrom needs this for months below 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

constexpr std::int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Leap years k with 1 <= k < year.
std::int64_t LeapYearsBefore(std::int64_t year) {
    if (year <= 1)
        return 0;
    // Must agree with IsLeapYear. For year 1601, last is 1600: 1581 / 4 gives 395, and the
    // Gregorian counts 388 - 383 add 5, making 400.
    const std::int64_t last = year - 1;
    std::int64_t n = (last < 1581 ? last : 1581) / 4; // every fourth year before the reform
    if (last >= 1582) {
        auto gregorian = [](std::int64_t y) { return y / 4 - y / 100 + y / 400; };
        n += gregorian(last) - gregorian(1581);
    }
    return n;
}

// Days from 1 January of year 0 to the date.
std::int64_t Ordinal(const CalendarDate& d) {
    return 365 * std::int64_t{d.Year} + LeapYearsBefore(d.Year) + d.DayOfYear() - 1;
}

} // namespace

bool CalendarDate::IsLeapYear(std::int32_t year) {
    if (year < 1 || year % 4 != 0)
        return false;
    if (year < 1582)
        return true;
    // So 1500 is a leap year under the earlier rule, 1700 is not, and 1600 is.
    return year % 100 != 0 || year % 400 == 0;
}

std::int32_t CalendarDate::DaysInMonth(std::int32_t year, std::int32_t month) {
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}

void CalendarDate::Set(std::int32_t year, std::int32_t month, std::int32_t day) {
    Year = year;
    Month = month;
    Day = day;
    Normalise();
}

void CalendarDate::Normalise() {
    NormaliseFrom(Year, Month, Day);
}

void CalendarDate::NormaliseFrom(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The year is adjusted first because the next line changes month. Month 14 becomes month 2 of
    // the next year, and month 0 becomes December of the year before.
    year += FloorDiv(month - 1, 12);
    month -= FloorDiv(month - 1, 12) * 12;
    auto length = [&] {
        return DaysInMonth(static_cast<std::int32_t>(year), static_cast<std::int32_t>(month));
    };
    // Borrows the length of the month stepped back to: day 0 of March 2024 becomes 29 February.
    // The month stays within 1..12, so length() is never 0 and both loops end.
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += length();
    }
    while (day > length()) {
        day -= length();
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    Year = static_cast<std::int32_t>(year);
    Month = static_cast<std::int32_t>(month);
    Day = static_cast<std::int32_t>(day);
}

std::int32_t CalendarDate::DayOfYear() const {
    std::int32_t n = 0;
    for (std::int32_t m = 1; m < Month && m <= 12; ++m)
        n += DaysInMonth(Year, m);
    return n + Day;
}

std::int32_t CalendarDate::DayNumber() const {
    // Julian day count with the Gregorian correction from 1583 on and the ten days dropped in
    // October 1582.
    const std::int64_t y = std::int64_t{Year} - 1;
    std::int64_t n = 365 * y + y / 4;
    // The correction is 0 for y = 1583 (3 - 15 + 12) and reaches -1 at y = 1700, the first century
    // year without a leap day.
    if (y > 1582)
        n += y / 400 - y / 100 + 12;
    n += DayOfYear();
    // 4 October 1582 has number 577737. 15 October comes to 577748 and drops to 577738, so the two
    // days are consecutive.
    if (n > 577737)
        n -= 10;
    return static_cast<std::int32_t>(n);
}

std::int32_t CalendarDate::DayOfWeek() const {
    const std::int32_t n = DayNumber();
    // 0 is Sunday: 15 October 1582, number 577738, is divisible by 7 and gives 5, a Friday.
    return n >= 0 ? (n % 7 + 5) % 7 : 0;
}

std::int32_t CalendarDate::DaysSince(const CalendarDate& other) const {
    if (!(*this > other))
        return 0;
    // Subtracts in 64 bits, since dates far apart can exceed the 32-bit result, which is then
    // capped.
    const std::int64_t days = Ordinal(*this) - Ordinal(other);
    return days > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(days);
}

void CalendarDate::AddDays(std::int32_t days) {
    // Day is widened before the addition so that a large count cannot overflow.
    NormaliseFrom(Year, Month, std::int64_t{Day} + days);
}

void CalendarDate::SubtractDays(std::int32_t days) {
    NormaliseFrom(Year, Month, std::int64_t{Day} - days);
}

CalendarDate CalendarDate::PlusDays(std::int32_t days) const {
    CalendarDate d = *this;
    d.AddDays(days);
    return d;
}

CalendarDate CalendarDate::MinusDays(std::int32_t days) const {
    CalendarDate d = *this;
    d.SubtractDays(days);
    return d;
}

bool operator<(const CalendarDate& a, const CalendarDate& b) {
    // Compares the fields as they stand, so the order is chronological only for normalised dates.
    return std::tie(a.Year, a.Month, a.Day) < std::tie(b.Year, b.Month, b.Day);
}

int CalendarDate::WriteTo(int handle) const {
    return support::WriteFieldTriple(handle, Year, Month, Day);
}

int CalendarDate::ReadFrom(int handle) {
    return support::ReadFieldTriple(handle, Year, Month, Day);
}

} // namespace sv2::ini
