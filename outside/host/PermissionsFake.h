// The host's "PermissionsInterface": keeps the objects, nodes and rights registered with it and
// answers right checks from a table of users and rights.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/Permissions.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

class PermissionsFake : public ActiveFake<PermissionsFake> {
  public:
    struct Object {
        std::u16string identifier;
        uint32_t firstValue;
        uint32_t secondValue;
        std::u16string name;
        std::u16string description;
        std::u16string consoleModuleFile;
        uint32_t iconResource;
    };
    struct Node {
        uint32_t kind;
        std::optional<std::u16string> texts[5];  // in record order; none for a null text
        uint32_t reserved;
    };
    struct Right {
        SecurableObjectHandle object;
        uint32_t right;
        std::u16string name;
        std::u16string description;
    };
    struct Check {
        std::u16string objectIdentifier;
        uint32_t right;
        UserHandle user;
        uint32_t reserved;
    };

    const char16_t* Name() const override { return u"PermissionsInterface"; }
    size_t EntryCount() const override { return Permissions::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // What object registration answers; 0 is a failure.
    void SetObjectHandle(SecurableObjectHandle handle);
    void Grant(UserHandle user, uint32_t right);

    std::vector<Object> Objects() const { return objects_.All(); }
    std::vector<Node> Nodes() const { return nodes_.All(); }
    std::vector<Right> Rights() const { return rights_.All(); }
    std::vector<Check> Checks() const { return checks_.All(); }
    void ClearRecords() override { checks_.Clear(); }

  private:
    friend struct PermissionsEntries;

    mutable std::mutex mutex_;
    SecurableObjectHandle objectHandle_ = 0x5EC0;
    std::set<std::pair<UserHandle, uint32_t>> granted_;
    RecordedList<Object> objects_;
    RecordedList<Node> nodes_;
    RecordedList<Right> rights_;
    RecordedList<Check> checks_;
};

}  // namespace qnd
