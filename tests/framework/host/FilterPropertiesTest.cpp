/*
 * Exercises the typed property calls of the HTTP, SMTP, POP3 and queue hosts against fakes that
 * record what reaches them. Each test starts with all four tables bound, calls the static
 * forwarders, then compares the recorded writes, registrations or log entries, or reads back
 * properties preset in a fake. The bindings belong to the static host classes rather than to the
 * fixture object, so a test that rebinds one changes what later forwarder calls see.
 */
#include "framework/host/FilterProperties.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/host/HTTPFilterHost.h"
#include "framework/host/POP3FilterHost.h"
#include "framework/host/SMTPFilterHost.h"
#include "framework/host/SMTPQueueHost.h"
#include "outside/host/FakeHost.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"

namespace qnd {
namespace {

class FilterProperties : public ::testing::Test {
  protected:
    // Runs after the fakes are constructed and before each test body. Binding anew every time
    // matters because ReadsOfAMissingEntryGiveNothing replaces the HTTP table with an empty one.
    void SetUp() override {
        HTTPFilterHost::Bind(OfferedInterfaceRecord::For(http).Data());
        SMTPFilterHost::Bind(OfferedInterfaceRecord::For(smtp).Data());
        POP3FilterHost::Bind(OfferedInterfaceRecord::For(pop3).Data());
        SMTPQueueHost::Bind(OfferedInterfaceRecord::For(queue).Data());
    }

