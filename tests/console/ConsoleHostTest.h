// A stand-in host with the console component loaded as the management console loads it, and
// the console link's callbacks taken from the record the component publishes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "outside/host/FakeHost.h"
#include "outside/host/HostCommunicationsFake.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {

inline const std::string kConsoleLibrary = QND_CONSOLE_LIBRARY;
inline constexpr char16_t kConsoleId[] = u"{300ef82b-76de-4047-90c0-c70b95a4af6a}";
inline constexpr char16_t kEngineId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";

class ConsoleHostTest : public ::testing::Test {
  protected:
    using ConnectionState = void (*)(uint32_t, uint32_t, uint32_t, uint8_t);
    using ConnectionRequest = uint8_t (*)(uint32_t, const char16_t*);
    using ConnectionClosed = void (*)(uint32_t);
    using DataReceived = uint8_t (*)(uint32_t, const uint8_t*, uint32_t);

    void SetUp() override { ASSERT_EQ(host.Load(kConsoleLibrary, "InitialiseGUI"), 0u); }

    // Asks for the console link and takes its callbacks from the published record.
    void TakeLinkCallbacks() {
        ASSERT_EQ(host.RequestCommunications(kEngineId), 0u);
        const unsigned char* record = host.Published().back().data();
        state = At<ConnectionState>(record, 0x404);
        request = At<ConnectionRequest>(record, 0x404 + P);
        closed = At<ConnectionClosed>(record, 0x404 + 2 * P);
        data = At<DataReceived>(record, 0x404 + 3 * P);
    }

    // The codes of the messages sent to the connection, in order.
    std::vector<uint16_t> CodesSentTo(uint32_t connection) const {
        std::vector<uint16_t> codes;
        for (const auto& send : communications.Sends()) {
            if (send.connection == connection && send.bytes.size() >= 10) {
                codes.push_back(static_cast<uint16_t>(send.bytes[8] << 8 | send.bytes[9]));
            }
        }
        return codes;
    }

    FakeHost host;
    HostCommunicationsFake communications;
    ConnectionState state = nullptr;
    ConnectionRequest request = nullptr;
    ConnectionClosed closed = nullptr;
    DataReceived data = nullptr;
};

}  // namespace qnd::test
