// What a mail client or the queue ends with when the host fails a call of the mail filters, the
// spool file fills up, or a step raises: the whole message exactly once, the notice in its place,
// a refusal, or a message cut short; never bytes twice, out of order or a notice after part of the
// message, never a clean message refused for good or deleted. Each case leaves no spool file, no
// scan and no context behind, gives its scan-queue slot back, and the filter answers each client
// on its connection's thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/FileSizeLimit.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/Pop3Download.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/SmtpConnection.h"
#include "tests/scanner/InstalledComponentTest.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

constexpr char16_t kRoot[] = u"Quendal AV for Halvorn";
constexpr char kOk[] = "+OK\r\n";
constexpr char kEnd[] = "\r\n.\r\n";
// The spool limits and the numbers of the data fault points in kMailFaults are chosen for pieces
// of this size.
constexpr size_t kChunk = 1000;
// A reply in the 400s tells an SMTP client to try again later, so a clean message answered with it
// is delayed and not lost.
constexpr int32_t kRefusedForNow = 451;

enum class MailPath { Pop3, Smtp, Queue };
enum class Which { First, Middle, Last };
// Which messages call the case's entry: accepting only a clean one, rejecting or deleting only an
// infected one.
enum class Messages { Both, CleanOnly, InfectedOnly };

// One fault on one mail path. Each row of kMailFaults sets exactly one of entry, point and
// spoolLimit, and the defaults switch the other two off.
struct MailFault {
    const char* name;
    MailPath path;
    // The host entry one call of which fails, as the stand-in records it; empty for none.
    std::string entry = {};
    // Has a meaning only together with entry; Pick turns it into the number of a call.
    Which which = Which::First;
    // QND_FAULT_POINT; empty for none.
    std::string point = {};
    // What the POP3 spool file can take, in bytes; 0 for no limit.
    uint64_t spoolLimit = 0;
    // A kind of message that never reaches the entry has to be left out here, since PlanFault
    // would return false for it and the test would fail.
    Messages messages = Messages::Both;
};

// A message of 30 chunks; the threat, when there is one, at its end.
std::string MailMessage(bool infected) {
    const std::string header = "Subject: s\r\nFrom: a@b.test\r\n\r\n";
    const std::string threat = infected ? EicarTestString() : "";
    std::string body;
    // The 5 is the length of kEnd. The loop stops with the first line that takes the total past
    // 29000 bytes, and a line has at most 30 bytes, so the message ends up between 29001 and 29030
    // bytes long: 29 full chunks and a short thirtieth.
    for (size_t i = 0; header.size() + body.size() + threat.size() + 5 <= 29 * kChunk; ++i) {
        body += "line " + std::to_string(i) + " of the message text\r\n";
    }
    return header + body + threat + kEnd;
}

// The last chunk holds what remains and may be shorter; an empty string gives no chunks.
std::vector<std::string> Chunks(const std::string& bytes) {
    std::vector<std::string> chunks;
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        chunks.push_back(bytes.substr(at, kChunk));
    }
    return chunks;
}

// Gives the number, counted from 1, of the call to fail among the calls of one run. With 5 calls
// that is 1, 3 or 5, and with 4 calls the middle one is 2. The caller makes sure that there was at
// least one call, as Last would otherwise give 0, which is no call.
size_t Pick(size_t calls, Which which) {
    switch (which) {
        case Which::First:
            return 1;
        case Which::Middle:
            return (calls + 1) / 2;
        case Which::Last:
            break;
    }
    return calls;
}

// Runs the three mail paths against one installed component. Download, Submit and Queue each take
// one message through a path and report how it ended, and TearDown checks that no scan is still
// counted as in progress.
class MailFaultsTest : public InstalledComponentTest {
  protected:
    void SetUp() override {
        InstalledComponentTest::SetUp();
        // Sends the spool files to a folder of this test, so that SpoolFilesLeft sees no files of
        // other runs. The variable belongs to the whole process, so TearDown removes it again.
        setenv("TMPDIR", spool_.c_str(), 1);
    }

