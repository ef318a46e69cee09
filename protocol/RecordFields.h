// Each record describes its stream form once, in a static Exchange(record, fields) that hands
// its fields in order to a FieldWriter or a FieldReader; Write and Read cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"
#include "protocol/SystemTimeForm.h"

namespace qnd {

template <typename Number>
concept StreamNumber = (std::is_integral_v<Number> || std::is_enum_v<Number>)&&sizeof(Number) == 4;

class FieldWriter {
  public:
    explicit FieldWriter(MessageStream& stream) : stream_(stream) {}

    void Bool(bool value) { stream_.WriteByte(value ? 1 : 0); }
    // Signed values and codes travel as their 32-bit two's complement.
    template <StreamNumber Number>
    void Number32(Number value) {
        stream_.WriteUInt32(static_cast<uint32_t>(value));
    }
    void Text(const std::u16string& value) { stream_.WriteWideString(value); }
    // Read back whole, whatever text tag the peer used.
    void AnyText(const std::u16string& value) { stream_.WriteWideString(value); }
    // Every unit, zero units too; read back whole.
    void CountedText(const std::u16string& value) { stream_.WriteCountedWideString(value); }
    // A 64-bit counter crosses as its 8 raw bytes, least significant first.
    void Counter64(uint64_t value) {
        std::array<uint8_t, 8> bytes{};
        for (size_t index = 0; index < bytes.size(); ++index) {
            bytes[index] = static_cast<uint8_t>(value >> (8 * index));
        }
        stream_.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    void Time(const SystemTime& value) { WriteSystemTime(stream_, value); }
    template <typename Record>
    void Nested(const Record& record) {
        record.Write(stream_);
    }
    // The entry count, then per entry in ascending key order the key and the value's fields.
    template <typename Value, typename ExchangeValue>
    void Map(const std::map<uint32_t, Value>& map, ExchangeValue exchangeValue) {
        stream_.WriteUInt32(static_cast<uint32_t>(map.size()));
        for (const auto& [key, value] : map) {
            stream_.WriteUInt32(key);
            exchangeValue(*this, value);
        }
    }

  private:
    MessageStream& stream_;
};

class FieldReader {
  public:
    explicit FieldReader(MessageStream& stream) : stream_(stream) {}

    void Bool(bool& value) { value = stream_.ReadByte() != 0; }
    template <StreamNumber Number>
    void Number32(Number& value) {
        value = static_cast<Number>(stream_.ReadUInt32());
    }
    void Text(std::u16string& value) { ReadWideStringInto(stream_, value); }
    void AnyText(std::u16string& value) { value = stream_.ReadWideString(); }
    void CountedText(std::u16string& value) { value = stream_.ReadWideString(); }
    void Counter64(uint64_t& value) {
        std::array<uint8_t, 8> bytes{};
        stream_.ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        value = 0;
        for (size_t index = bytes.size(); index-- > 0;) {
            value = (value << 8) | bytes[index];
        }
    }
    void Time(SystemTime& value) { value = ReadSystemTime(stream_); }
    template <typename Record>
    void Nested(Record& record) {
        record.Read(stream_);
    }
    // A count that is 0 or negative as a signed number means no entries; a repeated key keeps
    // the first value read for it.
    template <typename Value, typename ExchangeValue>
    void Map(std::map<uint32_t, Value>& map, ExchangeValue exchangeValue) {
        map.clear();
        const auto count = static_cast<int32_t>(stream_.ReadUInt32());
        for (int32_t index = 0; index < count; ++index) {
            const uint32_t key = stream_.ReadUInt32();
            Value value{};
            exchangeValue(*this, value);
            map.emplace(key, std::move(value));
        }
    }

  private:
    MessageStream& stream_;
};

template <typename Record>
void WriteRecord(MessageStream& stream, const Record& record) {
    FieldWriter fields(stream);
    Record::Exchange(record, fields);
}

// Reads into a fresh record and takes it only once it was read whole, so that a stream error
// leaves the target as it was.
template <typename Record>
void ReadRecord(MessageStream& stream, Record& record) {
    Record read;
    FieldReader fields(stream);
    Record::Exchange(read, fields);
    record = std::move(read);
}

}  // namespace qnd
