#include "framework/util/FileTimesAndAttributes.h"

#include "framework/util/NativePath.h"

namespace qnd {

bool SetFileModifiedTime(std::u16string_view path, const SystemTime& time) {
    int64_t milliseconds = 0;
    // A time that cannot be converted stops here, before the file is touched.
    return time.ToUnixMilliseconds(milliseconds) &&
           WriteModifiedTime(ToNativePath(path), milliseconds);
}

bool GetFileModifiedTime(std::u16string_view path, SystemTime& time) {
    int64_t milliseconds = 0;
    if (!ReadModifiedTime(ToNativePath(path), milliseconds)) {
        return false;
    }
    const SystemTime read = SystemTime::FromUnixMilliseconds(milliseconds);
    if (!read.IsValid()) {
        return false;
    }
    time = read;
    return true;
}

bool QueryFileAttributes(std::u16string_view path, uint32_t& attributes) {
    return ReadFileAttributes(ToNativePath(path), attributes);
}

bool ClearFileAttributes(std::u16string_view path, uint32_t mask) {
    const std::string native = ToNativePath(path);
    uint32_t attributes = 0;
    // Nothing is written if the current bits cannot be read. Bits 0x21 with mask 0x01 are written
    // back as 0x20.
    return ReadFileAttributes(native, attributes) &&
           WriteFileAttributes(native, attributes & ~mask);
}

}  // namespace qnd
