// A date and time kept field by field with the layout of the Windows SYSTEMTIME record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qnd {

// Field arithmetic is unsigned 16-bit and wraps; nothing borrows from a higher field.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1 = January
    uint16_t dayOfWeek = 0;  // 0 = Sunday
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    static SystemTime NowUtc();
    static SystemTime NowLocal();
    // An invalid value, all fields 0, for a time outside the years 0 to 65535.
    static SystemTime FromUnixMilliseconds(int64_t milliseconds);
    // True when every field but dayOfWeek is in its range.
    bool IsValid() const;
    // The fields taken as UTC; false, with the result untouched, for a field out of range.
    bool ToUnixMilliseconds(int64_t& milliseconds) const;

    // The 16 bytes that cross the console link: the fields in order, each little-endian.
    std::array<uint8_t, 16> ToBytes() const;
    static SystemTime FromBytes(const std::array<uint8_t, 16>& bytes);

    // Carries every field upwards into range and sets and returns dayOfWeek.
    uint16_t Normalize();
    // Spans are non-negative; dayOfWeek of the span is ignored.
    SystemTime& Add(const SystemTime& span);
    SystemTime& AddSeconds(int32_t seconds);
    SystemTime Plus(const SystemTime& span) const;
    SystemTime PlusSeconds(int32_t seconds) const;
    // The day is kept, so one beyond the new month's length carries into the month after.
    SystemTime& AddMonths(int32_t count);

    // OLE automation dates: days since 30 December 1899 with the time of day as the fraction.
    // FromOleDate leaves the value unchanged and returns false for a date it cannot hold.
    bool FromOleDate(double date);
    double ToOleDate() const;
    // Seconds since 1970 UTC with the fields taken as local time; 64-bit, so past 2038.
    int64_t ToTimeT() const;
    // From UTC to local time in the current zone; false for an invalid value.
    bool ToLocal();
    // 0 when the month is not 1-12.
    uint32_t DayOfYear() const;

    // Reads "yyyy-mm-dd hh:mm:ss" or either half alone (see the source for the rules).
    SystemTime& Parse(std::u16string_view text);
    SystemTime& ParseA(std::string_view utf8Text);

    // Exact differences, this value minus other, truncated toward zero.
    int64_t DiffSeconds(const SystemTime& other) const;
    int64_t DiffMilliseconds(const SystemTime& other) const;
    // Whether both fall into the same week from Sunday to Saturday; false when a month is not 1-12.
    bool IsSameWeek(const SystemTime& other) const;

    // In the process's locale with the kDate... and kTime... flags; empty text on failure.
    // The A forms give the ANSI code page.
    std::string FormatDateA(uint32_t flags) const;
    std::u16string FormatDateW(uint32_t flags) const;
    std::string FormatDateTimeA(uint32_t dateFlags, uint32_t timeFlags) const;
    std::u16string FormatDateTimeW(uint32_t dateFlags, uint32_t timeFlags) const;

    // Fixed English forms of the fields as they stand: UTC for HTTP, local time for mail.
    std::u16string FormatHttpDate() const;
    std::u16string FormatMailDate() const;
    std::u16string FormatIso() const;

    bool operator==(const SystemTime&) const = default;
};

static_assert(sizeof(SystemTime) == 16);

}  // namespace qnd
