// Stream values built by hand from the tag layout, independently of MessageStream's writer, so
// that a record's stream form can be checked byte for byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "framework/host/MessageStream.h"

namespace qnd {

class WireBytes {
  public:
    WireBytes& Byte(uint8_t value) {
        bytes_.push_back(2);
        bytes_.push_back(value);
        return *this;
    }
    WireBytes& UInt32(uint32_t value) {
        bytes_.push_back(4);
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes_.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }
    WireBytes& Text(std::u16string_view text) {
        bytes_.push_back(6);
        for (const char16_t unit : text) {
            bytes_.push_back(static_cast<uint8_t>(unit));
            bytes_.push_back(static_cast<uint8_t>(unit >> 8));
        }
        bytes_.push_back(0);
        bytes_.push_back(0);
        return *this;
    }
    // Raw bytes, with no length.
    WireBytes& Raw(std::initializer_list<uint8_t> raw) {
        bytes_.push_back(1);
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }
    WireBytes& Append(const WireBytes& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }

    const std::vector<uint8_t>& Values() const { return bytes_; }

    // A whole message holding the first `count` value bytes behind a header announcing them.
    MessageStream Stream(size_t count) const {
        const auto length = static_cast<uint32_t>(MessageStream::kHeaderSize + count);
        std::vector<uint8_t> message = {static_cast<uint8_t>(length >> 24),
                                        static_cast<uint8_t>(length >> 16),
                                        static_cast<uint8_t>(length >> 8),
                                        static_cast<uint8_t>(length),
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0};
        message.insert(message.end(), bytes_.begin(), bytes_.begin() + count);
        return MessageStream(message.data(), length);
    }
    MessageStream Stream() const { return Stream(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};

// What was written after the header.
inline std::vector<uint8_t> ValuesOf(const MessageStream& stream) {
    return std::vector<uint8_t>(stream.Data() + MessageStream::kHeaderSize,
                                stream.Data() + stream.TotalLength());
}

}  // namespace qnd
