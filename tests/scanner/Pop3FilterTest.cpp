// The POP3 filter of the installed component, played through the stand-in host's POP3 proxy
// against the stand-in engine: what each client receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/MailHeader.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/Pop3Download.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::test {
namespace {

constexpr char16_t kMail[] = u"Quendal AV for Halvorn\\Scan Settings\\Mail Settings";
constexpr char16_t kActions[] = u"Quendal AV for Halvorn\\Scan Settings\\Scan Result Settings";
constexpr char16_t kInProgress[] = u"POP3 Scans in progress";
constexpr char kOk[] = "+OK\r\n";
constexpr char kEnd[] = "\r\n.\r\n";
constexpr double kRetrieve = 4;

std::string Message(const std::string& header, const std::string& body) {
    return header + "\r\n" + body + kEnd;
}

// The chunk size must not be 0, or the loop would never move on. The last chunk takes the
// remainder.
std::vector<std::string> Chunks(const std::string& bytes, size_t chunk) {
    std::vector<std::string> chunks;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        chunks.push_back(bytes.substr(at, chunk));
    }
    return chunks;
}

// Lines of body text that no marker of the stand-in engine appears in.
std::string CleanBody(size_t lines) {
    std::string body;
    for (size_t i = 0; i < lines; ++i) {
        body += "line " + std::to_string(i) + " of the message text\r\n";
    }
    // The last line has no line break of its own, because kEnd begins with one.
    return body + "the end";
}

Pop3SessionScript Download(std::vector<std::string> chunks) {
    Pop3SessionScript script;
    script.commands.push_back({kRetrieve, u"+OK\r\n", std::move(chunks)});
    return script;
}

// The notice's lines, its Date line without the date.
std::vector<std::string> NoticeLines(const std::string& received) {
    // Splits at each CRLF. A line break at the very end adds no empty line, so "+OK\r\n\r\n.\r\n"
    // gives "+OK", "" and ".".
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < received.size()) {
        const size_t end = received.find("\r\n", at);
        std::string line = received.substr(at, end - at);
        // The date changes from run to run, so only the presence and the place of the line are
        // compared.
        if (line.starts_with("Date: ")) {
            line = "Date:";
        }
        lines.push_back(line);
        // Text after the last line break has been added as a line by now, and there is no next
        // position to go on from.
        if (end == std::string::npos) {
            break;
        }
        at = end + 2;
    }
    return lines;
}

// Lists the lines in the form NoticeLines gives them, from the server's answer to the closing dot.
// The virus name is fixed, so this fits only messages that carry the EICAR string.
std::vector<std::string> ExpectedNotice(const std::string& subject, const std::string& from,
                                        const std::string& to) {
    return {"+OK",
            "Subject: " + subject + " - Message infected with EICAR-Test-File",
            "Date:",
            "From: " + from,
            "To: " + to,
            "Content-Type: text/plain; charset=utf-8",
            "",
            "This message was blocked by Quendal AntiVirus for Halvorn because it contained the "
            "virus EICAR-Test-File",
            "."};
}

// Starts the component with the POP3 filter host offered to it and keeps the sessions a test
// opens. A test first stores its settings, then calls StartProxy, and then plays scripts through
// Open or single messages through Pass.
class Pop3FilterTest : public InstalledComponentTest {
  protected:
    void StartProxy() {
        Install({.updater = true, .bases = true});
        // Offered before Start, so that the filter host is already there when the component
        // starts.
        host.Offer(pop3Host);
        Start();
        statistics.AssignCounterIds(100);
    }

    void TearDown() override {
        // Destroying the sessions comes first; the counter then has to return to zero before the
        // base class takes down the component those scans belong to.
        downloads.clear();
        EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
        InstalledComponentTest::TearDown();
    }

    // The reference stays valid when further sessions are opened, since the vector holds pointers
    // and the downloads themselves do not move. They live until TearDown.
    Pop3Download& Open(Pop3SessionScript script) {
        downloads.push_back(std::make_unique<Pop3Download>(pop3Host, std::move(script)));
        return *downloads.back();
    }

    // One message through a session of its own; what the client received once it ended.
    std::string Pass(std::vector<std::string> chunks) {
        Pop3Download& download = Open(Download(std::move(chunks)));
        // A delivered message and the notice both finish with the end-of-data line, so one wait
        // serves for both. A message that gets neither has to be followed in another way, as
        // Pop3NoticeRaises does. On a timeout the check fails, but what did arrive is still
        // returned.
        EXPECT_TRUE(download.WaitReceivedEnd(kEnd)) << download.Received();
        return download.Received();
    }

