// The position and size of an open file, for code that keeps handles rather than paths.
#pragma once

#include <cstdint>

#include "platform/File.h"

namespace qnd {

// From the start of the file; false for an offset no file position can hold.
bool SeekFileHandle(File& file, uint64_t offset);
int64_t GetFileHandlePosition(const File& file);
// 0 when the size cannot be read.
uint64_t GetFileHandleSize(File& file);

}  // namespace qnd
