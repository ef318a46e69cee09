#include "framework/util/SystemTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "framework/util/Calendar.h"
#include "framework/util/StringFormat.h"
#include "framework/util/TimeZone.h"
#include "platform/LocaleDateFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// The last year the 16-bit field holds.
constexpr int64_t kLastYear = 65535;
// Indexed from Sunday as 0, like tm_wday. The names are fixed English ones because HTTP and mail
// dates don't follow the locale.
constexpr char16_t kDayNames[7][4] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr char16_t kMonthNames[12][4] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
// The OLE automation epoch, 30 December 1899, in days since 1970.
constexpr int64_t kOleEpochDays = -25569;
// The days the OLE date type holds: years 100 to 9999.
constexpr double kOleDateMin = -657434.0;
// An exclusive bound: 2958465 is 31 December 9999.
constexpr double kOleDateMax = 2958466.0;

// Out-of-range fields give an empty name instead of reading past the tables.
const char16_t* DayName(uint16_t dayOfWeek) {
    return dayOfWeek < 7 ? kDayNames[dayOfWeek] : u"";
}
const char16_t* MonthName(uint16_t month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : u"";
}

int64_t MillisecondsOfDay(const SystemTime& t) {
    return ((int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

// Milliseconds since 1970 of the value after normalising, so every field counts exactly.
int64_t UnixMilliseconds(SystemTime t) {
    // Works on a copy, so the caller's fields stay as they were.
    t.Normalize();
    return DaysSinceEpoch(t.year, t.month, t.day) * kMillisecondsPerDay + MillisecondsOfDay(t);
}

// Needs millisecondsOfDay from 0 to 86399999, since the hour is not wrapped; 3661001 gives
// 01:01:01.001.
SystemTime FromDaysAndMilliseconds(int64_t days, int64_t millisecondsOfDay) {
    const CivilDate date = CivilFromDays(days);
    SystemTime t;
    t.year = static_cast<uint16_t>(date.year);
    t.month = static_cast<uint16_t>(date.month);
    t.day = static_cast<uint16_t>(date.day);
    t.dayOfWeek = static_cast<uint16_t>(WeekdayFromDays(days));
    t.hour = static_cast<uint16_t>(millisecondsOfDay / 3600000);
    t.minute = static_cast<uint16_t>(millisecondsOfDay / 60000 % 60);
    t.second = static_cast<uint16_t>(millisecondsOfDay / 1000 % 60);
    t.milliseconds = static_cast<uint16_t>(millisecondsOfDay % 1000);
    return t;
}

SystemTime FromTm(const std::tm& tm, uint16_t milliseconds) {
    SystemTime t;
    t.year = static_cast<uint16_t>(tm.tm_year + 1900);
    t.month = static_cast<uint16_t>(tm.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    t.day = static_cast<uint16_t>(tm.tm_mday);
    t.hour = static_cast<uint16_t>(tm.tm_hour);
    t.minute = static_cast<uint16_t>(tm.tm_min);
    t.second = static_cast<uint16_t>(tm.tm_sec);
    t.milliseconds = milliseconds;
    return t;
}

std::tm ToTm(const SystemTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value lets mktime work out itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return tm;
}

LocaleDateTime ToLocaleDateTime(const SystemTime& t) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

// The key holds references into t and must not outlive it. The weekday is left out because it
// follows from the date.
auto OrderKey(const SystemTime& t) {
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds);
}

}  // namespace

SystemTime SystemTime::NowUtc() {
    return FromUnixMilliseconds(UnixMillisecondsNow());
}

SystemTime SystemTime::NowLocal() {
    // One clock reading supplies both the seconds and the milliseconds, so the two always belong
    // together.
    const int64_t now = UnixMillisecondsNow();
    const time_t seconds = static_cast<time_t>(now / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FromTm(local, static_cast<uint16_t>(now % 1000));
}

SystemTime SystemTime::FromUnixMilliseconds(int64_t milliseconds) {
    static const int64_t earliest = DaysSinceEpoch(0, 1, 1) * kMillisecondsPerDay;
    static const int64_t latest = DaysSinceEpoch(kLastYear + 1, 1, 1) * kMillisecondsPerDay - 1;
    if (milliseconds < earliest || milliseconds > latest) {
        return {};
    }
    const int64_t days =
        milliseconds / kMillisecondsPerDay - (milliseconds % kMillisecondsPerDay < 0);
    return FromDaysAndMilliseconds(days, milliseconds - days * kMillisecondsPerDay);
}

bool SystemTime::IsValid() const {
    return IsMonth(month) && day >= 1 && day <= DaysInMonth(month, year) && hour < 24 &&
           minute < 60 && second < 60 && milliseconds < 1000;
}

bool SystemTime::ToUnixMilliseconds(int64_t& milliseconds) const {
    if (!IsValid()) {
        return false;
    }
    milliseconds = UnixMilliseconds(*this);
    return true;
}

// Writes each field low byte first whatever the host's byte order, so the year 2024 (0x07E8)
// becomes E8 07. The weekday stands between month and day, as in the Windows SYSTEMTIME.
std::array<uint8_t, 16> SystemTime::ToBytes() const {
    const uint16_t fields[] = {year, month, dayOfWeek, day, hour, minute, second, milliseconds};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
    }
    return bytes;
}

SystemTime SystemTime::FromBytes(const std::array<uint8_t, 16>& bytes) {
    uint16_t fields[8];
    for (size_t i = 0; i < 8; ++i) {
        fields[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    // The order must match the field list in ToBytes. Values are taken over as stored, without
    // normalising.
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

// Carries from the smallest unit upwards, because each step can push the next one over its limit.
// The month is brought into 1 to 12 before the days are looked at, since the length of the month
// depends on month and year.
uint16_t SystemTime::Normalize() {
    for (; milliseconds >= 1000; milliseconds -= 1000) {
        ++second;
    }
    for (; second > 59; second -= 60) {
        ++minute;
    }
    for (; minute > 59; minute -= 60) {
        ++hour;
    }
    for (; hour > 23; hour -= 24) {
        ++day;
    }
    for (; month > 12; month -= 12) {
        ++year;
    }
    // Month 0 counts as December of the year before.
    for (; month == 0; month += 12) {
        --year;
    }
    // Takes off one month's length at a time: 60 January 2023 becomes 29 February, which is still
    // too long, and then 1 March.
    while (day > DaysInMonth(month, year)) {
        day -= DaysInMonth(month, year);
        for (++month; month > 12; month -= 12) {
            ++year;
        }
    }
    dayOfWeek = static_cast<uint16_t>(WeekdayFromDays(DaysSinceEpoch(year, month, day)));
    return dayOfWeek;
}

// The span's fields are amounts, not a date, and its weekday is ignored. Months and days are both
// added before any carrying, so 31 January 2024 plus one month and one day is 32 February and ends
// as 3 March.
SystemTime& SystemTime::Add(const SystemTime& span) {
    year += span.year;
    month += span.month;
    day += span.day;
    hour += span.hour;
    minute += span.minute;
    second += span.second;
    milliseconds += span.milliseconds;
    Normalize();
    return *this;
}

SystemTime& SystemTime::AddSeconds(int32_t seconds) {
    // Splitting the count first keeps the parts small enough for 16-bit fields: 90061 adds one
    // day, one hour, one minute and one second.
    day += static_cast<uint16_t>(seconds / 86400);
    hour += static_cast<uint16_t>(seconds % 86400 / 3600);
    minute += static_cast<uint16_t>(seconds % 3600 / 60);
    second += static_cast<uint16_t>(seconds % 60);
    Normalize();
    return *this;
}

SystemTime SystemTime::Plus(const SystemTime& span) const {
    SystemTime copy = *this;
    return copy.Add(span);
}

SystemTime SystemTime::PlusSeconds(int32_t seconds) const {
    SystemTime copy = *this;
    return copy.AddSeconds(seconds);
}

SystemTime& SystemTime::AddMonths(int32_t count) {
    if (count > 0) {
        month += static_cast<uint16_t>(count);
    } else {
        // Widened before negating, because the smallest int32 has no positive counterpart in 32
        // bits.
        const int64_t n = -int64_t{count};
        int64_t years = n / 12;
        int64_t rest = n % 12;
        // Stepping back past January goes to December of the previous year first and then takes
        // off the remainder: March 2024 less 5 months uses up 3 to reach December 2023, and the
        // other 2 give October.
        if (rest >= month) {
            ++years;
            rest -= month;
            month = 12;
        }
        month -= static_cast<uint16_t>(rest);
        year -= static_cast<uint16_t>(years);
    }
    // A day that the new month lacks runs over into the next one: 31 March 2024 less one month
    // becomes 31 February and so 2 March.
    Normalize();
    return *this;
}

bool SystemTime::FromOleDate(double date) {
    // Written as a negated range so that NaN is refused too. The lower limit is a day further down
    // because the fraction of a negative date counts forward in time: -657434.5 is noon on the
    // first day of the range.
    if (!(date > kOleDateMin - 1.0 && date < kOleDateMax)) {
        return false;
    }
    // The integer part counts days; the fraction is the time of day also before the epoch,
    // so -1.25 is 29 December 1899 06:00.
    const double whole = std::trunc(date);
    auto days = static_cast<int64_t>(whole);
    int64_t millisecondsOfDay = std::llround(std::fabs(date - whole) * kMillisecondsPerDay);
    // Rounding can fill up the day: a fraction of 0.999999999 gives 86400000 milliseconds, which
    // has to become midnight of the next day.
    if (millisecondsOfDay >= kMillisecondsPerDay) {
        millisecondsOfDay -= kMillisecondsPerDay;
        ++days;
    }
    *this = FromDaysAndMilliseconds(days + kOleEpochDays, millisecondsOfDay);
    return true;
}

double SystemTime::ToOleDate() const {
    SystemTime t = *this;
    t.Normalize();
    const int64_t days = DaysSinceEpoch(t.year, t.month, t.day) - kOleEpochDays;
    const double fraction = double(MillisecondsOfDay(t)) / kMillisecondsPerDay;
    // Mirrors FromOleDate: before the epoch the time of day is subtracted from the negative day
    // number, so 28 December 1899 18:00 gives -2.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// Drops the milliseconds. The fields are not checked first; mktime carries those out of range and
// returns -1 when it can't represent the time.
int64_t SystemTime::ToTimeT() const {
    std::tm local = ToTm(*this);
    return static_cast<int64_t>(std::mktime(&local));
}

bool SystemTime::ToLocal() {
    if (!IsValid()) {
        return false;
    }
    std::tm utc = ToTm(*this);
    const time_t seconds = timegm(&utc);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return false;
    }
    *this = FromTm(local, milliseconds);
    return true;
}

uint32_t SystemTime::DayOfYear() const {
    // The qualifier is needed because the member of the same name hides the free function.
    return qnd::DayOfYear(year, month, day);
}

SystemTime& SystemTime::Parse(std::u16string_view text) {
    std::u16string_view datePart;
    std::u16string_view timePart;
    // A blank separates date from time; without one, a hyphen marks a lone date and a colon a lone
    // time. Text with none of these returns early, without even normalising.
    const size_t blank = text.find(u' ');
    if (blank != text.npos) {
        datePart = text.substr(0, blank);
        timePart = text.substr(blank + 1);
    } else if (text.find(u'-') != text.npos) {
        datePart = text;
    } else if (text.find(u':') != text.npos) {
        timePart = text;
    } else {
        return *this;
    }
    unsigned a = 0, b = 0, c = 0;
    // A part counts only when all three numbers are read; otherwise its fields keep their present
    // values. So "12:30:00" changes the time and leaves the date alone.
    if (!timePart.empty() &&
        std::sscanf(WideToUtf8(timePart).c_str(), "%2u:%2u:%2u", &a, &b, &c) == 3) {
        hour = static_cast<uint16_t>(a);
        minute = static_cast<uint16_t>(b);
        second = static_cast<uint16_t>(c);
        milliseconds = 0;
    }
    if (!datePart.empty() &&
        std::sscanf(WideToUtf8(datePart).c_str(), "%4u-%2u-%2u", &a, &b, &c) == 3) {
        year = static_cast<uint16_t>(a);
        month = static_cast<uint16_t>(b);
        day = static_cast<uint16_t>(c);
    }
    // Carries values such as 25:00:00 into the next day and sets the weekday to match the new
    // date.
    Normalize();
    return *this;
}

SystemTime& SystemTime::ParseA(std::string_view utf8Text) {
    return Parse(Utf8ToWide(utf8Text));
}

// Truncates towards zero, so both 999 and -999 milliseconds give 0.
int64_t SystemTime::DiffSeconds(const SystemTime& other) const {
    return DiffMilliseconds(other) / 1000;
}

// Positive when this value is the later one; both sides are normalised as copies first.
int64_t SystemTime::DiffMilliseconds(const SystemTime& other) const {
    return UnixMilliseconds(*this) - UnixMilliseconds(other);
}

bool SystemTime::IsSameWeek(const SystemTime& other) const {
    const int yearGap = std::abs(int{year} - int{other.year});
    if (yearGap > 1 || !IsMonth(month) || !IsMonth(other.month)) {
        return false;
    }
    const bool thisLater = OrderKey(*this) > OrderKey(other);
    const SystemTime& earlier = thisLater ? other : *this;
    const SystemTime& later = thisLater ? *this : other;
    // A week touches at most two neighbouring months, so across a year's end only December
    // followed by January can match.
    if (yearGap == 1 && !(later.month == 1 && earlier.month == 12)) {
        return false;
    }
    if (yearGap == 0 && std::abs(int{month} - int{other.month}) > 1) {
        return false;
    }
    const uint32_t d1 = earlier.DayOfYear();
    uint32_t d2 = later.DayOfYear();
    // For normalised values the later date has the smaller day number only after a turn of the
    // year; adding the earlier year's length puts both on one scale.
    if (d2 < d1) {
        d2 += DaysInYear(earlier.year);
    }
    // Offsetting by the weekday of 1 January makes the weeks begin on Sunday. For 30 December 2024
    // and 2 January 2025, d1 is 365, d2 is 2 + 366 = 368 and w is 1, so both sides give 52 and the
    // dates share a week.
    const uint32_t w = WeekdayFromDays(DaysSinceEpoch(earlier.year, 1, 1));
    return (d1 - 1 + w) / 7 == (d2 - 1 + w) / 7;
}

std::string SystemTime::FormatDateA(uint32_t flags) const {
    return WideToAnsi(FormatDateW(flags));
}

std::u16string SystemTime::FormatDateW(uint32_t flags) const {
    return IsValid() ? FormatLocaleDate(ToLocaleDateTime(*this), flags) : std::u16string();
}

std::string SystemTime::FormatDateTimeA(uint32_t dateFlags, uint32_t timeFlags) const {
    return WideToAnsi(FormatDateTimeW(dateFlags, timeFlags));
}

std::u16string SystemTime::FormatDateTimeW(uint32_t dateFlags, uint32_t timeFlags) const {
    if (!IsValid()) {
        return {};
    }
    std::u16string text = FormatLocaleDate(ToLocaleDateTime(*this), dateFlags);
    if (!text.empty()) {
        text += u' ';
    }
    return text + FormatLocaleTime(ToLocaleDateTime(*this), timeFlags);
}

// Converts nothing: the fields must already be UTC to fit the fixed GMT. The day name comes from
// the stored weekday, so fields set by hand need Normalize first.
std::u16string SystemTime::FormatHttpDate() const {
    std::u16string text;
    FormatStringW(text, u"%s, %02u %s %u %02u:%02u:%02u GMT", DayName(dayOfWeek), day,
                  MonthName(month), year, hour, minute, second);
    return text;
}

// The local zone's offset is appended as it is, so the fields must hold local time; the stored
// weekday is used here too.
std::u16string SystemTime::FormatMailDate() const {
    std::u16string text;
    FormatStringW(text, u"%s, %02u %s %u %02u:%02u:%02u %s", DayName(dayOfWeek), day,
                  MonthName(month), year, hour, minute, second, FormatLocalZoneOffset().c_str());
    return text;
}

// Leaves out the milliseconds and doesn't pad the year. For normalised values up to the year 9999,
// Parse reads this form back with milliseconds of 0.
std::u16string SystemTime::FormatIso() const {
    std::u16string text;
    FormatStringW(text, u"%u-%02u-%02u %02u:%02u:%02u", year, month, day, hour, minute, second);
    return text;
}

}  // namespace qnd
