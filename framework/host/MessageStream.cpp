#include "framework/host/MessageStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr uint32_t kInitialCapacity = 128;
// The total length fills bytes 0 to 3 of the header; three 16-bit words follow at 4, 6 and 8.
constexpr uint32_t kFlagsOffset = 4;
constexpr uint32_t kAuxWordOffset = 6;
constexpr uint32_t kMessageCodeOffset = 8;

uint32_t LoadBigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           bytes[3];
}

uint16_t LoadLittleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

MessageStream::MessageStream() {
    Reset();
}

MessageStream::MessageStream(const void* bytes, uint32_t count) {
    if (bytes == nullptr || count < kHeaderSize) {
        throw MessageStreamError();
    }
    Allocate(count);
    std::memcpy(buffer_.data(), bytes, count);
    totalLength_ = count;
    // The length in the copied header is replaced by the real count, so the two agree whatever the
    // sender wrote.
    StoreTotalLength(count);
    readPosition_ = kHeaderSize;
    writePosition_ = kHeaderSize;
}

void MessageStream::Reset() {
    Allocate(kInitialCapacity);
    totalLength_ = kHeaderSize;
    readPosition_ = kHeaderSize;
    writePosition_ = kHeaderSize;
    receiveOffset_ = 0;
    lastChunkLength_ = 0;
    bytesReceived_ = 0;
    StoreTotalLength(totalLength_);
}

void MessageStream::Allocate(uint32_t count) {
    if (count > 0) {
        buffer_.assign(count, 0);
    }
}

void MessageStream::Grow(uint32_t extra) {
    if (extra == 0) {
        return;
    }
    // The buffer at least doubles, and the sum is taken in 64 bits so that an overflow can be
    // seen. With 120 of 128 bytes used, a write of 20 asks for 12 more and gets a capacity of 256.
    const uint64_t grown = uint64_t{Capacity()} + std::max(extra, Capacity());
    if (grown > std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("message stream too large");
    }
    buffer_.resize(static_cast<size_t>(grown), 0);
}

void MessageStream::EnsureRoom(uint32_t used, uint32_t count) {
    const uint32_t room = Capacity() - used;
    if (room < count) {
        Grow(count - room);
    }
}

void MessageStream::StoreTotalLength(uint32_t value) {
    buffer_[0] = static_cast<uint8_t>(value >> 24);
    buffer_[1] = static_cast<uint8_t>(value >> 16);
    buffer_[2] = static_cast<uint8_t>(value >> 8);
    buffer_[3] = static_cast<uint8_t>(value);
}

void MessageStream::AppendReceived(const uint8_t* bytes, uint32_t count) {
    // Room is made for the bytes delivered, not for the length announced, so a large announced
    // length allocates nothing by itself.
    EnsureRoom(bytesReceived_, count);
    std::memcpy(buffer_.data() + receiveOffset_, bytes, count);
    lastChunkLength_ = count;
    receiveOffset_ += count;
    bytesReceived_ += count;
}

bool MessageStream::Receive(const void* bytes, uint32_t count) {
    const auto* block = static_cast<const uint8_t*>(bytes);
    if (block == nullptr) {
        count = 0;
    }
    if (bytesReceived_ == 0) {
        // The four length bytes must come in one block. A shorter first block is not stored, so
        // its bytes have to be delivered again together with more.
        if (count < 4) {
            return false;
        }
        const uint32_t announced = LoadBigEndian32(block);
        if (announced < kHeaderSize) {
            throw MessageStreamError();
        }
        totalLength_ = announced;
    }
    // Bytes beyond the announced length are dropped: with 20 announced and 15 received, a block of
    // 8 gives up 5 and completes the message.
    AppendReceived(block, std::min(count, totalLength_ - bytesReceived_));
    return bytesReceived_ == totalLength_;
}

uint16_t MessageStream::ReadHeaderWord(uint32_t offset) const {
    // There is no bounds check because the buffer starts with at least 10 bytes and growing never
    // shrinks it.
    return static_cast<uint16_t>((buffer_[offset] << 8) | buffer_[offset + 1]);
}

void MessageStream::WriteHeaderWord(uint32_t offset, uint16_t value) {
    buffer_[offset] = static_cast<uint8_t>(value >> 8);
    buffer_[offset + 1] = static_cast<uint8_t>(value);
}

uint16_t MessageStream::GetMessageCode() const {
    return ReadHeaderWord(kMessageCodeOffset);
}

void MessageStream::SetMessageCode(uint16_t code) {
    WriteHeaderWord(kMessageCodeOffset, code);
}

uint16_t MessageStream::GetFlags() const {
    return ReadHeaderWord(kFlagsOffset);
}

