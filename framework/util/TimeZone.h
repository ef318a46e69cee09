// The local time zone, from the C library's zone information.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// The current time in milliseconds since 1970 UTC.
int64_t UnixMillisecondsNow();
// The offset from UTC now as "+hhmm" or "-hhmm"; UTC itself gives "+0000".
std::u16string FormatLocalZoneOffset();
// Minutes to add to local time to get UTC now, daylight saving included.
int32_t GetTimeZoneBiasMinutes();
// The current local time as an OLE date.
double GetLocalNowAsOleDate();
// A FILETIME (100-nanosecond steps since 1601, UTC) as a local OLE date, with the zone's
// offset at that time.
double FileTimeToLocalOleDate(uint64_t fileTime);

}  // namespace qnd
