// The SMTP filter and the SMTP-queue scanner of the installed component, played through the
// stand-in host's SMTP sessions and queue against the stand-in engine.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/SmtpConnection.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {
namespace {

using Write = FilterHostFake::PropertyWrite;

// The three paths nest: each later key lies below the one before it, and StoreAction goes one
// level deeper again. They are passed to store.PutDword together with a value name.
constexpr char16_t kRoot[] = u"Quendal AV for Halvorn";
constexpr char16_t kScan[] = u"Quendal AV for Halvorn\\Scan Settings";
constexpr char16_t kActions[] = u"Quendal AV for Halvorn\\Scan Settings\\Scan Result Settings";
// The name of the property that Marked looks for after an accepted message, and that Queue presets
// to make a message look marked already.
constexpr char16_t kMark[] = u"QuendalAvScanned";
constexpr char16_t kScans[] = u"SMTP Scans";
constexpr char16_t kInfected[] = u"SMTP Infected";
constexpr char16_t kInProgress[] = u"SMTP Scans in progress";
constexpr uint64_t kMebibyte = 1048576;

// Turns the raw bytes of a property write into UTF-16 text, two bytes to a unit, so 8 bytes give 4
// units. Nothing is trimmed: a terminating zero in the written data would stay in the text and
// make the comparisons fail. An odd last byte would be dropped.
std::u16string TextOf(const Write& write) {
    std::u16string text(write.data.size() / 2, u'\0');
    if (!text.empty()) {
        std::memcpy(text.data(), write.data.data(), text.size() * 2);
    }
    return text;
}

// Writes one row of the result table: a subkey named by the result code, padded with zeros to
// eight decimal digits, holding the code and its action. Result 3 gives "00000003". A code of more
// than eight digits would make the padding length wrap around, so results must stay below
// 100000000. The tests call this before StartMail.
void StoreAction(SettingsStoreFake& store, uint32_t result, uint32_t action) {
    const std::string code = std::to_string(result);
    const std::u16string entry =
        std::u16string(kActions) + u"\\" + Utf8ToWide(std::string(8 - code.size(), '0') + code);
    store.PutDword(entry, u"ResultCode", result);
    store.PutDword(entry, u"Action", action);
}

// The filter and the queue scanner run in one started component here, and all sessions of a test
// share one smtpHost. Its recorded writes are therefore those of the whole test, which matters as
// soon as a test opens more than one session.
class SmtpFilterTest : public InstalledComponentTest {
  protected:
    // Tests put their settings, table rows and fault point in place before this call. Event
    // handlers are registered after it, but before the message that raises the event.
    void StartMail() { StartWith({&smtpHost, &queueHost, &schema, &events}); }

    // The order matters: end the sessions and let them go idle, wait for the in-progress counter
    // to reach zero, then free the connections, and leave the base teardown for last. Some tests
    // have already ended a session themselves, so End is called a second time on it here.
    void TearDown() override {
        for (const auto& session : sessions_) {
            session->End();
            // EXPECT rather than ASSERT, because an ASSERT would return from TearDown and skip the
            // rest of the cleanup.
            EXPECT_TRUE(session->WaitIdle());
        }
        EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
        sessions_.clear();
        InstalledComponentTest::TearDown();
    }

    // A started session whose next message is the file; its user, envelope and message are
    // there for the scan result event.
    SmtpConnection& OpenSession(const std::u16string& file) {
        // The connection number is taken before the new element is added, so the first session
        // gets 1. The vector holds pointers, which keeps the returned reference valid when later
        // calls make the vector grow.
        sessions_.push_back(std::make_unique<SmtpConnection>(
            smtpHost, static_cast<uint32_t>(sessions_.size() + 1)));
        SmtpConnection& session = *sessions_.back();
        for (const uint32_t id :
             {FilterProperty::kUser, FilterProperty::kSmtpEnvelope, FilterProperty::kSmtpMessage}) {
            // The id goes into the value too, so the three properties hold three different values.
            smtpHost.PresetProperty(session.Record(), id, u"", Value::Word(0x00020000, id));
        }
        // The path and the other properties are preset before Start, so they are there from the
        // session's first callback on.
        SetMessageFile(session, file);
        session.Start(u"smtp session");
        return session;
    }
    // May also be called between two messages of a running session to give the next one another
    // file, as the test of the cancelled scan does. The session should be idle by then, or the
    // earlier message could read the new path.
    void SetMessageFile(SmtpConnection& session, const std::u16string& file) {
        smtpHost.PresetProperty(session.Record(), FilterProperty::kMessagePath, u"",
                                Value::String(file));
    }

