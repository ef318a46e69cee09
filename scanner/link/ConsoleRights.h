// The rights a console's user holds on the component, and the test of one for a connection.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/UserRecord.h"

namespace qnd {

// Connecting at all.
inline constexpr uint32_t kConsoleConnectRight = 0;
// Changing the settings and saving or deleting block pages.
inline constexpr uint32_t kChangeSettingsRight = 1;
// Starting a signature update.
inline constexpr uint32_t kStartUpdateRight = 2;

// The host's raw answer for the user on the component; 0 for no user.
uint32_t CheckComponentRight(UserHandle user, uint32_t right);
// Whether the connection's user holds the right; a connection without a user holds none.
bool ConnectionHoldsRight(ConnectionId connection, uint32_t right);

}  // namespace qnd
