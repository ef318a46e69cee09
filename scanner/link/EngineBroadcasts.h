// Messages to the consoles that the engine side builds; each takes no lock of its own unless it
// says so, and a broadcast may be made while the settings lock is held.
#pragma once

namespace qnd {

struct DatabaseInfo;

// Message 10: the signature count and the databases' date.
void BroadcastDatabaseInfo(const DatabaseInfo& databases);
// Message 100.
void BroadcastUpdateStarted();

}  // namespace qnd
