/*
 * Keeps the unread bytes as a window, length_ bytes from readOffset_, inside one allocation.
 * Consume moves the window's start without copying; Append and Prepend call Reserve first, which
 * slides the window back to the front, so consumed space is reused before a larger block is
 * allocated. Pointers from Data or At therefore do not outlive the next append or prepend.
 */
#include "framework/util/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/WideChar.h"

namespace qnd {

bool ByteBuffer::Reserve(size_t needed, size_t growthStep) {
    Compact();
    growthStep_ = growthStep;
    // After Compact the window starts at 0, so the whole capacity counts as room. With 512 bytes
    // held, a need of 600 and a step of 512, the new block has max(1112, 1024) = 1112 bytes.
    if (capacity_ >= needed) {
        return true;
    }
    // Doubling keeps a long run of appends linear.
    size_t capacity = std::max(needed + growthStep, capacity_ * 2);
    std::unique_ptr<uint8_t[]> allocation(new (std::nothrow) uint8_t[capacity]);
    if (!allocation) {
        return false;
    }
    if (length_ > 0) {
        std::memcpy(allocation.get(), allocation_.get(), length_);
    }
    allocation_ = std::move(allocation);
    capacity_ = capacity;
    return true;
}

bool ByteBuffer::Clear(bool freeMemory) {
    length_ = 0;
    readOffset_ = 0;
    if (freeMemory) {
        allocation_.reset();
        capacity_ = 0;
    }
    return true;
}

bool ByteBuffer::Append(const void* bytes, size_t count) {
    if (!Reserve(length_ + count, growthStep_)) {
        return false;
    }
    if (count > 0) {
        std::memcpy(Data() + length_, bytes, count);
    }
    length_ += count;
    return true;
}

bool ByteBuffer::Prepend(const void* bytes, size_t count) {
    if (!Reserve(length_ + count, growthStep_)) {
        return false;
    }
    if (count > 0) {
        // The held bytes move up before the new ones are written over their old place; the two
        // ranges can overlap, hence memmove.
        std::memmove(Data() + count, Data(), length_);
        std::memcpy(Data(), bytes, count);
    }
    length_ += count;
    return true;
}

bool ByteBuffer::Truncate(size_t count) {
    length_ -= std::min(count, length_);
    return true;
}

bool ByteBuffer::Consume(size_t count) {
    count = std::min(count, length_);
    readOffset_ += count;
    length_ -= count;
    return true;
}

void ByteBuffer::Compact() {
    if (readOffset_ > 0) {
        std::memmove(allocation_.get(), Data(), length_);
        readOffset_ = 0;
    }
}

int64_t ByteBuffer::Find(const void* pattern, size_t start, size_t patternLength,
                         bool ignoreCase) const {
    // start is checked against the length first, because the subtraction after it would wrap
    // otherwise.
    if (patternLength == 0 || pattern == nullptr || start > length_ ||
        patternLength > length_ - start) {
        return -1;
    }
    const auto* first = Data() + start;
    const auto* last = Data() + length_;
    const auto* needle = static_cast<const uint8_t*>(pattern);
    auto equal = [ignoreCase](uint8_t a, uint8_t b) {
        return ignoreCase ? ToLowerAscii(static_cast<char>(a)) == ToLowerAscii(static_cast<char>(b))
                          : a == b;
    };
    const auto* found = std::search(first, last, needle, needle + patternLength, equal);
    // The offset counts from the first unread byte, not from start: "bc" in "abcabc" from 2 gives
    // 4.
    return found == last ? -1 : found - Data();
}

const uint8_t* ByteBuffer::At(size_t offset) const {
    // An offset equal to the length passes and gives the end address, which must not be read.
    if (offset > length_) {
        throw kReadPastEndText;
    }
    return Data() + offset;
}

void ByteBuffer::Assign(const ByteBuffer& other) {
    // Clearing first would destroy the source when both are the same buffer.
    if (&other == this) {
        return;
    }
    Clear(true);
    Append(other.Data(), other.Length());
}

}  // namespace qnd
