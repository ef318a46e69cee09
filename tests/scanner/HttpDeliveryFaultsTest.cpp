// What a client receives when the host fails the filter somewhere in a scanned transfer: the
// whole body, or an aborted connection after a part that has no gap. Either way the transfer
// leaves no spool file and no context behind, and every host call for the connection except the
// continuation request comes from the connection's thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/scanner/HttpProxyTest.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 4096;
constexpr uint64_t kDripfeedStep = 20;
constexpr int kMaxClockSteps = 3000;
// Larger bodies start to flow to the client before their end.
constexpr size_t kLargestHeldBody = 204800;

enum class Step {
    EarlyFlow,             // a piece sent while a large body arrives
    Dripfeed,              // a piece sent to keep the client while a file scan runs
    Release,               // a piece sent after a clean result
    Head,                  // the response head
    BlockPageHeaders,      // the header block of the block page
    RefusedResult,         // the host will not bring the scan result back to the connection
    SpoolWrite,            // the body cannot be spooled
    RaisedInResponseData,  // the response-data step raises
};
enum class Which { First, Middle, Last };

struct FaultCase {
    const char* name;
    Step step;
    Which which = Which::First;
};

bool IsSend(const FilterHostCall& call) {
    return call.entry == FilterHostEntry::kSendResponse || call.entry == FilterHostEntry::kSendData;
}

template <typename T>
const T& Pick(const std::vector<T>& items, Which which) {
    switch (which) {
        case Which::First:
            return items.front();
        case Which::Middle:
            return items[items.size() / 2];
        case Which::Last:
            break;
    }
    return items.back();
}

class DeliveryFaults : public HttpFilterTest,
                       public ::testing::WithParamInterface<std::tuple<FaultCase, size_t>> {
  protected:
    void SetUp() override {
        HttpFilterTest::SetUp();
        setenv("TMPDIR", spool_.c_str(), 1);
    }

    void TearDown() override {
        HttpFilterTest::TearDown();
        unsetenv("TMPDIR");
    }

    const FaultCase& Case() const { return std::get<0>(GetParam()); }
    size_t Size() const { return std::get<1>(GetParam()); }
    bool Large() const { return Size() > kLargestHeldBody; }

    std::string Body() const {
        const std::string marker = Case().step == Step::Dripfeed ? "QND-STANDIN-DELAY:60000;" : "";
        std::string body = marker + CleanBytes(Size() - marker.size());
        if (Case().step == Step::BlockPageHeaders) {
            body.replace(body.size() - 100, EicarTestString().size(), EicarTestString());
        }
        return body;
    }

    // Runs the clock for the dripfeed until the condition holds; false when it never did.
    template <typename Condition>
    bool FeedUntil(Condition condition) {
        for (int step = 0; step < kMaxClockSteps && !condition(); ++step) {
            driver->Advance(kDripfeedStep);
            WaitUntil([&] { return condition() || driver->Clock().PendingTimers() != 0; });
        }
        return condition();
    }

    // The filter's sends of an unfailed run of the same body, in order.
    std::vector<FilterHostCall> ProbeSends() {
        const auto id = driver->Open(Response(Body(), kChunk));
        if (Case().step == Step::Dripfeed) {
            EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 1; }));
            // The dripfeed ends by itself when less than ten bytes are left.
            FeedUntil([&] { return driver->WaitIdle(id) && driver->Clock().PendingTimers() == 0; });
            driver->Disconnect(id);
        }
        EXPECT_TRUE(driver->WaitClosed(id));
        EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
        std::vector<FilterHostCall> sends;
        for (const FilterHostCall& call : driver->Connection(id).Calls()) {
            if (IsSend(call)) {
                sends.push_back(call);
            }
        }
        return sends;
    }

    // The fault for the chosen piece of the step, by its place among the probe's sends: the
    // early flow's come from the response-data steps (after the head), the others from the
    // continuations.
    std::optional<FilterHostFault> PieceFault(const std::vector<FilterHostCall>& sends) {
        std::vector<size_t> candidates;
        for (size_t at = 0; at < sends.size(); ++at) {
            const bool early = !sends[at].inContinuation;
            const bool piece = sends[at].entry == FilterHostEntry::kSendData;
            if (Case().step == Step::EarlyFlow ? early && piece : !early) {
                candidates.push_back(at);
            }
        }
        if (candidates.empty()) {
            return std::nullopt;
        }
        const size_t chosen = Pick(candidates, Case().which);
        const FilterHostEntry entry = sends[chosen].entry;
        const size_t call =
            std::count_if(sends.begin(), sends.begin() + chosen + 1,
                          [entry](const FilterHostCall& send) { return send.entry == entry; });
        return FilterHostFault{entry, call};
    }

    // The connection as the case plays it; nothing when the step does not occur at this size.
    std::optional<HttpConnectionScript> Script() {
        HttpConnectionScript script;
        script.exchanges.push_back(Response(Body(), kChunk));
        const size_t chunks = script.exchanges[0].responseBody.size();
        switch (Case().step) {
            case Step::EarlyFlow:
            case Step::Dripfeed:
            case Step::Release: {
                const auto fault = PieceFault(ProbeSends());
                if (!fault) {
                    return std::nullopt;
                }
                script.faults.push_back(*fault);
                break;
            }
            case Step::Head:
                script.faults.push_back({FilterHostEntry::kSendResponse, 1});
                break;
            case Step::BlockPageHeaders:
                script.faults.push_back(
                    {FilterHostEntry::kSetProperty, 1, FilterProperty::kResponseHeaderBlock});
                break;
            case Step::RefusedResult:
                script.faults.push_back(
                    {FilterHostEntry::kRequestCallback, 1, FilterHostFault::kAnyProperty, true});
                break;
            case Step::SpoolWrite:
                setenv("TMPDIR", (spool_ / "missing").c_str(), 1);
                break;
            case Step::RaisedInResponseData: {
                const std::vector<size_t> passes = {1, chunks / 2, chunks + 1};
                const std::string point =
                    "http-response-data:" + std::to_string(Pick(passes, Case().which));
                setenv("QND_FAULT_POINT", point.c_str(), 1);
                break;
            }
        }
        return script;
    }

    bool SpoolFilesLeft() const {
        for (const auto& entry : fs::directory_iterator(spool_)) {
            if (entry.path().filename().string().starts_with("hvf")) {
                return true;
            }
        }
        return false;
    }

    ScratchFolder spoolFolder_;
    const fs::path spool_ = spoolFolder_.Path();
};

