// Which operating system version the process runs on, as the classic Windows version codes.
#pragma once

#include <cstdint>

namespace qnd {

// Platform ids of the codes; this system reports kPlatformLinux, which has no code.
constexpr uint32_t kPlatformWin32s = 0;
constexpr uint32_t kPlatformWindows9x = 1;
constexpr uint32_t kPlatformNt = 2;
constexpr uint32_t kPlatformLinux = 0x100;
constexpr uint32_t kProductWorkstation = 1;

struct OsVersionRecord {
    uint32_t platformId = 0;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t productType = 0;
};

// The version code of the table (0x1101 Win32s ... 0x3630 NT 6.x server); -1 when unknown.
int32_t ClassifyOsVersion(uint32_t platformId, uint32_t minorVersion, uint32_t majorVersion,
                          uint32_t productType);
int32_t ClassifyOsVersionInfo(const OsVersionRecord& record);

// The running kernel's version; false when it cannot be read.
bool QueryOsVersion(OsVersionRecord& record);
// (major & 0xFF) << 8 | (minor & 0xFF) of the running kernel; -1 when it cannot be read.
int32_t GetOsVersionWord();
// ClassifyOsVersionInfo of the running system, worked out once.
int32_t GetOsVersionCode();

}  // namespace qnd
