// The types of the updater's journal events, which the engine passes on to the consoles as they
// are in message 101.
#pragma once

#include <cstdint>

namespace qnd {

inline constexpr uint32_t kUpdaterEventProgress = 0;        // value: percent done
inline constexpr uint32_t kUpdaterEventSecondProgress = 1;  // value above 0 while files remain
inline constexpr uint32_t kUpdaterEventPoll = 2;            // answer 1 to go on, 0 to stop
inline constexpr uint32_t kUpdaterEventAction = 3;          // value: action code, text: file
inline constexpr uint32_t kUpdaterEventUpdateResult = 4;
inline constexpr uint32_t kUpdaterEventRetranslationResult = 5;

}  // namespace qnd
