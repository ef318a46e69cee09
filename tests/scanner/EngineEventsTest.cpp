#include <gtest/gtest.h>

#include <stdexcept>

#include "outside/host/LoggingFake.h"
#include "scanner/EngineEvents.h"
#include "tests/scanner/FreshPlugin.h"

namespace qnd::test {
namespace {

struct RouteCall {
    void* context = nullptr;
    uint32_t code = 0;
    EngineEventParameters parameters{};
    int calls = 0;
};
RouteCall routed;

uint32_t RecordingRoute(void* context, uint32_t code, const EngineEventParameters& parameters) {
    // The braces are evaluated before the assignment, so the count grows from its old value while
    // the other fields are replaced.
    routed = {context, code, parameters, routed.calls + 1};
    // Nonzero, so a route's own answer can be told from the handler's 0.
    return 77;
}

uint32_t ThrowingRoute(void*, uint32_t, const EngineEventParameters&) {
    throw std::runtime_error("context failed");
}

class EngineEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        routed = {};
        BindFake(logging, Logging::Bind);
    }

    FakeHost host;
    LoggingFake logging;
    FreshPlugin plugin;
    int context = 0;
};

TEST_F(EngineEvents, ScanEventsGoToTheirContextWithEveryParameter) {
    const EngineEventParameters parameters = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(HandleEngineEvent(plugin, 4, parameters, &context, RecordingRoute), 77u);
    EXPECT_EQ(routed.calls, 1);
    EXPECT_EQ(routed.context, &context);
    EXPECT_EQ(routed.code, 4u);
    EXPECT_EQ(routed.parameters, parameters);
}

TEST_F(EngineEvents, EventsWithoutContextOrAboveTheScanRangeAreNotRouted) {
    // Each loop breaks one condition only: codes in range without a context here, then 512 and
    // above with a valid one.
    for (const uint32_t code : {32u, 511u}) {
        EXPECT_EQ(HandleEngineEvent(plugin, code, {}, nullptr, RecordingRoute), 0u);
    }
    for (const uint32_t code : {512u, 600u}) {
        EXPECT_EQ(HandleEngineEvent(plugin, code, {}, &context, RecordingRoute), 0u);
    }
    EXPECT_EQ(routed.calls, 0);
    EXPECT_TRUE(logging.Lines().empty());
}

TEST_F(EngineEvents, ExceptionOfAContextIsLoggedAndAnswered0) {
    EXPECT_EQ(HandleEngineEvent(plugin, 32, {}, &context, ThrowingRoute), 0u);
    ASSERT_EQ(logging.Lines().size(), 1u);
    EXPECT_EQ(logging.Lines()[0].level, kLogError);
    EXPECT_EQ(logging.Lines()[0].message, u"Exception thrown in scan callback for event 32");
}

}  // namespace
}  // namespace qnd::test
