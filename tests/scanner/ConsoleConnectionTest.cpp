/*
 * Checks which connection requests the component accepts and what it remembers about them. One
 * table of requests runs twice: against the loaded library, where the answers and permission
 * checks are observed through the fakes, and against the same code in this process, where the
 * connection registry can be read too. Both fixtures first bring the component up and then offer
 * the interfaces, which also fetches the callbacks that the tests call.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/host/ConsoleConnections.h"
#include "scanner/PluginEntry.h"
#include "tests/scanner/ConsoleLinkTest.h"
#include "tests/scanner/EngineHostTest.h"

namespace qnd::test {
namespace {

struct RequestCase {
    const char* label;
    const char16_t* peer;
    std::vector<uint32_t> rights;
    bool hasUser;
    uint8_t accepted;
    size_t checks;
};

// The last column shows the order of the tests in the component: a wrong or absent identifier and
// an absent user are refused before permissions are asked, so they cost 0 checks, while a missing
// right costs 1.
const RequestCase kRequests[] = {
    {"console with right 0", kConsoleId, {0}, true, 1, 1},
    {"identifier in upper case", u"{300EF82B-76DE-4047-90C0-C70B95A4AF6A}", {0}, true, 1, 1},
    {"console with rights 1 and 2 only", kConsoleId, {1, 2}, true, 0, 1},
    {"console without a user", kConsoleId, {}, false, 0, 0},
    {"another component", kEngineId, {0}, true, 0, 0},
    {"no identifier", nullptr, {0}, true, 0, 0},
};

// The component as the host's service loads it.
class LoadedConsoleLinkTest : public ConsoleLinkTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(host.Load(kEngineLibrary), 0u);
        OfferLinkInterfaces();
    }
};

TEST_F(LoadedConsoleLinkTest, OnlyTheConsoleWithRightZeroIsAccepted) {
    ConnectionId connection = 10;
    for (const RequestCase& c : kRequests) {
        // The number goes up before use, so the rows get the connections 11 to 16 in table order.
        ++connection;
        if (c.hasUser) {
            AddConsole(connection, c.rights);
        }
        // The fake's list grows over the whole loop, so a row's own checks are the difference from
        // this count.
        const size_t checksBefore = permissions.Checks().size();
        EXPECT_EQ(request(connection, c.peer), c.accepted) << c.label;
        const auto checks = permissions.Checks();
        ASSERT_EQ(checks.size() - checksBefore, c.checks) << c.label;
        if (c.checks == 1) {
            EXPECT_EQ(checks.back().objectIdentifier, kEngineId) << c.label;
            EXPECT_EQ(checks.back().right, 0u) << c.label;
        }
        // The user handle must be given back on the refused paths as well as on the accepted ones.
        EXPECT_EQ(udb.UnreleasedHandles(), 0u) << c.label;
    }
}

// There is nothing to compare here: the test fails if a call crashes or the host reports a fault.
TEST_F(LoadedConsoleLinkTest, ClosingIsHarmlessTwiceAndForUnknownIds) {
    AddConsole(4, {0});
    ASSERT_EQ(request(4, kConsoleId), 1);
    closed(4);
    closed(4);
    closed(99);
}

// The same component code in this process, so that its registry can be looked at.
class InProcessConsoleLinkTest : public ConsoleLinkTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(InitialisePlugin(&host.Table(), host.Context()), 0u);
        OfferLinkInterfaces();
    }
    void TearDown() override {
        // The registry belongs to the process and outlives the fixture, so entries left here would
        // show up in the next test.
        for (ConnectionId id : ConsoleConnections().Connections()) {
            RemoveConsoleConnection(id);
        }
    }
};

TEST_F(InProcessConsoleLinkTest, AcceptedConsolesAreRegisteredAndRefusedOnesAreNot) {
    ConnectionId connection = 10;
    std::set<ConnectionId> accepted;
    for (const RequestCase& c : kRequests) {
        ++connection;
        if (c.hasUser) {
            AddConsole(connection, c.rights);
        }
        if (request(connection, c.peer) != 0) {
            accepted.insert(connection);
        }
    }
    // 11 and 12 are the first two rows of the table, the two that expect acceptance. A new row
    // placed before them shifts these numbers.
    EXPECT_EQ(ConsoleConnections().Connections(), (std::set<ConnectionId>{11, 12}));
    EXPECT_EQ(accepted, ConsoleConnections().Connections());
}

TEST_F(InProcessConsoleLinkTest, ClosedConnectionLeavesTheRegistryAndGetsNoBroadcast) {
    AddConsole(1, {0});
    AddConsole(2, {0});
    ASSERT_EQ(request(1, kConsoleId), 1);
    ASSERT_EQ(request(2, kConsoleId), 1);
    closed(1);
    EXPECT_EQ(ConsoleConnections().Connections(), (std::set<ConnectionId>{2}));

    // An empty stream will do, since the test looks at who receives it. The single send also shows
    // that accepting a connection sends nothing by itself.
    MessageStream stream;
    BroadcastToConsoles(stream);
    ASSERT_EQ(communications.Sends().size(), 1u);
    EXPECT_EQ(communications.Sends()[0].connection, 2u);
}

}  // namespace
}  // namespace qnd::test
