// The marshalling format shared by the components: a 10-byte header followed by tagged values.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// Raised for a value of another type, or for a read that would pass the end of the valid data.
class MessageStreamError : public std::runtime_error {
  public:
    MessageStreamError() : std::runtime_error("invalid type read from stream") {}
};

class MessageStream {
  public:
    static constexpr uint32_t kHeaderSize = 10;

    enum Tag : uint8_t {
        kTagBytes = 1,
        kTagByte = 2,
        kTagUInt16 = 3,
        kTagUInt32 = 4,
        kTagNarrowString = 5,
        kTagWideString = 6,
        // A 32-bit big-endian count of UTF-16LE units, then the units; no terminator.
        kTagCountedWideString = 7,
    };

    MessageStream();
    // A copy of a whole message; fewer than 10 bytes raise MessageStreamError.
    MessageStream(const void* bytes, uint32_t count);
    MessageStream(const MessageStream& other) = default;
    MessageStream& operator=(const MessageStream& other) = default;

    void CopyFrom(const MessageStream& other) { *this = other; }
    void Reset();

    // Takes one delivered block; true once the whole announced message is in. An announced
    // length below the header size raises MessageStreamError and takes nothing.
    bool Receive(const void* bytes, uint32_t count);

    uint16_t GetMessageCode() const;
    void SetMessageCode(uint16_t code);
    uint16_t GetFlags() const;
    void SetFlags(uint16_t flags);
    bool IsFlagBit0Clear() const { return (GetFlags() & 1) == 0; }
    uint16_t GetAuxWord() const;
    void SetAuxWord(uint16_t word);

    void WriteRaw(const void* bytes, uint32_t count);
    void WriteTag(uint8_t tag) { WriteRaw(&tag, 1); }
    void WriteBytes(const void* bytes, uint32_t count);
    void WriteByte(uint8_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    // A text is written up to its first zero, so that the reader stays in step.
    void WriteNarrowString(std::string_view text);
    void WriteWideString(std::u16string_view text);
    // Every unit of the text, zero units too.
    void WriteCountedWideString(std::u16string_view text);

    // Consumes one byte; on a mismatch raises when required, else returns false.
    bool ExpectTag(uint8_t tag, bool required);
    void ReadRaw(void* destination, uint32_t count);
    void ReadBytes(void* destination, uint32_t count);
    uint8_t ReadByte();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    // Both accept every text tag and convert between UTF-8 and UTF-16 as needed.
    std::string ReadNarrowString();
    std::u16string ReadWideString();
    // Byte size, terminator included, of the text payload at the read position.
    uint32_t PendingNarrowStringSize() const;
    uint32_t PendingWideStringSize() const;

    const uint8_t* Data() const { return buffer_.data(); }
    uint32_t TotalLength() const { return totalLength_; }
    uint32_t Capacity() const { return static_cast<uint32_t>(buffer_.size()); }
    uint32_t BytesReceived() const { return bytesReceived_; }
    uint32_t LastChunkLength() const { return lastChunkLength_; }
    uint32_t ReadPosition() const { return readPosition_; }
    uint32_t WritePosition() const { return writePosition_; }

  private:
    void Allocate(uint32_t count);
    void Grow(uint32_t extra);
    void EnsureRoom(uint32_t used, uint32_t count);
    void StoreTotalLength(uint32_t value);
    void AppendReceived(const uint8_t* bytes, uint32_t count);
    uint32_t ValidLength() const;
    uint32_t PendingTextSize(uint32_t unitSize) const;
    uint8_t TakeTextTag();
    std::string TakeNarrowPayload();
    std::u16string TakeWidePayload();
    std::u16string TakeCountedWidePayload();
    uint16_t ReadHeaderWord(uint32_t offset) const;
    void WriteHeaderWord(uint32_t offset, uint16_t value);

    uint32_t totalLength_ = 0;
    uint32_t lastChunkLength_ = 0;
    uint32_t bytesReceived_ = 0;
    std::vector<uint8_t> buffer_;
    uint32_t receiveOffset_ = 0;
    uint32_t readPosition_ = 0;
    uint32_t writePosition_ = 0;
};

// The form the settings readers use: a text ends at its first zero, as it is written, so a
// counted text read into a record writes back the same.
void ReadWideStringInto(MessageStream& stream, std::u16string& destination);

}  // namespace qnd