    // The one message of a fresh session, answered.
    std::optional<MessageAnswer> Send(const std::string& content) {
        // The file name is fixed, so a test that calls Send several times uses the same name
        // again. Tests with scans that overlap make their own files.
        SmtpConnection& session = OpenSession(MessageFile("message.eml", content));
        session.Message();
        // No answer in time becomes nullopt, which equals no MessageAnswer. A plain comparison
        // with the expected answer therefore fails on a missing answer as well.
        if (!session.WaitAnswers(1)) {
            return std::nullopt;
        }
        return session.Answers().at(0);
    }

    // Collects the writes of one property over all sessions, in the order the host reports them.
    // Presets do not count as writes: the greeting test presets a reply text and still expects an
    // empty list.
    std::vector<Write> WritesOf(uint32_t id) const {
        std::vector<Write> found;
        for (const Write& write : smtpHost.Writes()) {
            if (write.id == id) {
                found.push_back(write);
            }
        }
        return found;
    }
    // The reject codes written on one connection, needed where many sessions share the host. A
    // write of the wrong size is left out, so it shows up as a missing code when the list is
    // compared.
    std::vector<int32_t> ReplyCodesOf(FilterConnection connection) const {
        std::vector<int32_t> codes;
        for (const Write& write : WritesOf(FilterProperty::kRejectCode)) {
            int32_t code = 0;
            if (write.connection == connection && write.data.size() == sizeof code) {
                std::memcpy(&code, write.data.data(), sizeof code);
                codes.push_back(code);
            }
        }
        return codes;
    }
    // True when the whole test has made exactly one mark. Two marked messages give false, so this
    // suits tests that send one message. The length of 8 is the four units of "true" at two bytes
    // each, with no terminator counted.
    bool Marked() const {
        const std::vector<Write> marks = WritesOf(FilterProperty::kMessageProperty);
        return marks.size() == 1 && marks[0].name == kMark && TextOf(marks[0]) == u"true" &&
               marks[0].length == 8;
    }

    // A queued message with the file and, when given, the mark's value.
    void Queue(QueuedItem item, const std::u16string& file,
               std::optional<std::u16string> mark = std::nullopt) {
        // The properties must be in place before the item is queued, because the scan runs inside
        // queueHost.Queue; the tests check deletions and counters directly after it. Without a
        // mark the property is not preset at all.
        queueHost.PresetProperty(item, FilterProperty::kMessagePath, u"", Value::String(file));
        if (mark) {
            queueHost.PresetProperty(item, FilterProperty::kMessageProperty, kMark,
                                     Value::String(*mark));
        }
        queueHost.Queue(item);
    }

    SMTPFilterHostFake smtpHost;
    SMTPQueueHostFake queueHost;
    SchemaFake schema;
    EventManagementFake events;

