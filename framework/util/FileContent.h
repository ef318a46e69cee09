// Reading, digesting and trimming whole files named by path.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qnd {

// The first count bytes of the file, fewer when it is shorter; a negative count reads it all.
// Nothing when it does not open for reading or a read fails.
std::optional<std::vector<uint8_t>> ReadFileBytes(std::u16string_view path, int64_t count);
// True when the whole file was read and its MD5 digest written; false also when the digest
// cannot be computed.
bool ComputeFileMd5(std::u16string_view path, uint8_t (&digest)[16]);
// 0 when the file does not open for reading.
uint64_t GetFileSizeByPath(std::u16string_view path);
// Nothing when the file does not open for reading or its size cannot be read.
std::optional<uint64_t> ReadFileSizeByPath(std::u16string_view path);

// These open an existing file for writing. AppendNulByte writes through to the disk.
bool AppendNulByte(std::u16string_view path);
// Drops the last count bytes; a count beyond the size changes nothing and gives false.
bool TruncateFileTail(std::u16string_view path, uint64_t count);
// Sets the end at the offset, extending the file with zeros when it is shorter.
bool TruncateFileAt(std::u16string_view path, uint32_t offset);

}  // namespace qnd
