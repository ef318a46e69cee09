// Dates and times in the forms of the process's locale (ICU's default locale, which follows
// the locale environment), with the flag values of the Windows date and time formatting calls.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

inline constexpr uint32_t kDateShortDate = 0x1;
inline constexpr uint32_t kDateLongDate = 0x2;

inline constexpr uint32_t kTimeNoMinutesOrSeconds = 0x1;
inline constexpr uint32_t kTimeNoSeconds = 0x2;
inline constexpr uint32_t kTimeNoTimeMarker = 0x4;
inline constexpr uint32_t kTimeForce24HourFormat = 0x8;

// Calendar fields written as they stand, with no time-zone conversion.
struct LocaleDateTime {
    int year, month, day, hour, minute, second, milliseconds;
};

// Empty text when the locale's formatter fails.
std::u16string FormatLocaleDate(const LocaleDateTime& value, uint32_t flags);
std::u16string FormatLocaleTime(const LocaleDateTime& value, uint32_t flags);

}  // namespace qnd
