/*
 * Reads the clock and the local zone and expresses them as offsets and OLE dates. The bias is
 * looked up for the instant being converted, so a past file time gets the offset in force then,
 * not today's.
 */
#include "framework/util/TimeZone.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "framework/util/StringFormat.h"
#include "framework/util/SystemTime.h"

namespace qnd {

namespace {

constexpr int64_t kFileTimeTicksPerMillisecond = 10000;
constexpr int64_t kFileTimeToUnixMilliseconds = 11644473600000;

// UTC = local time + bias, at the given instant; 0 when the zone cannot be read.
int32_t BiasMinutesAt(int64_t unixMilliseconds) {
    const time_t seconds = static_cast<time_t>(unixMilliseconds / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff counts seconds east of UTC, hence the sign change: one hour east, 3600, gives -60.
    return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

double LocalOleDateAt(int64_t unixMilliseconds) {
    // A day has 1440 minutes; subtracting a negative bias moves the date forward.
    return SystemTime::FromUnixMilliseconds(unixMilliseconds).ToOleDate() -
           BiasMinutesAt(unixMilliseconds) / 1440.0;
}

}  // namespace

int64_t UnixMillisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::u16string FormatLocalZoneOffset() {
    const int32_t bias = GetTimeZoneBiasMinutes();
    const auto magnitude = static_cast<uint32_t>(std::abs(bias));
    std::u16string text;
    // The sign is the reverse of the bias: -330 prints as "+0530".
    FormatStringW(text, u"%c%02u%02u", bias <= 0 ? u'+' : u'-', magnitude / 60, magnitude % 60);
    return text;
}

int32_t GetTimeZoneBiasMinutes() {
    return BiasMinutesAt(UnixMillisecondsNow());
}

double GetLocalNowAsOleDate() {
    return LocalOleDateAt(UnixMillisecondsNow());
}

double FileTimeToLocalOleDate(uint64_t fileTime) {
    const auto milliseconds = static_cast<int64_t>(fileTime / kFileTimeTicksPerMillisecond);
    // Signed by now, so times before 1970 become negative instead of wrapping.
    return LocalOleDateAt(milliseconds - kFileTimeToUnixMilliseconds);
}

}  // namespace qnd
