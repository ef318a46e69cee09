/*
 * Reads 4-byte properties of a console connection, the user handle among them, and checks that
 * user's right on an object.
 */
#include "framework/host/ConsoleConnectionUser.h"

#include "framework/host/HeldUser.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/Permissions.h"

namespace qnd {

uint32_t GetConnectionProperty32(ConnectionId connection, uint32_t property) {
    uint32_t value = 0;
    uint32_t size = sizeof value;
    // The size goes in as the room available and comes back as the length written. An answer of
    // another length, say 2 bytes, counts as unreadable.
    if (HostCommunications::GetConnectionProperty(connection, property, &value, &size) == 0 ||
        size != sizeof value) {
        return 0;
    }
    return value;
}

UserHandle GetConnectionUser(ConnectionId connection) {
    return GetConnectionProperty32(connection, kConnectionUserProperty);
}

bool IsConsoleConnectionPermitted(ConnectionId connection, const char16_t* objectIdentifier,
                                  uint32_t right) {
    const HeldUser user(GetConnectionUser(connection));
    // Without a user the answer is no, and the permission check is not asked.
    if (user.Handle() == 0) {
        return false;
    }
    return Permissions::CheckRight(objectIdentifier, right, user.Handle(), 0) != 0;
}

}  // namespace qnd
