/*
 * Answers leap-year and month-length questions from tables and converts between dates and day
 * numbers. For the conversions, whole 400-year cycles are split off so that the rest falls in
 * 2000-2399, std::chrono handles that rest, and the cycles are added back. CivilFromDays takes its
 * own cycle start from DaysSinceEpoch, so both count from the same day.
 */
#include "framework/util/Calendar.h"

#include <chrono>

namespace qnd {

namespace {

// Both tables describe a common year; the functions that read them add the leap day.
constexpr uint32_t kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint32_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The Gregorian calendar repeats every 400 years; std::chrono covers only about 32767 years,
// so dates are moved into the cycle that starts in 2000 and the cycles counted apart.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kCycleStartYear = 2000;

// Rounds down where C++ division rounds towards zero: -30 / 400 is 0, but the floor is -1. The
// divisor must be positive.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

bool IsLeapYear(uint32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsMonth(uint32_t month) {
    return month >= 1 && month <= 12;
}

uint32_t DaysInMonth(uint32_t month, uint32_t year) {
    if (!IsMonth(month)) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

uint32_t DaysInYear(uint32_t year) {
    return IsLeapYear(year) ? 366 : 365;
}

uint32_t DayOfYear(uint32_t year, uint32_t month, uint32_t day) {
    if (!IsMonth(month)) {
        return 0;
    }
    return kDaysBeforeMonth[month - 1] + day + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

int64_t DaysSinceEpoch(int64_t year, uint32_t month, int64_t day) {
    using namespace std::chrono;
    // 1970 lies in cycle -1 and is computed as 2370; that year's first day is 146097, and the
    // cycle takes 146097 off again, leaving 0.
    const int64_t cycles = FloorDivide(year - kCycleStartYear, 400);
    const auto inCycle = static_cast<int>(year - cycles * 400);
    const sys_days first{std::chrono::year{inCycle} / std::chrono::month{month} / 1};
    return first.time_since_epoch().count() + (day - 1) + cycles * kDaysPer400Years;
}

CivilDate CivilFromDays(int64_t daysSinceEpoch) {
    using namespace std::chrono;
    const int64_t cycleStart = DaysSinceEpoch(kCycleStartYear, 1, 1);
    const int64_t cycles = FloorDivide(daysSinceEpoch - cycleStart, kDaysPer400Years);
    const year_month_day date{sys_days{days{daysSinceEpoch - cycles * kDaysPer400Years}}};
    return {int(date.year()) + cycles * 400, unsigned(date.month()), unsigned(date.day())};
}

uint32_t WeekdayFromDays(int64_t daysSinceEpoch) {
    // 1 January 1970 was a Thursday.
    return static_cast<uint32_t>(daysSinceEpoch + 4 - FloorDivide(daysSinceEpoch + 4, 7) * 7);
}

}  // namespace qnd
