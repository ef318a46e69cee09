/*
 * Checks the records that the engine component hands to its host, field by field at fixed offsets,
 * and calls the callbacks inside them through plain function pointers as the host would. The
 * communications tests first ask for the link, which publishes a record, and take the callbacks
 * from it. The update tests offer an update interface, announce it by name and then look at what
 * the component registered with it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "outside/host/UpdateFake.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {
namespace {

using ConnectionRequest = uint8_t (*)(uint32_t, const char16_t*);
using DataReceived = uint8_t (*)(uint32_t, const uint8_t*, uint32_t);

TEST_F(EngineHostTest, PublishedCommunicationsRecordByteByByte) {
    // The name field runs from 0x004 to 0x204, which is 256 units, so 255 letters are the longest
    // name that leaves room for the terminator.
    const std::u16string peer(255, u'p');
    EXPECT_EQ(host.RequestCommunications(peer), 0u);
    ASSERT_EQ(host.Published().size(), 1u);
    const std::vector<unsigned char>& record = host.Published()[0];
    // Four bytes of length and two texts of 512 bytes make 0x404; five slots and two four-byte
    // numbers follow.
    const size_t size = 0x404 + 5 * P + 8;
    ASSERT_EQ(record.size(), size);
    EXPECT_EQ(At<uint32_t>(record.data(), 0), size);
    EXPECT_EQ(TextAt(record.data(), 0x004), peer);
    EXPECT_EQ(At<char16_t>(record.data(), 0x004 + 2 * 255), u'\0');
    EXPECT_EQ(TextAt(record.data(), 0x204), u"ComponentCommunicationsInterface");
    // The name has 32 units. The rest of the field must be zero, so that no leftover memory
    // reaches the host.
    for (size_t unit = 32; unit < 256; ++unit) {
        ASSERT_EQ(At<char16_t>(record.data(), 0x204 + 2 * unit), u'\0');
    }
    for (size_t slot = 0; slot < 5; ++slot) {
        EXPECT_NE(At<uintptr_t>(record.data(), 0x404 + slot * P), 0u) << slot;
    }
    EXPECT_EQ(At<uint32_t>(record.data(), 0x404 + 5 * P), 0u);
    EXPECT_EQ(At<uint32_t>(record.data(), 0x408 + 5 * P), 0u);
}

TEST_F(EngineHostTest, CommunicationsRequestIgnoresThePublishStatus) {
    host.SetPublishStatus(5);
    EXPECT_EQ(host.RequestCommunications(u"{peer}"), 0u);
}

// A null identifier is refused like a foreign one and must not be read.
TEST_F(EngineHostTest, ConnectionFromAnotherComponentIsRefused) {
    host.RequestCommunications(u"{peer}");
    const auto request = At<ConnectionRequest>(host.Published()[0].data(), 0x404 + P);
    EXPECT_EQ(request(1, u"{11111111-2222-3333-4444-555555555555}"), 0);
    EXPECT_EQ(request(1, nullptr), 0);
}

TEST_F(EngineHostTest, DataReceivedAlwaysAnswersTrue) {
    host.RequestCommunications(u"{peer}");
    const auto received = At<DataReceived>(host.Published()[0].data(), 0x404 + 3 * P);
    // The first four bytes announce the block's own length, 10, with the high byte first. No
    // connection was accepted before, and the answer is still 1.
    const uint8_t bytes[] = {0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(received(1, bytes, sizeof bytes), 1);
}

class UpdateRegistrationTest : public EngineHostTest {
  protected:
    // The offer comes before the notice, so that the interface is there to be found when the
    // component hears its name.
    void Announce(const std::u16string& name) {
        host.Offer(update);
        OfferedInterfaceRecord announcement(name, {});
        host.Notify(5, announcement.Data());
    }
    UpdateFake update;
};

TEST_F(UpdateRegistrationTest, AnnouncedUpdateSystemGetsTheComponentRecord) {
    // The name is matched without regard to case.
    Announce(u"HALVORN update SYSTEM");
    ASSERT_EQ(UpdateFake::Registrations().size(), 1u);
    const auto& registration = UpdateFake::Registrations()[0];
    const unsigned char* r = registration.bytes.data();
    // The length, two 16-byte identifiers and a flag padded to four bytes make 0x28; four slots
    // and 16 more bytes complete the record.
    const size_t size = 0x38 + 4 * P;
    ASSERT_EQ(registration.bytes.size(), size);
    EXPECT_EQ(At<uint32_t>(r, 0), size);
    const unsigned char componentGuid[16] = {0x4f, 0xa4, 0x83, 0x38, 0x0c, 0x8b, 0x4e, 0x49,
                                             0x98, 0xc1, 0xfd, 0xe6, 0x90, 0x25, 0x56, 0xc6};
    const unsigned char updateGuid[16] = {0x01, 0x5f, 0x56, 0x60, 0xdd, 0x61, 0xcf, 0x48,
                                          0x9c, 0x87, 0x8b, 0xe8, 0x0e, 0x70, 0x6a, 0x75};
    EXPECT_EQ(std::memcmp(r + 0x04, componentGuid, 16), 0);
    EXPECT_EQ(std::memcmp(r + 0x14, updateGuid, 16), 0);
    EXPECT_EQ(At<uint8_t>(r, 0x24), 1);
    // The three bytes joined by OR are zero only if each one is, so the padding behind the flag is
    // cleared.
    EXPECT_EQ(At<uint8_t>(r, 0x25) | At<uint8_t>(r, 0x26) | At<uint8_t>(r, 0x27), 0);
    EXPECT_EQ(registration.productName, u"Quendal AntiVirus for Halvorn");
    EXPECT_EQ(registration.description,
              u"Provides antivirus scanning for Halvorn HTTP and SMTP traffic.");
    EXPECT_TRUE(registration.modulePath.ends_with(u"/QndEng.so"));
    EXPECT_NE(At<uintptr_t>(r, 0x28 + 3 * P), 0u);
    EXPECT_EQ(At<uint32_t>(r, 0x28 + 4 * P), 101u);
    EXPECT_EQ(At<uint16_t>(r, 0x2C + 4 * P), 8u);
    EXPECT_EQ(At<uint16_t>(r, 0x34 + 4 * P), 20u);
    EXPECT_EQ(At<uint16_t>(r, 0x36 + 4 * P), 0u);
}

// The whole name has to match: a longer name that begins with the right one does not count, nor
// does an empty one.
TEST_F(UpdateRegistrationTest, OtherAnnouncementsAreIgnored) {
    Announce(u"Halvorn update system 2");
    Announce(u"");
    EXPECT_TRUE(UpdateFake::Registrations().empty());
}

}  // namespace
}  // namespace qnd::test
