// Messages to the consoles that the engine side builds; each takes no lock of its own unless it
// says so, and a broadcast may be made while the settings lock is held.
#pragma once

#include "framework/host/MessageStream.h"
#include "protocol/ConsoleMessageCode.h"

namespace qnd {

struct DatabaseInfo;

// An empty message with the code in its header.
MessageStream ConsoleMessage(ConsoleMessageCode code);

// Message 10: the signature count and the databases' date.
void BroadcastDatabaseInfo(const DatabaseInfo& databases);
// Message 100.
void BroadcastUpdateStarted();

}  // namespace qnd