    void StoreAction(uint32_t result, uint32_t action) {
        const std::string number = std::to_string(result);
        // The entry is named after the result in decimal, filled up with zeros to eight digits:
        // result 77 is stored under "00000077". A result of more than eight digits would make the
        // subtraction wrap around, so it must not be passed.
        const std::u16string entry = std::u16string(kActions) + u"\\" +
                                     Utf8ToWide(std::string(8 - number.size(), '0') + number);
        store.PutDword(entry, u"ResultCode", result);
        store.PutDword(entry, u"Action", action);
    }

    POP3FilterHostFake pop3Host;
    std::vector<std::unique_ptr<Pop3Download>> downloads;
};

// The number of body lines and the size of the pieces together decide how many pieces the filter
// gets.
struct Pop3CleanCase {
    const char* name;
    size_t lines;
    size_t chunk;
};

class Pop3CleanMessages : public Pop3FilterTest,
                          public ::testing::WithParamInterface<Pop3CleanCase> {};

TEST_P(Pop3CleanMessages, ArriveByteForByteAfterOneFileScan) {
    StartProxy();
    const std::string message =
        Message("Subject: hello\r\nFrom: a@b.test", CleanBody(GetParam().lines));
    const std::string received = Pass(Chunks(message, GetParam().chunk));
    EXPECT_EQ(received, kOk + message);
    const StandInEngineScanCall scan = LastScan();
    // One scan of the whole message, however many pieces it came in.
    EXPECT_EQ(scan.Calls, 1u);
    EXPECT_TRUE(scan.IsFile);
    EXPECT_EQ(scan.Flags, 0x63u);
    EXPECT_TRUE(std::filesystem::path(scan.Path).filename().string().starts_with("qnd"));
    // The client can have the whole message before the spool file is removed, so the removal is
    // waited for.
    EXPECT_TRUE(
        WaitUntil([&] { return !std::filesystem::exists(std::filesystem::path(scan.Path)); }));
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Scans"), 1u);
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Infected"), 0u);
}

// ManyChunks makes a message of 91934 bytes, which goes out in 92 pieces, while OneChunk stays far
// below its piece size.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Pop3CleanMessages,
    ::testing::Values(Pop3CleanCase{"OneChunk", 3, 100000}, Pop3CleanCase{"ManyChunks", 3000, 1000},
                      // The last chunk holds only the end of the end-of-data line.
                      Pop3CleanCase{"EndSplitAcrossChunks", 2, 31}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pop3FilterTest, AnInfectedMessageIsReplacedByTheNoticeWithItsFieldsAsWritten) {
    StartProxy();
    const std::string message = Message(
        "From: =?ISO-8859-1?Q?Andr=E9?= <andre@example.test>\r\nTo: bob@example.test\r\n"
        "Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n  and more",
        "see attachment\r\n" + EicarTestString());
    // Pieces of 40 bytes are shorter than the EICAR string and the longer header lines, so both
    // are found only if the pieces are put together again.
    const std::string received = Pass(Chunks(message, 40));
    // The folded subject becomes one line: its line break goes, the two spaces after it stay, and
    // the encoded words are passed on without being decoded.
    EXPECT_EQ(NoticeLines(received),
              ExpectedNotice("=?UTF-8?B?R3LDvMOfZQ==?=  and more",
                             "=?ISO-8859-1?Q?Andr=E9?= <andre@example.test>", "bob@example.test"))
        << received;
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Infected"), 1u);
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Scans"), 1u);
    EXPECT_TRUE(Logged(1, u"Inserting error message, content infected with EICAR-Test-File"));
}

// The header as sent, then the three values the notice should show for it.
struct NoticeCase {
    const char* name;
    std::string header;
    std::string subject;
    std::string from;
    std::string to;
};

class Pop3NoticeFields : public Pop3FilterTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(Pop3NoticeFields, AreOneCleanLineEach) {
    StartProxy();
    const std::string received = Pass({Message(GetParam().header, EicarTestString())});
    EXPECT_EQ(NoticeLines(received),
              ExpectedNotice(GetParam().subject, GetParam().from, GetParam().to))
        << received;
}