  private:
    // Declared after the hosts, so that even without TearDown the connections would be destroyed
    // before the smtpHost they were built on.
    std::vector<std::unique_ptr<SmtpConnection>> sessions_;
};

TEST_F(SmtpFilterTest, ACleanMessageIsAcceptedAndMarked) {
    StartMail();
    const std::u16string file = MessageFile("clean.eml", "Subject: hello\r\n\r\nclean\r\n");
    SmtpConnection& session = OpenSession(file);
    session.Message();
    ASSERT_TRUE(session.WaitAnswers(1));
    EXPECT_EQ(session.Answers(), std::vector{MessageAnswer::Accepted});
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(WritesOf(FilterProperty::kRejectCode).empty());
    // The filter scans asynchronously and answers later, hence the wait for the answer above. The
    // queue scanner scans synchronously.
    EXPECT_TRUE(LastScan().Asynchronous);
    EXPECT_EQ(std::u16string(LastScan().Path), file);
    EXPECT_EQ(LastScan().Flags, 0x63u);
    EXPECT_EQ(statistics.ReadCounter(kScans), 1u);
    EXPECT_EQ(statistics.ReadCounter(kInfected), 0u);
    // The scan still counts as in progress although its answer is in. TearDown ends the session
    // and then expects the counter to drop to zero.
    EXPECT_EQ(statistics.ReadCounter(kInProgress), 1u);
    EXPECT_TRUE(Logged(2, u"File " + file + u" is clean"));
}

TEST_F(SmtpFilterTest, AnInfectedMessageIsRejectedWith550AndTheThreatName) {
    StartMail();
    ASSERT_EQ(Send(EicarTestString()), MessageAnswer::Rejected);
    const std::vector<Write> codes = WritesOf(FilterProperty::kRejectCode);
    ASSERT_EQ(codes.size(), 1u);
    // Checked with ASSERT because the copy below reads four bytes.
    ASSERT_EQ(codes[0].length, 4u);
    int32_t code = 0;
    std::memcpy(&code, codes[0].data.data(), 4);
    EXPECT_EQ(code, 550);
    const std::vector<Write> texts = WritesOf(FilterProperty::kReplyText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), u"Content was infected with EICAR-Test-File");
    // The reported length is in bytes and covers the text alone, with no terminator.
    EXPECT_EQ(texts[0].length, texts[0].data.size());
    EXPECT_TRUE(WritesOf(FilterProperty::kMessageProperty).empty());
    EXPECT_EQ(statistics.ReadCounter(kScans), 1u);
    EXPECT_EQ(statistics.ReadCounter(kInfected), 1u);
    ASSERT_EQ(events.Raised().size(), 1u);
    // The raiser is the name that OpenSession passed to Start, which ties the event to the
    // session.
    EXPECT_EQ(events.Raised()[0].raiser, u"smtp session");
}

// Once the filter has taken the message for a scan, a step that raises must not let it in
// unscanned: it is refused for now, and its sender tries again later.
TEST_F(SmtpFilterTest, AMessageWhoseScanStartRaisesIsRefusedForNow) {
    // Set before the component starts, and cleared before the first ASSERT: a failed ASSERT leaves
    // the test at once and would otherwise leave the fault active for the tests that follow.
    setenv("QND_FAULT_POINT", "smtp-scan-start:1", 1);
    StartMail();
    const auto answer = Send(EicarTestString());
    unsetenv("QND_FAULT_POINT");
    ASSERT_EQ(answer, MessageAnswer::Rejected);
    const std::vector<Write> codes = WritesOf(FilterProperty::kRejectCode);
    ASSERT_EQ(codes.size(), 1u);
    int32_t code = 0;
    std::memcpy(&code, codes[0].data.data(), sizeof code);
    EXPECT_EQ(code, 451);
    const std::vector<Write> texts = WritesOf(FilterProperty::kReplyText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), u"Requested action aborted: local error in processing");
    EXPECT_TRUE(WritesOf(FilterProperty::kMessageProperty).empty());
    // The fault strikes before the engine is called, so the refusal cannot come from a scan
    // result.
    EXPECT_EQ(LastScan().Calls, 0u);
}

