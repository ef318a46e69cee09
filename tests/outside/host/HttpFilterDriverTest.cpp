/*
 * Runs scripted HTTP exchanges through HttpFilterDriver with TinyHttpFilter as the filter. Each
 * test starts with Use, which picks the filter's behaviour and builds a fresh driver, then opens
 * connections and waits until they are idle or closed before it reads results. The checks draw
 * mainly on two records: the driver's transcript for the client's side, and the filter's own notes
 * for the calls made into it. Time is a virtual clock that the tests move by hand, so the timer
 * tests can name exact ticks.
 */
#include "outside/host/HttpFilterDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "framework/host/HTTPFilterHost.h"
#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/TickCount.h"
#include "tests/outside/host/TinyHttpFilter.h"

namespace qnd {
namespace {

using test::TinyHttpFilter;
using Kind = ClientEvent::Kind;
using Mode = TinyHttpFilter::Mode;

// Each chunk reaches the filter as a data call of its own, so {"hello ", "world"} is noted as
// "data 6" and "data 5". Range is the header the tiny filter writes to in its request callback,
// and Content-Type tells the host's own head from one the filter sends in its place.
HttpExchange Exchange(std::vector<std::string> chunks) {
    HttpExchange exchange;
    exchange.requestHeaders.Add(u"Range", u"bytes=0-9");
    exchange.requestHeaders.Add(u"Accept", u"*/*");
    exchange.responseHeaders.Add(u"Content-Type", u"text/html");
    exchange.responseBody = std::move(chunks);
    return exchange;
}

std::vector<Kind> KindsOf(const HttpTranscript& transcript) {
    std::vector<Kind> kinds;
    for (const ClientEvent& event : transcript.Events()) {
        kinds.push_back(event.kind);
    }
    return kinds;
}

class HttpFilterDriverTest : public ::testing::Test {
  protected:
    // The filter is one instance shared by the whole process, so its mode, counters and notes are
    // reset here or they would carry over from the test before. Calling this again within a test
    // starts over with a new driver.
    void Use(Mode mode) {
        filter().Reset(mode);
        host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
        HTTPFilterHost::Bind(OfferedInterfaceRecord::For(http).Data());
        HTTPFilterHost::RegisterFilter(200, u"Tiny", u"Test filter", &TinyHttpFilter::Descriptor());
        // The old driver is destroyed before the new one is built; the assignment alone would
        // build the new one first and have both alive at once.
        driver.reset();
        driver = std::make_unique<HttpFilterDriver>(http);
    }
    static TinyHttpFilter& filter() { return TinyHttpFilter::Instance(); }
    void ExpectCallsOnTheirExecutors() {
        EXPECT_EQ(filter().offExecutor, 0);
        EXPECT_EQ(filter().overlapping, 0);
        EXPECT_EQ(filter().inline_, 0);
    }

    // Members are destroyed from the last to the first, so the driver, which is built from http,
    // goes before http and host.
    FakeHost host;
    HTTPFilterHostFake http;
    std::unique_ptr<HttpFilterDriver> driver;
};

TEST_F(HttpFilterDriverTest, PassedOnTrafficReachesTheClientThroughTheHostInTheHostsOrder) {
    Use(Mode::kPassThrough);
    const auto id = driver->Open(Exchange({"hello ", "world"}));
    ASSERT_TRUE(driver->WaitClosed(id));

    const HttpTranscript& transcript = driver->Transcript(id);
    EXPECT_EQ(KindsOf(transcript),
              (std::vector<Kind>{Kind::kHead, Kind::kBody, Kind::kBody, Kind::kEnd}))
        << transcript.Describe();
    EXPECT_EQ(transcript.Body(), "hello world");
    // In pass-through mode the filter sends nothing itself, so the head has to be the host's own,
    // with the headers of the scripted exchange.
    EXPECT_FALSE(transcript.Events()[0].byFilter);
    EXPECT_EQ(transcript.Events()[0].status, 200u);
    EXPECT_EQ(transcript.Events()[0].headers.GetValues(u"Content-Type"), u"text/html");
    // The first connection has session number 1 when the script sets no sessionId. The call with
    // no bytes that closes the body is noted as "end of body".
    EXPECT_EQ(filter().CallsOf(1), (std::vector<std::string>{
                                       "session start", "request headers", "response headers 200",
                                       "data 6", "data 5", "end of body", "close", "session end"}));
    ExpectCallsOnTheirExecutors();
}

TEST_F(HttpFilterDriverTest, PropertiesAnswerFromTheConnectionAndRecordRequestHeaderChanges) {
    Use(Mode::kPassThrough);
    HttpConnectionScript script;
    script.sessionId = 4711;
    script.clientText = u"10.0.0.5:4000";
    script.unreadableProperties = {FilterProperty::kUser};
    script.exchanges.push_back(Exchange({"x"}));
    script.exchanges[0].url = u"http://files.example.test:8080/a.zip";
    const auto id = driver->Open(std::move(script));
    ASSERT_TRUE(driver->WaitClosed(id));
    const FilterConnection connection = driver->Connection(id).Record();

    EXPECT_EQ(HTTPFilterHost::ReadProperty(connection, FilterProperty::kSession)->AsUInt32(),
              4711u);
    EXPECT_FALSE(HTTPFilterHost::ReadProperty(connection, FilterProperty::kUser));
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kConnectionText),
              u"10.0.0.5:4000");
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kUrl),
              u"http://files.example.test:8080/a.zip");
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kServerName),
              u"files.example.test");
    // The filter's request callback wrote to Range, and since then the header reads as absent.
    // Accept was left alone and is found under a lower-case name, so names match without regard to
    // case.
    EXPECT_FALSE(HTTPFilterHost::ReadText(connection, FilterProperty::kRequestHeader, u"Range"));
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kRequestHeader, u"accept"),
              u"*/*");
    EXPECT_EQ(
        HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeader, u"content-type"),
        u"text/html");
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeaderBlock, u""),
              u"Content-Type: text/html\r\n\r\n");
    EXPECT_FALSE(HTTPFilterHost::WriteText(connection, FilterProperty::kResponseHeaderBlock, u"",
                                           u"no colon\r\n"));

    const auto changes = driver->Transcript(id).RequestChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, u"Range");
    EXPECT_TRUE(changes[0].removed);
}