void MessageStream::SetFlags(uint16_t flags) {
    WriteHeaderWord(kFlagsOffset, flags);
}

// The auxiliary word keeps the machine's byte order.
uint16_t MessageStream::GetAuxWord() const {
    uint16_t word;
    std::memcpy(&word, buffer_.data() + kAuxWordOffset, sizeof word);
    return word;
}

void MessageStream::SetAuxWord(uint16_t word) {
    std::memcpy(buffer_.data() + kAuxWordOffset, &word, sizeof word);
}

void MessageStream::WriteRaw(const void* bytes, uint32_t count) {
    if (bytes == nullptr) {
        return;
    }
    // Growing may move the buffer, so the source must not point into it.
    EnsureRoom(writePosition_, count);
    std::memcpy(buffer_.data() + writePosition_, bytes, count);
    writePosition_ += count;
    // After Reset the write position and the total both start at 10 and advance together: a first
    // WriteUInt32 adds a tag and four bytes, leaving both at 15.
    totalLength_ += count;
    StoreTotalLength(totalLength_);
}

void MessageStream::WriteBytes(const void* bytes, uint32_t count) {
    WriteTag(kTagBytes);
    WriteRaw(bytes, count);
}

void MessageStream::WriteByte(uint8_t value) {
    WriteTag(kTagByte);
    WriteRaw(&value, 1);
}

void MessageStream::WriteUInt16(uint16_t value) {
    const uint8_t payload[] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteTag(kTagUInt16);
    WriteRaw(payload, sizeof payload);
}

