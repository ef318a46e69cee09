// Stop while a queued message, an SMTP message, a POP3 message and an HTTP response are being
// scanned: the engine's shutdown cancels every scan, and a scan ended so decides nothing. The
// queued message stays, the SMTP message is refused for now, the POP3 client gets its message
// and the HTTP client an abort: nothing clean is deleted, rejected for good or blocked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/Pop3Download.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/SmtpConnection.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {
namespace {

using Kind = ClientEvent::Kind;

// Long enough that only the stop ends the scan.
constexpr char kSlowClean[] = "QND-STANDIN-DELAY:60000; clean content\r\n";
constexpr char kOk[] = "+OK\r\n";

class StopWhileScanning : public InstalledComponentTest, public ::testing::WithParamInterface<int> {
  protected:
    void TearDown() override {
        if (driver_) {
            EXPECT_TRUE(driver_->WaitAllClosed());
            driver_.reset();
        }
        download_.reset();
        if (smtp_) {
            smtp_->End();
            EXPECT_TRUE(smtp_->WaitIdle());
            smtp_.reset();
        }
        InstalledComponentTest::TearDown();
    }

    HTTPFilterHostFake httpHost;
    POP3FilterHostFake pop3Host;
    SMTPFilterHostFake smtpHost;
    SMTPQueueHostFake queueHost;
    SchemaFake schema;
    EventManagementFake events;
    std::unique_ptr<HttpFilterDriver> driver_;
    std::unique_ptr<Pop3Download> download_;
    std::unique_ptr<SmtpConnection> smtp_;
};

TEST_P(StopWhileScanning, DeletesRejectsAndBlocksNothing) {
    StartWith({&httpHost, &pop3Host, &smtpHost, &queueHost, &schema, &events});

    int queued = 0;
    queueHost.PresetProperty(&queued, FilterProperty::kMessagePath, u"",
                             Value::String(MessageFile("queued.eml", kSlowClean)));
    auto queueScan = std::async(std::launch::async, [&] { queueHost.Queue(&queued); });

    // Session keys are unique across the filters.
    smtp_ = std::make_unique<SmtpConnection>(smtpHost, 77);
    smtpHost.PresetProperty(smtp_->Record(), FilterProperty::kMessagePath, u"",
                            Value::String(MessageFile("smtp.eml", kSlowClean)));
    smtp_->Start(u"smtp session");
    smtp_->Message();

    const std::string mail = std::string("Subject: s\r\n\r\n") + kSlowClean + "\r\n.\r\n";
    Pop3SessionScript script;
    script.commands.push_back({4, u"+OK\r\n", {mail}});
    download_ = std::make_unique<Pop3Download>(pop3Host, script);

    driver_ = std::make_unique<HttpFilterDriver>(httpHost);
    HttpExchange exchange;
    exchange.url = u"http://www.example.test/file.bin";
    exchange.responseHeaders.Add(u"Content-Type", u"application/octet-stream");
    exchange.responseBody = {kSlowClean};
    const auto http = driver_->Open(exchange);

    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 4; }));
    // Only the component holds the engine now, so that the stop can release it.
    CloseStandIns();
    host.Stop();

    ASSERT_EQ(queueScan.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(queueHost.Deleted().empty());

    ASSERT_TRUE(smtp_->WaitAnswers(1));
    ASSERT_TRUE(smtp_->WaitIdle());
    EXPECT_EQ(smtp_->Answers(), std::vector{MessageAnswer::Rejected});
    std::vector<int32_t> codes;
    for (const FilterHostFake::PropertyWrite& write : smtpHost.Writes()) {
        int32_t code = 0;
        if (write.id == FilterProperty::kRejectCode && write.data.size() == sizeof code) {
            std::memcpy(&code, write.data.data(), sizeof code);
            codes.push_back(code);
        }
    }
    EXPECT_EQ(codes, std::vector<int32_t>{451});

    ASSERT_TRUE(download_->WaitReceivedEnd("\r\n.\r\n"));
    EXPECT_EQ(download_->Received(), kOk + mail);

    ASSERT_TRUE(driver_->WaitClosed(http));
    const HttpTranscript& transcript = driver_->Transcript(http);
    for (const ClientEvent& event : transcript.Events()) {
        EXPECT_NE(event.status, 403u) << transcript.Describe();
    }
    ASSERT_FALSE(transcript.Events().empty());
    EXPECT_EQ(transcript.Events().back().kind, Kind::kAbort) << transcript.Describe();

    EXPECT_FALSE(IsLoaded(EnginePath()));
}

INSTANTIATE_TEST_SUITE_P(Repeated, StopWhileScanning, ::testing::Range(0, 3));

// While the component runs, a Canceled result that the engine reports on its own is a result
// like any other: without a table entry it blocks on every path.
TEST_F(StopWhileScanning, ACanceledResultWhileRunningBlocksOnEveryPath) {
    StartWith({&pop3Host, &smtpHost, &queueHost, &schema, &events});
    const std::string canceled = "QND-STANDIN-RESULT:7;";

    int queued = 0;
    queueHost.PresetProperty(&queued, FilterProperty::kMessagePath, u"",
                             Value::String(MessageFile("queued.eml", canceled)));
    queueHost.Queue(&queued);
    EXPECT_EQ(queueHost.Deleted(), std::vector<QueuedItem>{&queued});

    smtp_ = std::make_unique<SmtpConnection>(smtpHost, 77);
    smtpHost.PresetProperty(smtp_->Record(), FilterProperty::kMessagePath, u"",
                            Value::String(MessageFile("smtp.eml", canceled)));
    smtp_->Start(u"smtp session");
    smtp_->Message();
    ASSERT_TRUE(smtp_->WaitAnswers(1));
    EXPECT_EQ(smtp_->Answers(), std::vector{MessageAnswer::Rejected});

    Pop3SessionScript script;
    script.commands.push_back({4, u"+OK\r\n", {"Subject: s\r\n\r\n" + canceled + "\r\n.\r\n"}});
    download_ = std::make_unique<Pop3Download>(pop3Host, script);
    ASSERT_TRUE(download_->WaitReceivedEnd("\r\n.\r\n"));
    EXPECT_TRUE(download_->Received().starts_with("+OK\r\nSubject: s - Message infected with"))
        << download_->Received();
}

}  // namespace
}  // namespace qnd::test
