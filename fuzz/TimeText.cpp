// Dates as they arrive from the console link (any 16 bytes), OLE dates and date texts: every
// calendar operation and text form takes them without reading outside its tables.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/util/Calendar.h"
#include "framework/util/SystemTime.h"
#include "fuzz/FuzzSupport.h"

namespace {

using qnd::SystemTime;
using qnd::fuzz::Check;

// Zeros stand in for the bytes past the input's end.
SystemTime TimeFrom(qnd::fuzz::FuzzInput& input) {
    std::array<uint8_t, 16> bytes{};
    const std::string_view piece = input.Bytes(bytes.size());
    if (!piece.empty()) {
        std::memcpy(bytes.data(), piece.data(), piece.size());
    }
    return SystemTime::FromBytes(bytes);
}

// The check runs one way: without a valid month the day must be 0, while a valid month leaves the
// day unjudged. The other two results are dropped, as those calls are made only to run their table
// lookups.
void CheckCalendar(const SystemTime& time) {
    const uint32_t day = time.DayOfYear();
    Check(qnd::IsMonth(time.month) || day == 0, "no day of the year without a month");
    qnd::DaysInMonth(time.month, time.year);
    qnd::DaysInYear(time.year);
}

void CheckTexts(const SystemTime& time) {
    time.FormatHttpDate();
    time.FormatMailDate();
    time.FormatIso();
    time.FormatDateTimeW(0, 0);
    time.FormatDateA(0);
}

// The time is a copy because the last steps change it. AddMonths and Normalize come at the end so
// that the calls before them meet the date as it arrived.
void CheckArithmetic(SystemTime time, const SystemTime& other, int32_t seconds, int32_t months) {
    int64_t milliseconds = 0;
    if (time.ToUnixMilliseconds(milliseconds)) {
        // Only the success of the second conversion is checked, not that it gives the same number.
        Check(SystemTime::FromUnixMilliseconds(milliseconds).ToUnixMilliseconds(milliseconds),
              "a valid date converts back");
    }
    time.IsSameWeek(other);
    time.DiffMilliseconds(other);
    time.ToOleDate();
    SystemTime local = time;
    local.ToLocal();
    time.Plus(other);
    time.PlusSeconds(seconds);
    time.AddMonths(months);
    time.Normalize();
    Check(qnd::IsMonth(time.month), "a normalised date has a month");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    const SystemTime time = TimeFrom(input);
    const SystemTime other = TimeFrom(input);
    // Spans are non-negative by contract.
    const int32_t seconds = static_cast<int32_t>(input.Number() & 0x7FFFFFFF);
    // Unlike the seconds, months keep their sign: 0xFFFFFFFF becomes -1.
    const int32_t months = static_cast<int32_t>(input.Number());
    SystemTime ole;
    ole.FromOleDate(input.Real());
    CheckCalendar(time);
    CheckCalendar(other);
    CheckTexts(time);
    CheckTexts(ole);
    CheckArithmetic(time, other, seconds, months);
    // Starts from the first date, and the texts are formatted whether or not the parse succeeds.
    SystemTime parsed = time;
    parsed.ParseA(input.Rest());
    CheckTexts(parsed);
    return 0;
}
