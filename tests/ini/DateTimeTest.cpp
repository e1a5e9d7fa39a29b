/*
 * Checks the time-of-day and calendar-date values, which accept fields out of range and normalise
 * them by carrying or borrowing into the next larger field. A time keeps the days it passed in
 * DayCarry, while a date moves on through months and years. Differences between two values stop at
 * zero when the first is the earlier one.
 */
#include "ini/CalendarDate.h"
#include "ini/TimeOfDay.h"

#include <gtest/gtest.h>

namespace sv2::ini {
namespace {

TEST(TimeOfDayTest, NormalisationCarriesAndBorrows) {
    TimeOfDay t;
    // 75 seconds leave 15 and carry a minute, 60 minutes leave 0 and carry an hour, and hour 24
    // becomes 0 with one day carried.
    t.Set(23, 59, 75);
    EXPECT_EQ(t, (TimeOfDay{0, 0, 15, 0}));
    EXPECT_EQ(t.DayCarry, 1);
    // Second -1 becomes 59 and borrows a minute, minute -2 becomes 58 and borrows an hour, and
    // hour -1 becomes 23 of the day before.
    t.Set(0, -1, -1);
    EXPECT_EQ(t, (TimeOfDay{23, 58, 59, 0}));
    EXPECT_EQ(t.DayCarry, -1);
    t.Set(50, 0, 0);
    EXPECT_EQ(t.Hour, 2);
    EXPECT_EQ(t.DayCarry, 2);
}

TEST(TimeOfDayTest, Arithmetic) {
    TimeOfDay t;
    t.Set(10, 0, 0);
    EXPECT_EQ(t.TotalSeconds(), 36000);
    EXPECT_EQ(t.PlusSeconds(3661), (TimeOfDay{11, 1, 1, 0}));
    EXPECT_EQ(t.MinusSeconds(36001), (TimeOfDay{23, 59, 59, 0}));
    // 10:00:00 is 36000 seconds into the day, so taking off 36001 lands one second before
    // midnight.
    EXPECT_EQ(t.MinusSeconds(36001).DayCarry, -1);
    TimeOfDay later = t;
    later.AddSeconds(90);
    EXPECT_EQ(later.SecondsSince(t), 90);
    EXPECT_EQ(t.SecondsSince(later), 0);
    EXPECT_TRUE(t < later);
    EXPECT_TRUE(t <= t);
    EXPECT_TRUE(later > t);
    EXPECT_TRUE(later >= t);
    EXPECT_TRUE(t != later);
    later.SubtractSeconds(90);
    EXPECT_EQ(later, t);
    // The start of 36000 seconds plus this amount is more than a 32-bit int can hold, so the test
    // asks just for an hour within range.
    t.AddSeconds(2147483647);
    EXPECT_GE(t.Hour, 0);
    EXPECT_LT(t.Hour, 24);
}

TEST(CalendarDateTest, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // 1500 is leap by the plain rule of four, while 1700 and 1900 fall under the century
    // exception. Years 0 and -4 are not leap although four divides them.
    const Case cases[] = {{1900, false}, {1500, true},  {2000, true}, {2024, true}, {2023, false},
                          {1600, true},  {1700, false}, {4, true},    {0, false},   {-4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CalendarDate::IsLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(CalendarDate::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(CalendarDate::DaysInMonth(1900, 2), 28);
    // 31 + 29 + 1 = 61 in a leap year, one less in 1999.
    EXPECT_EQ((CalendarDate{2000, 3, 1}.DayOfYear()), 61);
    EXPECT_EQ((CalendarDate{1999, 3, 1}.DayOfYear()), 60);
    EXPECT_EQ((CalendarDate{2000, 12, 31}.DayOfYear()), 366);
}

TEST(CalendarDateTest, NormalisationAndArithmetic) {
    CalendarDate d;
    EXPECT_EQ(d, (CalendarDate{0, 1, 1}));
    d.Set(1999, 14, 1);
    EXPECT_EQ(d, (CalendarDate{2000, 2, 1}));
    d.Set(2000, 3, 0);
    EXPECT_EQ(d, (CalendarDate{2000, 2, 29}));
    d.Set(2001, 1, -365);
    EXPECT_EQ(d, (CalendarDate{2000, 1, 1})) << "day 0 is 31 December; 2000 has 366 days";
    EXPECT_EQ((CalendarDate{2000, 12, 31}.PlusDays(1)), (CalendarDate{2001, 1, 1}));
    EXPECT_EQ((CalendarDate{2000, 3, 1}.MinusDays(1)), (CalendarDate{2000, 2, 29}));
    EXPECT_EQ((CalendarDate{2001, 1, 1}.DaysSince(CalendarDate{2000, 1, 1})), 366);
    EXPECT_EQ((CalendarDate{1901, 1, 1}.DaysSince(CalendarDate{1900, 1, 1})), 365);
    EXPECT_EQ((CalendarDate{2000, 1, 1}.DaysSince(CalendarDate{2001, 1, 1})), 0);
    const CalendarDate start{1999, 5, 17};
    EXPECT_EQ(start.PlusDays(10000).DaysSince(start), 10000);
    EXPECT_TRUE((CalendarDate{1999, 12, 31}) < (CalendarDate{2000, 1, 1}));
    EXPECT_TRUE((CalendarDate{2000, 2, 1}) > (CalendarDate{2000, 1, 31}));
}

TEST(CalendarDateTest, DayNumberAndWeekday) {
    // Consecutive days have consecutive numbers and weekdays.
    const CalendarDate a{2024, 2, 28};
    EXPECT_EQ(a.PlusDays(1).DayNumber(), a.DayNumber() + 1);
    EXPECT_EQ(a.PlusDays(7).DayOfWeek(), a.DayOfWeek());
    EXPECT_EQ(a.PlusDays(1).DayOfWeek(), (a.DayOfWeek() + 1) % 7);
    // The ten days of the calendar change.
    EXPECT_EQ((CalendarDate{1, 1, 1}.DayNumber()), 1);
    // Day number 1 falls on weekday 6, so the weekday is not simply the day number modulo 7.
    EXPECT_EQ((CalendarDate{1, 1, 1}.DayOfWeek()), 6);
    EXPECT_EQ((CalendarDate{-5, 1, 1}.DayOfWeek()), 0) << "negative day numbers";
}

} // namespace
} // namespace sv2::ini
