/*
 * Maps version numbers to codes through a table and reads the running kernel's version from
 * uname(). QueryOsVersion() fills a record that the other functions either pack into one word or
 * look up in the table. The record carries kPlatformLinux, which no row lists, so looking up the
 * running system gives -1.
 */
#include "framework/util/OsVersion.h"

#include <sys/utsname.h>

#include <cstdio>

namespace qnd {

namespace {

// Both are markers for Matches(). As the upper end of a minor range, kAny is compared as a plain
// number, and being the largest uint32_t it leaves the range open.
constexpr uint32_t kAny = 0xFFFFFFFF;
constexpr uint32_t kNotWorkstation = 0xFFFFFFFD;

struct VersionRow {
    uint32_t platformId, major, minorFrom, minorTo, productType;
    int32_t code;
};

// First matching row wins; minor versions are ranges.
constexpr VersionRow kVersionTable[] = {
    {kPlatformWin32s, kAny, 0, kAny, kAny, 0x1101},
    {kPlatformWindows9x, kAny, 0, 0, kAny, 0x2101},
    {kPlatformWindows9x, kAny, 1, 89, kAny, 0x2201},
    {kPlatformWindows9x, kAny, 90, kAny, kAny, 0x2301},
    {kPlatformNt, 3, 0, kAny, kAny, 0x3351},
    {kPlatformNt, 4, 0, kAny, kAny, 0x3400},
    {kPlatformNt, 5, 0, 0, kAny, 0x3500},
    {kPlatformNt, 5, 1, kAny, kAny, 0x3510},
    {kPlatformNt, 6, 0, 0, kProductWorkstation, 0x3600},
    {kPlatformNt, 6, 0, 0, kNotWorkstation, 0x3620},
    {kPlatformNt, 6, 1, kAny, kProductWorkstation, 0x3610},
    {kPlatformNt, 6, 1, kAny, kNotWorkstation, 0x3630},
};

// Handles the major version and the product type. kNotWorkstation accepts each value but
// kProductWorkstation, 0 included.
bool Matches(uint32_t wanted, uint32_t actual) {
    if (wanted == kNotWorkstation) {
        return actual != kProductWorkstation;
    }
    return wanted == kAny || wanted == actual;
}

}  // namespace

// The minor version comes before the major one in the parameters, and swapped arguments would
// still compile. Platform NT with major 6, minor 1 and product type 1 gives 0x3610, and with
// product type 3 it gives 0x3630; major 10 matches no row and gives -1.
int32_t ClassifyOsVersion(uint32_t platformId, uint32_t minorVersion, uint32_t majorVersion,
                          uint32_t productType) {
    for (const auto& row : kVersionTable) {
        if (row.platformId == platformId && Matches(row.major, majorVersion) &&
            minorVersion >= row.minorFrom && minorVersion <= row.minorTo &&
            Matches(row.productType, productType)) {
            return row.code;
        }
    }
    return -1;
}

int32_t ClassifyOsVersionInfo(const OsVersionRecord& record) {
    return ClassifyOsVersion(record.platformId, record.minorVersion, record.majorVersion,
                             record.productType);
}

bool QueryOsVersion(OsVersionRecord& record) {
    struct utsname name {};
    unsigned major = 0, minor = 0;
    // Only the two leading numbers are needed: "5.15.0-generic" yields 5 and 15, and the rest is
    // ignored.
    if (::uname(&name) != 0 || std::sscanf(name.release, "%u.%u", &major, &minor) != 2) {
        return false;
    }
    record = {kPlatformLinux, major, minor, kProductWorkstation};
    return true;
}

int32_t GetOsVersionWord() {
    OsVersionRecord record;
    if (!QueryOsVersion(record)) {
        return -1;
    }
    // Version 5.15 becomes 0x050F. Each part keeps only its low byte, so a minor version of 256
    // would read as 0.
    return static_cast<int32_t>((record.majorVersion & 0xFF) << 8 | (record.minorVersion & 0xFF));
}

int32_t GetOsVersionCode() {
    // The static local is initialized once, even when several threads call at the same time; a
    // failed query is kept as -1 too.
    static const int32_t code = [] {
        OsVersionRecord record;
        return QueryOsVersion(record) ? ClassifyOsVersionInfo(record) : -1;
    }();
    return code;
}

}  // namespace qnd
