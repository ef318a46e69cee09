// Interim file, time and text helpers used by the downloader until the shared ones exist.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qnd {

struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    std::u16string FormatHttpDate() const;
};

// UTC.
SystemTime SystemTimeFromTimeT(time_t time);

std::string NativePath(const std::u16string& path);

bool SetFileModifiedTime(const std::u16string& path, const SystemTime& time);
bool GetFileModifiedTime(const std::u16string& path, SystemTime& time);
bool ClearFileAttributes(const std::u16string& path, uint32_t mask);
bool SwapFiles(const std::u16string& first, const std::u16string& second);

void TrimLeftW(std::u16string& text);
void TrimRightW(std::u16string& text);

}  // namespace qnd