    void TearDown() override {
        // The sessions are finished before the base class takes the component down. The downloads
        // go first, the SMTP sessions are ended and run idle, and then both counters have to fall
        // to zero, which they do only once no scan is still counted.
        downloads_.clear();
        for (const auto& session : sessions_) {
            session->End();
            EXPECT_TRUE(session->WaitIdle());
        }
        EXPECT_TRUE(WaitUntil([&] {
            return statistics.ReadCounter(u"POP3 Scans in progress") == 0 &&
                   statistics.ReadCounter(u"SMTP Scans in progress") == 0;
        }));
        sessions_.clear();
        InstalledComponentTest::TearDown();
        unsetenv("TMPDIR");
        unsetenv("QND_FAULT_POINT");
    }

    // One scan at a time, so that a slot not given back stops the next scan.
    void StartMail() {
        store.PutDword(kRoot, u"RestrictScanQueueLength", 1);
        store.PutDword(kRoot, u"ScanQueueLength", 1);
        StartWith({&pop3Host, &smtpHost, &queueHost, &schema, &events});
    }

    // What the POP3 client received after the command's answer, once nothing more came and the
    // session ended.
    std::string Download(const std::string& message) {
        Pop3SessionScript script;
        // Differs for every download of a test, because downloads_ is not emptied before TearDown:
        // a planning run gets 0x3300, the run with the fault 0x3301 and the clean message after it
        // 0x3302.
        script.sessionId = 0x3300 + static_cast<uint32_t>(downloads_.size());
        script.commands.push_back({4, u"+OK\r\n", Chunks(message)});
        downloads_.push_back(std::make_unique<Pop3Download>(pop3Host, std::move(script)));
        Pop3Download& download = *downloads_.back();
        // The first wait lets the session hand over its chunks, the second lets a scan they
        // started come to its end, and the third lets the session deal with that scan's result.
        // Without the last one the session could be closed before the held message or the notice
        // has gone out.
        EXPECT_TRUE(download.WaitIdle());
        EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
        EXPECT_TRUE(download.WaitIdle());
        download.Close();
        EXPECT_TRUE(download.WaitClosed());
        EXPECT_EQ(download.CallsOffTheSessionThread(), 0u);
        const std::string received = download.Received();
        EXPECT_TRUE(received.starts_with(kOk)) << received.substr(0, 100);
        // The check above does not end the function, and substr throws when its start lies past
        // the end, so the start is limited to what was received.
        return received.substr(std::min(received.size(), std::strlen(kOk)));
    }

    // How the SMTP session answered its one message; the reply codes the filter set.
    struct SmtpResult {
        std::vector<MessageAnswer> answers;
        std::vector<int32_t> codes;
    };
    SmtpResult Submit(const std::string& message) {
        const auto number = static_cast<uint32_t>(sessions_.size() + 1);
        sessions_.push_back(std::make_unique<SmtpConnection>(smtpHost, number));
        SmtpConnection& session = *sessions_.back();
        // The message itself lies in a file, and the filter learns its path from this property, so
        // it has to be set before the session starts and announces the message.
        smtpHost.PresetProperty(session.Record(), FilterProperty::kMessagePath, u"",
                                Value::String(MessageFile("message.eml", message)));
        session.Start(u"smtp session");
        session.Message();
        EXPECT_TRUE(session.WaitIdle());
        EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
        EXPECT_TRUE(session.WaitIdle());
        EXPECT_EQ(session.AnswersOffTheConnectionThread(), 0u);
        SmtpResult result{session.Answers(), {}};
        // The host keeps the writes of earlier sessions too, so they are sorted out by connection.
        // The size is compared before the copy, so that a value of another length is not read as a
        // code.
        for (const FilterHostFake::PropertyWrite& write : smtpHost.Writes()) {
            int32_t code = 0;
            if (write.connection == session.Record() && write.id == FilterProperty::kRejectCode &&
                write.data.size() == sizeof code) {
                std::memcpy(&code, write.data.data(), sizeof code);
                result.codes.push_back(code);
            }
        }
        return result;
    }

