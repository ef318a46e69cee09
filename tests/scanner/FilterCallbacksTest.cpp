/*
 * Checks that an exception thrown while a filter session starts does not leave StartFilterSession:
 * the caller gets a null session and the log gets one error line that names the protocol and
 * carries the exception's text.
 */
#include "scanner/FilterCallbacks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "outside/host/LoggingFake.h"
#include "scanner/mail/Pop3ScanContext.h"
#include "tests/scanner/FreshPlugin.h"

namespace qnd::test {
namespace {

TEST(FilterSessionStart, AnErrorIsLoggedWithItsTextAndGivesNoSession) {
    FakeHost host;
    LoggingFake logging;
    // Bound before the session start, so that the error line reaches this fake.
    BindFake(logging, Logging::Bind);
    const FilterSession session = StartFilterSession(
        u"POP3", u"text",
        []() -> std::optional<Value> { throw std::runtime_error("no session value"); },
        [](const Value&) -> Pop3ScanContext* { return nullptr; }, [](Pop3ScanContext&) {});
    EXPECT_EQ(session, nullptr);
    ASSERT_EQ(logging.Lines().size(), 1u);
    EXPECT_EQ(logging.Lines()[0].level, kLogError);
    EXPECT_EQ(logging.Lines()[0].message, u"Exception in the POP3 session start: no session value");
}

}  // namespace
}  // namespace qnd::test
