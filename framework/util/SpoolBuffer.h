// One transfer body: kept in memory while it is small, then in a temporary file of its own
// that is deleted with the buffer. A file body is written and read in blocks, however small the
// pieces asked for. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/util/ByteBuffer.h"
#include "platform/File.h"

namespace qnd {

class SpoolBuffer {
  public:
    enum class Mode : uint32_t { Memory = 0, File = 1 };
    enum class AttachMode : uint32_t { Read = 1, Append = 2, ReadAndAppend = 3 };

    // Last-error codes.
    static constexpr uint32_t kNoTarget = 4097;
    static constexpr uint32_t kNotReady = 4098;
    static constexpr uint32_t kWriteFailed = 8194;
    static constexpr uint32_t kDeleteFailed = 8195;
    static constexpr uint32_t kSaveFailed = 8196;

    static constexpr uint64_t kDefaultThreshold = 102400;
    static constexpr const char* kTemporaryPrefix = "hvf";
    // The size of the blocks a file body is written and read in.
    static constexpr size_t kFileBlockBytes = 65536;

    SpoolBuffer() = default;
    SpoolBuffer(const SpoolBuffer&) = delete;
    SpoolBuffer& operator=(const SpoolBuffer&) = delete;
    virtual ~SpoolBuffer();

    // Refused once in file mode or below the bytes already held.
    bool SetThreshold(uint64_t bytes);
    uint64_t GetSize();
    uint64_t GetReadPosition() const;
    uint64_t GetWritePosition() const;
    void Skip(uint64_t count);
    // Back to an empty memory body, ready; deletes the file when it is the buffer's own.
    void Reset();
    bool Reserve(size_t bytes, size_t growthStep);
    bool SpillToFile(bool deleteOnClose);
    // The body moves to the file at path, which it replaces.
    bool OpenFile(const std::u16string& path, bool deleteOnClose);
    // The body becomes the existing file at path.
    bool Attach(const std::u16string& path, AttachMode mode, bool deleteOnClose);
    size_t Write(const void* bytes, size_t count);
    size_t Read(void* target, size_t count);
    // The last count bytes, without moving any position.
    bool PeekTail(void* target, size_t count);
    void Close();
    // Writes what the write block holds first; a failure there leaves code 8194.
    void CloseWriteHandle();
    void CloseReadHandle();
    bool SaveAs(const std::u16string& path);

    Mode GetMode() const { return mode_; }
    bool IsReady() const { return ready_; }
    uint64_t Threshold() const { return threshold_; }
    uint32_t LastError() const { return lastError_; }
    const std::u16string& Path() const { return path_; }
    const ByteBuffer& Memory() const { return memory_; }

  private:
    bool MoveMemoryInto(File writeHandle);
    bool OpenReadHandle();
    void DeleteOwnFile();
    size_t WriteToFile(const void* bytes, size_t count);
    bool FlushWriteBlock();
    size_t ReadFromFile(uint8_t* target, size_t count);
    bool FillReadBlock();
    void DropReadBlock();
    size_t UnreadInBlock() const { return readBlockLength_ - readBlockNext_; }

    uint64_t threshold_ = kDefaultThreshold;
    bool ready_ = true;
    Mode mode_ = Mode::Memory;
    ByteBuffer memory_;
    uint64_t readPosition_ = 0;
    std::u16string path_;
    File readHandle_;
    File writeHandle_;
    bool deleteOnClose_ = true;
    uint32_t lastError_ = 0;
    // Bytes of the body not in the file yet; they follow the write handle's position.
    std::unique_ptr<uint8_t[]> writeBlock_;
    size_t writeBlockLength_ = 0;
    // Bytes read ahead from the file; the read position is readBlockNext_ into them.
    std::unique_ptr<uint8_t[]> readBlock_;
    size_t readBlockLength_ = 0;
    size_t readBlockNext_ = 0;
};

}  // namespace qnd