    // Whether the queue deleted the message.
    bool Queue(const std::string& message) {
        // The address of a new deque element serves as the item's identity; its value is never
        // used. A deque leaves its elements where they are when it grows, so earlier items stay
        // valid and no two items share an address.
        QueuedItem item = &queued_.emplace_back();
        queueHost.PresetProperty(item, FilterProperty::kMessagePath, u"",
                                 Value::String(MessageFile("queued.eml", message)));
        queueHost.Queue(item);
        // Read as soon as Queue returns, without the waits for a running scan that Download and
        // Submit need.
        const std::vector<QueuedItem> deleted = queueHost.Deleted();
        return std::find(deleted.begin(), deleted.end(), item) != deleted.end();
    }

    FilterHostFake& HostOf(MailPath path) {
        switch (path) {
            case MailPath::Pop3:
                return pop3Host;
            case MailPath::Smtp:
                return smtpHost;
            case MailPath::Queue:
                break;
        }
        return queueHost;
    }

    // Drops the path's result, since PlanFault wants only the calls it causes. The checks inside
    // Download and Submit still count, so a planning run that goes wrong fails the test as well.
    void Run(MailPath path, const std::string& message) {
        switch (path) {
            case MailPath::Pop3:
                Download(message);
                return;
            case MailPath::Smtp:
                Submit(message);
                return;
            case MailPath::Queue:
                Queue(message);
                return;
        }
    }

    bool SpoolFilesLeft() const {
        for (const auto& entry : fs::directory_iterator(spool_)) {
            // Other files in the folder do not count; the filter's spool files are known by this
            // prefix.
            if (entry.path().filename().string().starts_with("qnd")) {
                return true;
            }
        }
        return false;
    }

    POP3FilterHostFake pop3Host;
    SMTPFilterHostFake smtpHost;
    SMTPQueueHostFake queueHost;
    SchemaFake schema;
    EventManagementFake events;

  private:
    ScratchFolder spoolFolder_;
    // Set from spoolFolder_, which therefore has to be declared before it.
    const fs::path spool_ = spoolFolder_.Path();
    std::vector<std::unique_ptr<Pop3Download>> downloads_;
    std::vector<std::unique_ptr<SmtpConnection>> sessions_;
    std::deque<int> queued_;
};

class MailFaults : public MailFaultsTest,
                   public ::testing::WithParamInterface<std::tuple<MailFault, bool>> {
  protected:
    const MailFault& Case() const { return std::get<0>(GetParam()); }
    bool Infected() const { return std::get<1>(GetParam()); }

    // Plans the case's fault by a run without it; false when the entry is not called.
    bool PlanFault(const std::string& message) {
        if (!Case().point.empty()) {
            // Needs no planning run, because the number after the colon already picks the hit that
            // raises.
            setenv("QND_FAULT_POINT", Case().point.c_str(), 1);
        }
        if (Case().entry.empty()) {
            return true;
        }
        FilterHostFake& fake = HostOf(Case().path);
        // CallsOf counts from the start of the test, so the calls of the planning run are the
        // difference, and the failing call is numbered on from its end. If that run made calls 1
        // to 6, Middle picks 3 and call 9 fails, the third of the next run. This holds as long as
        // both runs make the same calls up to that point.
        const size_t before = fake.CallsOf(Case().entry);
        Run(Case().path, message);
        const size_t after = fake.CallsOf(Case().entry);
        if (after == before) {
            return false;
        }
        fake.FailCall(Case().entry, after + Pick(after - before, Case().which));
        return true;
    }
};