// Lone carriage returns are dropped, so "y\rz" becomes "yz" and the "Bcc: x" in the subject cannot
// start a line of its own. Encoded line breaks are harmless as long as they stay encoded. A
// subject that runs past kMaxHeaderBytes counts as absent, while the From before it is kept; one
// that just fits is cut to kMaxValueUnits, and the To after it is still found. Text such as ${TO}
// in a field is not filled in a second time.
INSTANTIATE_TEST_SUITE_P(
    Headers, Pop3NoticeFields,
    ::testing::Values(
        NoticeCase{"Absent", "X-Other: 1", "[No Subject]", "[unknown]", "[unknown]"},
        NoticeCase{"EncodedLineBreaksStayEncoded",
                   "Subject: =?utf-8?Q?hi=0D=0ABcc:_evil@x.test=0D=0A=0D=0A.=0D=0A?=\r\n"
                   "From: a\rb@x.test\r\nTo: =?utf-8?B?dG8NCkZyb206IGV2aWw=?=",
                   "=?utf-8?Q?hi=0D=0ABcc:_evil@x.test=0D=0A=0D=0A.=0D=0A?=", "ab@x.test",
                   "=?utf-8?B?dG8NCkZyb206IGV2aWw=?="},
        NoticeCase{"RawLineBreaksGo", "Subject: =?utf-8?Q?a?=\rBcc: x\r\nTo: y\rz",
                   "=?utf-8?Q?a?=Bcc: x", "[unknown]", "yz"},
        NoticeCase{"SubjectPastTheBound",
                   "From: a@b.test\r\nSubject: " + std::string(MailHeader::kMaxHeaderBytes, 's'),
                   "[No Subject]", "a@b.test", "[unknown]"},
        NoticeCase{"SubjectInsideTheBound",
                   "Subject: " + std::string(MailHeader::kMaxHeaderBytes - 64, 's') + "\r\nTo: t",
                   std::string(MailHeader::kMaxValueUnits, 's'), "[unknown]", "t"},
        NoticeCase{"PlaceholdersStayText", "Subject: ${TO} ${VIRUS}\r\nTo: ${DATE}",
                   "${TO} ${VIRUS}", "[unknown]", "${DATE}"},
        NoticeCase{"Malformed", std::string("\x01\xFF garbage\r\n\tcont\r\n:\r\n", 22),
                   "[No Subject]", "[unknown]", "[unknown]"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pop3DecisionCase {
    const char* name;
    std::string marker;
    // Without a value no entry is stored, and the filter has to decide on its own for that result.
    std::optional<uint32_t> storedAction;  // for the marker's result
    uint32_t resultCode;
    bool delivered;
};

class Pop3Decisions : public Pop3FilterTest,
                      public ::testing::WithParamInterface<Pop3DecisionCase> {};

TEST_P(Pop3Decisions, OnlyAnAllowLetsANotCleanMessageThrough) {
    const Pop3DecisionCase& decision = GetParam();
    // Stored before StartProxy, so that the component finds the entry from its start.
    if (decision.storedAction) {
        StoreAction(decision.resultCode, *decision.storedAction);
    }
    StartProxy();
    const std::string message = Message("Subject: s", decision.marker);
    const std::string received = Pass({message});
    if (decision.delivered) {
        EXPECT_EQ(received, kOk + message);
    } else {
        // The name after these words depends on the marker, so the comparison ends before it.
        EXPECT_NE(received.find("Subject: s - Message infected with"), std::string::npos)
            << received;
    }
}

// Action 1 is the one that delivers: action 7 blocks just as a missing entry does. A scan that the
// engine refuses to start is treated as result 8, so an entry for 8 with action 1 lets that
// message through as well.
INSTANTIATE_TEST_SUITE_P(
    Results, Pop3Decisions,
    ::testing::Values(
        Pop3DecisionCase{"InfectedAllowed", EicarTestString(), 1, 1, true},
        Pop3DecisionCase{"SuspiciousBlocked", "QND-STANDIN-RESULT:3;", std::nullopt, 3, false},
        Pop3DecisionCase{"OtherActionBlocks", "QND-STANDIN-RESULT:3;", 7, 3, false},
        Pop3DecisionCase{"NoEntryBlocks", "QND-STANDIN-RESULT:77;", std::nullopt, 77, false},
        Pop3DecisionCase{"FailedStartBlocks", "QND-STANDIN-FAILSTART;", std::nullopt, 8, false},
        Pop3DecisionCase{"FailedStartAllowed", "QND-STANDIN-FAILSTART;", 1, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pop3FilterTest, ClosingDuringTheScanCancelsItAndLeavesNothingBehind) {
    StartProxy();
    Pop3Download& download = Open(Download({Message("Subject: s", "QND-STANDIN-DELAY:60000;")}));
    // The session may be closed only once the scan runs; otherwise there would be nothing to
    // cancel and no spool path to remember.
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 1; }));
    EXPECT_EQ(statistics.ReadCounter(kInProgress), 1u);
    const std::filesystem::path spool(LastScan().Path);
    download.Close();
    ASSERT_TRUE(download.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
    EXPECT_FALSE(std::filesystem::exists(spool));
    // The client has the server's answer and nothing more, neither a piece of the message nor a
    // notice.
    EXPECT_EQ(download.Received(), kOk);
}

TEST_F(Pop3FilterTest, CommandsThatDefeatScanningAreRefusedAndStlsIsHidden) {
    StartProxy();
    Pop3SessionScript script;
    script.commands.push_back({16, u"+OK begin TLS\r\n", {}});
    script.commands.push_back({1, u"+OK\r\nUSER\r\nSTLS\r\nTOP\r\nSTLS\r\n.\r\n", {}});
    Pop3Download& download = Open(script);
    ASSERT_TRUE(download.WaitReceivedEnd(".\r\n"));
    // The server's "+OK begin TLS" is replaced by the filter's own refusal, and both STLS lines
    // are gone from the list. The list is the server's answer with lines removed, so it does not
    // count as an answer of the filter.
    EXPECT_EQ(download.Received(),
              "-ERR invalid command for scanning\r\n+OK\r\nUSER\r\nTOP\r\n.\r\n");
    EXPECT_EQ(download.FilterAnswers(), 1u);
}

struct RefusalFaultCase {
    const char* name;
    const char* entry;
};

class Pop3RefusalFaults : public Pop3FilterTest,
                          public ::testing::WithParamInterface<RefusalFaultCase> {};

// A command that would defeat scanning never reaches the server, even when the host fails the
// filter's answer to it.
TEST_P(Pop3RefusalFaults, KeepTheCommandFromTheServer) {
    StartProxy();
    // The refused command comes first in the script, so the first call of the entry is the one for
    // its refusal.
    pop3Host.FailCall(GetParam().entry, 1);
    Pop3SessionScript script;
    script.commands.push_back({16, u"+OK begin TLS\r\n", {}});
    script.commands.push_back({1, u"+OK\r\nUSER\r\nSTLS\r\n.\r\n", {}});
    Pop3Download& download = Open(script);
    ASSERT_TRUE(download.WaitReceivedEnd(".\r\n"));
    // Nothing arrives for the first command, neither the refusal nor the server's go-ahead, and
    // the session still carries on with the next one.
    EXPECT_EQ(download.Received(), "+OK\r\nUSER\r\n.\r\n");
    // No answer goes out without its text.
    EXPECT_EQ(download.FilterAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HostFaults, Pop3RefusalFaults,
                         ::testing::Values(RefusalFaultCase{"AnswerNotSet", "SetProperty"},
                                           RefusalFaultCase{"AnswerNotSent", "SendResponse"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server's list as the host holds it, and the bytes the client should get for it.
struct CapabilityCase {
    const char* name;
    std::u16string response;
    std::string received;
};

class Pop3Capabilities : public Pop3FilterTest,
                         public ::testing::WithParamInterface<CapabilityCase> {};

TEST_P(Pop3Capabilities, OnlyWholeStlsLinesAreHidden) {
    StartProxy();
    Pop3SessionScript script;
    script.commands.push_back({1, GetParam().response, {}});
    Pop3Download& download = Open(script);
    ASSERT_TRUE(download.WaitReceivedEnd(".\r\n"));
    EXPECT_EQ(download.Received(), GetParam().received);
}

// A line goes, together with its line break, only if it is exactly "STLS". StartOfTheText has no
// line break in front of it, so the search must not depend on one. A prefix, a suffix, an argument
// or lower case makes it another line, which stays.
INSTANTIATE_TEST_SUITE_P(
    Lists, Pop3Capabilities,
    ::testing::Values(
        CapabilityCase{"First", u"+OK\r\nSTLS\r\nUSER\r\nTOP\r\n.\r\n",
                       "+OK\r\nUSER\r\nTOP\r\n.\r\n"},
        CapabilityCase{"Last", u"+OK\r\nUSER\r\nSTLS\r\n.\r\n", "+OK\r\nUSER\r\n.\r\n"},
        CapabilityCase{"Only", u"+OK\r\nSTLS\r\n.\r\n", "+OK\r\n.\r\n"},
        CapabilityCase{"StartOfTheText", u"STLS\r\nTOP\r\n.\r\n", "TOP\r\n.\r\n"},
        CapabilityCase{"WithPrefix", u"+OK\r\nX-STLS\r\nTOP\r\n.\r\n",
                       "+OK\r\nX-STLS\r\nTOP\r\n.\r\n"},
        CapabilityCase{"WithSuffix", u"+OK\r\nSTLSX\r\nTOP\r\n.\r\n",
                       "+OK\r\nSTLSX\r\nTOP\r\n.\r\n"},
        CapabilityCase{"WithArgument", u"+OK\r\nSTLS now\r\n.\r\n", "+OK\r\nSTLS now\r\n.\r\n"},
        CapabilityCase{"LowerCase", u"+OK\r\nstls\r\nTOP\r\n.\r\n", "+OK\r\nstls\r\nTOP\r\n.\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pop3FilterTest, WithPop3ScanningOffEverythingPassesUnscanned) {
    store.PutDword(kMail, u"ScanPOP3Protocol", 0);
    StartProxy();
    Pop3SessionScript script = Download({Message("Subject: s", EicarTestString())});
    // Put before the retrieval, so that one session shows both that the command reaches the server
    // and that the infected message passes.
    script.commands.insert(script.commands.begin(), {16, u"+OK begin TLS\r\n", {}});
    Pop3Download& download = Open(script);
    ASSERT_TRUE(download.WaitReceivedEnd(kEnd));
    EXPECT_EQ(download.Received(),
              "+OK begin TLS\r\n" + std::string(kOk) + Message("Subject: s", EicarTestString()));
    EXPECT_EQ(LastScan().Calls, 0u);
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Scans"), 0u);
}

TEST_F(Pop3FilterTest, AMessageThatCannotBeSpooledArrivesWholeAndUnscanned) {
    StartProxy();
    const char* const saved = getenv("TMPDIR");
    // Copied because setenv may overwrite the text getenv pointed to; afterwards the pointer is
    // only tested for null.
    const std::string kept = saved != nullptr ? saved : "";
    setenv("TMPDIR", "/nonexistent-qnd-folder", 1);
    const std::string message = Message("Subject: s", CleanBody(50));
    const std::string received = Pass(Chunks(message, 100));
    // Restored before the checks, and removed if it was not set before, so that later tests find
    // the environment as it was.
    saved != nullptr ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(received, kOk + message);
    EXPECT_EQ(LastScan().Calls, 0u);
    // The name still shows its template letters, since no file was ever created.
    EXPECT_TRUE(Logged(3, u"Data file /nonexistent-qnd-folder/qndXXXXXX failed to open"));
    EXPECT_TRUE(Logged(3, u"FilterMessageData: Failed to open or write file"));
}

struct Pop3RaiseCase {
    const char* name;
    const char* point;  // QND_FAULT_POINT
    uint32_t scans;     // of the part held after a piece that passed
};

class Pop3RaisedSteps : public Pop3FilterTest,
                        public ::testing::WithParamInterface<Pop3RaiseCase> {};

// A step that raises before anything is held lets the piece pass, and the rest of the message
// with it, unscanned; once part of the message is held, what is held goes out first and the rest
// passes, so the client never gets a piece early and no part is scanned as a message of its own.
TEST_P(Pop3RaisedSteps, LeaveTheMessageWholeAndInOrder) {
    // Set before the component starts and removed before the checks, so the fault cannot reach
    // another test.
    setenv("QND_FAULT_POINT", GetParam().point, 1);
    StartProxy();
    const std::string message = Message("Subject: s", CleanBody(50));
    const std::string received = Pass(Chunks(message, 100));
    unsetenv("QND_FAULT_POINT");
    EXPECT_EQ(received, kOk + message);
    EXPECT_EQ(LastScan().Calls, GetParam().scans);
    EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
}

// The message has 1464 bytes and comes in 15 pieces of 100, the last one shorter. The tenth
// therefore raises with nine already held and five still to come, while the first raises with
// nothing held. ScanStart raises once the message is complete, but before the engine is called, so
// it shows no scan either.
INSTANTIATE_TEST_SUITE_P(FaultPoints, Pop3RaisedSteps,
                         ::testing::Values(Pop3RaiseCase{"FirstPiece", "pop3-message-data:1", 0},
                                           Pop3RaiseCase{"MiddlePiece", "pop3-message-data:10", 0},
                                           Pop3RaiseCase{"ScanStart", "pop3-scan-start:1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Pop3NoticeRaiseCase {
    const char* name;
    std::string marker;
};

class Pop3NoticeRaises : public Pop3FilterTest,
                         public ::testing::WithParamInterface<Pop3NoticeRaiseCase> {};

// A notice that cannot be built leaves the client without the message: the scan decided against
// it, so it is not sent on a guess, whether the result came back or the start was refused.
TEST_P(Pop3NoticeRaises, SendNothingOfTheMessage) {
    setenv("QND_FAULT_POINT", "pop3-notice:1", 1);
    StartProxy();
    Pop3Download& download = Open(Download({Message("Subject: s", GetParam().marker)}));
    // No end-of-data line will come, so Pass cannot be used. The session runs idle, the scan ends,
    // and the second idle wait covers what the session does with the result; only then does an
    // empty rest prove anything.
    ASSERT_TRUE(download.WaitIdle());
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    ASSERT_TRUE(download.WaitIdle());
    unsetenv("QND_FAULT_POINT");
    EXPECT_EQ(download.Received(), kOk);
    // The engine counts the refused start as a call too, so both cases expect one.
    EXPECT_EQ(LastScan().Calls, 1u);
    EXPECT_TRUE(WaitUntil(
        [&] { return !std::filesystem::exists(std::filesystem::path(LastScan().Path)); }));
}

INSTANTIATE_TEST_SUITE_P(Results, Pop3NoticeRaises,
                         ::testing::Values(Pop3NoticeRaiseCase{"Infected", EicarTestString()},
                                           Pop3NoticeRaiseCase{"FailedStart",
                                                               "QND-STANDIN-FAILSTART;"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pop3FilterTest, ASessionWithoutAnIdentifierPassesUntouched) {
    StartProxy();
    Pop3SessionScript script = Download({Message("Subject: s", EicarTestString())});
    // With property 0 unreadable the session has no identifier, and the filter leaves it alone.
    // The message is infected so that its arrival shows that no scan decided about it.
    script.unreadableProperties.insert(0);
    Pop3Download& download = Open(script);
    ASSERT_TRUE(download.WaitReceivedEnd(kEnd));
    EXPECT_EQ(download.Received(), kOk + Message("Subject: s", EicarTestString()));
    EXPECT_EQ(statistics.ReadCounter(kInProgress), 0u);
}

TEST_F(Pop3FilterTest, MessagesOneAfterAnotherEachGetTheirOwnScan) {
    StartProxy();
    Pop3SessionScript script;
    const std::string clean = Message("Subject: one", CleanBody(2));
    script.commands.push_back({kRetrieve, u"+OK\r\n", Chunks(clean, 7)});
    script.commands.push_back(
        {kRetrieve, u"+OK\r\n", {Message("Subject: two", EicarTestString())}});
    script.commands.push_back({kRetrieve, u"+OK\r\n", {clean}});
    Pop3Download& download = Open(script);
    // The third message has the same text as the first, so waiting for that text alone could end
    // after the first one. The three finished scans are therefore waited for before it.
    ASSERT_TRUE(WaitUntil([&] { return LastScan().Calls == 3 && ScansInFlight() == 0; }));
    ASSERT_TRUE(download.WaitReceivedEnd(clean));
    const std::string received = download.Received();
    // The first message has to be complete before the second answer starts, and the notice has to
    // stand in the place of the second message, so this also checks the order.
    EXPECT_TRUE(received.starts_with(kOk + clean + kOk + "Subject: two - Message infected with"))
        << received;
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Scans"), 3u);
    EXPECT_EQ(statistics.ReadCounter(u"POP3 Infected"), 1u);
}

}  // namespace
}  // namespace qnd::test
