/*
 * Checks what the plugin declares to the host for scripts: a provider with its classes and members
 * as soon as the schema is offered, and the script events at start. The tests offer fakes through
 * the host of the base fixture and then compare the fakes' records with tables of expected
 * entries. Registration is tested with the schema alone, while the event tests need the schema,
 * event management and enumeration offered, with the event sources set, before the host starts. An
 * event source that is missing costs its own server the events and leaves the other server's in
 * place.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "outside/host/EventEnumerationFake.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/SchemaFake.h"
#include "platform/TextConversion.h"
#include "tests/scanner/EngineHostTest.h"

namespace qnd::test {
namespace {

// The classes and sources all have different values, so an event declared on the wrong one shows
// in the comparison.
constexpr uint32_t kWebProxyClass = 0x31;
constexpr uint32_t kSmtpServerClass = 0x32;
constexpr EventSourceHandle kWebProxySource = 0x5100;
constexpr EventSourceHandle kSmtpServerSource = 0x5200;

// The text object at the start of the scan result record, then its two 32-bit numbers.
constexpr int32_t kTextObjectBytes = 12 + sizeof(void*);

class ScriptClasses : public EngineHostTest {
  protected:
    uint32_t TypeOf(const std::u16string& className) const { return schema.TypeIdOf(className); }

    // Every member added, as "class.member".
    std::vector<std::u16string> MemberNames() const {
        std::vector<std::u16string> names;
        for (const SchemaFake::MemberRecord& member : schema.Members()) {
            // A member record holds its class as a handle, which RecordOf turns back into the
            // name. Members added to the host's own session classes therefore appear under those
            // classes.
            names.push_back(SchemaFake::RecordOf(member.cls).name + u"." + member.name);
        }
        return names;
    }

    // The reference points into members_, which the next call overwrites, so use it before asking
    // for another member. An unknown name throws and so fails the test, as there is no record to
    // refer to.
    const SchemaFake::MemberRecord& Member(const std::u16string& className,
                                           const std::u16string& name) {
        members_ = schema.Members();
        for (const SchemaFake::MemberRecord& member : members_) {
            if (SchemaFake::RecordOf(member.cls).name == className && member.name == name) {
                return member;
            }
        }
        throw std::logic_error("no such member");
    }

    // Both classes are made known in either case, and the flags decide only about their event
    // sources. The tests thus cover a server that exists but has no source. All of this must be
    // set before Start, which is when the events are declared.
    void StartWithEventSources(bool webProxy, bool smtpServer) {
        enumeration.SetClass(u"CWWWService", kWebProxyClass);
        enumeration.SetClass(u"HVSMTPServer", kSmtpServerClass);
        if (webProxy) {
            enumeration.SetEventSource(kWebProxyClass, kWebProxySource);
        }
        if (smtpServer) {
            enumeration.SetEventSource(kSmtpServerClass, kSmtpServerSource);
        }
        // The three tables are offered before the start, so that the plugin finds schema, events
        // and enumeration together.
        host.Offer(schema);
        host.Offer(events);
        host.Offer(enumeration);
        host.Start();
    }

    SchemaFake schema;
    EventManagementFake events;
    EventEnumerationFake enumeration;

  private:
    std::vector<SchemaFake::MemberRecord> members_;
};

TEST_F(ScriptClasses, OfferingTheSchemaRegistersTheProviderItsClassesAndMembers) {
    // There is no Start here: the offer alone must bring about the registration.
    host.Offer(schema);
    EXPECT_EQ(schema.Providers(), std::vector<std::u16string>{u"Quendal AV for Halvorn"});
    for (const char16_t* name : {u"Quendal.Class.Quendal", u"Quendal.Class.ScanResult"}) {
        const SchemaFake::ClassRecord* const cls = schema.FindClass(name);
        // Stops the test before the null pointer would be read below.
        ASSERT_NE(cls, nullptr) << WideToUtf8(name);
        EXPECT_NE(cls->provider, nullptr);
        EXPECT_EQ(cls->baseType, 0x80000000u);
    }
    // Compared as a sequence, so the order of registration counts as well as the names.
    const std::vector<std::u16string> expected = {
        u"Quendal.Class.Quendal.Enabled",     u"Halvorn.Class.HTTPSession.Quendal",
        u"Halvorn.Class.SMTPSession.Quendal", u"Halvorn.Class.POP3ProxySession.Quendal",
        u"Quendal.Class.ScanResult.Action",   u"Quendal.Class.ScanResult.ResponseContent",
        u"Quendal.Class.ScanResult.Result",
    };
    EXPECT_EQ(MemberNames(), expected);
}

TEST_F(ScriptClasses, MembersHaveTheirTypesAndAreReachedByAccessorOrAtTheRecordsOffsets) {
    host.Offer(schema);
    struct Expected {
        std::u16string cls;
        std::u16string member;
        uint32_t type;
        bool accessor;
        int32_t offset;
    };
    // Looked up after the offer, because the class gets its type id when it is registered.
    const uint32_t scanObject = TypeOf(u"Quendal.Class.Quendal");
    // A member has either an accessor and offset -1, or no accessor and a real offset into the
    // record. With 8-byte pointers the text object takes 12 + 8 = 20 bytes, which puts
    // ResponseContent at 0, Action at 20 and Result at 24. A change to the layout of the record
    // moves these offsets and has to be matched in the registration.
    const std::vector<Expected> table = {
        {u"Quendal.Class.Quendal", u"Enabled", 0x80000001, true, -1},
        {u"Halvorn.Class.HTTPSession", u"Quendal", scanObject, true, -1},
        {u"Halvorn.Class.SMTPSession", u"Quendal", scanObject, true, -1},
        {u"Halvorn.Class.POP3ProxySession", u"Quendal", scanObject, true, -1},
        {u"Quendal.Class.ScanResult", u"Action", 0x40000004, false, kTextObjectBytes},
        {u"Quendal.Class.ScanResult", u"ResponseContent", 0x4000000C, false, 0},
        {u"Quendal.Class.ScanResult", u"Result", 0x40000004, false, kTextObjectBytes + 4},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(WideToUtf8(row.cls + u"." + row.member));
        const SchemaFake::MemberRecord& member = Member(row.cls, row.member);
        EXPECT_EQ(member.access, 1u);
        EXPECT_EQ(member.memberType, row.type);
        EXPECT_EQ(member.accessor != nullptr, row.accessor);
        EXPECT_EQ(member.fieldOffset, row.offset);
        EXPECT_EQ(member.defaultText, u"");
        // Members placed on the host's session classes, too, belong to the plugin's provider.
        EXPECT_EQ(member.provider, schema.FindClass(u"Quendal.Class.Quendal")->provider);
    }
}

TEST_F(ScriptClasses, StartDeclaresTheEventsOnTheWebProxyAndTheSmtpServer) {
    StartWithEventSources(true, true);
    const std::vector<EventManagementFake::Event> declared = events.Events();
    // Guards declared[i] below, which is indexed by the rows of a table with three entries.
    ASSERT_EQ(declared.size(), 3u);
    struct Expected {
        EventSourceHandle source;
        std::u16string name;
        uint32_t display;
        uint32_t description;
        uint32_t flags;
        std::vector<std::pair<std::u16string, std::u16string>> parameters;  // name, class
        std::vector<std::u16string> outcomes;
    };
    // Rows stand in the order of declaration: both web proxy events, then the one of the SMTP
    // server. QueryScan has no ScanResult parameter and no outcomes, unlike the two AVScanResult
    // events.
    const std::vector<Expected> table = {
        {kWebProxySource,
         u"AVScanResult",
         7,
         8,
         0,
         {{u"User", u"Halvorn.Class.UDBUser"},
          {u"Session", u"Halvorn.Class.HTTPSession"},
          {u"Request", u"Halvorn.Class.HTTPRequestMessage"},
          {u"Response", u"Halvorn.Class.HTTPResponseMessage"},
          {u"ScanResult", u"Quendal.Class.ScanResult"}},
         {u"Disconnect", u"Auth", u"Reject", u"Divert"}},
        {kWebProxySource,
         u"QueryScan",
         21,
         22,
         4,
         {{u"User", u"Halvorn.Class.UDBUser"},
          {u"Session", u"Halvorn.Class.HTTPSession"},
          {u"Request", u"Halvorn.Class.HTTPRequestMessage"}},
         {}},
        {kSmtpServerSource,
         u"AVScanResult",
         7,
         8,
         0,
         {{u"User", u"Halvorn.Class.UDBUser"},
          {u"Session", u"Halvorn.Class.SMTPSession"},
          {u"Envelope", u"Halvorn.Class.SMTPEnvelope"},
          {u"Message", u"Halvorn.Class.SMTPMessage"},
          {u"ScanResult", u"Quendal.Class.ScanResult"}},
         {u"Reject"}},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        const EventManagementFake::Event& event = declared[i];
        EXPECT_EQ(event.source, table[i].source);
        EXPECT_EQ(event.name, table[i].name);
        EXPECT_EQ(event.displayNameResource, table[i].display);
        EXPECT_EQ(event.descriptionResource, table[i].description);
        EXPECT_EQ(event.flags, table[i].flags);
        std::vector<std::pair<std::u16string, uint32_t>> parameters;
        for (const EventManagementFake::Parameter& parameter : events.Parameters()) {
            // The fake keeps the parameters of all events in one list. They are matched by handle,
            // because the name AVScanResult occurs on both sources and could not tell the two
            // apart.
            if (parameter.event == event.handle) {
                parameters.emplace_back(parameter.name, parameter.typeId);
            }
        }
        std::vector<std::pair<std::u16string, uint32_t>> expected;
        for (const auto& [name, cls] : table[i].parameters) {
            // 0x80000000 is the bare base type. If the lookup gave that for a class, equal ids
            // below would no longer prove that the parameter has the right class.
            ASSERT_NE(TypeOf(cls), 0x80000000u);
            expected.emplace_back(name, TypeOf(cls));
        }
        EXPECT_EQ(parameters, expected);
        std::vector<std::u16string> outcomes;
        for (const EventManagementFake::Outcome& outcome : events.Outcomes()) {
            if (outcome.event == event.handle) {
                outcomes.push_back(outcome.name);
            }
        }
        EXPECT_EQ(outcomes, table[i].outcomes);
    }
}

// Gives one source per event in the order of declaration, so a source with two events appears
// twice.
std::vector<EventSourceHandle> DeclaredSources(const EventManagementFake& events) {
    std::vector<EventSourceHandle> sources;
    for (const EventManagementFake::Event& event : events.Events()) {
        sources.push_back(event.source);
    }
    return sources;
}

TEST_F(ScriptClasses, AWebProxyWithoutEventSourceGetsNoEventsAndTheSmtpServerStillDoes) {
    StartWithEventSources(false, true);
    EXPECT_EQ(DeclaredSources(events), std::vector<EventSourceHandle>{kSmtpServerSource});
}

TEST_F(ScriptClasses, AnSmtpServerWithoutEventSourceGetsNoEventsAndTheWebProxyStillDoes) {
    StartWithEventSources(true, false);
    // The web proxy appears twice, once for AVScanResult and once for QueryScan.
    EXPECT_EQ(DeclaredSources(events),
              (std::vector<EventSourceHandle>{kWebProxySource, kWebProxySource}));
}

}  // namespace
}  // namespace qnd::test
