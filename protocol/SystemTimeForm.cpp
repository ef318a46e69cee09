/*
 * Moves a date through a message as one fixed block of 16 bytes, so both sides must read and write
 * it at the same place.
 */
#include "protocol/SystemTimeForm.h"

#include <array>
#include <cstdint>

namespace qnd {

void WriteSystemTime(MessageStream& stream, const SystemTime& time) {
    const std::array<uint8_t, 16> bytes = time.ToBytes();
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

SystemTime ReadSystemTime(MessageStream& stream) {
    std::array<uint8_t, 16> bytes{};
    stream.ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return SystemTime::FromBytes(bytes);
}

}  // namespace qnd