TEST_P(MailFaults, TheMessageArrivesOnceWholeOrIsReplacedRefusedOrCutShort) {
    StartMail();
    const std::string message = MailMessage(Infected());
    ASSERT_TRUE(PlanFault(message)) << "the entry is not called on this path";
    switch (Case().path) {
        case MailPath::Pop3: {
            // Held just for this download, so that neither the checks nor the clean message
            // afterwards run under the limit.
            std::optional<FileSizeLimit> limit;
            if (Case().spoolLimit != 0) {
                limit.emplace(Case().spoolLimit);
            }
            const std::string received = Download(message);
            limit.reset();
            const bool whole = received == message;
            const bool notice = Infected() &&
                                received.starts_with("Subject: s - Message infected") &&
                                received.ends_with(kEnd);
            // A message cut short has to be a true beginning of the original and must lack the
            // end-of-data line, so the client cannot take it for complete. Receiving nothing at
            // all counts as cut too.
            const bool cut = message.starts_with(received) && !received.ends_with(kEnd);
            EXPECT_TRUE(whole || notice || cut) << received.size() << " of " << message.size()
                                                << " bytes: " << received.substr(0, 80);
            // Stricter than the check above: with a full spool file neither a cut message nor the
            // notice will do.
            if (Case().spoolLimit != 0) {
                // What the file held went out, and the rest passed as it came.
                EXPECT_TRUE(whole);
                EXPECT_TRUE(Logged(kLogTrace, u"FilterMessageData: Failed to open or write file"));
            }
            break;
        }
        case MailPath::Smtp: {
            const SmtpResult result = Submit(message);
            // No answer is allowed, for instance when the host fails the very call that would give
            // it; a second answer is not.
            ASSERT_LE(result.answers.size(), 1u);
            if (!result.answers.empty() && result.answers[0] == MessageAnswer::Accepted) {
                EXPECT_FALSE(Infected());
            }
            // A clean message may be accepted, left unanswered or refused for now, but any other
            // reject code would refuse it for good.
            if (!Infected()) {
                for (const int32_t code : result.codes) {
                    EXPECT_EQ(code, kRefusedForNow);
                }
            }
            break;
        }
        case MailPath::Queue:
            // Not being deleted is a valid end for both kinds of message, so only a deletion is
            // checked.
            if (Queue(message)) {
                EXPECT_TRUE(Infected());
            }
            break;
    }
    // The end of a scan and the removal of its file can come after the client's last byte, hence
    // the wait.
    EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0 && !SpoolFilesLeft(); }));
    // The slot is back: the next message of the path is scanned.
    const uint32_t scans = LastScan().Calls;
    // Taken back before the clean message, which has to pass without any fault.
    unsetenv("QND_FAULT_POINT");
    const std::string clean = MailMessage(false);
    switch (Case().path) {
        case MailPath::Pop3:
            EXPECT_EQ(Download(clean), clean);
            break;
        case MailPath::Smtp:
            EXPECT_EQ(Submit(clean).answers, std::vector{MessageAnswer::Accepted});
            break;
        case MailPath::Queue:
            EXPECT_FALSE(Queue(clean));
            break;
    }
    // With room for one scan only, a slot that was kept would let the clean message through
    // unscanned or hold it up; exactly one more scan shows that neither happened.
    EXPECT_EQ(LastScan().Calls, scans + 1);
}

