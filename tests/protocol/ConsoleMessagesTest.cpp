// Every message of the console link read back as it was written, header code included, and
// refused whole when cut short.
#include <gtest/gtest.h>

#include <string>

#include "protocol/BlockPageMessages.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/EngineFlags.h"
#include "protocol/FullState.h"
#include "protocol/StatisticsBlock.h"
#include "protocol/UpdateEvent.h"
#include "protocol/UpdateFinished.h"
#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

using namespace std::string_literals;

const SystemTime kBasesDate{2025, 3, 2, 11, 14, 15, 16, 17};

// Reads the message whole into a default record; then every shorter copy of it must raise and
// leave its target untouched.
template <typename Values>
void ExpectRoundTrip(ConsoleMessageCode code, const Values& sent) {
    ASSERT_FALSE(sent == Values{}) << "the sample must differ from the default";
    const MessageStream message = ConsoleMessage(code, sent);
    EXPECT_EQ(message.GetMessageCode(), code);

    MessageStream received(message.Data(), message.TotalLength());
    Values read;
    read.Read(received);
    EXPECT_TRUE(read == sent);
    EXPECT_EQ(received.ReadPosition(), received.TotalLength());

    const std::vector<uint8_t> values = ValuesOf(message);
    for (size_t count = 0; count < values.size(); ++count) {
        MessageStream truncated = ConsoleMessage(code);
        truncated.WriteRaw(values.data(), static_cast<uint32_t>(count));
        Values target;
        EXPECT_THROW(target.Read(truncated), MessageStreamError) << count << " bytes";
        EXPECT_TRUE(target == Values{}) << count << " bytes";
    }
}

StatisticsBlock SampleStatistics() {
    StatisticsBlock block;
    for (size_t index = 0; index < kScanCounterCount; ++index) {
        block.Activity.Counters[index] = (uint64_t{index + 1} << 40) + index;
    }
    block.Activity.UpdateRunning = true;
    block.Activity.UpdaterAction = 103;
    block.Activity.UpdatePercent = 50;
    block.Activity.UpdateProgressValue = -1;
    block.Activity.StatusText = u"Downloading file: daily.qdb";
    block.Activity.ThreatsByType.CountDetection(ScanProtocol::Http, 1);
    block.Activity.ThreatsByType.CountDetection(ScanProtocol::Smtp, 2);
    block.Activity.ThreatsByLevel.CountDetection(ScanProtocol::Pop3, 3);
    block.BasesDate = kBasesDate;
    return block;
}

FullState SampleFullState() {
    FullState state;
    state.Engine = {true, false, true};
    state.Configuration.EngineVersion = u"8.1.0";
    state.Configuration.BasePath = u"C:\\Quendal\\Bin";
    state.Configuration.UpdatePath = u"C:\\Quendal\\Update";
    state.Configuration.DBPath = u"C:\\Quendal\\Bases";
    state.Configuration.TempDBPath = u"C:\\Quendal\\Bases\\Temp";
    state.Configuration.ScanEngines = 2;
    state.Configuration.ScanThreads = 4;
    state.Configuration.RestrictScanQueueLength = true;
    state.Configuration.ScanQueueLength = 64;
    state.Configuration.HttpBufferHighWaterKB = 40;
    state.Database = {1234567, kBasesDate};
    state.Settings.Http.BlockPages.Pages.Insert(u"Virus.html");
    state.Settings.Proxy.Password = u"secret";
    state.Statistics = SampleStatistics();
    state.Rights = {1, 0, 5};
    return state;
}

TEST(ConsoleMessages, FullStateRoundTrips) {
    ExpectRoundTrip(kMessageFullState, SampleFullState());
}

TEST(ConsoleMessages, StatisticsRoundTrip) {
    ExpectRoundTrip(kMessageStatistics, SampleStatistics());
}

TEST(ConsoleMessages, DatabaseInfoRoundTrips) {
    ExpectRoundTrip(kMessageDatabaseInfo, DatabaseInfo{42, kBasesDate});
}

TEST(ConsoleMessages, UpdateFinishedRoundTrips) {
    ExpectRoundTrip(kMessageUpdateFinished, UpdateFinished{10, u"Nothing to update [Done]"});
}

TEST(ConsoleMessages, EngineStatusRoundTrips) {
    ExpectRoundTrip(kMessageEngineStatus, EngineFlags{false, true, true});
}