TEST_F(SmtpFilterTest, AScriptsRejectionTextIsSentAsItIs) {
    StartMail();
    // The text holds printf conversions on purpose. If it were ever used as a format string, they
    // would be replaced or would read arguments that do not exist, and the comparison below would
    // fail.
    const std::u16string text = u"550 5.7.1 %s%n%08X held by policy";
    // The handler runs while Send waits, so the locals it captures by reference are still alive.
    // It changes the reply by writing into the event's ScanResult object.
    events.HandleRaises([&](const EventManagementFake::RaisedEvent& event) {
        schema.WriteMember(*event.Parameter(u"ScanResult"), u"ResponseContent",
                           Value::String(text));
        return EventManagementFake::Answer{1, 0};
    });
    ASSERT_EQ(Send(EicarTestString()), MessageAnswer::Rejected);
    const std::vector<Write> texts = WritesOf(FilterProperty::kReplyText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(TextOf(texts[0]), text);
    EXPECT_EQ(texts[0].length, text.size() * 2);
}

// One way to reach a decision. An empty storedAction means that the table gets no row for the
// result, an empty scriptAction that no event handler is registered. The result must be the one
// the content leads to, since the row is stored under it; a scan that fails to start counts as 8.
struct DecisionCase {
    const char* name;
    std::string content;
    std::optional<uint32_t> storedAction;  // for the content's result
    uint32_t result;
    std::optional<double> scriptAction;
    MessageAnswer answer;
};

class SmtpDecisions : public SmtpFilterTest, public ::testing::WithParamInterface<DecisionCase> {};

// Action 1 is the one that lets a message in, and a script's action wins over the stored one. In
// ScriptOtherAction the table says 1 but the script sets 5, so the message is rejected; in
// ScriptAllows there is no row and the script's 1 is enough.
TEST_P(SmtpDecisions, OnlyAnAllowAcceptsAMessageThatIsNotClean) {
    const DecisionCase& decision = GetParam();
    if (decision.storedAction) {
        StoreAction(store, decision.result, *decision.storedAction);
    }
    StartMail();
    if (decision.scriptAction) {
        events.HandleRaises([&](const EventManagementFake::RaisedEvent& event) {
            schema.WriteMember(*event.Parameter(u"ScanResult"), u"Action",
                               Value::Double(*decision.scriptAction));
            return EventManagementFake::Answer{1, 0};
        });
    }
    ASSERT_EQ(Send(decision.content), decision.answer);
    // The mark follows the answer and not the scan result: an infected message that is allowed in
    // gets marked too, and a rejected one does not.
    EXPECT_EQ(Marked(), decision.answer == MessageAnswer::Accepted);
    EXPECT_EQ(WritesOf(FilterProperty::kRejectCode).size(),
              decision.answer == MessageAnswer::Rejected ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SmtpDecisions,
    ::testing::Values(
        DecisionCase{"InfectedAllowed", EicarTestString(), 1, 1, {}, MessageAnswer::Accepted},
        DecisionCase{
            "SuspiciousBlocked", "QND-STANDIN-RESULT:3;", {}, 3, {}, MessageAnswer::Rejected},
        DecisionCase{
            "CanceledWithoutEntry", "QND-STANDIN-RESULT:7;", {}, 7, {}, MessageAnswer::Rejected},
        DecisionCase{"FailedStart", "QND-STANDIN-FAILSTART;", {}, 8, {}, MessageAnswer::Rejected},
        DecisionCase{
            "FailedStartAllowed", "QND-STANDIN-FAILSTART;", 1, 8, {}, MessageAnswer::Accepted},
        DecisionCase{"ScriptAllows", EicarTestString(), {}, 1, 1.0, MessageAnswer::Accepted},
        DecisionCase{"ScriptOtherAction", EicarTestString(), 1, 1, 5.0, MessageAnswer::Rejected},
        DecisionCase{
            "StoredOtherAction", "QND-STANDIN-RESULT:5;", 7, 5, {}, MessageAnswer::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmtpFilterTest, TheGreetingGetsItsNoteOnceAndOnlyWhileTheStateIsZero) {
    StartMail();
    SmtpConnection& session = OpenSession(u"");
    smtpHost.PresetProperty(session.Record(), FilterProperty::kReplyText, u"",
                            Value::String(u"220 mail.test ready"));
    smtpHost.PresetProperty(session.Record(), FilterProperty::kSmtpReplyState, u"",
                            Value::Double(1));
    session.ServerResponse();
    // The first response must be finished before the state changes, or it could read the 0 meant
    // for the later ones.
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_TRUE(WritesOf(FilterProperty::kReplyText).empty());
    smtpHost.PresetProperty(session.Record(), FilterProperty::kSmtpReplyState, u"",
                            Value::Double(0));
    // Two responses in state 0, yet a single write is expected below: the second one must not add
    // the note again.
    session.ServerResponse();
    session.ServerResponse();
    ASSERT_TRUE(session.WaitIdle());
    const std::vector<Write> texts = WritesOf(FilterProperty::kReplyText);
    ASSERT_EQ(texts.size(), 1u);
    const std::u16string expected =
        u"220 mail.test ready\nQuendal AntiVirus for Halvorn is watching you";
    EXPECT_EQ(TextOf(texts[0]), expected);
    EXPECT_EQ(texts[0].length, expected.size() * 2);
}

struct SizeCase {
    const char* name;
    uint32_t skipBigFiles;
    uint32_t bigFileSizeMB;
    uint64_t size;
    MessageAnswer answer;
};

class SmtpSizes : public SmtpFilterTest, public ::testing::WithParamInterface<SizeCase> {};

// A file is skipped when its size is at least the threshold: with 1 MB, 1048576 bytes pass and
// 1048575 are scanned. A setting of 0 counts as 1, and so does 0xFFFFFFFF, which is -1 as a signed
// number. With SkipBigFiles at 0 the size plays no part.
TEST_P(SmtpSizes, AMessageFileAtTheThresholdPassesUnscannedAndUnmarked) {
    store.PutDword(kScan, u"SkipBigFiles", GetParam().skipBigFiles);
    store.PutDword(kScan, u"BigFileSizeMB", GetParam().bigFileSizeMB);
    StartMail();
    // The content is harmless filler, so a scanned message comes out as Accepted, while Passed
    // shows that it went by without a scan, a mark or a count.
    ASSERT_EQ(Send(std::string(GetParam().size, 'm')), GetParam().answer);
    EXPECT_EQ(Marked(), GetParam().answer == MessageAnswer::Accepted);
    EXPECT_EQ(statistics.ReadCounter(kScans), GetParam().answer == MessageAnswer::Passed ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, SmtpSizes,
    ::testing::Values(SizeCase{"Exactly", 1, 1, kMebibyte, MessageAnswer::Passed},
                      SizeCase{"OneByteLess", 1, 1, kMebibyte - 1, MessageAnswer::Accepted},
                      SizeCase{"ZeroCountsAsOneMebibyte", 1, 0, 1, MessageAnswer::Accepted},
                      SizeCase{"ZeroStillSkipsAMebibyte", 1, 0, kMebibyte, MessageAnswer::Passed},
                      SizeCase{"NegativeCountsAsOneMebibyte", 1, 0xFFFFFFFF, kMebibyte - 1,
                               MessageAnswer::Accepted},
                      SizeCase{"SkippingOff", 0, 0, kMebibyte, MessageAnswer::Accepted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmtpFilterTest, WithScanningOffAMessagePassesUnscanned) {
    store.PutDword(std::u16string(kScan) + u"\\Mail Settings", u"ScanSMTPProtocol", 0);
    StartMail();
    ASSERT_EQ(Send("clean"), MessageAnswer::Passed);
    EXPECT_EQ(statistics.ReadCounter(kScans), 0u);
    // Stricter than checking for the mark: the filter may not write any property at all.
    EXPECT_TRUE(smtpHost.Writes().empty());
}

TEST_F(SmtpFilterTest, ACancelledScansLateResultDecidesNoLaterMessage) {
    StartMail();
    SmtpConnection& session = OpenSession(MessageFile("slow.eml", "QND-STANDIN-DELAY:20000;"));
    session.Message();
    // Cancelled while the delayed scan may still be running, so that its result can arrive when
    // the session is already busy with the next message.
    session.Cancel();
    ASSERT_TRUE(session.WaitIdle());
    SetMessageFile(session, MessageFile("next.eml", EicarTestString()));
    session.Message();
    ASSERT_TRUE(session.WaitAnswers(1));
    // Waits for the slow scan as well, so that its late result has had its chance to do harm
    // before the answers are read. A single Rejected then belongs to the infected second message;
    // the cancelled one got no answer.
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_EQ(session.Answers(), std::vector{MessageAnswer::Rejected});
}

TEST_F(SmtpFilterTest, ASessionThatEndsDuringItsScanIsAnsweredNeverAndReleased) {
    StartMail();
    SmtpConnection& session = OpenSession(MessageFile("slow.eml", "QND-STANDIN-DELAY:200;"));
    session.Message();
    session.End();
    // The scan outlives its session. Its end must bring the in-progress counter down without
    // asking the host for a callback, which is checked below.
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
    ASSERT_TRUE(session.WaitIdle());
    EXPECT_TRUE(session.Answers().empty());
    EXPECT_EQ(HostCalls("SMTPFilterHost::RequestCallback"), 0u);
}

TEST_F(SmtpFilterTest, TheQueueSkipsMarkedMessagesDeletesInfectedAndKeepsCleanOnes) {
    StartMail();
    // The address of each int serves as the queued item, which lets Deleted be compared with the
    // items themselves.
    int marked = 0;
    int infected = 0;
    int clean = 0;
    int markedInfected = 0;
    const std::u16string eicar = MessageFile("infected.eml", EicarTestString());
    Queue(&marked, MessageFile("marked.eml", "clean"), u"true");
    Queue(&markedInfected, eicar, u"");
    // Checked before the next items are queued: neither of the marked messages reached the engine,
    // so the two scans counted below belong to the last two.
    EXPECT_EQ(LastScan().Calls, 0u);
    Queue(&infected, eicar);
    Queue(&clean, MessageFile("clean.eml", "clean"));
    EXPECT_EQ(queueHost.Deleted(), std::vector<QueuedItem>{&infected});
    EXPECT_FALSE(LastScan().Asynchronous);
    EXPECT_EQ(LastScan().Flags, 0x63u);
    EXPECT_EQ(statistics.ReadCounter(kScans), 2u);
    EXPECT_EQ(statistics.ReadCounter(kInfected), 1u);
    EXPECT_TRUE(Logged(1, u"File " + eicar + u" contained EICAR-Test-File - deleting message"));
}

TEST_F(SmtpFilterTest, TheQueueLeavesAMessageItCannotReadOrScanAndDecidesResultsByTheTable) {
    StoreAction(store, 3, 1);
    StartMail();
    int withoutFile = 0;
    int failed = 0;
    int allowed = 0;
    int otherEvent = 0;
    // Queued directly, with no path preset, which leads to the logged error about the missing
    // filename instead of a scan.
    queueHost.Queue(&withoutFile);
    queueHost.PresetProperty(&otherEvent, FilterProperty::kMessagePath, u"",
                             Value::String(MessageFile("other.eml", EicarTestString())));
    // The file is infected, so a scan here would show. With 2 in place of the default event, the
    // scanner leaves the item alone.
    queueHost.Queue(&otherEvent, 2);
    EXPECT_EQ(LastScan().Calls, 0u);
    EXPECT_TRUE(Logged(
        0, u"Could not retrieve filename from scan context - please contact Pellmark support"));
    int blocked = 0;
    // Here the queue differs from the filter: a scan that fails to start keeps the queued message,
    // whereas the filter rejects such a message unless row 8 allows it. The next item stays
    // because row 3 was stored with action 1, and the last one goes because result 8 has no row.
    Queue(&failed, MessageFile("failed.eml", "QND-STANDIN-FAILSTART;"));
    Queue(&allowed, MessageFile("allowed.eml", "QND-STANDIN-RESULT:3;"));
    Queue(&blocked, MessageFile("blocked.eml", "QND-STANDIN-RESULT:8;"));
    // A scan the engine could not run keeps the message; a Failure result follows the table.
    EXPECT_EQ(queueHost.Deleted(), std::vector<QueuedItem>{&blocked});
}

TEST_F(SmtpFilterTest, EngineEventsAfterAQueueScanReturnedDecideAndCountNothing) {
    StartMail();
    constexpr size_t kMessages = 40;
    const std::u16string clean = MessageFile("late-clean.eml", "QND-STANDIN-LATEEVENTS;");
    const std::u16string infected =
        MessageFile("late-infected.eml", "QND-STANDIN-LATEEVENTS;" + EicarTestString());
    // Sized once up front, so the addresses used as items stay valid through the loop.
    std::vector<int> items(kMessages);
    std::vector<QueuedItem> expectedDeleted;
    for (size_t i = 0; i < kMessages; ++i) {
        // Even indexes are clean and odd ones infected, so 20 of the 40 items are to be deleted,
        // in the order they were queued.
        Queue(&items[i], i % 2 == 0 ? clean : infected);
        if (i % 2 != 0) {
            expectedDeleted.push_back(&items[i]);
        }
    }
    // Every queue callback has returned; now the engine sends each scan's events again.
    Engine<decltype(&StandInEngine_ReleaseLateEvents)>("StandInEngine_ReleaseLateEvents")();
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    EXPECT_EQ(queueHost.Deleted(), expectedDeleted);
    // Each scan counts once although its events came twice. Counting the repeated events would
    // push the totals above 40 scans and 20 infections.
    EXPECT_EQ(statistics.ReadCounter(kScans), kMessages);
    EXPECT_EQ(statistics.ReadCounter(kInfected), kMessages / 2);
}

TEST_F(SmtpFilterTest, EveryPathGivesItsScanQueueSlotBack) {
    // With the queue restricted to a single slot, which the filter and the queue scanner share,
    // one slot that is not returned blocks every later scan. The loop takes a clean, an infected
    // and a failed scan through both of them.
    store.PutDword(kRoot, u"RestrictScanQueueLength", 1);
    store.PutDword(kRoot, u"ScanQueueLength", 1);
    StartMail();
    int item = 0;
    for (const std::string& content :
         {std::string("clean"), EicarTestString(), std::string("QND-STANDIN-FAILSTART;")}) {
        // The engine counts a scan as finished only after its result callback returns, so each
        // scan is let go completely before the next starts; a slot not given back hangs here.
        EXPECT_TRUE(Send(content).has_value());
        ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
        Queue(&item, MessageFile("queued.eml", content));
        ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    }
    // Read before the session opens, because an in-flight count of zero is also true before its
    // scan has begun. Only a higher call count shows that the scan really took place.
    const uint32_t scansBefore = LastScan().Calls;
    SmtpConnection& ended = OpenSession(MessageFile("slow.eml", "QND-STANDIN-DELAY:100;"));
    ended.Message();
    ended.End();
    // The session's own thread starts its scan later; wait for that scan to be over too.
    ASSERT_TRUE(WaitUntil([&] { return LastScan().Calls > scansBefore && ScansInFlight() == 0; }));
    // This last message needs the slot that the ended session's scan held.
    ASSERT_TRUE(Send("clean after all").has_value());
    // Shows that the limit was really in force. Without this check the test would also pass if the
    // setting had no effect.
    EXPECT_EQ(
        Engine<decltype(&StandInEngine_PeakScansInFlight)>("StandInEngine_PeakScansInFlight")(),
        1u);
}

// Stop while every session's connection thread starts its scan: each clean message is answered
// once, accepted by its finished scan or, when the stop cancelled its scan or the stopping engine
// refused it, refused for now (451) so that its sender tries again; never rejected for good, and
// never let in by the Failure row (Allow here, so that it would show).
class StopDuringScanStarts : public SmtpFilterTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopDuringScanStarts, EveryMessageIsAcceptedByItsScanOrRefusedForNow) {
    constexpr size_t kSessions = 64;
    constexpr uint32_t kFailure = 8;
    StoreAction(store, kFailure, 1);
    StartMail();
    std::vector<std::u16string> files;
    std::vector<SmtpConnection*> sessions;
    for (size_t i = 0; i < kSessions; ++i) {
        files.push_back(MessageFile("message" + std::to_string(i) + ".eml", "clean"));
        sessions.push_back(&OpenSession(files.back()));
    }
    CloseStandIns();
    for (SmtpConnection* session : sessions) {
        // Message is called for all sessions without waiting for answers, so the Stop below meets
        // scans at different stages of starting.
        session->Message();
    }
    host.Stop();
    for (size_t i = 0; i < kSessions; ++i) {
        ASSERT_TRUE(sessions[i]->WaitAnswers(1)) << i;
        // Idle first, then count: a second answer sent shortly after the first would otherwise go
        // unnoticed.
        ASSERT_TRUE(sessions[i]->WaitIdle());
        const std::vector<MessageAnswer> answers = sessions[i]->Answers();
        ASSERT_EQ(answers.size(), 1u) << i;
        bool refused = false;
        // Either code in the warning for this very file marks the message as refused by the failed
        // scan.
        for (const std::u16string code : {u"80004001", u"8000FFFF"}) {
            refused = refused || Logged(kLogWarning,
                                        u"Scan failure " + code + u" scanning " + files[i] + u".");
        }
        if (refused) {
            EXPECT_EQ(answers[0], MessageAnswer::Rejected) << i;
        } else {
            // A message without such a warning needs a log line saying its file is clean, or it
            // must have been rejected. An accepted message with neither trace of a finished scan
            // fails here.
            EXPECT_TRUE(Logged(kLogNotable, u"File " + files[i] + u" is clean") ||
                        answers[0] == MessageAnswer::Rejected)
                << i;
        }
        if (answers[0] == MessageAnswer::Rejected) {
            // Compared per connection, since all 64 sessions write to the same host. Exactly one
            // code, 451, is allowed; a 550 or a second write fails.
            EXPECT_EQ(ReplyCodesOf(sessions[i]->Record()), std::vector<int32_t>{451}) << i;
        }
    }
    // After the stop the engine library must be unloaded, even though scans were starting while it
    // ran.
    EXPECT_FALSE(IsLoaded(EnginePath()));
}

// The range gives 0 to 3, named Run0 to Run3. The test body does not read the number; the runs
// repeat the same race, whose timing can differ each time.
INSTANTIATE_TEST_SUITE_P(Repeated, StopDuringScanStarts, ::testing::Range(0, 4),
                         [](const auto& info) { return "Run" + std::to_string(info.param); });

}  // namespace
}  // namespace qnd::test
