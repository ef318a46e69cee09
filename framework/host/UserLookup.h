// Texts of a user of the host's user database, each read from a record that is freed again
// before the lookup returns.
#pragma once

#include <string>

#include "framework/host/UserRecord.h"

namespace qnd {

enum class UserField { kText04, kText08, kSecurityIdentifier, kName, kText1C };

// On success copies the field (a null text reads as empty) and returns true; otherwise returns
// false and leaves the text unchanged.
bool FetchUserField(UserHandle user, UserField field, std::u16string& text);
bool FetchUserFieldA(UserHandle user, UserField field, std::string& text);

bool FetchUserName(UserHandle user, std::u16string& name);
bool FetchUserNameA(UserHandle user, std::string& name);
bool FetchUserSid(UserHandle user, std::u16string& sid);
bool FetchUserSidA(UserHandle user, std::string& sid);

// True when the user's security identifier is that of the anonymous user.
bool IsAnonymousUser(UserHandle user);

}  // namespace qnd
