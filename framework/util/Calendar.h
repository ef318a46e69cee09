// Gregorian calendar arithmetic on plain numbers.
#pragma once

#include <cstdint>

namespace qnd {

bool IsLeapYear(uint32_t year);
bool IsMonth(uint32_t month);
// 0 for a month outside 1-12.
uint32_t DaysInMonth(uint32_t month, uint32_t year);
uint32_t DaysInYear(uint32_t year);
// 1 January is day 1; 0 for a month outside 1-12.
uint32_t DayOfYear(uint32_t year, uint32_t month, uint32_t day);

struct CivilDate {
    int64_t year;
    uint32_t month;
    uint32_t day;
};

// Days since 1 January 1970 for any year; the month must be 1-12 and the day counts on
// linearly from the first of the month, so day 0 is the last day of the month before.
int64_t DaysSinceEpoch(int64_t year, uint32_t month, int64_t day);
CivilDate CivilFromDays(int64_t daysSinceEpoch);
// 0 = Sunday.
uint32_t WeekdayFromDays(int64_t daysSinceEpoch);

}  // namespace qnd
