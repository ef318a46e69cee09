// HTTP transfers whose scan start meets a failure: what the client gets, and that the transfers
// after it are scanned as before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "tests/scanner/HttpProxyTest.h"

namespace qnd::test {
namespace {

constexpr char16_t kRoot[] = u"Quendal AV for Halvorn";

// Without the server's header block there is nothing to put back after the progress reports,
// so none are made: the head goes out with the server's headers.
TEST_F(HttpFilterTest, ProgressModeWithoutTheServersHeaderBlockSendsTheHeadWithItsHeaders) {
    StartProxy();
    HttpConnectionScript script;
    script.exchanges.push_back(Response(CleanBytes(30000)));
    script.exchanges[0].requestHeaders.Add(u"Connection", u"keep-alive, progress");
    script.faults.push_back(
        {FilterHostEntry::kGetProperty, 1, FilterProperty::kResponseHeaderBlock});
    const auto id = driver->Open(script);
    ASSERT_TRUE(driver->WaitClosed(id));
    const HttpTranscript& transcript = driver->Transcript(id);
    EXPECT_EQ(transcript.Count(Kind::kInterim), 0u) << transcript.Describe();
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(transcript, events);
    ASSERT_NE(head, nullptr) << transcript.Describe();
    EXPECT_EQ(head->headers.GetValues(u"Content-Type"), u"application/octet-stream");
    EXPECT_EQ(head->headers.GetValues(u"Content-Length"), u"30000");
    EXPECT_EQ(transcript.Body(), CleanBytes(30000));
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
}

// A start that raises once it holds the only scan-queue slot aborts its transfer and gives the
// slot back: the next transfer is scanned and released.
TEST_F(HttpFilterTest, AScanStartThatRaisesWithTheSlotHeldGivesTheSlotBack) {
    setenv("QND_FAULT_POINT", "scan-starting:1", 1);
    store.PutDword(kRoot, u"RestrictScanQueueLength", 1);
    store.PutDword(kRoot, u"ScanQueueLength", 1);
    StartProxy();
    const HttpTranscript& failed = Pass(Response(CleanBytes(30000)));
    unsetenv("QND_FAULT_POINT");
    ASSERT_FALSE(failed.Events().empty());
    EXPECT_EQ(failed.Events().back().kind, Kind::kAbort) << failed.Describe();
    EXPECT_EQ(ScanCalls(), 0u);
    const HttpTranscript& next = Pass(Response(CleanBytes(30000)));
    EXPECT_EQ(next.Body(), CleanBytes(30000));
    EXPECT_TRUE(EndedOnce(next)) << next.Describe();
    EXPECT_EQ(ScanCalls(), 1u);
}

}  // namespace
}  // namespace qnd::test
