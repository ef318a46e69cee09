// Open files on POSIX with a position of their own, in the manner of a Windows file handle.
// Reads and writes go through pread/pwrite at that position, so no stream buffer needs flushing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qnd {

enum class FileAccess { Read, ReadWrite };
enum class FileDisposition { MustExist, OpenOrCreate, CreateAlways };

struct FileOptions {
    FileAccess access = FileAccess::Read;
    FileDisposition disposition = FileDisposition::MustExist;
    bool sequentialScan = false;
    bool writeThrough = false;
};

class File {
  public:
    File() = default;
    // Takes ownership of an open descriptor.
    explicit File(int descriptor) : descriptor_(descriptor) {}
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // Opens a native (UTF-8, "/"-separated) path of a regular file, never waiting for a named
    // pipe's writer; the result is not open on failure, and LastError() then holds the errno
    // value (EISDIR for a folder, EINVAL for anything else that is not a regular file).
    static File Open(const std::string& nativePath, const FileOptions& options);

    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }
    int LastError() const { return lastError_; }

    // Bytes transferred at the position, which advances by them; -1 on failure.
    int64_t Read(void* target, size_t count);
    int64_t Write(const void* bytes, size_t count);
    // Reads or writes the whole count, retrying short transfers; false on failure or end of file.
    bool ReadAll(void* target, size_t count);
    bool WriteAll(const void* bytes, size_t count);

    uint64_t Position() const { return position_; }
    void Seek(uint64_t position) { position_ = position; }
    // -1 when the size cannot be read.
    int64_t Size();
    bool SetSize(uint64_t size);
    void Close();

  private:
    int64_t Fail();
    template <typename Call>
    int64_t Transfer(Call call);

    int descriptor_ = -1;
    uint64_t position_ = 0;
    int lastError_ = 0;
};

// Creates a new empty file, mode 0600, named the prefix and six random characters in the
// temporary folder; its native path goes to pathOut. Not open on failure, and pathOut is then the
// name it tried, with "XXXXXX" for the random characters.
File CreateTemporaryFile(const std::string& prefix, std::string& pathOut);

// $TMPDIR when it is set and not empty, else /tmp; with a trailing "/".
std::string TemporaryFolder();

// Exchanges two existing native paths in one step, so either both have moved or neither has;
// false (errno set) otherwise, for example when one is missing or they are on different volumes.
bool ExchangePaths(const std::string& first, const std::string& second);

}  // namespace qnd
