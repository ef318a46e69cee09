#include "outside/host/RecordedList.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace qnd {
namespace {

// Adds from several threads at once come back whole, each thread's in its own order.
TEST(RecordedListTest, AddsFromManyThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kAdds = 2000;
    RecordedList<std::pair<int, int>> list;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&list, thread] {
            for (int add = 0; add < kAdds; ++add) {
                list.Add({thread, add});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<int> next(kThreads, 0);
    const auto items = list.All();
    ASSERT_EQ(items.size(), size_t{kThreads * kAdds});
    for (const auto& [thread, add] : items) {
        EXPECT_EQ(add, next[thread]++);
    }
}

// Adds one after the other come back in that order, whichever thread made them, and a second
// list on the same thread keeps its own.
TEST(RecordedListTest, AddsOrderedAcrossThreadsStayInThatOrder) {
    RecordedList<int> list;
    RecordedList<int> other;
    list.Add(1);
    std::thread([&] {
        list.Add(2);
        other.Add(20);
    }).join();
    list.Add(3);
    other.Add(30);
    EXPECT_EQ(list.All(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other.All(), (std::vector<int>{20, 30}));
}

}  // namespace
}  // namespace qnd
