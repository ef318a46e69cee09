// A user handle the host gave the component, released when it goes out of scope.
#pragma once

#include "framework/host/UDB.h"

namespace qnd {

class HeldUser {
  public:
    explicit HeldUser(UserHandle user) : user_(user) {}
    ~HeldUser() {
        if (user_ != 0) {
            UDB::ReleaseUser(user_);
        }
    }
    HeldUser(const HeldUser&) = delete;
    HeldUser& operator=(const HeldUser&) = delete;

    UserHandle Handle() const { return user_; }

  private:
    UserHandle user_;
};

}  // namespace qnd