// The numbers rest on the 30 chunks of MailMessage: the data points raise in chunks 1, 15 and 30.
// A limit of 10500 bytes runs out halfway through the eleventh chunk, one of 10000 right after the
// tenth, and one of 10 inside the first. A change to the message's length or to kChunk has to be
// followed here.
const MailFault kMailFaults[] = {
    {.name = "Pop3GetPropertyFirst", .path = MailPath::Pop3, .entry = "GetProperty"},
    {.name = "Pop3GetPropertyMiddle",
     .path = MailPath::Pop3,
     .entry = "GetProperty",
     .which = Which::Middle},
    {.name = "Pop3GetPropertyLast",
     .path = MailPath::Pop3,
     .entry = "GetProperty",
     .which = Which::Last},
    {.name = "Pop3SendDataFirst", .path = MailPath::Pop3, .entry = "SendData"},
    {.name = "Pop3SendDataMiddle",
     .path = MailPath::Pop3,
     .entry = "SendData",
     .which = Which::Middle},
    {.name = "Pop3SendDataLast", .path = MailPath::Pop3, .entry = "SendData", .which = Which::Last},
    {.name = "Pop3RequestCallback", .path = MailPath::Pop3, .entry = "RequestCallback"},
    {.name = "Pop3SpoolFullInsideAChunk", .path = MailPath::Pop3, .spoolLimit = 10 * kChunk + 500},
    {.name = "Pop3SpoolFullOnAChunksEdge", .path = MailPath::Pop3, .spoolLimit = 10 * kChunk},
    {.name = "Pop3SpoolFullInTheFirstChunk", .path = MailPath::Pop3, .spoolLimit = 10},
    {.name = "Pop3RaisedInFirstData", .path = MailPath::Pop3, .point = "pop3-message-data:1"},
    {.name = "Pop3RaisedInMiddleData", .path = MailPath::Pop3, .point = "pop3-message-data:15"},
    {.name = "Pop3RaisedInLastData", .path = MailPath::Pop3, .point = "pop3-message-data:30"},
    {.name = "Pop3RaisedAtScanStart", .path = MailPath::Pop3, .point = "pop3-scan-start:1"},
    {.name = "Pop3RaisedInTheNotice", .path = MailPath::Pop3, .point = "pop3-notice:1"},
    {.name = "Pop3RaisedWithTheSlotHeld", .path = MailPath::Pop3, .point = "scan-starting:1"},
    {.name = "SmtpGetPropertyFirst", .path = MailPath::Smtp, .entry = "GetProperty"},
    {.name = "SmtpGetPropertyMiddle",
     .path = MailPath::Smtp,
     .entry = "GetProperty",
     .which = Which::Middle},
    {.name = "SmtpGetPropertyLast",
     .path = MailPath::Smtp,
     .entry = "GetProperty",
     .which = Which::Last},
    {.name = "SmtpSetPropertyFirst", .path = MailPath::Smtp, .entry = "SetProperty"},
    {.name = "SmtpSetPropertyMiddle",
     .path = MailPath::Smtp,
     .entry = "SetProperty",
     .which = Which::Middle},
    {.name = "SmtpSetPropertyLast",
     .path = MailPath::Smtp,
     .entry = "SetProperty",
     .which = Which::Last},
    {.name = "SmtpAcceptMessage",
     .path = MailPath::Smtp,
     .entry = "AcceptMessage",
     .messages = Messages::CleanOnly},
    {.name = "SmtpRejectMessage",
     .path = MailPath::Smtp,
     .entry = "RejectMessage",
     .messages = Messages::InfectedOnly},
    {.name = "SmtpRequestCallback", .path = MailPath::Smtp, .entry = "RequestCallback"},
    {.name = "SmtpRaisedAtScanStart", .path = MailPath::Smtp, .point = "smtp-scan-start:1"},
    {.name = "SmtpRaisedWithTheSlotHeld", .path = MailPath::Smtp, .point = "scan-starting:1"},
    {.name = "QueueGetPropertyFirst", .path = MailPath::Queue, .entry = "GetProperty"},
    {.name = "QueueGetPropertyLast",
     .path = MailPath::Queue,
     .entry = "GetProperty",
     .which = Which::Last},
    {.name = "QueueDeleteMessage",
     .path = MailPath::Queue,
     .entry = "DeleteMessage",
     .messages = Messages::InfectedOnly},
    {.name = "QueueRaisedWithTheSlotHeld", .path = MailPath::Queue, .point = "scan-starting:1"},
};

// Each row with the messages that reach its entry.
std::vector<std::tuple<MailFault, bool>> MailFaultCases() {
    // The flag says whether the message is infected. A row for both kinds gives two cases, while
    // SmtpAcceptMessage gives just the clean one and SmtpRejectMessage just the infected one.
    std::vector<std::tuple<MailFault, bool>> cases;
    for (const MailFault& fault : kMailFaults) {
        if (fault.messages != Messages::InfectedOnly) {
            cases.emplace_back(fault, false);
        }
        if (fault.messages != Messages::CleanOnly) {
            cases.emplace_back(fault, true);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FaultPoints, MailFaults, ::testing::ValuesIn(MailFaultCases()),
                         [](const auto& info) {
                             // gtest wants unique names of letters, digits and underscores, so the
                             // suffix keeps the two cases of one row apart, as in
                             // Pop3RequestCallback_Clean.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Infected" : "_Clean");
                         });

}  // namespace
}  // namespace qnd::test
