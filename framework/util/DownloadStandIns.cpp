/*
 * Maps wide paths with backslashes and broken-down UTC times onto POSIX file calls. The file
 * functions pass their paths through NativePath and turn a failed system call into false.
 * SystemTime counts years and months as written, while tm counts from 1900 and from 0, so the
 * conversions shift both ways.
 */
#include "framework/util/DownloadStandIns.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "framework/util/StringFormat.h"
#include "framework/util/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {
// dayOfWeek must be 0-6 and month 1-12, since both index the tables unchecked; a default
// SystemTime has month 0 and does not qualify. The fixed English names keep the text independent
// of the locale.
std::u16string SystemTime::FormatHttpDate() const {
    static const char16_t* const kDays[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    static const char16_t* const kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                              u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    std::u16string text;
    FormatStringW(text, u"%s, %02u %s %u %02u:%02u:%02u GMT", kDays[dayOfWeek], day,
                  kMonths[month - 1], year, hour, minute, second);
    return text;
}

std::string NativePath(const std::u16string& path) {
    std::string native = WideToUtf8(path);
    // Replacing byte by byte is sound in UTF-8, where no byte of a multibyte character equals a
    // backslash.
    for (char& c : native) {
        if (c == '\\') {
            c = '/';
        }
    }
    return native;
}

bool SetFileModifiedTime(const std::u16string& path, const SystemTime& time) {
    tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    // The first entry is the access time, which UTIME_OMIT leaves alone. Milliseconds become
    // nanoseconds: 250 gives 250000000.
    const timespec times[2] = {{0, UTIME_OMIT}, {timegm(&fields), time.milliseconds * 1000000L}};
    return utimensat(AT_FDCWD, NativePath(path).c_str(), times, 0) == 0;
}

// A time_t holds whole seconds, so milliseconds stays 0, also for times read by
// GetFileModifiedTime.
SystemTime SystemTimeFromTimeT(time_t time) {
    tm fields{};
    gmtime_r(&time, &fields);
    SystemTime value;
    value.year = static_cast<uint16_t>(fields.tm_year + 1900);
    value.month = static_cast<uint16_t>(fields.tm_mon + 1);
    value.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    value.day = static_cast<uint16_t>(fields.tm_mday);
    value.hour = static_cast<uint16_t>(fields.tm_hour);
    value.minute = static_cast<uint16_t>(fields.tm_min);
    value.second = static_cast<uint16_t>(fields.tm_sec);
    return value;
}

bool GetFileModifiedTime(const std::u16string& path, SystemTime& time) {
    struct stat status {};
    if (stat(NativePath(path).c_str(), &status) != 0) {
        return false;
    }
    time = SystemTimeFromTimeT(status.st_mtim.tv_sec);
    return true;
}

bool ClearFileAttributes(const std::u16string& path, uint32_t mask) {
    struct stat status {};
    const std::string native = NativePath(path);
    if (stat(native.c_str(), &status) != 0) {
        return false;
    }
    // Bit 0 of the mask gives the owner write permission; other bits change nothing, and the
    // result then tells that the file exists.
    return (mask & 1) == 0 || chmod(native.c_str(), status.st_mode | S_IWUSR) == 0;
}

bool SwapFiles(const std::u16string& first, const std::u16string& second) {
    // RENAME_EXCHANGE swaps both names in one atomic step, so neither is ever missing; both files
    // must exist on the same file system.
    return renameat2(AT_FDCWD, NativePath(first).c_str(), AT_FDCWD, NativePath(second).c_str(),
                     RENAME_EXCHANGE) == 0;
}

void TrimLeftW(std::u16string& text) {
    size_t first = 0;
    while (first < text.size() && IsWhiteSpace(text[first])) {
        ++first;
    }
    text.erase(0, first);
}

void TrimRightW(std::u16string& text) {
    size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) {
        --end;
    }
    text.erase(end);
}

}  // namespace qnd