TEST_F(HttpFilterDriverTest, AHeldBodyIsReleasedFromTheRequestedCallbackOnTheExecutor) {
    Use(Mode::kHoldAndRelease);
    const auto id = driver->Open(Exchange({"0123456789", "abc"}));
    ASSERT_TRUE(driver->WaitClosed(id));

    const HttpTranscript& transcript = driver->Transcript(id);
    EXPECT_EQ(transcript.Body(), "0123456789abc");
    // The filter joins both chunks before it sends, so the 13 bytes are cut into fours without
    // regard to the 10 and 3 they came in: 4, 4, 4 and 1.
    EXPECT_EQ(transcript.PieceSizes(), (std::vector<size_t>{4, 4, 4, 1}));
    const auto events = transcript.Events();
    ASSERT_EQ(events.size(), 6u) << transcript.Describe();
    EXPECT_TRUE(events[0].byFilter);
    EXPECT_EQ(events[0].kind, Kind::kHead);
    EXPECT_EQ(events[0].headers.GetValues(u"X-Filtered"), u"yes");
    // Writing the header block replaced the host's headers as a whole, so Content-Type is gone.
    EXPECT_FALSE(events[0].headers.Contains(u"Content-Type"));
    EXPECT_EQ(events[5].kind, Kind::kEnd);
    EXPECT_TRUE(events[5].byFilter);
    EXPECT_EQ(filter().CallsOf(1),
              (std::vector<std::string>{"session start", "request headers", "response headers 200",
                                        "data 10", "data 3", "end of body", "release", "close",
                                        "session end"}));
    ExpectCallsOnTheirExecutors();
}

TEST_F(HttpFilterDriverTest, TimersRunOnlyAsTheVirtualClockMovesAndReadItsTickCount) {
    Use(Mode::kDripfeed);
    const uint64_t start = driver->Clock().Now();
    EXPECT_EQ(TickCount(), static_cast<uint32_t>(start));
    const auto id = driver->Open(Exchange({std::string(25, 'd')}));
    ASSERT_TRUE(driver->WaitIdle(id));
    const HttpTranscript& transcript = driver->Transcript(id);
    // The 25 body bytes are held by now and the drip timer waits for the clock, so the client has
    // seen only the interim answer sent at the response headers.
    ASSERT_EQ(KindsOf(transcript), std::vector<Kind>{Kind::kInterim}) << transcript.Describe();
    EXPECT_EQ(transcript.Events()[0].status, 103u);
    EXPECT_EQ(transcript.Events()[0].headers.GetValues(u"Progress"), u"state=RECEIVING");

    driver->Advance(19);
    EXPECT_EQ(transcript.PieceSizes().size(), 0u);
    driver->Advance(1);
    EXPECT_EQ(transcript.PieceSizes(), (std::vector<size_t>{10}));
    driver->Advance(100);  // each drip asks again for 20 ms: four more fall within the span
    ASSERT_TRUE(driver->WaitClosed(id));

    EXPECT_EQ(transcript.PieceSizes(), (std::vector<size_t>{10, 10, 5}));
    EXPECT_EQ(transcript.Count(Kind::kEnd), 1u);
    // Drips run at start + 20, 40, 60 and 80. The first three carry 10, 10 and 5 bytes; the fourth
    // finds nothing left, ends the response and asks for no further callback.
    const uint32_t first = static_cast<uint32_t>(start + 20);
    EXPECT_EQ(filter().callbackTicks,
              (std::vector<uint32_t>{first, first + 20, first + 40, first + 60}));
    EXPECT_EQ(driver->Clock().Now(), start + 120);
    ExpectCallsOnTheirExecutors();
}

