// The callbacks the updater calls on its own thread while a download runs: its journal, which
// becomes status texts, progress values and update-event messages, and its log lines.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "interfaces/engine/UpdaterInterface.h"

namespace qnd {

class ScanPlugin;

// Takes the settings write lock for the whole event, the broadcast of its message included.
// 1, or for a poll whether to go on (1) or stop (0).
uint32_t QND_HOSTCALL ReceiveUpdaterJournal(uint32_t eventType, const UpdaterJournalRecord* record);
uint32_t HandleUpdaterJournal(ScanPlugin& plugin, uint32_t eventType,
                              const UpdaterJournalRecord& record);

// Writes the updater's line to the log as text, never as a format. Takes no lock.
uint32_t QND_HOSTCALL ReceiveUpdaterLog(const char* text);

}  // namespace qnd
