#include "outside/host/RecordedList.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace qnd {
namespace {

using ThreadAdds = RecordedList<std::pair<int, int>>;

// Threads that each add (their number, 0), (their number, 1), ... to the list.
std::vector<std::thread> StartAdding(ThreadAdds& list, int threads, int adds) {
    std::vector<std::thread> started;
    for (int thread = 0; thread < threads; ++thread) {
        started.emplace_back([&list, thread, adds] {
            for (int add = 0; add < adds; ++add) {
                list.Add({thread, add});
            }
        });
    }
    return started;
}

// Adds from several threads at once come back whole, each thread's in its own order.
TEST(RecordedListTest, AddsFromManyThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kAdds = 2000;
    ThreadAdds list;
    for (std::thread& thread : StartAdding(list, kThreads, kAdds)) {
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

// A thread that added before a clear adds to the list again after it, through its cached part.
TEST(RecordedListTest, ClearForgetsEveryThreadsItemsAndKeepsLaterAdds) {
    RecordedList<int> list;
    std::thread([&] { list.Add(1); }).join();
    list.Add(2);
    list.Clear();
    std::thread([&] { list.Add(3); }).join();
    list.Add(4);
    EXPECT_EQ(list.All(), (std::vector<int>{3, 4}));
}

// Clears while threads add: what stays of each thread's adds is its last ones, in order.
TEST(RecordedListTest, ClearsWhileThreadsAddLeaveEachThreadsLastAdds) {
    constexpr int kThreads = 4;
    constexpr int kAdds = 5000;
    ThreadAdds list;
    std::vector<std::thread> threads = StartAdding(list, kThreads, kAdds);
    for (int clear = 0; clear < 200; ++clear) {
        list.Clear();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<int> last(kThreads, -1);
    for (const auto& [thread, add] : list.All()) {
        if (last[thread] >= 0) {
            EXPECT_EQ(add, last[thread] + 1);
        }
        last[thread] = add;
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        EXPECT_TRUE(last[thread] == -1 || last[thread] == kAdds - 1);
    }
}

}  // namespace
}  // namespace qnd
