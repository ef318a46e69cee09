// Engine messages written value by value as the engine sends them, for the console's tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/MessageStream.h"
#include "protocol/PluginSettings.h"

namespace qnd::test {

// 16 bytes: eight little-endian 16-bit fields.
inline std::array<uint8_t, 16> DateBytes(uint16_t year, uint16_t month, uint16_t day) {
    // Only the first, second and fourth fields come from the caller. The rest are constants, so
    // the same date gives the same 16 bytes each time and a test can compare them directly.
    const uint16_t fields[8] = {year, month, 0, day, 7, 8, 9, 0};
    std::array<uint8_t, 16> bytes{};
    for (size_t field = 0; field < 8; ++field) {
        // The cast keeps the low 8 bits and the next line stores the high ones. The year 2024 is
        // 0x07E8, so byte 0 becomes E8 and byte 1 becomes 07, whatever the byte order of the
        // machine.
        bytes[2 * field] = static_cast<uint8_t>(fields[field]);
        bytes[2 * field + 1] = static_cast<uint8_t>(fields[field] >> 8);
    }
    return bytes;
}

// Writes 64 bits lowest byte first by shifting: 1000 is 0x3E8 and goes out as E8 03 and six zero
// bytes.
inline void WriteCounter(MessageStream& stream, uint64_t value) {
    uint8_t bytes[8];
    for (size_t index = 0; index < 8; ++index) {
        bytes[index] = static_cast<uint8_t>(value >> (8 * index));
    }
    stream.WriteBytes(bytes, 8);
}

// Counters 1000 + n in block order, progress 40 and 7, one HTTP detection of type 1 counted
// `detections` times, and level 4 counted once.
inline void WriteStatisticsBlock(MessageStream& stream, const std::u16string& status, uint16_t year,
                                 uint32_t detections = 3) {
    // Each counter gets a different value, 1000 to 1008, so a reader that mixes up two of them
    // shows a wrong number.
    for (uint64_t counter = 0; counter < 9; ++counter) {
        WriteCounter(stream, 1000 + counter);
    }
    stream.WriteByte(1);
    stream.WriteUInt32(6);
    stream.WriteUInt32(40);
    stream.WriteUInt32(7);
    stream.WriteWideString(status);
    const auto date = DateBytes(year, 5, 6);
    stream.WriteBytes(date.data(), 16);
    // Each pass writes five 32-bit values. The entry count of 1 has to agree with the single key
    // and count that follow, or a reader would lose its place. With the default, the passes end in
    // 1, 3 and in 4, 1.
    for (const uint32_t key : {1u, 4u}) {
        stream.WriteUInt32(1);  // protocols
        stream.WriteUInt32(0);  // HTTP
        stream.WriteUInt32(1);  // entries
        stream.WriteUInt32(key);
        stream.WriteUInt32(key == 1 ? detections : 1);
    }
}

// Settings that differ from the defaults: HTTP scanning off and a big-file limit of 99.
inline PluginSettings ChangedSettings() {
    PluginSettings settings;
    settings.Http.Enabled = false;
    settings.Options.BigFileSizeMB = 99;
    return settings;
}

// Gives a message with its code and no body yet. The builders below append the body, and the order
// of their writes is the layout.
inline MessageStream Message(uint16_t code) {
    MessageStream stream;
    stream.SetMessageCode(code);
    return stream;
}

// A full state with the rights to the panel, to settings (0 unless given) and to updates (5).
inline MessageStream FullStateMessage(uint32_t panelRight,
                                      const PluginSettings& settings = ChangedSettings(),
                                      uint32_t settingsRight = 0) {
    MessageStream stream = Message(1);
    stream.WriteByte(1);
    stream.WriteByte(1);
    stream.WriteByte(0);
    // Five different strings, so that two of them read in the wrong order cannot go unnoticed.
    for (const char16_t* text :
         {u"8.1.0.1", u"C:\\Q\\Bin", u"C:\\Q\\Up", u"C:\\Q\\Bases", u"C:\\Q\\Bases\\Temp"}) {
        stream.WriteWideString(text);
    }
    stream.WriteUInt32(2);
    stream.WriteUInt32(12);
    stream.WriteByte(1);
    stream.WriteUInt32(64);
    stream.WriteUInt32(32);
    stream.WriteUInt32(4321);
    const auto date = DateBytes(2023, 1, 2);
    stream.WriteBytes(date.data(), 16);
    // The settings write themselves, by the same call as in SettingsMessage, so both messages
    // carry them in one form.
    settings.Write(stream);
    // The year differs from the 2023 above and from the 2025 of the later statistics, which shows
    // a test where a date came from.
    WriteStatisticsBlock(stream, u"Idle", 2024);
    stream.WriteUInt32(panelRight);
    stream.WriteUInt32(settingsRight);
    stream.WriteUInt32(5);
    return stream;
}

inline MessageStream StatisticsMessage() {
    MessageStream stream = Message(4);
    // Status and year differ from those of the full state, so a test can tell that this block
    // replaced the earlier one.
    WriteStatisticsBlock(stream, u"Updating...", 2025);
    return stream;
}

inline MessageStream SettingsMessage() {
    MessageStream stream = Message(5);
    ChangedSettings().Write(stream);
    return stream;
}

inline MessageStream DatabaseMessage() {
    MessageStream stream = Message(10);
    stream.WriteUInt32(777);
    const auto date = DateBytes(2026, 3, 4);
    stream.WriteBytes(date.data(), 16);
    return stream;
}

// The status sits in the middle of the message. A changed length moves the number and the file
// name after it.
inline MessageStream UpdateEventWithStatus(const std::u16string& status) {
    MessageStream stream = Message(101);
    stream.WriteUInt32(3);
    WriteStatisticsBlock(stream, status, 2025);
    stream.WriteUInt32(9);
    stream.WriteWideString(u"daily.avc");
    return stream;
}

inline MessageStream UpdateFinishedWithText(const std::u16string& text) {
    MessageStream stream = Message(102);
    stream.WriteUInt32(0);
    stream.WriteWideString(text);
    return stream;
}

inline MessageStream UpdateEventMessage() {
    return UpdateEventWithStatus(u"Updating...");
}

inline MessageStream UpdateFinishedMessage() {
    return UpdateFinishedWithText(u"Finished signature updates");
}

inline MessageStream EngineStatusMessage() {
    MessageStream stream = Message(103);
    stream.WriteByte(1);
    stream.WriteByte(0);
    stream.WriteByte(1);
    return stream;
}

// The value goes out as given, so callers can also try numbers other than 0 and 1.
inline MessageStream SavedMessage(uint32_t saved) {
    MessageStream stream = Message(201);
    stream.WriteUInt32(saved);
    return stream;
}

}  // namespace qnd::test