void MessageStream::WriteUInt32(uint32_t value) {
    const uint8_t payload[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                               static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    WriteTag(kTagUInt32);
    WriteRaw(payload, sizeof payload);
}

void MessageStream::WriteNarrowString(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    WriteTag(kTagNarrowString);
    WriteRaw(text.data(), static_cast<uint32_t>(text.size()));
    WriteRaw("", 1);
}

void MessageStream::WriteWideString(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::vector<uint8_t> payload;
    payload.reserve(2 * text.size() + 2);
    // Units go low byte first, unlike the integers: "Ab" becomes 41 00 62 00 and the terminator 00
    // 00.
    for (char16_t unit : text) {
        payload.push_back(static_cast<uint8_t>(unit));
        payload.push_back(static_cast<uint8_t>(unit >> 8));
    }
    payload.insert(payload.end(), {0, 0});
    WriteTag(kTagWideString);
    WriteRaw(payload.data(), static_cast<uint32_t>(payload.size()));
}

void MessageStream::WriteCountedWideString(std::u16string_view text) {
    // The count is in units, not bytes, and goes high byte first: "Ab" gives 00 00 00 02, then 41
    // 00 62 00.
    const auto count = static_cast<uint32_t>(text.size());
    std::vector<uint8_t> payload = {static_cast<uint8_t>(count >> 24),
                                    static_cast<uint8_t>(count >> 16),
                                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
    payload.reserve(payload.size() + 2 * text.size());
    for (char16_t unit : text) {
        payload.push_back(static_cast<uint8_t>(unit));
        payload.push_back(static_cast<uint8_t>(unit >> 8));
    }
    WriteTag(kTagCountedWideString);
    WriteRaw(payload.data(), static_cast<uint32_t>(payload.size()));
}

uint32_t MessageStream::ValidLength() const {
    // A partly received message is valid only up to the bytes delivered. One built by writing or
    // copying has received none and goes by its total length.
    const uint32_t valid = bytesReceived_ != 0 ? bytesReceived_ : totalLength_;
    return std::min(valid, Capacity());
}

void MessageStream::ReadRaw(void* destination, uint32_t count) {
    const uint32_t valid = ValidLength();
    // Comparing with the remainder avoids the overflow that adding count to the position could
    // cause, and the first test keeps the subtraction from wrapping. A refused read leaves the
    // position where it was.
    if (readPosition_ > valid || count > valid - readPosition_) {
        throw MessageStreamError();
    }
    if (count > 0) {
        std::memcpy(destination, buffer_.data() + readPosition_, count);
    }
    readPosition_ += count;
}

// The byte is consumed on a mismatch too, so a caller that passes false cannot test the same byte
// for a second tag.
bool MessageStream::ExpectTag(uint8_t tag, bool required) {
    uint8_t found;
    ReadRaw(&found, 1);
    if (found == tag) {
        return true;
    }
    if (required) {
        throw MessageStreamError();
    }
    return false;
}

void MessageStream::ReadBytes(void* destination, uint32_t count) {
    // The stream holds no length for raw bytes, so count must equal the one given to WriteBytes,
    // or the next tag is read from the wrong place.
    ExpectTag(kTagBytes, true);
    ReadRaw(destination, count);
}

uint8_t MessageStream::ReadByte() {
    uint8_t value;
    ExpectTag(kTagByte, true);
    ReadRaw(&value, 1);
    return value;
}

uint16_t MessageStream::ReadUInt16() {
    uint8_t payload[2];
    ExpectTag(kTagUInt16, true);
    ReadRaw(payload, sizeof payload);
    return static_cast<uint16_t>((payload[0] << 8) | payload[1]);
}

uint32_t MessageStream::ReadUInt32() {
    uint8_t payload[4];
    ExpectTag(kTagUInt32, true);
    ReadRaw(payload, sizeof payload);
    return LoadBigEndian32(payload);
}

// Size up to and including the first zero unit that lies wholly within the valid data.
uint32_t MessageStream::PendingTextSize(uint32_t unitSize) const {
    const uint32_t valid = ValidLength();
    // Stepping by whole units from the read position keeps zeros of two neighbouring units from
    // counting as an end: 41 00 00 01 is 0x0041 and 0x0100. The tag must already be consumed, or
    // the steps start one byte early.
    for (uint32_t at = readPosition_; valid >= unitSize && at <= valid - unitSize; at += unitSize) {
        if (std::all_of(&buffer_[at], &buffer_[at] + unitSize, [](uint8_t b) { return b == 0; })) {
            return at + unitSize - readPosition_;
        }
    }
    throw MessageStreamError();
}

uint32_t MessageStream::PendingNarrowStringSize() const {
    return PendingTextSize(1);
}

uint32_t MessageStream::PendingWideStringSize() const {
    return PendingTextSize(2);
}

std::string MessageStream::TakeNarrowPayload() {
    const uint32_t size = PendingNarrowStringSize();
    std::string text(reinterpret_cast<const char*>(buffer_.data() + readPosition_), size - 1);
    readPosition_ += size;
    return text;
}

std::u16string MessageStream::TakeWidePayload() {
    const uint32_t size = PendingWideStringSize();
    std::u16string text;
    text.reserve(size / 2 - 1);
    // The terminator is left out: for "Ab" the size is 6, and only the units at offsets 0 and 2
    // are taken.
    for (uint32_t at = readPosition_; at + 2 < readPosition_ + size; at += 2) {
        text.push_back(static_cast<char16_t>(LoadLittleEndian16(&buffer_[at])));
    }
    readPosition_ += size;
    return text;
}

// The count is checked against what is left before anything is taken.
std::u16string MessageStream::TakeCountedWidePayload() {
    uint8_t countBytes[4];
    ReadRaw(countBytes, sizeof countBytes);
    // Doubling in 64 bits keeps a count of 0x80000000 from wrapping to 0 and passing the check
    // below.
    const uint64_t size = 2 * uint64_t{LoadBigEndian32(countBytes)};
    const uint32_t valid = ValidLength();
    if (readPosition_ > valid || size > valid - readPosition_) {
        throw MessageStreamError();
    }
    std::u16string text;
    text.reserve(size / 2);
    for (uint32_t at = readPosition_; at < readPosition_ + size; at += 2) {
        text.push_back(static_cast<char16_t>(LoadLittleEndian16(&buffer_[at])));
    }
    readPosition_ += static_cast<uint32_t>(size);
    return text;
}

uint8_t MessageStream::TakeTextTag() {
    uint8_t tag;
    ReadRaw(&tag, 1);
    if (tag != kTagNarrowString && tag != kTagWideString && tag != kTagCountedWideString) {
        throw MessageStreamError();
    }
    return tag;
}

std::string MessageStream::ReadNarrowString() {
    switch (TakeTextTag()) {
        case kTagWideString:
            return WideToUtf8(TakeWidePayload());
        case kTagCountedWideString:
            return WideToUtf8(TakeCountedWidePayload());
        default:
            return TakeNarrowPayload();
    }
}

std::u16string MessageStream::ReadWideString() {
    switch (TakeTextTag()) {
        case kTagNarrowString:
            return Utf8ToWide(TakeNarrowPayload());
        case kTagCountedWideString:
            return TakeCountedWidePayload();
        default:
            return TakeWidePayload();
    }
}

void ReadWideStringInto(MessageStream& stream, std::u16string& destination) {
    destination = stream.ReadWideString();
    // A counted text may hold zero units. Without one, find returns npos, and the smaller value
    // keeps the full length.
    destination.resize(std::min(destination.size(), destination.find(u'\0')));
}

}  // namespace qnd
