#include "framework/host/Permissions.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Permissions {
namespace {

using RegisterObjectEntry = SecurableObjectHandle(QND_HOSTCALL*)(const SecurableObjectRecord*);
using AddRightEntry = uint32_t(QND_HOSTCALL*)(SecurableObjectHandle, uint32_t, const char16_t*,
                                              const char16_t*);
using RegisterNodeEntry = uint32_t(QND_HOSTCALL*)(const SecurableObjectNodeRecord*, uint32_t);
using Entry9Entry = int32_t(QND_HOSTCALL*)(const char16_t*, uint32_t);
using CheckRightEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, uint32_t, UserHandle, uint32_t);

}  // namespace

SecurableObjectHandle RegisterObject(const SecurableObjectRecord* record) {
    return Table().Forward<RegisterObjectEntry>(kRegisterObject, SecurableObjectHandle{0}, record);
}

uint32_t AddRight(SecurableObjectHandle object, uint32_t right, const char16_t* name,
                  const char16_t* description) {
    return Table().Forward<AddRightEntry>(kAddRight, 0u, object, right, name, description);
}

uint32_t RegisterObjectNode(const SecurableObjectNodeRecord* record, uint32_t reserved) {
    return Table().Forward<RegisterNodeEntry>(kRegisterObjectNode, 0u, record, reserved);
}

int32_t Entry9(const char16_t* text, uint32_t value) {
    return Table().Forward<Entry9Entry>(kEntry9, 0, text, value);
}

uint32_t CheckRight(const char16_t* objectIdentifier, uint32_t right, UserHandle user,
                    uint32_t reserved) {
    return Table().Forward<CheckRightEntry>(kCheckRight, 0u, objectIdentifier, right, user,
                                            reserved);
}

}  // namespace qnd::Permissions
