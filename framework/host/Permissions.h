// Forwarders of the host's "PermissionsInterface": securable objects and their rights. Every one
// returns 0 when its entry is missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/SecurableObjectRecords.h"
#include "framework/host/UserRecord.h"

namespace qnd {

using SecurableObjectHandle = uintptr_t;

namespace Permissions {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kRegisterObject = 1,
    kAddRight = 3,
    kRegisterObjectNode = 7,
    kEntry9 = 9,
    kCheckRight = 13,
    kEntryCount = 14
};

// The object's handle, 0 on failure.
SecurableObjectHandle RegisterObject(const SecurableObjectRecord* record);
uint32_t AddRight(SecurableObjectHandle object, uint32_t right, const char16_t* name,
                  const char16_t* description);
uint32_t RegisterObjectNode(const SecurableObjectNodeRecord* record, uint32_t reserved);
int32_t Entry9(const char16_t* text, uint32_t value);
// Non-zero when the user holds the right on the object named by its identifier.
uint32_t CheckRight(const char16_t* objectIdentifier, uint32_t right, UserHandle user,
                    uint32_t reserved);

}  // namespace Permissions
}  // namespace qnd
