#include "framework/host/ConsoleConnectionUser.h"

#include "framework/host/HeldUser.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/Permissions.h"

namespace qnd {

UserHandle GetConnectionUser(ConnectionId connection) {
    UserHandle user = 0;
    uint32_t size = sizeof user;
    HostCommunications::GetConnectionProperty(connection, kConnectionUserProperty, &user, &size);
    return user;
}

bool IsConsoleConnectionPermitted(ConnectionId connection, const char16_t* objectIdentifier,
                                  uint32_t right) {
    const HeldUser user(GetConnectionUser(connection));
    if (user.Handle() == 0) {
        return false;
    }
    return Permissions::CheckRight(objectIdentifier, right, user.Handle(), 0) != 0;
}

}  // namespace qnd
