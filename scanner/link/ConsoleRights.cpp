/*
 * Puts both questions to the host for the same component, one by user handle and one by
 * connection, and answers for a zero handle itself.
 */
#include "scanner/link/ConsoleRights.h"

#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/Permissions.h"
#include "protocol/ComponentIdentity.h"

namespace qnd {

uint32_t CheckComponentRight(UserHandle user, uint32_t right) {
    return user == 0 ? 0 : Permissions::CheckRight(kEngineComponentId, right, user, 0);
}

bool ConnectionHoldsRight(ConnectionId connection, uint32_t right) {
    return IsConsoleConnectionPermitted(connection, kEngineComponentId, right);
}

}  // namespace qnd
