// The console link's connection callbacks as the host calls them, with the communications,
// permissions and user database fakes offered to the component.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "outside/host/FakeHost.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/UdbFake.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {

inline constexpr char16_t kConsoleId[] = u"{300ef82b-76de-4047-90c0-c70b95a4af6a}";
inline constexpr char16_t kEngineId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";

class ConsoleLinkTest : public ::testing::Test {
  protected:
    using ConnectionRequest = uint8_t (*)(uint32_t, const char16_t*);
    using ConnectionClosed = void (*)(uint32_t);

    ConsoleLinkTest() {
        host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
    }

    // Call once the component has registered itself with the host.
    void OfferLinkInterfaces() {
        host.Offer(communications);
        host.Offer(permissions);
        host.Offer(udb);
        host.RequestCommunications(u"{peer}");
        const unsigned char* record = host.Published().at(0).data();
        request = At<ConnectionRequest>(record, 0x404 + P);
        closed = At<ConnectionClosed>(record, 0x404 + 2 * P);
    }

    // A connection whose user holds the rights given.
    void AddConsole(ConnectionId connection, const std::vector<uint32_t>& rights) {
        const UserHandle user = udb.AddUser(u"admin", u"S-1-5-21-1");
        communications.SetUser(connection, user);
        for (uint32_t right : rights) {
            permissions.Grant(user, right);
        }
    }

    FakeHost host;
    HostCommunicationsFake communications;
    PermissionsFake permissions;
    UdbFake udb;
    ConnectionRequest request = nullptr;
    ConnectionClosed closed = nullptr;
};

}  // namespace qnd::test
