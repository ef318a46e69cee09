// The last-write time and the attributes of a file named by path (see platform/FileProperties.h
// for how the attribute bits map onto the file's mode and name).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/util/SystemTime.h"
#include "platform/FileProperties.h"

namespace qnd {

// In UTC. Setting fails for a time with a field out of range; only the last-write time changes.
bool SetFileModifiedTime(std::u16string_view path, const SystemTime& time);
bool GetFileModifiedTime(std::u16string_view path, SystemTime& time);

bool QueryFileAttributes(std::u16string_view path, uint32_t& attributes);
// Sets the attributes to the current ones without the bits of the mask.
bool ClearFileAttributes(std::u16string_view path, uint32_t mask);

}  // namespace qnd