    FakeHost host;
    HTTPFilterHostFake http;
    SMTPFilterHostFake smtp;
    POP3FilterHostFake pop3;
    SMTPQueueHostFake queue;
    // Used purely as a key that calls and presets must share; the tests never dereference it.
    FilterConnection connection = reinterpret_cast<FilterConnection>(0x10);
};

TEST_F(FilterProperties, WritesCountCharactersForHttpAndPop3AndBytesForSmtp) {
    const std::u16string text(30, u'r');
    EXPECT_EQ(SMTPFilterHost::WriteText(connection, FilterProperty::kReplyText, nullptr, text), 0);
    EXPECT_EQ(SMTPFilterHost::WriteNumber(connection, FilterProperty::kRejectCode, nullptr, 550),
              0);
    EXPECT_EQ(POP3FilterHost::WriteText(connection, FilterProperty::kPop3Response, text), 0);
    EXPECT_TRUE(
        HTTPFilterHost::WriteText(connection, FilterProperty::kRequestHeader, u"Range", text));

    const auto smtpWrites = smtp.Writes();
    ASSERT_EQ(smtpWrites.size(), 2u);
    // SMTP lengths are in bytes: 30 UTF-16 characters at two bytes each give 60.
    EXPECT_EQ(smtpWrites[0].length, 60u);
    EXPECT_EQ(smtpWrites[0].data.size(), 60u);
    EXPECT_EQ(smtpWrites[1].id, 400u);
    EXPECT_EQ(smtpWrites[1].length, 4u);
    // 550 is 0x0226, so its four bytes, lowest first, are 26 02 00 00.
    EXPECT_EQ(smtpWrites[1].data, (std::vector<unsigned char>{0x26, 0x02, 0, 0}));
    ASSERT_EQ(pop3.Writes().size(), 1u);
    EXPECT_EQ(pop3.Writes()[0].length, 30u);
    // The POP3 write takes no name argument, and the record shows it as an empty name.
    EXPECT_EQ(pop3.Writes()[0].name, u"");
    ASSERT_EQ(http.Writes().size(), 1u);
    // HTTP passes the character count, 30, although the recorded data still holds 60 bytes.
    EXPECT_EQ(http.Writes()[0].length, 30u);
    EXPECT_EQ(http.Writes()[0].data.size(), 60u);  // without a terminator
    EXPECT_EQ(http.Writes()[0].name, u"Range");
}

TEST_F(FilterProperties, ReadsGiveTheValueOnlyWhenTheHostHasIt) {
    http.PresetProperty(connection, FilterProperty::kResponseHeader, u"Content-Type",
                        Value::String(u"text/html"));
    // Zero is a real value here: the read must return Double(0), not nullopt.
    smtp.PresetProperty(connection, FilterProperty::kSmtpReplyState, u"", Value::Double(0));
    // The lower-case name finds the property preset as Content-Type, so the lookup ignores case.
    EXPECT_EQ(
        HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeader, u"content-type"),
        u"text/html");
    EXPECT_EQ(
        HTTPFilterHost::ReadText(connection, FilterProperty::kResponseHeader, u"Content-Length"),
        std::nullopt);
    EXPECT_EQ(SMTPFilterHost::ReadProperty(connection, FilterProperty::kSmtpReplyState),
              Value::Double(0));
    EXPECT_EQ(POP3FilterHost::ReadProperty(connection, FilterProperty::kPop3Command), std::nullopt);
}

TEST_F(FilterProperties, ReadsOfAMissingEntryGiveNothing) {
    HTTPFilterHost::Bind(
        OfferedInterfaceRecord(u"HTTPFilterHostInterface", std::vector<uintptr_t>(16)).Data());
    // The property does exist in the fake, so the nullopt below can come only from the sixteen
    // zero entries bound above.
    http.PresetProperty(connection, FilterProperty::kUrl, u"", Value::String(u"http://a/"));
    EXPECT_EQ(HTTPFilterHost::ReadText(connection, FilterProperty::kUrl), std::nullopt);
}

TEST_F(FilterProperties, QueuedMessageWithoutTheMarkFailsItsRead) {
    void* const item = reinterpret_cast<void*>(0x20);
    Value value;
    // A nonzero status reports that the property is absent; the same read succeeds once it is
    // preset below.
    EXPECT_NE(SMTPQueueHost::GetProperty(item, FilterProperty::kMessageProperty,
                                         u"QuendalAvScanned", &value),
              0);
    queue.PresetProperty(item, FilterProperty::kMessageProperty, u"QuendalAvScanned",
                         Value::String(u"true"));
    EXPECT_EQ(SMTPQueueHost::ReadText(item, FilterProperty::kMessageProperty, u"QuendalAvScanned"),
              u"true");
}

TEST_F(FilterProperties, RegistrationsKeepTheirDescriptors) {
    HTTPFilterDescriptor descriptor{};
    HTTPFilterHost::RegisterFilter(200, u"Quendal AntiVirus for Halvorn",
                                   u"Provides AV scanning for HTTP traffic", &descriptor);
    const auto registrations = http.Registrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].priority, 200);
    EXPECT_EQ(registrations[0].description, u"Provides AV scanning for HTTP traffic");
    // Compares addresses: the host gets the caller's own descriptor pointer, not a copy.
    EXPECT_EQ(registrations[0].descriptor, &descriptor);
    EXPECT_EQ(host.Log().Count("HTTPFilterHost::Register"), 1u);
}

TEST_F(FilterProperties, OtherEntriesAreRecorded) {
    // Success values differ by entry: RejectMessage gives 1, RequestCallback gives 0.
    EXPECT_EQ(SMTPFilterHost::RejectMessage(connection), 1);
    EXPECT_TRUE(HTTPFilterHost::SendResponse(connection, 403, nullptr, 0));
    EXPECT_EQ(POP3FilterHost::RequestCallback(connection, nullptr, nullptr), 0);
    EXPECT_EQ(host.Log().Count("SMTPFilterHost::RejectMessage"), 1u);
    // Index 1 is the second call logged, so SendResponse has to stay directly after RejectMessage.
    // The status 403 is logged as text.
    EXPECT_EQ(host.Log().Calls().at(1).texts, std::vector<std::u16string>{u"403"});
    EXPECT_EQ(host.Log().Count("POP3FilterHost::RequestCallback"), 1u);
}

}  // namespace
}  // namespace qnd
