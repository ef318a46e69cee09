/*
 * Calls the link callbacks that the component publishes, as a host would, and judges the outcome
 * by the messages the communications fake was asked to send. The fixture loads the library, offers
 * the communications interface and only then takes the callbacks from the published record. A test
 * opens a link through `state` before it looks for traffic on that link.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/host/MessageStream.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/console/ConsoleHostTest.h"

namespace qnd::test {
namespace {

class ConsoleLinkTest : public ConsoleHostTest {
  protected:
    void SetUp() override {
        ConsoleHostTest::SetUp();
        host.Offer(communications);
        TakeLinkCallbacks();
    }

    // Delivers on connection 5, the link that the tests open first. The callback's answer of 1
    // means that the link stays.
    uint8_t Deliver(const std::vector<uint8_t>& bytes) {
        return data(5, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
};

TEST_F(ConsoleLinkTest, OpenLinkSendsTheStateRequest) {
    state(5, 0, 0, 1);
    const auto sends = communications.Sends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].connection, 5u);
    // A bare ten-byte header: the total length, 10, in big-endian order in the first four bytes,
    // and message code 0 in the last two.
    EXPECT_EQ(sends[0].bytes, (std::vector<uint8_t>{0, 0, 0, 10, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ConsoleLinkTest, LinkNotOpenSendsNothing) {
    state(5, 1, 1, 0);
    EXPECT_TRUE(communications.Sends().empty());
}

TEST_F(ConsoleLinkTest, EveryConnectionRequestIsAccepted) {
    EXPECT_EQ(request(5, kEngineId), 1u);
    EXPECT_EQ(request(6, nullptr), 1u);
}

TEST_F(ConsoleLinkTest, MalformedDataIsDroppedAndTheLinkStays) {
    state(5, 0, 0, 1);
    MessageStream cut;
    cut.SetMessageCode(4);
    cut.WriteUInt32(1);  // a statistics block begins with raw bytes
    std::vector<uint8_t> wrongType(cut.Data(), cut.Data() + cut.TotalLength());
    EXPECT_EQ(Deliver(wrongType), 1u);
    EXPECT_EQ(Deliver({0, 0, 0, 3, 1, 2}), 1u);               // announces less than a header
    EXPECT_EQ(Deliver({0, 0, 0, 40, 0, 0, 0, 0, 0, 1}), 1u);  // shorter than it announces
    EXPECT_EQ(Deliver({}), 1u);
    EXPECT_EQ(data(5, nullptr, 12), 1u);
    // A second link's state request goes to every registered link, the first one included.
    state(6, 0, 0, 1);
    // Link 5 has two requests, one from its own opening and one from the opening of link 6, which
    // shows that the bad data did not remove it. Link 6 has just its own.
    EXPECT_EQ(CodesSentTo(5), (std::vector<uint16_t>{0, 0}));
    EXPECT_EQ(CodesSentTo(6), (std::vector<uint16_t>{0}));
}

TEST_F(ConsoleLinkTest, ClosedLinkIsForgotten) {
    state(5, 0, 0, 1);
    closed(5);
    state(6, 0, 0, 1);
    // Link 5 keeps the single request from its own opening; the one sent when link 6 opens must
    // pass it by.
    EXPECT_EQ(CodesSentTo(5), (std::vector<uint16_t>{0}));
    EXPECT_EQ(CodesSentTo(6), (std::vector<uint16_t>{0}));
}

TEST_F(ConsoleLinkTest, WellFormedEngineMessageIsTaken) {
    MessageStream saved;
    saved.SetMessageCode(201);
    saved.WriteUInt32(1);
    EXPECT_EQ(Deliver(std::vector<uint8_t>(saved.Data(), saved.Data() + saved.TotalLength())), 1u);
}

TEST(ConsoleLinkBinding, ShortCommunicationsRecordLeavesTheSendEntryMissing) {
    FakeHost host;
    HostCommunicationsFake communications;
    ASSERT_EQ(host.Load(kConsoleLibrary, "InitialiseGUI"), 0u);
    auto record = OfferedInterfaceRecord::For(communications);
    // Connecting works with these two entries, but sending needs a later one. The connect count of
    // 1 below shows that the short record was still bound, so the absence of sends comes from the
    // missing entry.
    record.SetSizeField(static_cast<uint32_t>(1028 + 2 * P));  // entries 0 and 1 only
    host.Offer(record);
    host.RequestCommunications(kEngineId);
    const auto state =
        At<void (*)(uint32_t, uint32_t, uint32_t, uint8_t)>(host.Published().back().data(), 0x404);
    host.Start();
    state(5, 0, 0, 1);
    EXPECT_EQ(communications.Connects().size(), 1u);
    EXPECT_TRUE(communications.Sends().empty());
}

}  // namespace
}  // namespace qnd::test