TEST_P(DeliveryFaults, TheClientGetsTheWholeBodyOrAnAbortAfterAPartWithoutAGap) {
    StartProxy();
    const std::optional<HttpConnectionScript> script = Script();
    ASSERT_TRUE(script) << "no such step at this size";
    const std::string body = Body();
    const auto id = driver->Open(*script);
    HttpConnection& connection = driver->Connection(id);
    const auto failedCall = [&] {
        const auto calls = connection.Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [](const FilterHostCall& call) { return call.failed; });
    };
    if (Case().step == Step::Dripfeed) {
        EXPECT_TRUE(FeedUntil([&] { return connection.Closed(); }));
    }
    if (Case().step == Step::RefusedResult) {
        // The connection learns of the refusal at its next callback: the client's leaving.
        ASSERT_TRUE(WaitUntil(failedCall));
        ASSERT_TRUE(WaitUntil([&] { return ScansInFlight() == 0; }));
        driver->Disconnect(id);
    }
    ASSERT_TRUE(driver->WaitClosed(id));
    const HttpTranscript& transcript = connection.Transcript();
    const std::string received = transcript.Body();
    const auto events = transcript.Events();
    ASSERT_FALSE(events.empty());
    const bool whole = received == body && EndedOnce(transcript);
    const bool abortedWithoutGap = events.back().kind == Kind::kAbort &&
                                   transcript.Count(Kind::kEnd) == 0 &&
                                   body.compare(0, received.size(), received) == 0;
    EXPECT_TRUE(whole || abortedWithoutGap) << transcript.Describe();
    if (!script->faults.empty() && failedCall()) {
        EXPECT_TRUE(abortedWithoutGap) << transcript.Describe();
    }
    if (Case().step != Step::BlockPageHeaders || !Large()) {
        EXPECT_TRUE(script->faults.empty() || failedCall()) << "the planned call never came";
        EXPECT_TRUE(abortedWithoutGap) << transcript.Describe();
    }
    for (const FilterHostCall& call : connection.Calls()) {
        if (call.entry != FilterHostEntry::kRequestCallback) {
            EXPECT_TRUE(call.onConnectionThread) << static_cast<int>(call.entry);
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return ScansInFlight() == 0 && !SpoolFilesLeft(); }));
}

constexpr FaultCase kFaultCases[] = {
    {"EarlyFlowFirst", Step::EarlyFlow, Which::First},
    {"EarlyFlowMiddle", Step::EarlyFlow, Which::Middle},
    {"EarlyFlowLast", Step::EarlyFlow, Which::Last},
    {"DripfeedFirst", Step::Dripfeed, Which::First},
    {"DripfeedMiddle", Step::Dripfeed, Which::Middle},
    {"DripfeedLast", Step::Dripfeed, Which::Last},
    {"ReleaseFirst", Step::Release, Which::First},
    {"ReleaseMiddle", Step::Release, Which::Middle},
    {"ReleaseLast", Step::Release, Which::Last},
    {"Head", Step::Head},
    {"BlockPageHeaders", Step::BlockPageHeaders},
    {"RefusedResult", Step::RefusedResult},
    {"SpoolWrite", Step::SpoolWrite},
    {"RaisedInFirstData", Step::RaisedInResponseData, Which::First},
    {"RaisedInMiddleData", Step::RaisedInResponseData, Which::Middle},
    {"RaisedAtEndOfBody", Step::RaisedInResponseData, Which::Last},
};

// Every case at both sizes, but the early flow only where the body is large enough to flow.
std::vector<std::tuple<FaultCase, size_t>> FaultPointsAtSizes() {
    std::vector<std::tuple<FaultCase, size_t>> points;
    for (const FaultCase& faultCase : kFaultCases) {
        for (const size_t size : {size_t{100000}, size_t{600000}}) {
            if (faultCase.step != Step::EarlyFlow || size > kLargestHeldBody) {
                points.emplace_back(faultCase, size);
            }
        }
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(FaultPoints, DeliveryFaults, ::testing::ValuesIn(FaultPointsAtSizes()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace qnd::test
