// The host's "UDB Interface": users with names and security identifiers. Records come from the
// C run-time heap and go back to it when the component frees them. When the fake goes, every
// user handle the host handed out must have been released and every record freed; anything
// left is reported to the host as a fault.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/host/UDB.h"
#include "framework/host/UserRecord.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

class UdbFake : public ActiveFake<UdbFake> {
  public:
    struct User {
        std::u16string name;
        std::u16string securityIdentifier;
        std::u16string text04;
        std::u16string text08;
        std::u16string text1C;
    };

    ~UdbFake() override;

    const char16_t* Name() const override { return u"UDB Interface"; }
    size_t EntryCount() const override { return UDB::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The new user's handle.
    UserHandle AddUser(const User& user);
    UserHandle AddUser(const std::u16string& name, const std::u16string& securityIdentifier);

    // The host hands the handle to the component (as a connection's property, say); the
    // component owes one release for it. Does nothing while no user database fake is alive.
    static void NoteHandedOut(UserHandle user);

    // What the component still owes.
    size_t UnreleasedHandles() const;
    size_t UnfreedRecords() const;
    size_t Releases(UserHandle user) const;

  private:
    template <class Record>
    friend struct UdbEntries;

    template <class Record>
    uint32_t GetUser(UserHandle handle, Record** record);
    template <class Record>
    void FreeUser(Record* record);
    void ReleaseUser(UserHandle handle);

    mutable std::mutex mutex_;
    std::map<UserHandle, User> users_;
    UserHandle nextHandle_ = 100;
    std::map<UserHandle, size_t> handedOut_;
    std::map<UserHandle, size_t> releases_;
    std::set<const void*> records_;
};

}  // namespace qnd