TEST_F(HttpFilterDriverTest, TheClockJumpsToTheNextTimerOnlyAndStandsStillWhenNoneIsLeft) {
    Use(Mode::kDripfeed);
    const uint64_t start = driver->Clock().Now();
    const auto id = driver->Open(Exchange({std::string(25, 'd')}));
    ASSERT_TRUE(driver->WaitIdle(id));
    const HttpTranscript& transcript = driver->Transcript(id);

    // The piece is checked without a wait in between, so the jump must not return before the
    // callback it set off has run.
    ASSERT_TRUE(driver->Clock().AdvanceToNextTimer());
    EXPECT_EQ(driver->Clock().Now(), start + 20);
    EXPECT_EQ(transcript.PieceSizes(), (std::vector<size_t>{10}));
    // Three jumps, to start + 40, 60 and 80, are enough here. The bound of 10 keeps a filter that
    // asks for timers without end from hanging the test.
    for (int jump = 0; jump < 10 && driver->Clock().AdvanceToNextTimer(); ++jump) {
    }
    ASSERT_TRUE(driver->WaitClosed(id));
    EXPECT_EQ(transcript.PieceSizes(), (std::vector<size_t>{10, 10, 5}));
    EXPECT_EQ(driver->Clock().Now(), start + 80);
    EXPECT_FALSE(driver->Clock().AdvanceToNextTimer());
    EXPECT_EQ(driver->Clock().Now(), start + 80);
}

TEST_F(HttpFilterDriverTest, ATimerStillPendingWhenTheClientGoesIsDropped) {
    Use(Mode::kDripfeed);
    const auto id = driver->Open(Exchange({std::string(50, 'd')}));
    ASSERT_TRUE(driver->WaitIdle(id));
    driver->Disconnect(id);
    ASSERT_TRUE(driver->WaitClosed(id));
    // This goes far past the 20 ms of the pending drip, so a timer that outlived its connection
    // would show up in callbackTicks.
    driver->Advance(1000);

    EXPECT_TRUE(filter().callbackTicks.empty());
    EXPECT_EQ(driver->Connection(id).Executor().DroppedTasks(), 1u);
    EXPECT_EQ(driver->Connection(id).RequestCallback([](FilterConnection, uint32_t, void*) {}, 0,
                                                     nullptr, 0),
              HttpConnection::kRequestRefused);
    const auto calls = filter().CallsOf(1);
    EXPECT_EQ(calls[calls.size() - 2], "close");
    EXPECT_EQ(calls.back(), "session end");
}

TEST_F(HttpFilterDriverTest, AnAbortEndsTheConnectionAndNoFurtherBodyArrives) {
    Use(Mode::kAbortOnHeaders);
    const auto id = driver->Open(Exchange({"never"}));
    ASSERT_TRUE(driver->WaitClosed(id));

    // The filter aborts before a head was passed on, so the abort is all the client sees, and the
    // chunk never becomes a data call.
    EXPECT_EQ(KindsOf(driver->Transcript(id)), std::vector<Kind>{Kind::kAbort});
    EXPECT_EQ(filter().CallsOf(1),
              (std::vector<std::string>{"session start", "request headers", "response headers 200",
                                        "close", "session end"}));
    EXPECT_FALSE(HTTPFilterHost::SendData(driver->Connection(id).Record(), nullptr, 0));
}

TEST_F(HttpFilterDriverTest, APacedBodyArrivesOnlyAsTheTestDeliversIt) {
    Use(Mode::kPassThrough);
    HttpExchange exchange = Exchange({"a", "b"});
    exchange.pacedBody = true;
    const auto id = driver->Open(std::move(exchange));
    ASSERT_TRUE(driver->WaitIdle(id));
    EXPECT_EQ(driver->Transcript(id).Body(), "");
    driver->DeliverChunks(id);
    ASSERT_TRUE(driver->WaitIdle(id));
    EXPECT_EQ(driver->Transcript(id).Body(), "a");
    EXPECT_FALSE(driver->Connection(id).Closed());
    driver->DeliverChunks(id, 2);
    ASSERT_TRUE(driver->WaitClosed(id));
    EXPECT_EQ(driver->Transcript(id).Body(), "ab");
}

