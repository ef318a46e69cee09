/*
 * Checks who may start an update and that a stopped plugin starts none. Each connection is tied to
 * a user and that user's rights through the fakes, and the log tells whether an update really
 * began.
 */
#include <gtest/gtest.h>

#include "framework/host/HostInterfaces.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/UdbFake.h"
#include "tests/scanner/FreshPlugin.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

class UpdateRequest : public ::testing::Test {
  protected:
    void SetUp() override {
        BindFake(communications, HostCommunications::Bind);
        BindFake(permissions, Permissions::Bind);
        BindFake(udb, UDB::Bind);
        BindFake(logging, Logging::Bind);
    }

    ConnectionId ConsoleWithRights(ConnectionId connection,
                                   std::initializer_list<uint32_t> rights) {
        const UserHandle user = udb.AddUser(u"admin", u"S-1-5-21-1");
        communications.SetUser(connection, user);
        for (const uint32_t right : rights) {
            permissions.Grant(user, right);
        }
        return connection;
    }

    // The updater's first log line is the evidence, so this can turn true some time after
    // RequestUpdate returns, as the update runs on its own thread.
    bool UpdateWasTried() {
        for (const LoggingFake::Line& line : logging.Lines()) {
            if (line.message.starts_with(u"Initialising Updater SDK, DB path")) {
                return true;
            }
        }
        return false;
    }

    FakeHost host;
    HostCommunicationsFake communications;
    PermissionsFake permissions;
    UdbFake udb;
    LoggingFake logging;
};

TEST_F(UpdateRequest, StartsOnlyForAUserWithTheUpdateRight) {
    {
        FreshPlugin plugin;
        // Rights 0 and 1 are not enough; only right 2 opens the way below.
        EXPECT_FALSE(plugin.RequestUpdate(ConsoleWithRights(1, {0, 1})));
        EXPECT_FALSE(plugin.RequestUpdate(2));  // no user
        EXPECT_TRUE(permissions.Checks().back().right == 2u);
    }  // a plugin waits for its update threads when it goes
    EXPECT_FALSE(UpdateWasTried());
    FreshPlugin plugin;
    EXPECT_TRUE(plugin.RequestUpdate(ConsoleWithRights(3, {2})));
    // Polls because the thread may not have logged yet.
    EXPECT_TRUE(WaitUntil([&] { return UpdateWasTried(); }));
    EXPECT_EQ(udb.UnreleasedHandles(), 0u);
}

TEST_F(UpdateRequest, NothingStartsOnceStopped) {
    FreshPlugin plugin;
    plugin.Stop();
    EXPECT_FALSE(plugin.RequestUpdate(ConsoleWithRights(1, {2})));
    // After a stop RunUpdate still returns true, so its result does not tell that an update ran;
    // the log does.
    EXPECT_TRUE(plugin.RunUpdate());
    EXPECT_FALSE(UpdateWasTried());
}

}  // namespace
}  // namespace qnd::test
