/*
 * Checks how securable objects and rights are registered with the host, how a console connection
 * is judged and how user fields are looked up. Each fixture binds the fakes it needs, and the
 * tests read back what those recorded. A connection check involves three of them: one knows the
 * user of the connection, one judges the right and the user database gets the handle back. The
 * database fake also counts handles and records still held, so a helper that forgets to return one
 * is noticed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/host/ConsoleConnectionUser.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/SecurableObjectRegistration.h"
#include "framework/host/UDB.h"
#include "framework/host/UserLookup.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/UdbFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

constexpr char16_t kId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";
constexpr char16_t kName[] = u"Quendal AntiVirus for Halvorn";
constexpr char16_t kDescription[] = u"Scans traffic";

class PermissionsTest : public HostServiceTest {
  protected:
    PermissionsTest() { Bind(permissions, Permissions::Bind); }
    PermissionsFake permissions;
};

// One helper call with its arguments already bound in, and what the fake must have recorded
// afterwards. An empty optional in nodeTexts means that no text was passed, which is not the same
// as an empty text.
struct RegistrationCase {
    const char* helper;
    std::function<SecurableObjectHandle()> call;
    uint32_t firstValue;
    uint32_t secondValue;
    uint32_t nodeKind;
    std::optional<std::u16string> nodeTexts[5];
};

// The values 7 and 9 differ so that the cases show which helpers pass on the second and which
// repeat the first.
const SecurableObjectRecord kObject{0, kId, 7, 9, kName, kDescription, u"QndGUI.dll", 9000};
const SecurableObjectNodeTexts kNodeTexts{u"one", u"two", u"three", u"four", u"five"};

// The flag changes the node kind from 0 to 2 in the plain helper and from 1 to 5 in the Kind1
// helper. Helpers that get no node texts build them from the object: its identifier, the second
// identifier, none, the name and the description.
const RegistrationCase kRegistrations[] = {
    {"RegisterSecurableObject",
     [] {
         return RegisterSecurableObject(kId, 7, kName, kDescription, u"QndGUI.dll", 9000, kId,
                                        false);
     },
     7,
     7,
     0,
     {kId, kId, std::nullopt, kName, kDescription}},
    {"RegisterSecurableObject flagged",
     [] {
         return RegisterSecurableObject(kId, 7, kName, kDescription, u"QndGUI.dll", 9000, u"second",
                                        true);
     },
     7,
     7,
     2,
     {kId, u"second", std::nullopt, kName, kDescription}},
    {"RegisterSecurableObjectKind1",
     [] { return RegisterSecurableObjectKind1(kObject, u"second", false); },
     7,
     9,
     1,
     {kId, u"second", std::nullopt, kName, kDescription}},
    {"RegisterSecurableObjectKind1 flagged",
     [] { return RegisterSecurableObjectKind1(kObject, u"second", true); },
     7,
     9,
     5,
     {kId, u"second", std::nullopt, kName, kDescription}},
    {"RegisterSecurableObjectKind1Text",
     [] { return RegisterSecurableObjectKind1Text(kObject, kNodeTexts, false); },
     7,
     9,
     1,
     {u"one", u"two", u"three", u"four", u"five"}},
    {"RegisterSecurableObjectKind0Text",
     [] { return RegisterSecurableObjectKind0Text(kObject, kNodeTexts); },
     7,
     7,
     0,
     {u"one", u"two", u"three", u"four", u"five"}},
};

TEST_F(PermissionsTest, EachRegistrationHandsOverTheObjectThenItsNode) {
    for (const RegistrationCase& registration : kRegistrations) {
        // A new fake for each helper, bound over the last one, so that the counts of one object
        // and one node belong to this call alone.
        PermissionsFake fresh;
        Bind(fresh, Permissions::Bind);
        EXPECT_EQ(registration.call(), 0x5EC0u) << registration.helper;
        // An assertion that stops the test, because element 0 is read next.
        ASSERT_EQ(fresh.Objects().size(), 1u) << registration.helper;
        const auto object = fresh.Objects()[0];
        EXPECT_EQ(object.identifier, kId);
        EXPECT_EQ(object.firstValue, registration.firstValue) << registration.helper;
        EXPECT_EQ(object.secondValue, registration.secondValue) << registration.helper;
        EXPECT_EQ(object.name, kName);
        EXPECT_EQ(object.description, kDescription);
        EXPECT_EQ(object.consoleModuleFile, u"QndGUI.dll");
        EXPECT_EQ(object.iconResource, 9000u);
        ASSERT_EQ(fresh.Nodes().size(), 1u) << registration.helper;
        const auto node = fresh.Nodes()[0];
        EXPECT_EQ(node.kind, registration.nodeKind) << registration.helper;
        EXPECT_EQ(node.reserved, 0u);
        for (size_t text = 0; text < 5; ++text) {
            EXPECT_EQ(node.texts[text], registration.nodeTexts[text])
                << registration.helper << " text " << text;
        }
    }
}

TEST_F(PermissionsTest, FailedObjectRegistrationAddsNoNode) {
    // Makes the fake answer with handle 0, as a failing registration would. There is then no
    // object for a node to belong to, so the helper must stop and return the 0.
    permissions.SetObjectHandle(0);
    EXPECT_EQ(RegisterSecurableObject(kId, 7, kName, kDescription, u"QndGUI.dll", 9000, kId, false),
              0u);
    EXPECT_EQ(permissions.Objects().size(), 1u);
    EXPECT_TRUE(permissions.Nodes().empty());
}

TEST_F(PermissionsTest, RightAndCheckGetTheirArguments) {
    Permissions::AddRight(0x5EC0, 2, u"Update", u"Check for signature updates");
    ASSERT_EQ(permissions.Rights().size(), 1u);
    EXPECT_EQ(permissions.Rights()[0].object, 0x5EC0u);
    EXPECT_EQ(permissions.Rights()[0].right, 2u);
    EXPECT_EQ(permissions.Rights()[0].name, u"Update");
    EXPECT_EQ(permissions.Rights()[0].description, u"Check for signature updates");

    // Only right 1 is granted to user 101, so the same user must fail for right 2. The results are
    // only told apart as zero and nonzero.
    permissions.Grant(101, 1);
    EXPECT_NE(Permissions::CheckRight(kId, 1, 101, 0), 0u);
    EXPECT_EQ(Permissions::CheckRight(kId, 2, 101, 0), 0u);
    const auto checks = permissions.Checks();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].objectIdentifier, kId);
    EXPECT_EQ(checks[0].right, 1u);
    EXPECT_EQ(checks[0].user, 101u);
    EXPECT_EQ(checks[0].reserved, 0u);
}

class ConsoleUserTest : public PermissionsTest {
  protected:
    // The base constructor has already bound the permissions. The handle comes from the database
    // fake, so its releases can be counted there, and connection 3 is the only one given a user.
    ConsoleUserTest() {
        Bind(communications, HostCommunications::Bind);
        Bind(udb, UDB::Bind);
        user = udb.AddUser(u"alice", u"S-1-5-21-1");
        communications.SetUser(3, user);
    }
    HostCommunicationsFake communications;
    UdbFake udb;
    UserHandle user = 0;
};

TEST_F(ConsoleUserTest, PermittedUserIsReleasedAfterTheCheck) {
    permissions.Grant(user, 0);
    EXPECT_TRUE(IsConsoleConnectionPermitted(3, kId, 0));
    // Exactly one release: none would leak the handle, and a second would return one that is no
    // longer held.
    EXPECT_EQ(udb.Releases(user), 1u);
    ASSERT_EQ(permissions.Checks().size(), 1u);
    EXPECT_EQ(permissions.Checks()[0].user, user);
    EXPECT_EQ(permissions.Checks()[0].objectIdentifier, kId);
}

TEST_F(ConsoleUserTest, UserWithoutTheRightIsReleasedToo) {
    // Right 2 was never granted, and the early refusal must not skip the release.
    EXPECT_FALSE(IsConsoleConnectionPermitted(3, kId, 2));
    EXPECT_EQ(udb.Releases(user), 1u);
    EXPECT_EQ(udb.UnreleasedHandles(), 0u);
}

TEST_F(ConsoleUserTest, ConnectionWithoutAUserIsRefusedWithoutAsking) {
    // Connection 8 has no user, so there is nobody to ask about and the permissions are left
    // alone.
    EXPECT_FALSE(IsConsoleConnectionPermitted(8, kId, 0));
    EXPECT_TRUE(permissions.Checks().empty());
}

TEST_F(ConsoleUserTest, UnreleasedHandleIsReportedWhenTheDatabaseGoes) {
    std::vector<std::string> faults;
    // Faults are collected here instead of failing the test, because one is expected.
    host.SetFaultHandler([&faults](const std::string& fault) { faults.push_back(fault); });
    {
        // The inner scope destroys this fake before the assertions, since it reports outstanding
        // handles as it goes.
        UdbFake leaking;
        Bind(leaking, UDB::Bind);
        EXPECT_NE(GetConnectionUser(3), 0u);
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "1 user handle(s) not released");
    // The fixture's members outlive this body, so a handler still referring to the local faults
    // vector must not stay installed.
    host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
}

class UserLookupTest : public HostServiceTest {
  protected:
    UserLookupTest() { Bind(udb, UDB::Bind); }
    UdbFake udb;
};

TEST_F(UserLookupTest, FieldsOfAKnownUserInBothWidths) {
    // Every field has a different text, so a lookup that read the wrong one would show.
    const UserHandle user =
        udb.AddUser({u"Zoë", u"S-1-5-21-7", u"four", u"eight", u"twenty-eight"});
    std::u16string text;
    std::string narrow;
    EXPECT_TRUE(FetchUserName(user, text));
    EXPECT_EQ(text, u"Zoë");
    EXPECT_TRUE(FetchUserNameA(user, narrow));
    // The last letter is one unit in the wide text but two bytes, 0xC3 0xAB, in the narrow one,
    // which is UTF-8.
    EXPECT_EQ(narrow, "Zo\xc3\xab");
    EXPECT_TRUE(FetchUserSid(user, text));
    EXPECT_EQ(text, u"S-1-5-21-7");
    EXPECT_TRUE(FetchUserSidA(user, narrow));
    EXPECT_EQ(narrow, "S-1-5-21-7");
    const std::pair<UserField, std::u16string> fields[] = {{UserField::kText04, u"four"},
                                                           {UserField::kText08, u"eight"},
                                                           {UserField::kText1C, u"twenty-eight"}};
    for (const auto& [field, expected] : fields) {
        EXPECT_TRUE(FetchUserField(user, field, text));
        EXPECT_EQ(text, expected);
    }
    // Seven lookups were made, and each must have freed the record it got.
    EXPECT_EQ(udb.UnfreedRecords(), 0u);
}

TEST_F(UserLookupTest, UnknownUserLeavesTheTextUnchanged) {
    std::u16string text = u"before";
    std::string narrow = "before";
    // A failed lookup returns false and does not touch the output, so the caller's earlier value
    // survives.
    EXPECT_FALSE(FetchUserName(999, text));
    EXPECT_FALSE(FetchUserSidA(999, narrow));
    EXPECT_EQ(text, u"before");
    EXPECT_EQ(narrow, "before");
}

TEST_F(UserLookupTest, WithoutTheDatabaseNothingIsFound) {
    // Passing null unbinds the interface. AddUser below is called on the fake itself and still
    // works; only the lookup has nothing to call.
    UDB::Bind(nullptr);
    std::u16string text = u"before";
    EXPECT_FALSE(FetchUserName(udb.AddUser(u"bob", u"S-1-0-0"), text));
    EXPECT_EQ(text, u"before");
}

TEST_F(UserLookupTest, AnonymousUserByItsIdentifierInAnyCase) {
    EXPECT_TRUE(IsAnonymousUser(udb.AddUser(u"anonymous", u"S-1-0-0")));
    EXPECT_TRUE(IsAnonymousUser(udb.AddUser(u"anonymous", u"s-1-0-0")));
    // The identifier is compared whole, ignoring case, so one extra digit at the end is enough to
    // differ. The unknown user below has no identifier to compare and is not anonymous either.
    EXPECT_FALSE(IsAnonymousUser(udb.AddUser(u"carol", u"S-1-0-00")));
    EXPECT_FALSE(IsAnonymousUser(999));
}

}  // namespace
}  // namespace qnd::test