TEST(ConsoleMessages, SaveBlockPageRoundTripsEveryUnitOfTheHtml) {
    ExpectRoundTrip(kMessageSaveBlockPage, SaveBlockPageRequest{u"Virus.html", u"<p>a\0b</p>"s});
}

TEST(ConsoleMessages, BlockPageSavedRoundTrips) {
    ExpectRoundTrip(kMessageBlockPageSaved, BlockPageSaved{1});
}

TEST(ConsoleMessages, DeleteBlockPageRoundTrips) {
    ExpectRoundTrip(kMessageDeleteBlockPage, DeleteBlockPageRequest{u"Virus.html"});
}

// Each journal event type carries its own values after the statistics; a type the link does not
// know carries none.
struct EventValues {
    uint32_t type;
    uint32_t value;
    const char16_t* text;
};

class UpdateEventForm : public ::testing::TestWithParam<EventValues> {};

TEST_P(UpdateEventForm, RoundTrips) {
    UpdateEvent event;
    event.Type = GetParam().type;
    event.Before = SampleStatistics();
    event.Value = GetParam().value;
    event.Text = GetParam().text;
    ExpectRoundTrip(kMessageUpdateEvent, event);
}

INSTANTIATE_TEST_SUITE_P(EachType, UpdateEventForm,
                         ::testing::Values(EventValues{kUpdaterEventProgress, 50, u""},
                                           EventValues{kUpdaterEventSecondProgress, 1, u""},
                                           EventValues{kUpdaterEventAction, 103, u"daily.qdb"},
                                           EventValues{kUpdaterEventUpdateResult, 10, u""},
                                           EventValues{kUpdaterEventRetranslationResult, 7, u""},
                                           EventValues{kUpdaterEventPoll, 0, u""},
                                           EventValues{99, 0, u""}));

TEST(ConsoleMessages, UpdateEventOfATypeWithoutValuesEndsAfterTheStatistics) {
    UpdateEvent event;
    event.Type = 99;
    event.Value = 5;
    event.Text = u"x";
    const MessageStream withValues = ConsoleMessage(kMessageUpdateEvent, event);
    MessageStream statisticsOnly;
    statisticsOnly.WriteUInt32(99);
    StatisticsBlock{}.Write(statisticsOnly);
    EXPECT_EQ(ValuesOf(withValues), ValuesOf(statisticsOnly));
}

// The counters cross as 8 raw bytes, least significant first; the texts as zero-ended UTF-16.
TEST(ConsoleMessages, StatisticsBlockForm) {
    StatisticsBlock block;
    block.Activity.Counters[0] = 0x0102030405060708;
    block.Activity.UpdatePercent = -1;
    block.BasesDate = {2025, 1, 0, 2, 0, 0, 0, 0};
    block.Activity.ThreatsByType.CountDetection(ScanProtocol::Smtp, 2);
    WireBytes form;
    form.Raw({8, 7, 6, 5, 4, 3, 2, 1});
    for (size_t counter = 1; counter < kScanCounterCount; ++counter) {
        form.Raw({0, 0, 0, 0, 0, 0, 0, 0});
    }
    form.Byte(0).UInt32(0).UInt32(0xFFFFFFFF).UInt32(0).Text(u"Ready");
    form.Raw({0xE9, 0x07, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    form.UInt32(1).UInt32(1).UInt32(1).UInt32(2).UInt32(1);
    form.UInt32(0);
    StatisticsBlock other;
    other.Activity.StatusText = u"Updating...";
    ExpectStreamForm(block, form, other);
}

// Messages that carry nothing after the header.
class EmptyMessage : public ::testing::TestWithParam<ConsoleMessageCode> {};

TEST_P(EmptyMessage, IsTheHeaderAlone) {
    const MessageStream message = ConsoleMessage(GetParam());
    EXPECT_EQ(message.GetMessageCode(), GetParam());
    EXPECT_EQ(message.TotalLength(), MessageStream::kHeaderSize);
}

INSTANTIATE_TEST_SUITE_P(Requests, EmptyMessage,
                         ::testing::Values(kMessageStateRequest, kMessageUpdateNow,
                                           kMessageStatisticsRequest, kMessageUpdateStarted));

}  // namespace
}  // namespace qnd