TEST_F(HttpFilterDriverTest, FailingSendsAndLaterExchangesOnTheSameSession) {
    Use(Mode::kHoldAndRelease);
    HttpConnectionScript script;
    // The head uses up the first send and a piece of 4 bytes the second. The filter ignores the
    // results and goes on, so its pieces of 4 and 2 and the closing send all fail.
    script.filterSendsBeforeFailure = 2;  // the head and one piece
    script.exchanges = {Exchange({"0123456789"}), Exchange({"next"})};
    const auto id = driver->Open(std::move(script));
    ASSERT_TRUE(driver->WaitIdle(id));

    // The filter could not end the first response, so the second never started.
    EXPECT_EQ(driver->Transcript(id).PieceSizes(), (std::vector<size_t>{4}));
    EXPECT_FALSE(driver->Connection(id).Closed());
    driver->Disconnect(id);
    ASSERT_TRUE(driver->WaitClosed(id));

    Use(Mode::kPassThrough);
    HttpConnectionScript twice;
    twice.exchanges = {Exchange({"one"}), Exchange({"two"})};
    const auto again = driver->Open(std::move(twice));
    ASSERT_TRUE(driver->WaitClosed(again));
    EXPECT_EQ(driver->Transcript(again).Body(), "onetwo");
    EXPECT_EQ(driver->Transcript(again).Count(Kind::kHead), 2u);
}

// The plan fails the planned call of the entry only, and every call is noted with its thread.
TEST_F(HttpFilterDriverTest, AFaultPlanFailsThePlannedCallAndEveryCallIsNotedWithItsThread) {
    Use(Mode::kHoldAndRelease);
    HttpConnectionScript script;
    // Calls of the entry are counted from 1. The filter sends 4, 4 and 2 bytes and then a closing
    // call of length 0, and the second of these fails; the head goes through SendResponse and is
    // not counted.
    script.faults.push_back({FilterHostEntry::kSendData, 2});
    // The first read of the session is the filter's own in SessionStart, so the second is the one
    // this test makes below.
    script.faults.push_back({FilterHostEntry::kGetProperty, 2, FilterProperty::kSession});
    script.exchanges = {Exchange({"0123456789"})};
    const auto id = driver->Open(std::move(script));
    ASSERT_TRUE(driver->WaitIdle(id));
    HttpConnection& connection = driver->Connection(id);
    // The filter moves past the failed piece instead of sending it again, so the client gets 4 and
    // 2 of the 10 bytes.
    EXPECT_EQ(driver->Transcript(id).PieceSizes(), (std::vector<size_t>{4, 2}));
    Value value;
    EXPECT_EQ(
        HTTPFilterHost::GetProperty(connection.Record(), FilterProperty::kSession, nullptr, &value),
        1)
        << "the second read of the session fails";
    EXPECT_EQ(
        HTTPFilterHost::GetProperty(connection.Record(), FilterProperty::kSession, nullptr, &value),
        0);
    const std::vector<FilterHostCall> calls = connection.Calls();
    std::vector<bool> failedSends;
    for (const FilterHostCall& call : calls) {
        if (call.entry == FilterHostEntry::kSendData) {
            failedSends.push_back(call.failed);
            EXPECT_TRUE(call.onConnectionThread);
            EXPECT_TRUE(call.inContinuation);
        }
    }
    EXPECT_EQ(failedSends, (std::vector<bool>{false, true, false, false}));
    // The last noted call is the test's own read of the session, made from the test's thread.
    EXPECT_FALSE(calls.back().onConnectionThread);
    driver->Disconnect(id);
    ASSERT_TRUE(driver->WaitClosed(id));
}

TEST_F(HttpFilterDriverTest, AHundredConcurrentConnectionsAllEndWithTheirOwnBodies) {
    Use(Mode::kHoldAndRelease);
    constexpr size_t kConnections = 100;
    for (size_t i = 0; i < kConnections; ++i) {
        const std::string tag = std::to_string(i);
        // Bodies differ in tag and in length, so bytes that strayed between connections would
        // show: connection 3 gets "body 3" and then "xxx".
        driver->Open(Exchange({"body " + tag, std::string(i, 'x')}));
    }
    ASSERT_TRUE(driver->WaitAllClosed());
    for (size_t i = 0; i < kConnections; ++i) {
        EXPECT_EQ(driver->Transcript(i).Body(), "body " + std::to_string(i) + std::string(i, 'x'));
        EXPECT_EQ(driver->Transcript(i).Count(Kind::kEnd), 1u);
    }
    ExpectCallsOnTheirExecutors();
}

}  // namespace
}  // namespace qnd
