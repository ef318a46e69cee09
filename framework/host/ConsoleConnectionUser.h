// The properties and user of a console connection, and the permission test that admits it.
#pragma once

#include <cstdint>

#include "framework/host/ComponentCommunicationsRecord.h"
#include "framework/host/UserRecord.h"

namespace qnd {

// A 4-byte connection property; 0 when the host cannot read it.
uint32_t GetConnectionProperty32(ConnectionId connection, uint32_t property);

// The connection's user handle, 0 when the host cannot read it. The caller releases a non-zero
// handle with `UDB::ReleaseUser`.
UserHandle GetConnectionUser(ConnectionId connection);

// True when the connection has a user who holds the right on the object; the user handle is
// released whatever the answer.
bool IsConsoleConnectionPermitted(ConnectionId connection, const char16_t* objectIdentifier,
                                  uint32_t right);

}  // namespace qnd
