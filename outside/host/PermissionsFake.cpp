/*
 * Records what a component registers and checks, and gives the answers a test has set up. The
 * static entries find the active PermissionsFake, copy the caller's records and texts into its
 * lists, then answer. The lists do their own locking; mutex_ covers only the object handle and the
 * grants, which a test may change while the component calls in.
 */
#include "outside/host/PermissionsFake.h"

#include "framework/host/CallingConvention.h"

namespace qnd {

// Must stay a named type directly in qnd: the friend declaration in PermissionsFake refers to this
// one, and a type in an unnamed namespace would get no access to the private lists.
struct PermissionsEntries {
    static SecurableObjectHandle QND_HOSTCALL RegisterObject(const SecurableObjectRecord* record) {
        PermissionsFake& fake = PermissionsFake::Active();
        // This copies the fields only; the text pointers still lead to the caller's memory, so
        // each text is copied on its own before it is kept.
        const SecurableObjectRecord copy = *record;
        FakeInterface::RecordHostCall("Permissions::RegisterObject",
                                      {FakeInterface::Copied(copy.objectIdentifier)});
        // The values follow the member order of Object. firstValue and secondValue have the same
        // type, so swapping them would compile unnoticed.
        fake.objects_.Add({FakeInterface::Copied(copy.objectIdentifier), copy.firstValue,
                           copy.secondValue, FakeInterface::Copied(copy.name),
                           FakeInterface::Copied(copy.description),
                           FakeInterface::Copied(copy.consoleModuleFile), copy.iconResource});
        // Taken after the list is written, just for reading the handle. Each registration gets the
        // same handle until SetObjectHandle changes it.
        const std::lock_guard lock(fake.mutex_);
        return fake.objectHandle_;
    }

    static uint32_t QND_HOSTCALL AddRight(SecurableObjectHandle object, uint32_t right,
                                          const char16_t* name, const char16_t* description) {
        PermissionsFake& fake = PermissionsFake::Active();
        FakeInterface::RecordHostCall("Permissions::AddRight", {FakeInterface::Copied(name)});
        // The object handle is kept as given, without a check that a registration answered it.
        fake.rights_.Add(
            {object, right, FakeInterface::Copied(name), FakeInterface::Copied(description)});
        return 0;
    }

    static uint32_t QND_HOSTCALL RegisterObjectNode(const SecurableObjectNodeRecord* record,
                                                    uint32_t reserved) {
        PermissionsFake& fake = PermissionsFake::Active();
        const SecurableObjectNodeRecord copy = *record;
        FakeInterface::RecordHostCall("Permissions::RegisterObjectNode");
        // The five texts keep the record's order, so name lands in texts[3]. CopiedOrNone is used
        // so that a null differs from an empty text.
        fake.nodes_.Add(
            {copy.nodeKind,
             {FakeInterface::CopiedOrNone(copy.firstIdentifier),
              FakeInterface::CopiedOrNone(copy.secondIdentifier),
              FakeInterface::CopiedOrNone(copy.thirdText), FakeInterface::CopiedOrNone(copy.name),
              FakeInterface::CopiedOrNone(copy.description)},
             reserved});
        return 0;
    }

    static uint32_t QND_HOSTCALL CheckRight(const char16_t* objectIdentifier, uint32_t right,
                                            UserHandle user, uint32_t reserved) {
        PermissionsFake& fake = PermissionsFake::Active();
        FakeInterface::RecordHostCall("Permissions::CheckRight",
                                      {FakeInterface::Copied(objectIdentifier)});
        // Recorded before the answer is worked out, so refused checks are listed too.
        fake.checks_.Add({FakeInterface::Copied(objectIdentifier), right, user, reserved});
        const std::lock_guard lock(fake.mutex_);
        // The user and right must match a grant exactly, and the object plays no part: after
        // Grant(user, 4), right 4 answers 1 for any object identifier, while right 6 answers 0.
        return fake.granted_.contains({user, right}) ? 1 : 0;
    }
};

void PermissionsFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Permissions::kRegisterObject] = EntryOf(&PermissionsEntries::RegisterObject);
    entries[Permissions::kAddRight] = EntryOf(&PermissionsEntries::AddRight);
    entries[Permissions::kRegisterObjectNode] = EntryOf(&PermissionsEntries::RegisterObjectNode);
    entries[Permissions::kCheckRight] = EntryOf(&PermissionsEntries::CheckRight);
}

void PermissionsFake::SetObjectHandle(SecurableObjectHandle handle) {
    const std::lock_guard lock(mutex_);
    objectHandle_ = handle;
}

void PermissionsFake::Grant(UserHandle user, uint32_t right) {
    const std::lock_guard lock(mutex_);
    // Granting the same pair twice changes nothing, and ClearRecords leaves the grants in place.
    granted_.insert({user, right});
}

}  // namespace qnd
