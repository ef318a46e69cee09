// A growable block of bytes with a movable start: bytes are appended at the end and consumed
// from the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qnd {

class ByteBuffer {
  public:
    static constexpr size_t kDefaultGrowthStep = 512;
    // Raised by At for an offset past the unread bytes.
    static constexpr const char16_t* kReadPastEndText =
        u"tried to read off the end of the received data buffer";

    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Compacts, then makes room for needed bytes; a growth at least doubles the capacity and
    // leaves step spare bytes. False when memory runs out (the bytes held are unchanged).
    bool Reserve(size_t needed, size_t growthStep);
    // Length 0; with freeMemory the allocation is released too.
    bool Clear(bool freeMemory);
    bool Append(const void* bytes, size_t count);
    bool Prepend(const void* bytes, size_t count);
    // Drop count bytes from the end or the front; count must not exceed the length.
    bool Truncate(size_t count);
    bool Consume(size_t count);
    // Moves the unread bytes to the start of the allocation.
    void Compact();
    // Offset of the first match in the unread bytes at or after start; ignoreCase folds ASCII
    // letters. -1 for an empty pattern or one that cannot fit.
    int64_t Find(const void* pattern, size_t start, size_t patternLength, bool ignoreCase) const;
    // Address of the unread byte at the offset; throws kReadPastEndText past the length.
    const uint8_t* At(size_t offset) const;
    void Assign(const ByteBuffer& other);

    const uint8_t* Data() const { return allocation_.get() + readOffset_; }
    uint8_t* Data() { return allocation_.get() + readOffset_; }
    size_t Length() const { return length_; }
    size_t Capacity() const { return capacity_; }

  private:
    std::unique_ptr<uint8_t[]> allocation_;
    size_t capacity_ = 0;
    size_t length_ = 0;
    size_t readOffset_ = 0;
    size_t growthStep_ = kDefaultGrowthStep;
};

}  // namespace qnd
