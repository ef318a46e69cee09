/*
 * Moves and measures open files, converting between unsigned offsets and the signed 64-bit values
 * file calls work with.
 */
#include "framework/util/FileHandles.h"

#include <algorithm>
#include <limits>

namespace qnd {

bool SeekFileHandle(File& file, uint64_t offset) {
    // An offset above the signed maximum, 2^63 - 1, would turn negative as a file position.
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return false;
    }
    file.Seek(offset);
    return true;
}

int64_t GetFileHandlePosition(const File& file) {
    return static_cast<int64_t>(file.Position());
}

uint64_t GetFileHandleSize(File& file) {
    // A failed query gives a negative size, which the cast alone would make enormous.
    return static_cast<uint64_t>(std::max<int64_t>(file.Size(), 0));
}

}  // namespace qnd
