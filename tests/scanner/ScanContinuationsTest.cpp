/*
 * Stores continuations under numeric tickets and checks that each can be claimed once, by its
 * ticket or together with the others of its context. Add returns the ticket, Take removes a single
 * entry, and TakeAllOf removes what is left for one context. The store is static and shared, so
 * the tests empty what they add. The second test has threads adding and taking at the same time.
 */
#include "scanner/ScanContinuations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "tests/scanner/FreshPlugin.h"

namespace qnd::test {
namespace {

// Ignores engine events, since these tests need a context only as the owner of entries.
class QuietContext final : public ScanContext {
  public:
    QuietContext(ScanPlugin& plugin, uint32_t key) : ScanContext(plugin, key, u"Test") {}
    void OnEngineEvent(ScanJob&, uint32_t, const EngineEventParameters&) override {}
};

// Shares the context, so the entry holds a reference of its own. The transfer number lets a test
// recognise the entry later.
ScanContinuation ContinuationOf(ScanContext& context, uint64_t transfer) {
    return {ScanContextRef::Share(context), transfer, 0, {}};
}

TEST(ScanContinuations, ATicketIsTakenOnceAndAContextsEntriesOnlyByIt) {
    FreshPlugin plugin;
    const ScanContextRef first = ScanContextRef::Adopt(new QuietContext(plugin, 1));
    const ScanContextRef second = ScanContextRef::Adopt(new QuietContext(plugin, 2));
    const uint32_t a = ScanContinuations::Add(ContinuationOf(*first.Get(), 10));
    const uint32_t b = ScanContinuations::Add(ContinuationOf(*first.Get(), 11));
    const uint32_t c = ScanContinuations::Add(ContinuationOf(*second.Get(), 20));
    EXPECT_EQ(std::set<uint32_t>({a, b, c}).size(), 3u);
    // No ticket may be 0.
    EXPECT_EQ(std::set<uint32_t>({a, b, c}).count(0), 0u);

    const auto taken = ScanContinuations::Take(a);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->Transfer, 10u);
    EXPECT_FALSE(ScanContinuations::Take(a).has_value());

    // Ticket a is already gone, so only the entry with transfer 11 comes back; the second
    // context's entry must remain.
    const std::vector<ScanContinuation> ofFirst = ScanContinuations::TakeAllOf(*first.Get());
    ASSERT_EQ(ofFirst.size(), 1u);
    EXPECT_EQ(ofFirst[0].Transfer, 11u);
    EXPECT_FALSE(ScanContinuations::Take(b).has_value());
    const auto ofSecond = ScanContinuations::Take(c);
    ASSERT_TRUE(ofSecond.has_value());
    EXPECT_EQ(ofSecond->Context.Get(), second.Get());
}

// Connection threads add and engine threads take at once: every ticket comes back once.
TEST(ScanContinuations, TicketsAddedAndTakenOnManyThreadsComeBackOnce) {
    FreshPlugin plugin;
    const ScanContextRef context = ScanContextRef::Adopt(new QuietContext(plugin, 3));
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::atomic<int> takenOnce{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                const uint32_t ticket = ScanContinuations::Add(ContinuationOf(*context.Get(), i));
                // The second Take must fail even while other threads are adding, which would show
                // a ticket given out again too soon.
                if (ScanContinuations::Take(ticket).has_value() &&
                    !ScanContinuations::Take(ticket).has_value()) {
                    ++takenOnce;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(takenOnce.load(), kThreads * kEach);
    EXPECT_TRUE(ScanContinuations::TakeAllOf(*context.Get()).empty());
}

}  // namespace
}  // namespace qnd::test
