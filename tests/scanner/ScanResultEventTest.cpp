/*
 * Drives the scan result events and the script accessors of the scan object against fakes of the
 * host's function tables. The fixture binds the fakes and registers the script classes before each
 * test, because the tests look up type ids in the schema. Raising an event reads properties of a
 * connection and passes them on together with a pointer to the caller's ScanResultRecord, so
 * whatever a handler writes shows in that record afterwards. The accessor tests instead fill a
 * SchemaEvaluationRequest and look at its status, error text and result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SchemaFake.h"
#include "scanner/ScanPlugin.h"
#include "scanner/mail/Pop3ScanContext.h"
#include "scanner/mail/SmtpScanContext.h"
#include "scanner/scripting/ScanObjectAccessors.h"
#include "scanner/scripting/ScriptClasses.h"
#include "scanner/scripting/ScriptEvents.h"
#include "tests/scanner/FreshPlugin.h"

namespace qnd::test {
namespace {

// Tags the preset property values. The accessor tests use it again as a tag that belongs neither
// to a session nor to a scan object.
constexpr uint32_t kPropertyTag = 0x00010000;

class ScanResultEvent : public ::testing::Test {
  protected:
    void SetUp() override {
        BindFake(schema, Schema::Bind);
        BindFake(events, EventManagement::Bind);
        BindFake(http, HTTPFilterHost::Bind);
        BindFake(smtp, SMTPFilterHost::Bind);
        BindFake(logging, Logging::Bind);
        // Comes after the binding, since registration has to reach the fake schema; the type ids
        // and members the tests ask for exist from here on.
        RegisterScriptClasses();
    }

    // Each property read answers a value that names its id.
    template <class Fake>
    void PresetProperties(Fake& fake, std::vector<uint32_t> ids) {
        for (const uint32_t id : ids) {
            // Property 4 answers 104, for example, so the word found in an event tells which
            // property was read for that position.
            fake.PresetProperty(connection, id, u"", Value::Word(kPropertyTag, 100 + id));
        }
    }

    // Declared before the fakes, so it is constructed first and destroyed last.
    FakeHost host;
    SchemaFake schema;
    EventManagementFake events;
    HTTPFilterHostFake http;
    SMTPFilterHostFake smtp;
    LoggingFake logging;
    // Its value is unused. Its address serves as a connection handle that nothing else in the test
    // shares.
    int connectionBytes = 0;
    void* connection = &connectionBytes;
};

// The words of the property values a raise carried, in order.
std::vector<uintptr_t> PropertyWords(const EventManagementFake::RaisedEvent& event) {
    std::vector<uintptr_t> words;
    // Leaves out the last parameter, which is the scan result and not a property. Written as i + 1
    // < size because size() - 1 would wrap to a huge number for an event without parameters.
    for (size_t i = 0; i + 1 < event.parameters.size(); ++i) {
        words.push_back(event.parameters[i].AsWord());
    }
    return words;
}

TEST_F(ScanResultEvent, HttpAndSmtpRaiseWithTheirPropertiesInOrderThenTheScanResult) {
    struct Case {
        // A plain function pointer, so both raise functions run through the same checks.
        bool (*raise)(std::u16string_view, FilterConnection, ScanResultRecord&);
        std::vector<uintptr_t> words;
    };
    // The two protocols differ in the last property: HTTP reads id 4 where SMTP reads id 3.
    PresetProperties(http, {0, 1, 2, 4});
    PresetProperties(smtp, {0, 1, 2, 3});
    // The order is not that of the ids. Property 1 goes out first and property 0 second, hence 101
    // before 100.
    const std::vector<Case> cases = {
        {RaiseHTTPScanResultEvent, {101, 100, 102, 104}},
        {RaiseSMTPScanResultEvent, {101, 100, 102, 103}},
    };
    for (const Case& c : cases) {
        ScanResultRecord record;
        EXPECT_TRUE(c.raise(u"session 9", connection, record));
        const EventManagementFake::RaisedEvent raised = events.Raised().back();
        EXPECT_EQ(raised.name, u"AVScanResult");
        EXPECT_EQ(raised.raiser, u"session 9");
        // Four properties and the scan result. The assertion guards the access to parameters[4]
        // below.
        ASSERT_EQ(raised.parameters.size(), 5u);
        EXPECT_EQ(PropertyWords(raised), c.words);
        const Value& scanResult = raised.parameters[4];
        EXPECT_EQ(scanResult.Tag(), schema.TypeIdOf(u"Quendal.Class.ScanResult"));
        EXPECT_EQ(scanResult.Count(), 1u);
        // The event carries the address of the caller's record and no copy, which is what lets a
        // handler change the outcome.
        EXPECT_EQ(scanResult.AsPointer(), &record);
        EXPECT_EQ(scanResult.ClassSlot(), schema.ClassOf(scanResult.Tag()));
        EXPECT_EQ(scanResult.Name().View(), u"ScanResult");
    }
}

TEST_F(ScanResultEvent, AnUnreadablePropertyRaisesNothing) {
    for (const uint32_t missing : {0u, 1u, 2u, 4u}) {
        // A new fake for each round, bound in place of the fixture's. With a shared one, the
        // properties preset in earlier rounds would still answer, and nothing would be missing.
        HTTPFilterHostFake fresh;
        BindFake(fresh, HTTPFilterHost::Bind);
        std::vector<uint32_t> present = {0, 1, 2, 4};
        std::erase(present, missing);
        PresetProperties(fresh, present);
        ScanResultRecord record;
        EXPECT_FALSE(RaiseHTTPScanResultEvent(u"s", connection, record)) << missing;
    }
    // The event fake is shared by the four rounds, so this one check covers them all.
    EXPECT_TRUE(events.Raised().empty());
}

TEST_F(ScanResultEvent, AScriptReadsAndChangesTheRecordThroughTheRegisteredMembers) {
    PresetProperties(http, {0, 1, 2, 4});
    std::vector<Value> seen;
    // The handler runs inside the raise below and captures by reference, so seen must live until
    // that call returns.
    events.HandleRaises([&](const EventManagementFake::RaisedEvent& event) {
        const Value& scanResult = *event.Parameter(u"ScanResult");
        for (const char16_t* member : {u"Action", u"Result", u"ResponseContent"}) {
            // Read before the writes that follow, so seen holds what the caller had prepared.
            seen.push_back(schema.ReadMember(scanResult, member).result);
        }
        // Numbers reach a script as doubles. The 1.0 written here has to arrive in the record as
        // the integer 1, and the 9.0 as 9.
        schema.WriteMember(scanResult, u"Action", Value::Double(1));
        schema.WriteMember(scanResult, u"Result", Value::Double(9));
        schema.WriteMember(scanResult, u"ResponseContent", Value::String(u"<p>script page</p>"));
        return EventManagementFake::Answer{1, 0};
    });
    ScanResultRecord record;
    record.Action = 0;
    record.Result = 3;
    record.ResponseContent.Assign(u"prepared");
    ASSERT_TRUE(RaiseHTTPScanResultEvent(u"s", connection, record));
    EXPECT_EQ(seen,
              (std::vector<Value>{Value::Double(0), Value::Double(3), Value::String(u"prepared")}));
    EXPECT_EQ(record.Action, 1);
    EXPECT_EQ(record.Result, 9);
    EXPECT_EQ(record.ResponseContent.View(), u"<p>script page</p>");
}

TEST_F(ScanResultEvent, AScriptThatLeavesTheRecordAloneChangesNothing) {
    PresetProperties(smtp, {0, 1, 2, 3});
    events.HandleRaises(
        [](const EventManagementFake::RaisedEvent&) { return EventManagementFake::Answer{}; });
    ScanResultRecord record;
    record.Action = 0;
    record.Result = 1;
    record.ResponseContent.Assign(u"Content was infected with EICAR");
    // The raise reports success although the handler gave a default answer; true means that the
    // event was raised, not that a script decided something.
    ASSERT_TRUE(RaiseSMTPScanResultEvent(u"s", connection, record));
    EXPECT_EQ(record.Action, 0);
    EXPECT_EQ(record.Result, 1);
    EXPECT_EQ(record.ResponseContent.View(), u"Content was infected with EICAR");
}

TEST_F(ScanResultEvent, TheEnabledAccessorNamesItsErrors) {
    struct Case {
        const char* what;
        // 0 reads, 1 writes, and 2 is neither.
        uint32_t access;
        std::u16string error;
    };
    const std::vector<Case> cases = {
        {"bad access type", 2, u"invalid access type for member Enabled of Quendal scan object"},
        {"read, no such session", 0, u"Object not found"},
        {"write, no such session", 1, u"Object not found"},
    };
    const Value newValue = Value::Bool(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Number 5 names no session in any of the cases. That access type 2 still gets its own
        // error shows that the type is checked before the session is looked up.
        const SchemaFake::MemberAccess answer =
            schema.AccessMember(ScanObjectValue(5), u"Enabled", c.access, &newValue);
        EXPECT_EQ(answer.status, 2u);
        EXPECT_EQ(answer.error, c.error);
    }
}

TEST_F(ScanResultEvent, TheEnabledAccessorTouchesNoValueThatIsNotAScanObject) {
    SchemaEvaluationRequest request;
    // Has the form of a scan object's value but the wrong tag, so the accessor must go by the tag
    // before it takes the word 5 for a session.
    request.arguments.Append(Value::Word(kPropertyTag, 5));
    EXPECT_EQ(SetScanEnabledCallback(&request), 2u);
    EXPECT_EQ(request.status, 2u);
    EXPECT_EQ(request.error.View(), u"Object not found");
}

TEST_F(ScanResultEvent, TheScanObjectAccessorsFindNothingForOtherValues) {
    struct Case {
        const char* what;
        uint32_t (*accessor)(SchemaEvaluationRequest*);
        uint32_t tag;
    };
    const std::vector<Case> cases = {
        {"HTTP, not a session object", GetHttpScanObjectCallback, kPropertyTag},
        {"HTTP, an SMTP session", GetHttpScanObjectCallback,
         schema.TypeIdOf(u"Halvorn.Class.SMTPSession")},
        {"POP3, an HTTP session", GetPop3ScanObjectCallback,
         schema.TypeIdOf(u"Halvorn.Class.HTTPSession")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SchemaEvaluationRequest request;
        request.arguments.Append(Value::Word(c.tag, 5));
        // The word is 5 in each case and only the tag varies: an accessor accepts its own
        // protocol's session class and refuses that of another.
        EXPECT_EQ(c.accessor(&request), 2u);
        EXPECT_EQ(request.error.View(), u"Object not found");
    }
    // Here the tag is right, and the call fails just because no context exists for session 5.
    SchemaEvaluationRequest read;
    read.arguments.Append(ScanObjectValue(5));
    EXPECT_EQ(SetScanEnabledCallback(&read), 2u) << "no context was registered";
}

TEST_F(ScanResultEvent, MailSessionsScanObjectsNameTheirNewContexts) {
    SchemaEvaluationRequest open;
    open.arguments.Append(Value::Word(schema.TypeIdOf(u"Halvorn.Class.SMTPSession"), 6));
    // Only the failure status 2 is ruled out; the checks on the result follow.
    EXPECT_NE(GetSmtpScanObjectCallback(&open), 2u);
    EXPECT_EQ(open.result.Tag(), schema.TypeIdOf(u"Quendal.Class.Quendal"));
    EXPECT_EQ(open.result.AsWord(), 6u);
    ScanPlugin& plugin = ScanPlugin::Instance();
    // The accessor hands out a value and no context, so the test opens session 6 itself to get the
    // context it releases.
    plugin.ReleaseScanContext(
        plugin.OpenSmtpScanContext(open.arguments[0], ScanPlugin::ContextOpener::SessionStart));

    SchemaEvaluationRequest pop3;
    pop3.arguments.Append(Value::Word(schema.TypeIdOf(u"Halvorn.Class.POP3ProxySession"), 7));
    EXPECT_NE(GetPop3ScanObjectCallback(&pop3), 2u);
    EXPECT_EQ(pop3.result.AsWord(), 7u);
    plugin.ReleaseScanContext(
        plugin.OpenPop3ScanContext(pop3.arguments[0], ScanPlugin::ContextOpener::SessionStart));
}

TEST_F(ScanResultEvent, TheScanObjectNamesItsSessionUnderItsClass) {
    const Value object = ScanObjectValue(0x1234);
    EXPECT_EQ(object.Tag(), schema.TypeIdOf(u"Quendal.Class.Quendal"));
    EXPECT_EQ(object.AsWord(), 0x1234u);
    EXPECT_EQ(object.ClassSlot(), schema.ClassOf(object.Tag()));
    EXPECT_EQ(object.Name().View(), u"Quendal");
}

}  // namespace
}  // namespace qnd::test
