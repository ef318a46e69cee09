/*
 * Checks which sets of offered interfaces make the engine host report ready, and when a
 * notification of type 8 raises the start-failure message. A readiness case offers the required
 * interfaces minus some, then its own additions, and reads Ready() before and after. The other
 * tests offer a few records, two of them with an altered size field, and look at Ready() or at the
 * calls the host logged.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "outside/host/NotificationFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {
namespace {

struct ReadyCase {
    const char* label;
    // Compared exactly with the names in kRequiredInterfaces, so a misspelt one leaves nothing
    // out.
    std::set<std::u16string> left_out;  // required interfaces not offered
    std::vector<std::pair<std::u16string, size_t>> filters;
    uint32_t ready;
};

// gtest finds this by the parameter's namespace and prints the label on a failure instead of the
// struct's bytes.
void PrintTo(const ReadyCase& c, std::ostream* out) {
    *out << c.label;
}

class ReadyTest : public EngineHostTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyTest, ReadyOnlyWithEveryRequiredInterfaceAndAFilterGroup) {
    const ReadyCase& c = GetParam();
    EXPECT_EQ(host.Ready(), 0u);
    for (const auto& [name, entries] : kRequiredInterfaces) {
        if (!c.left_out.contains(name)) {
            host.OfferEmpty(name, entries);
        }
    }
    for (const auto& [name, entries] : c.filters) {
        host.OfferEmpty(name, entries);
    }
    EXPECT_EQ(host.Ready(), c.ready);
}

// One HTTP or POP3 filter is enough, while SMTP needs its filter and its queue together.
// LowerCaseNames and UpperCaseSchema leave out a required name and offer it respelt, so they are
// ready only if letter case is ignored; "Scheduler Interface", with a space added, stays unknown.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ReadyTest,
    ::testing::Values(
        ReadyCase{"NoFilter", {}, {}, 0},
        ReadyCase{"Http", {}, {{u"HTTPFilterHostInterface", 16}}, 1},
        ReadyCase{"Pop3", {}, {{u"POP3FilterHostInterface", 8}}, 1},
        ReadyCase{"SmtpWithoutQueue", {}, {{u"SMTPFilterHostInterface", 8}}, 0},
        ReadyCase{"QueueWithoutSmtp", {}, {{u"SMTPQueueHostInterface", 4}}, 0},
        ReadyCase{"SmtpAndQueue",
                  {},
                  {{u"SMTPFilterHostInterface", 8}, {u"SMTPQueueHostInterface", 4}},
                  1},
        ReadyCase{"LowerCaseNames",
                  {u"Logging Interface"},
                  {{u"logging interface", 53}, {u"httpfilterhostinterface", 16}},
                  1},
        ReadyCase{"UpperCaseSchema",
                  {u"SchemaInterface"},
                  {{u"SCHEMAINTERFACE", 77}, {u"HTTPFilterHostInterface", 16}},
                  1},
        ReadyCase{"WithoutUdb", {u"UDB Interface"}, {{u"HTTPFilterHostInterface", 16}}, 0},
        ReadyCase{"WithoutLogging", {u"Logging Interface"}, {{u"HTTPFilterHostInterface", 16}}, 0},
        ReadyCase{"OptionalOnesDoNotCount",
                  {u"PermissionsInterface"},
                  {{u"HTTPFilterHostInterface", 16},
                   {u"NotificationInterface", 6},
                   {u"Update Interface", 5}},
                  0},
        ReadyCase{"UnknownNameIgnored",
                  {u"SchedulerInterface"},
                  {{u"HTTPFilterHostInterface", 16}, {u"Scheduler Interface", 8}},
                  0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EngineHostTest, RecordSmallerThanItsHeadIsIgnored) {
    OfferRequired();
    OfferedInterfaceRecord http(u"HTTPFilterHostInterface", std::vector<uintptr_t>(16));
    // One byte short of the 1028 bytes that come before the first entry.
    http.SetSizeField(1027);
    host.Offer(http);
    EXPECT_EQ(host.Ready(), 0u);
}

// Type 8 raises the start-failure notification while the engine is not loaded.
class StartFailureTest : public EngineHostTest {
  protected:
    size_t RaisedAfterCheck() {
        host.Notify(8, nullptr);
        return host.Log().Count("Notification::Raise");
    }
    NotificationFake notification;
};

TEST_F(StartFailureTest, RaisedWhenTheHttpFilterHostIsBound) {
    // The required interfaces are not offered, so the engine stays unloaded and type 8 has a
    // failure to report.
    host.OfferEmpty(u"HTTPFilterHostInterface", 16);
    host.Offer(notification);
    // Has to stop the test on failure, because back() below needs a logged call.
    ASSERT_EQ(RaisedAfterCheck(), 1u);
    const auto call = host.Log().Calls().back();
    EXPECT_EQ(call.texts, (std::vector<std::u16string>{
                              u"Quendal AV start failure",
                              u"Quendal AntiVirus for Halvorn failed to initialise", u""}));
}

TEST_F(StartFailureTest, NotRaisedWithoutTheHttpFilterHost) {
    host.OfferEmpty(u"POP3FilterHostInterface", 8);
    host.Offer(notification);
    EXPECT_EQ(RaisedAfterCheck(), 0u);
}

TEST_F(StartFailureTest, NothingHappensWhileNotificationsAreUnbound) {
    host.OfferEmpty(u"HTTPFilterHostInterface", 16);
    EXPECT_EQ(RaisedAfterCheck(), 0u);
}

TEST_F(StartFailureTest, ShortSizeFieldLeavesTheRaiseEntryMissing) {
    host.OfferEmpty(u"HTTPFilterHostInterface", 16);
    auto record = OfferedInterfaceRecord::For(notification);
    // The record keeps its entries; the size field alone says that those after the first are not
    // there.
    record.SetSizeField(static_cast<uint32_t>(1028 + P));  // entry 0 only
    host.Offer(record);
    EXPECT_EQ(RaisedAfterCheck(), 0u);
}

}  // namespace
}  // namespace qnd::test
