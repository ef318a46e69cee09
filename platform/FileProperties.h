// What the file system tells about a path, in the terms of Windows file attributes.
//
// The attribute bits map onto POSIX like this:
//   kFileAttributeReadOnly  (1)   no write bit in the mode; setting it clears every write bit,
//                                 clearing it gives the owner the write bit back
//   kFileAttributeHidden    (2)   the name begins with "."; read only, a rename changes it
//   kFileAttributeDirectory (16)  the path is a folder; read only
//   kFileAttributeNormal    (128) reported when no other bit is; writing it alone clears
//                                 read-only
// Other bits are never reported and are ignored when written. Symbolic links are followed.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

constexpr uint32_t kFileAttributeReadOnly = 0x1;
constexpr uint32_t kFileAttributeHidden = 0x2;
constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;

// The functions take native paths and return false (errno set) on failure.
bool ReadFileAttributes(const std::string& nativePath, uint32_t& attributes);
bool WriteFileAttributes(const std::string& nativePath, uint32_t attributes);

// The last-write time in milliseconds since 1970 UTC; setting it leaves the access time alone.
bool ReadModifiedTime(const std::string& nativePath, int64_t& unixMilliseconds);
bool WriteModifiedTime(const std::string& nativePath, int64_t unixMilliseconds);

// The allocation unit of the volume that holds the path, in bytes; 0 when it cannot be read.
uint32_t AllocationUnitSize(const std::string& nativePath);

}  // namespace qnd
