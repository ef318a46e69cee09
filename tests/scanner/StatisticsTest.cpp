/*
 * Checks a plugin's statistics from two sides: the block of bytes it writes to a message stream,
 * and the counter updates it sends to the host's data consumer. The expected block is built by
 * hand in a fixed order, counters first, then the update and database part, then detections by
 * type and by level, and is compared byte for byte.
 */
#include <gtest/gtest.h>

#include "framework/util/ReadWriteLock.h"
#include "outside/host/DataConsumerFake.h"
#include "tests/scanner/FreshPlugin.h"
#include "tests/support/WireBytes.h"

namespace qnd::test {
namespace {

class Statistics : public ::testing::Test {
  protected:
    void SetUp() override { BindFake(statistics, DataConsumer::Bind); }

    // Holds the read lock while the values are taken and written, so a caller must have given up
    // its write lock first.
    std::vector<uint8_t> Block(const FreshPlugin& plugin) {
        MessageStream stream;
        const ReadLockGuard lock(const_cast<FreshPlugin&>(plugin).SettingsLock());
        plugin.StatisticsNow().Write(stream);
        return ValuesOf(stream);
    }

    FakeHost host;
    DataConsumerFake statistics;
};

// Eight bytes, lowest first: 0x100000009 becomes 09 00 00 00 01 00 00 00.
WireBytes Counter(uint64_t value) {
    WireBytes bytes;
    return bytes.Raw({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24),
                      static_cast<uint8_t>(value >> 32), static_cast<uint8_t>(value >> 40),
                      static_cast<uint8_t>(value >> 48), static_cast<uint8_t>(value >> 56)});
}

WireBytes UpdateAndDatabases() {
    WireBytes bytes;
    bytes.Byte(0).UInt32(0).UInt32(0).UInt32(0).Text(u"Ready");
    return bytes.Raw({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(Statistics, BlockOfAFreshObject) {
    FreshPlugin plugin;
    WireBytes expected;
    for (int counter = 0; counter < 9; ++counter) {
        expected.Append(Counter(0));
    }
    // The two closing zeros are the empty detection tables, each written as a group count of 0.
    expected.Append(UpdateAndDatabases()).UInt32(0).UInt32(0);
    EXPECT_EQ(Block(plugin), expected.Values());
}

TEST_F(Statistics, BlockPutsTheInProgressCountersFirst) {
    FreshPlugin plugin;
    // Host order: HTTP scans, in progress, infected; then SMTP and POP3 alike.
    const std::pair<StatisticsCounter, int64_t> changes[] = {
        {StatisticsCounter::HttpScans, 1},
        {StatisticsCounter::HttpInProgress, 2},
        {StatisticsCounter::HttpInfected, 3},
        {StatisticsCounter::SmtpScans, 4},
        {StatisticsCounter::SmtpInProgress, 5},
        {StatisticsCounter::SmtpInfected, 6},
        {StatisticsCounter::Pop3Scans, 7},
        {StatisticsCounter::Pop3InProgress, 8},
        {StatisticsCounter::Pop3Infected, 0x100000009},
    };
    for (const auto& [counter, change] : changes) {
        plugin.Counters().Change(counter, change);
    }
    {
        // The enclosing block releases this lock before Block takes the read lock.
        const WriteLockGuard lock(plugin.SettingsLock());
        plugin.DetectionsByType().CountDetection(ScanProtocol::Http, 1);
        plugin.DetectionsByType().CountDetection(ScanProtocol::Http, 1);
        plugin.DetectionsByLevel().CountDetection(ScanProtocol::Smtp, 2);
    }
    WireBytes expected;
    // In-progress values of HTTP, SMTP and POP3 (2, 5, 8), then scans and infected for each
    // protocol in turn. The last value needs more than 32 bits, so a cut to 32 would show.
    for (const uint64_t value : {2ull, 5ull, 8ull, 1ull, 3ull, 4ull, 6ull, 7ull, 0x100000009ull}) {
        expected.Append(Counter(value));
    }
    expected.Append(UpdateAndDatabases());
    // Each table is a group count, then per group the protocol, its entry count, and pairs of key
    // and count. HTTP type 1 counted twice gives 1, 0, 1, 1, 2; SMTP level 2 counted once gives 1,
    // 1, 1, 2, 1.
    expected.UInt32(1).UInt32(0).UInt32(1).UInt32(1).UInt32(2);
    expected.UInt32(1).UInt32(1).UInt32(1).UInt32(2).UInt32(1);
    EXPECT_EQ(Block(plugin), expected.Values());
}

TEST_F(Statistics, CounterChangesGoToTheHostWithTheAssignedIdentifier) {
    FreshPlugin plugin;
    // Sent before an identifier is assigned, so the host sees counter 0. The scan still counts,
    // which makes the total below 2.
    plugin.CountSmtpScan();
    EXPECT_TRUE(plugin.Counters().AssignId(u"smtp scans", 42));
    // Names match without regard to case, but a trailing space makes a different name.
    EXPECT_FALSE(plugin.Counters().AssignId(u"SMTP Scans ", 43));
    plugin.CountSmtpScan();
    plugin.AddPop3InProgress(-1);
    const std::vector<DataConsumerFake::Update> updates = statistics.Updates();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].counter, 0u);
    EXPECT_EQ(updates[1].counter, 42u);
    EXPECT_EQ(updates[2].change, -1);
    EXPECT_EQ(plugin.Counters().ValueByName(u"SMTP SCANS"), 2u);
    // One below zero wraps in the unsigned 64-bit value.
    EXPECT_EQ(plugin.Counters().ValueByName(u"POP3 Scans in progress"), ~0ull);
    EXPECT_EQ(plugin.Counters().ValueByName(u"SMTP"), 0u);
}

TEST_F(Statistics, TheProviderHandleOfTheRegistrationIsKept) {
    FreshPlugin plugin;
    EXPECT_EQ(plugin.StatisticsProvider(), 0u);
    plugin.RegisterStatisticsProvider();
    ASSERT_EQ(statistics.Providers().size(), 1u);
    EXPECT_EQ(plugin.StatisticsProvider(), DataConsumerFake::kProviderHandle);
}

TEST_F(Statistics, DatabaseInfoGoesIntoTheBlock) {
    FreshPlugin plugin;
    SystemTime date;
    date.year = 2024;
    date.month = 3;
    date.day = 9;
    plugin.SetDatabaseInfo(1234, date);
    EXPECT_EQ(plugin.Databases().SignatureCount, 1234u);
    const std::vector<uint8_t> block = Block(plugin);
    // After the leading 1 come 16-bit words, low byte first: 2024 is 0x07E8, so E8 07, then month
    // 3, a zero word and day 9.
    const uint8_t dateBytes[] = {1, 0xE8, 0x07, 3, 0, 0, 0, 9, 0};
    EXPECT_NE(std::search(block.begin(), block.end(), std::begin(dateBytes), std::end(dateBytes)),
              block.end());
}

}  // namespace
}  // namespace qnd::test
