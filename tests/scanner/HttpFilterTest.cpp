// The HTTP filter of the installed component, played through the stand-in host's HTTP proxy
// against the stand-in engine: what each client receives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/scanner/HttpProxyTest.h"

namespace qnd::test {
namespace {

// A body size and the way its content should reach the engine. With 10000 bytes held in memory and
// 150000 spooled to a file, the two cases lie on either side of the switch.
struct CleanCase {
    size_t size;
    bool spooledToFile;
};

class CleanBodies : public HttpFilterTest, public ::testing::WithParamInterface<CleanCase> {};

TEST_P(CleanBodies, ArriveByteExactInPiecesOfAtMost8192) {
    StartProxy();
    const std::string body = CleanBytes(GetParam().size);
    const HttpTranscript& transcript = Pass(Response(body));
    EXPECT_EQ(transcript.Body(), body) << transcript.Describe();
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
    for (const size_t piece : transcript.PieceSizes()) {
        EXPECT_LE(piece, kPiece);
    }
    // Only IsFile follows the size. The flags and the other fixed arguments must be the same for a
    // memory scan and a file scan.
    const StandInEngineScanCall scan = LastScan();
    EXPECT_EQ(scan.IsFile, GetParam().spooledToFile);
    EXPECT_EQ(scan.Flags, 0x63u);
    EXPECT_EQ(scan.Four, 4u);
    EXPECT_EQ(scan.One, 1u);
    EXPECT_EQ(scan.MinusOne, -1);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, CleanBodies,
                         ::testing::Values(CleanCase{10000, false}, CleanCase{150000, true}),
                         [](const auto& info) {
                             // Gives names such as Memory10000 and File150000. GoogleTest needs
                             // them unique within the suite and made of letters, digits and
                             // underscores.
                             return (info.param.spooledToFile ? "File" : "Memory") +
                                    std::to_string(info.param.size);
                         });

TEST_F(HttpFilterTest, AnInfectedResponseBecomesTheBlockPageWithEscapedValues) {
    StartProxy();
    HttpExchange exchange = Response(EicarTestString());
    // The URL holds the five characters that the page must escape: <, >, the double quote, & and
    // the apostrophe. It also holds text in the form of a placeholder, which must come out as it
    // was written.
    exchange.url = u"http://evil.test/<b>\"x\"&'${VIRUS}";
    const HttpTranscript& transcript = Pass(exchange);
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(transcript, events);
    ASSERT_NE(head, nullptr) << transcript.Describe();
    EXPECT_EQ(head->status, 403u);
    const std::string page = transcript.Body();
    // The fields are compared in order and by number, so a header left over from the server's own
    // response would fail the test. Content-Length is worked out from the page the client
    // received, so it must match the page after its values are filled in and escaped.
    const std::vector<HeaderField> expected = {
        {u"Server", u"Quendal AV for Halvorn"},
        {u"Cache-control", u"no-store, no-cache"},
        {u"Pragma", u"no-cache"},
        {u"Content-Type", u"text/html"},
        {u"Content-Length", Utf8ToWide(std::to_string(page.size()))}};
    ASSERT_EQ(head->headers.Size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(head->headers.Fields()[i].name, expected[i].name);
        EXPECT_EQ(head->headers.Fields()[i].value, expected[i].value);
    }
    EXPECT_EQ(page,
              "<html><head><title>Blocked</title></head><body><h1>Content Blocked</h1><hr><p>"
              "Quendal AntiVirus for Halvorn has blocked <b>http://evil.test/&lt;b&gt;&quot;x"
              "&quot;&amp;&#39;${VIRUS}</b> because it was found to contain the high level virus "
              "threat &quot;EICAR-Test-File&quot;.</p></body></html>");
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
    EXPECT_EQ(statistics.ReadCounter(u"HTTP Infected"), 1u);
    EXPECT_TRUE(Logged(1, u"Virus (EICAR-Test-File) detected"));
}

TEST_F(HttpFilterTest, BlockPagesComeFromTheirTemplateAndOnlyUnderAPlainPageName) {
    // The key names are result codes written with eight digits: 1 for the infected body and 3 for
    // the suspicious one. The name stored for 3 contains a path, so it is not used and that result
    // falls back to BlockPage.html.
    store.PutString(std::u16string(kPages) + u"\\00000001", u"Filename", u"Infected.html");
    store.PutString(std::u16string(kPages) + u"\\00000003", u"Filename", u"../Infected.html");
    // The repeated ${URL} shows that a placeholder is replaced wherever it occurs, and ${NONE}
    // shows that an unknown one stays in the page as it is.
    WritePage("Infected.html", "${URL}|${URL}|${SOURCE}|${THREAT_TYPE}|${RESULT_TYPE}|${NONE}");
    WritePage("BlockPage.html", "default ${RESULT_TYPE}");
    StartProxy();
    HttpConnectionScript script;
    // This text comes out as ${SOURCE}; its angle brackets show that the value is escaped in a
    // custom template too.
    script.sessionText = u"session <1>";
    script.exchanges.push_back(Response(EicarTestString()));
    script.exchanges.back().url = u"http://a.test/";
    const auto infected = driver->Open(script);
    const auto suspicious = driver->Open(Response("QND-STANDIN-RESULT:3;"));
    ASSERT_TRUE(driver->WaitAllClosed());
    EXPECT_EQ(driver->Transcript(infected).Body(),
              "http://a.test/|http://a.test/|session &lt;1&gt;|virus|Infected|${NONE}");
    EXPECT_EQ(driver->Transcript(suspicious).Body(), "default Suspicious");
}

// A connection whose script objects the scan result event can carry.
HttpConnectionScript ScriptedConnection(HttpExchange exchange) {
    HttpConnectionScript script;
    script.user = Value::Word(HttpConnection::kSessionTag, 1);
    script.otherProperties[FilterProperty::kHttpRequest] = Value::Word(0x00020000, 2);
    script.otherProperties[FilterProperty::kHttpResponse] = Value::Word(0x00020000, 4);
    script.exchanges.push_back(std::move(exchange));
    return script;
}

TEST_F(HttpFilterTest, AScriptCanAllowTheBodyOrReplaceTheBlockPage) {
    StartProxy();
    std::u16string content;
    // One handler serves both connections. It captures content by reference: while that is empty
    // it answers with Action 1, which allows the body, and once it is filled it supplies the
    // replacement page instead.
    events.HandleRaises([&](const EventManagementFake::RaisedEvent& event) {
        const Value& scanResult = *event.Parameter(u"ScanResult");
        if (content.empty()) {
            schema.WriteMember(scanResult, u"Action", Value::Double(1));
        } else {
            schema.WriteMember(scanResult, u"ResponseContent", Value::String(content));
        }
        return EventManagementFake::Answer{1, 0};
    });
    const std::string suspicious = "QND-STANDIN-RESULT:3;";
    const auto allowed = driver->Open(ScriptedConnection(Response(suspicious)));
    ASSERT_TRUE(driver->WaitClosed(allowed));
    EXPECT_EQ(driver->Transcript(allowed).Body(), suspicious);
    // Assigned only after the first connection has closed, so that its event has already been
    // handled with the empty string. The ${URL} shows that placeholders in a script's page are
    // filled in as well.
    content = u"<p>${URL} held by a script</p>";
    const auto replaced = driver->Open(ScriptedConnection(Response(suspicious)));
    ASSERT_TRUE(driver->WaitClosed(replaced));
    EXPECT_EQ(driver->Transcript(replaced).Body(),
              "<p>http://www.example.test/file.bin held by a script</p>");
    // One event for each connection: a scan result is raised to scripts once.
    EXPECT_EQ(events.Raised().size(), 2u);
}

TEST_F(HttpFilterTest, AScriptThatLeavesTheRecordAloneGetsTheUsualBlockPage) {
    StartProxy();
    // Fetched before any handler is set, as the reference page. The connection with a handler must
    // later receive exactly the same body.
    const HttpTranscript& usual = Pass(Response(EicarTestString()));
    events.HandleRaises([](const EventManagementFake::RaisedEvent&) {
        return EventManagementFake::Answer{1, 0};
    });
    const auto id = driver->Open(ScriptedConnection(Response(EicarTestString())));
    ASSERT_TRUE(driver->WaitClosed(id));
    const HttpTranscript& handled = driver->Transcript(id);
    // From here on this local name hides the fixture's event fake, so the handler has to be set
    // before it.
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(handled, events);
    ASSERT_NE(head, nullptr) << handled.Describe();
    EXPECT_EQ(head->status, 403u);
    EXPECT_EQ(handled.Body(), usual.Body());
    // Equal bodies alone would also pass if both were empty or both were the wrong page, so the
    // threat name is looked for as well.
    EXPECT_NE(handled.Body().find("EICAR-Test-File"), std::string::npos);
}

// The scan object of a session as a script reaches it, and what it does with Enabled.
class ScanObjectTest : public HttpFilterTest {
  protected:
    // Builds the session's value from its type and number alone, so a test can ask about a session
    // that has no connection yet or has already ended.
    Value SessionObject(uint32_t sessionId) const {
        return Value::Word(schema.TypeIdOf(u"Halvorn.Class.HTTPSession"), sessionId);
    }
    // Reading this member can change state. For a session without a context it creates one, which
    // the in-progress counter shows; a second read finds the same one; after the session has ended
    // the read fails and creates nothing.
    SchemaFake::MemberAccess OpenScanObject(uint32_t sessionId) const {
        return schema.ReadMember(SessionObject(sessionId), u"Quendal");
    }
    uint64_t InProgress() { return statistics.ReadCounter(kInProgress); }
};

TEST_F(ScanObjectTest, ClearingEnabledLeavesThatSessionUnscannedAndNoOther) {
    StartProxy();
    HttpConnectionScript script;
    script.sessionId = 41;
    script.exchanges = {Response("clean"), Response(EicarTestString())};
    // The callback only records these results and the test checks them after the close, because a
    // failed ASSERT inside a lambda would leave the lambda and not the test.
    SchemaFake::MemberAccess write;
    SchemaFake::MemberAccess read;
    script.onRequest = [&](size_t exchange) {
        // Exchanges count from 0, so this is the second request. The first one has to come before
        // it, since Enabled cannot be written until the session has had a request.
        if (exchange == 1) {
            const Value object = OpenScanObject(41).result;
            write = schema.WriteMember(object, u"Enabled", Value::Bool(false));
            read = schema.ReadMember(object, u"Enabled");
        }
    };
    const auto quiet = driver->Open(script);
    ASSERT_TRUE(driver->WaitClosed(quiet));
    const HttpTranscript& other = Pass(Response(EicarTestString()));
    ASSERT_EQ(write.status, 1u) << WideToUtf8(write.error);
    EXPECT_EQ(read.result, Value::Bool(false));
    // The transcript joins the bodies of both exchanges. The test string arriving whole after the
    // clean body shows that the second response was passed on and not replaced by a block page.
    EXPECT_EQ(driver->Transcript(quiet).Body(), "clean" + EicarTestString());
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(other, events);
    ASSERT_NE(head, nullptr) << other.Describe();
    EXPECT_EQ(head->status, 403u);
    // One scan for the first exchange of session 41 and one for the other connection. The exchange
    // after Enabled was cleared adds none.
    EXPECT_EQ(ScanCalls(), 2u);
    EXPECT_TRUE(Logged(3, u"Enabled flag set in schema to 0"));
}

TEST_F(ScanObjectTest, ASessionWithoutContextGetsOneThatItsSessionStartFinds) {
    StartProxy();
    // No connection has used session 77 yet, so this read makes the context, and the counter goes
    // from 0 to 1.
    const SchemaFake::MemberAccess opened = OpenScanObject(77);
    ASSERT_EQ(opened.status, 1u) << WideToUtf8(opened.error);
    EXPECT_EQ(opened.result.Tag(), schema.TypeIdOf(u"Quendal.Class.Quendal"));
    EXPECT_EQ(opened.result.AsWord(), 77u);
    EXPECT_EQ(InProgress(), 1u);
    EXPECT_EQ(OpenScanObject(77).result, opened.result);
    EXPECT_EQ(InProgress(), 1u) << "asking again finds the same context";
    HttpConnectionScript script;
    script.sessionId = 77;
    script.exchanges.push_back(Response(EicarTestString()));
    const auto id = driver->Open(script);
    ASSERT_TRUE(driver->WaitClosed(id));
    // The session that took over the script's context must still be scanned, so the test string
    // must not reach the client.
    EXPECT_NE(driver->Transcript(id).Body(), EicarTestString());
    // If the session start had made a second context and not found the first, the script's one
    // would stay behind and the counter would not return to 0.
    EXPECT_TRUE(WaitUntil([&] { return InProgress() == 0; }))
        << "the session's end released the script's context";
}

TEST_F(ScanObjectTest, BeforeTheFirstRequestEnabledReadsButCannotBeWritten) {
    StartProxy();
    const Value object = OpenScanObject(5).result;
    const SchemaFake::MemberAccess read = schema.ReadMember(object, u"Enabled");
    ASSERT_EQ(read.status, 1u) << WideToUtf8(read.error);
    EXPECT_EQ(read.result, Value::Bool(true));
    // Both values are tried because even writing true, which Enabled already reads as, must be
    // refused.
    for (const bool enabled : {false, true}) {
        const SchemaFake::MemberAccess write =
            schema.WriteMember(object, u"Enabled", Value::Bool(enabled));
        // Status 2 marks a failed access with its reason in error; a successful one has status 1.
        EXPECT_EQ(write.status, 2u);
        EXPECT_EQ(write.error, u"scan interface is unavailable, cannot enable scanning");
    }
    EXPECT_EQ(schema.ReadMember(object, u"Enabled").result, Value::Bool(true));
    // Only its session's end releases the context.
    HttpConnectionScript script;
    script.sessionId = 5;
    script.exchanges.push_back(Response("clean"));
    ASSERT_TRUE(driver->WaitClosed(driver->Open(script)));
}

TEST_F(ScanObjectTest, AfterItsSessionEndedTheScanObjectFindsNothingAndCreatesNothing) {
    StartProxy();
    HttpConnectionScript script;
    script.sessionId = 9;
    script.exchanges.push_back(Response("clean"));
    Value object;
    // The object has to be fetched while the session is alive, because opening it after the end
    // fails. The test keeps it to see what a script gets from an object that has outlived its
    // session.
    script.onRequest = [&](size_t) { object = OpenScanObject(9).result; };
    const auto id = driver->Open(script);
    ASSERT_TRUE(driver->WaitClosed(id));
    // The answers below depend on the context being gone, so the test waits for the counter and
    // does not rely on the close alone.
    ASSERT_TRUE(WaitUntil([&] { return InProgress() == 0; }));
    const Value newValue = Value::Bool(false);
    // A braced list is evaluated from left to right, so the read, the write and the new opening
    // run in this order.
    const std::vector<SchemaFake::MemberAccess> answers = {
        schema.ReadMember(object, u"Enabled"),
        schema.WriteMember(object, u"Enabled", newValue),
        OpenScanObject(9),
    };
    for (const SchemaFake::MemberAccess& answer : answers) {
        EXPECT_EQ(answer.status, 2u);
        EXPECT_EQ(answer.error, u"Object not found");
    }
    // Opening the object of an ended session must not create a context, unlike opening that of a
    // session not seen before.
    EXPECT_EQ(InProgress(), 0u);
}

struct DecisionCase {
    const char* name;
    std::string body;
    std::optional<uint32_t> storedAction;  // for the body's result
    // Used only to name and fill the stored entry. In the cases without a stored action it just
    // records which result the body leads to.
    uint32_t resultCode;
    bool blocked;
};

class Decisions : public HttpFilterTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decisions, OnlyAnAllowLetsANotCleanBodyThrough) {
    const DecisionCase& decision = GetParam();
    if (decision.storedAction) {
        // Pads the code with zeros to eight digits, the form of the key names: 3 gives seven zeros
        // and a 3. The code must have at most eight digits, or the unsigned subtraction would wrap
        // to a huge length.
        const std::u16string entry =
            std::u16string(kActions) + u"\\" +
            Utf8ToWide(std::string(8 - std::to_string(decision.resultCode).size(), '0') +
                       std::to_string(decision.resultCode));
        store.PutDword(entry, u"ResultCode", decision.resultCode);
        store.PutDword(entry, u"Action", *decision.storedAction);
    }
    StartProxy();
    const HttpTranscript& transcript = Pass(Response(decision.body));
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(transcript, events);
    ASSERT_NE(head, nullptr) << transcript.Describe();
    EXPECT_EQ(head->status, decision.blocked ? 403u : 200u);
    if (!decision.blocked) {
        EXPECT_EQ(transcript.Body(), decision.body);
    }
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
}

// Result 3 passes with the stored action 1 but is blocked with 7 or with no entry. Result 77 and a
// scan that fails to start are blocked without an entry too. The clean body passes even though the
// action stored for it is 0.
INSTANTIATE_TEST_SUITE_P(
    Results, Decisions,
    ::testing::Values(
        DecisionCase{"Suspicious", "QND-STANDIN-RESULT:3;", std::nullopt, 3, true},
        DecisionCase{"SuspiciousAllowed", "QND-STANDIN-RESULT:3;", 1, 3, false},
        DecisionCase{"OtherActionBlocks", "QND-STANDIN-RESULT:3;", 7, 3, true},
        DecisionCase{"NoEntryBlocks", "QND-STANDIN-RESULT:77;", std::nullopt, 77, true},
        DecisionCase{"FailedStartBlocks", "QND-STANDIN-FAILSTART;", std::nullopt, 8, true},
        DecisionCase{"CleanEvenWhenBlocked", "clean", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFilterTest, ALargeInfectedBodyFlowsEarlyWithinItsAllowanceThenIsAborted) {
    StartProxy();
    std::string body = CleanBytes(1000000);
    // The test string overwrites as many bytes as it has, so the size stays 1000000. It starts at
    // offset 999900 and thus arrives only with the last of the twenty chunks of 50000, after much
    // of the body may have been sent on.
    body.replace(body.size() - 100, EicarTestString().size(), EicarTestString());
    HttpExchange exchange = Response(body, 50000);
    // Each chunk now waits for a DeliverChunks call, which lets the test compare what was sent
    // with what had arrived after every chunk.
    exchange.pacedBody = true;
    const auto id = driver->Open(exchange);
    ASSERT_TRUE(driver->WaitIdle(id));
    size_t arrived = 0;
    for (const std::string& chunk : exchange.responseBody) {
        driver->DeliverChunks(id);
        ASSERT_TRUE(driver->WaitIdle(id));
        arrived += chunk.size();
        // The client may have at most three quarters of what has arrived: 12500 + 25000 = 37500
        // bytes after the first chunk and 750000 after the last.
        EXPECT_LE(driver->Transcript(id).Body().size(), arrived / 4 + arrived / 2);
    }
    EXPECT_GT(driver->Transcript(id).Body().size(), 0u);
    // All chunks are delivered by now; this further call brings the end of the body, after which
    // the result decides how the transfer ends.
    driver->DeliverChunks(id);
    ASSERT_TRUE(driver->WaitClosed(id)) << driver->Transcript(id).Describe();
    const HttpTranscript& transcript = driver->Transcript(id);
    EXPECT_LE(transcript.Body().size(), 750000u);
    for (const size_t piece : transcript.PieceSizes()) {
        EXPECT_LE(piece, kPiece);
    }
    // Part of the body has already gone out under the original head, so a block page can no longer
    // take its place. An abort without a normal end tells the client that the body is incomplete.
    EXPECT_EQ(transcript.Events().back().kind, Kind::kAbort) << transcript.Describe();
    EXPECT_EQ(transcript.Count(Kind::kEnd), 0u);
}

TEST_F(HttpFilterTest, ALongFileScanKeepsTheClientAliveByDripfeedAndEndsWithTheWholeBody) {
    StartProxy();
    const std::string body = "QND-STANDIN-DELAY:1500;" + CleanBytes(100000);
    const auto id = driver->Open(Response(body));
    ASSERT_TRUE(WaitUntil([&] { return driver->Clock().PendingTimers() != 0; }));
    // Far longer than the dripfeed needs to run what is held down to its last bytes.
    for (int step = 0; step < 250 && ScansInFlight() == 1; ++step) {
        // At most 250 steps of 20, so 5000 in all; the loop stops earlier if the scan ends.
        driver->Advance(20);
    }
    // Counted before the wait for the close, because the pieces released after the clean result
    // would otherwise be counted as dripfeed.
    const size_t fedBeforeResult = driver->Transcript(id).PieceSizes().size();
    ASSERT_TRUE(driver->WaitClosed(id));
    const HttpTranscript& transcript = driver->Transcript(id);
    EXPECT_GE(fedBeforeResult, 5u) << transcript.Describe();
    EXPECT_EQ(transcript.Body(), body);
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
    EXPECT_TRUE(LastScan().IsFile);
}

// A server may answer a Range request with status 206, which the filter passes without a scan.
// Without the header the server sends the whole body, which can be scanned. A site on the list is
// not scanned, so its request stays as it is.
TEST_F(HttpFilterTest, RangeIsRemovedFromScannedRequestsOnly) {
    store.PutDword(kHttp, u"DoNotScanSitesInList", 1);
    store.PutString(kHttp, u"NoScanSitesList", u"Trusted");
    StartProxy();
    schema.SetDataList(u"Trusted", {u"trusted.test"});
    HttpExchange scanned = Response("abc");
    HttpExchange trusted = Response("abc");
    trusted.url = u"http://trusted.test/file";
    const HttpTranscript& scannedTranscript = Pass(scanned);
    const HttpTranscript& trustedTranscript = Pass(trusted);
    const auto changes = scannedTranscript.RequestChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, u"Range");
    EXPECT_TRUE(changes[0].removed);
    EXPECT_TRUE(trustedTranscript.RequestChanges().empty());
}

// One case uses either a site list or a type list, and listName names whichever it is. With
// typeMode 0 only the listed types are scanned; with 1 the listed types are skipped and the others
// scanned.
struct ListCase {
    const char* name;
    bool siteList;
    int typeMode;  // -1: no type list
    std::u16string listName;
    std::u16string site;
    std::u16string contentType;
    bool scanned;
};

class Lists : public HttpFilterTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Lists, SkipWhatTheyName) {
    const ListCase& list = GetParam();
    if (list.siteList) {
        store.PutDword(kHttp, u"DoNotScanSitesInList", 1);
        store.PutString(kHttp, u"NoScanSitesList", list.listName);
    }
    if (list.typeMode >= 0) {
        store.PutDword(kHttp, u"ScanIgnoreTypesInList", 1);
        store.PutDword(kHttp, u"TypeScanMode", static_cast<uint32_t>(list.typeMode));
        store.PutString(kHttp, u"ScanIgnoreTypesList", list.listName);
    }
    StartProxy();
    // The list holds a site and a content type together, so the same contents serve both kinds of
    // case.
    schema.SetDataList(list.listName, {u"listed.test", u"text/html"});
    HttpExchange exchange = Response("body bytes", 4096, list.contentType);
    exchange.url = u"http://" + list.site + u"/page";
    const HttpTranscript& transcript = Pass(exchange);
    std::vector<ClientEvent> events;
    const ClientEvent* head = HeadOf(transcript, events);
    ASSERT_NE(head, nullptr) << transcript.Describe();
    // The filter sends the head itself only for a response it scanned; otherwise the head comes
    // straight from the host. The body is the same either way, so this and the scan count tell the
    // two apart.
    EXPECT_EQ(head->byFilter, list.scanned) << transcript.Describe();
    EXPECT_EQ(ScanCalls(), list.scanned ? 1u : 0u);
    EXPECT_EQ(transcript.Body(), "body bytes");
}

// In QuotedListName the list exists and contains the site, yet the site is scanned: a name with a
// quote in it leads to scanning and not to skipping. OnlyListedTypeScanned shows that a type
// matches whatever its letter case and the parameters after the semicolon.
INSTANTIATE_TEST_SUITE_P(
    SitesAndTypes, Lists,
    ::testing::Values(
        ListCase{"ListedSite", true, -1, u"Sites", u"listed.test", u"text/plain", false},
        ListCase{"OtherSite", true, -1, u"Sites", u"other.test", u"text/plain", true},
        ListCase{"QuotedListName", true, -1, u"Si\"tes", u"listed.test", u"text/plain", true},
        ListCase{"OnlyListedTypeScanned", false, 0, u"Types", u"a.test",
                 u"Text/HTML; charset=utf-8", true},
        ListCase{"UnlistedTypeNotScanned", false, 0, u"Types", u"a.test", u"image/png", false},
        ListCase{"ListedTypeNotScanned", false, 1, u"Types", u"a.test", u"text/html", false},
        ListCase{"UnlistedTypeScanned", false, 1, u"Types", u"a.test", u"image/png", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFilterTest, AStatusOtherThan200PassesUntouched) {
    StartProxy();
    for (const uint32_t status : {206u, 304u, 404u}) {
        // The body would be blocked if it were scanned, so its arrival unchanged shows that the
        // status alone decided.
        HttpExchange exchange = Response(EicarTestString());
        exchange.status = status;
        const HttpTranscript& transcript = Pass(exchange);
        for (const ClientEvent& event : transcript.Events()) {
            EXPECT_FALSE(event.byFilter) << transcript.Describe();
        }
        EXPECT_EQ(transcript.Body(), EicarTestString());
        EXPECT_TRUE(Logged(3, u"Response code " + Utf8ToWide(std::to_string(status)) +
                                  u" is not scanned, whitelisting"));
    }
    EXPECT_EQ(ScanCalls(), 0u);
}

// There is nothing to scan and no result to wait for, but the client must still get one head and a
// normal end, or it would go on waiting.
TEST_F(HttpFilterTest, AnEmptyBodyGetsTheHeadAloneAndNoScan) {
    StartProxy();
    const HttpTranscript& transcript = Pass(Response(""));
    EXPECT_EQ(transcript.Count(Kind::kHead), 1u);
    EXPECT_TRUE(transcript.Body().empty());
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
    EXPECT_EQ(ScanCalls(), 0u);
}

TEST_F(HttpFilterTest, ProgressModeReportsAndRestoresTheResponseHeaders) {
    StartProxy();
    HttpExchange exchange = Response(CleanBytes(30000));
    // The progress token in the request's Connection header turns the reports on, next to an
    // ordinary token in the same list.
    exchange.requestHeaders.Add(u"Connection", u"keep-alive, progress");
    const HttpTranscript& transcript = Pass(exchange);
    const auto events = transcript.Events();
    ASSERT_FALSE(events.empty());
    // The report must come before the real head. It gives 0 bytes and the full size of 30000, as
    // nothing of the body has been passed on yet.
    ASSERT_EQ(events.front().kind, Kind::kInterim) << transcript.Describe();
    EXPECT_EQ(events.front().status, 103u);
    EXPECT_EQ(events.front().headers.GetValues(u"Progress"),
              u"state=RECEIVING,bytes=0,size=30000,agent=\"Halvorn\"");
    std::vector<ClientEvent> all;
    const ClientEvent* head = HeadOf(transcript, all);
    ASSERT_NE(head, nullptr);
    // The final head must carry the response's own content type after the interim report went out
    // with a header of its own.
    EXPECT_EQ(head->headers.GetValues(u"Content-Type"), u"application/octet-stream");
    EXPECT_EQ(transcript.Body(), CleanBytes(30000));
}

TEST_F(HttpFilterTest, ABodyOverTheBigFileSizeIsLetThroughUnscanned) {
    store.PutDword(kScan, u"BigFileSizeMB", 1);
    StartProxy();
    // 1500000 bytes are well over the limit of 1 MB. The test string at the end would get the body
    // blocked if it were scanned, so the whole body arriving shows that the size limit lets even
    // infected content through.
    const std::string body = CleanBytes(1500000) + EicarTestString();
    const HttpTranscript& transcript = Pass(Response(body, 65536));
    EXPECT_EQ(transcript.Body(), body);
    EXPECT_TRUE(EndedOnce(transcript)) << transcript.Describe();
    EXPECT_EQ(ScanCalls(), 0u);
    EXPECT_TRUE(Logged(3, u"File skipped - over size threshold for scanning"));
}

// With advanceBeforeClose at 0 the client leaves without the clock having moved. The value 30 is
// used with a file scan only, after a timer has been set.
struct CloseCase {
    const char* name;
    size_t size;
    uint64_t advanceBeforeClose;  // lets a dripfeed request wait with the host
};

class CloseDuringScan : public HttpFilterTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringScan, CancelsTheScanAndLeavesNothingBehind) {
    StartProxy();
    const auto id =
        driver->Open(Response("QND-STANDIN-DELAY:60000;" + CleanBytes(GetParam().size)));
    // The connection must close while the engine is at work. The long delay in the body keeps the
    // scan from ending by itself, so the later wait for no scans in flight is met by the cancel.
    ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 1; }));
    EXPECT_EQ(statistics.ReadCounter(kInProgress), 1u);
    if (GetParam().advanceBeforeClose != 0) {
        ASSERT_TRUE(WaitUntil([&] { return driver->Clock().PendingTimers() != 0; }));
        driver->Advance(GetParam().advanceBeforeClose);
    }
    // Taken while the scan is running, to check after the close that the spool file is gone. A
    // memory scan has no such file, and the path is then not used.
    const std::u16string spool = LastScan().Path;
    driver->Disconnect(id);
    ASSERT_TRUE(driver->WaitClosed(id));
    EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return statistics.ReadCounter(kInProgress) == 0; }));
    if (LastScan().IsFile) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(spool)));
    }
    EXPECT_EQ(driver->Transcript(id).Count(Kind::kEnd), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scans, CloseDuringScan,
                         ::testing::Values(CloseCase{"Memory", 1000, 0},
                                           CloseCase{"File", 100000, 0},
                                           CloseCase{"FileWithDripfeedWaiting", 100000, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpFilterTest, AHundredConcurrentTransfersAllEndCorrectly) {
    StartProxy();
    std::vector<std::pair<HttpFilterDriver::ConnectionId, std::string>> clean;
    std::vector<HttpFilterDriver::ConnectionId> infected;
    for (int i = 0; i < 100; ++i) {
        // Every fourth transfer is infected, which gives 25 infected and 75 clean ones, all opened
        // before the first wait so that they can overlap.
        if (i % 4 == 0) {
            infected.push_back(driver->Open(Response(CleanBytes(5000) + EicarTestString())));
        } else {
            // Lengths run from 1997 for i = 1 to 99703 for i = 99 and no two are equal, so a body
            // delivered to the wrong connection would not match.
            std::string body = CleanBytes(1000 + 997 * static_cast<size_t>(i), 'A' + i % 7);
            clean.emplace_back(driver->Open(Response(body)), body);
        }
    }
    ASSERT_TRUE(driver->WaitAllClosed());
    for (const auto& [id, body] : clean) {
        EXPECT_EQ(driver->Transcript(id).Body(), body) << id;
        EXPECT_TRUE(EndedOnce(driver->Transcript(id))) << driver->Transcript(id).Describe();
    }
    for (const auto id : infected) {
        std::vector<ClientEvent> events;
        const ClientEvent* head = HeadOf(driver->Transcript(id), events);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->status, 403u);
    }
    // Clean and infected transfers count alike, one scan each; a lost or repeated scan would
    // change the total.
    EXPECT_EQ(statistics.ReadCounter(u"HTTP Scans"), 100u);
}

}  // namespace
}  // namespace qnd::test
