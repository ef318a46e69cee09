/*
 * Checks the contract of a keyed container divided into parts, first on one thread and then under
 * concurrent use. Insertion refuses a key already present, taking removes and returns a value, and
 * lookups of absent keys give an empty optional. The threaded test combines insertion and taking
 * on disjoint keys and counts what remains.
 */
#include "framework/util/ShardedMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qnd {
namespace {

using ::testing::UnorderedElementsAre;

TEST(ShardedMap, AKeyHoldsOneValueUntilItIsTaken) {
    ShardedMap<int, std::string, 4> map;
    EXPECT_TRUE(map.Insert(7, "first"));
    std::string second = "second";
    EXPECT_FALSE(map.Insert(7, std::move(second)));
    EXPECT_EQ(second, "second");  // a refused value is left with the caller
    EXPECT_EQ(map.Find(7), "first");
    EXPECT_EQ(map.Take(7), "first");
    EXPECT_EQ(map.Take(7), std::nullopt);
    EXPECT_EQ(map.Find(7), std::nullopt);
    EXPECT_EQ(map.Size(), 0u);
}

// The values run from 0 to 190 in tens. Seven are multiples of 30, which leaves 20 - 7 = 13.
TEST(ShardedMap, TakeIfTakesOnlyTheAcceptedValuesFromEveryPart) {
    ShardedMap<int, int, 4> map;
    for (int key = 0; key < 20; ++key) {
        map.Insert(key, key * 10);
    }
    const std::vector<int> taken = map.TakeIf([](int value) { return value % 30 == 0; });
    EXPECT_THAT(taken, UnorderedElementsAre(0, 30, 60, 90, 120, 150, 180));
    EXPECT_EQ(map.Size(), 13u);
    int visited = 0;
    // A leftover accepted value would add 100 instead of 1, so the sum 13 proves both the number
    // and the kind of values visited.
    map.ForEach([&](int value) { visited += value % 30 == 0 ? 100 : 1; });
    EXPECT_EQ(visited, 13);
    EXPECT_EQ(map.Find(3), std::nullopt);
    EXPECT_EQ(map.Find(4), 40);
}

// Threads working on keys of their own, in every part at once, lose nothing.
TEST(ShardedMap, ThreadsOnTheirOwnKeysLoseNothing) {
    ShardedMap<int, std::shared_ptr<int>> map;
    constexpr int kThreads = 8;
    constexpr int kKeys = 500;
    std::vector<std::thread> threads;
    std::vector<int> doneBy(kThreads, 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int i = 0; i < kKeys; ++i) {
                // The keys of different threads cannot meet: thread 3 uses 3, 11, 19 and so on.
                const int key = i * kThreads + thread;
                if (!map.Insert(key, std::make_shared<int>(key))) {
                    return;
                }
                if (i % 2 == 0) {
                    const std::optional<std::shared_ptr<int>> taken = map.Take(key);
                    if (!taken || **taken != key) {
                        return;
                    }
                }
                // Each thread writes only its own element, and the elements are read after the
                // joins, so no lock is needed.
                ++doneBy[thread];
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        EXPECT_EQ(doneBy[thread], kKeys) << thread;
    }
    EXPECT_EQ(map.Size(), static_cast<size_t>(kThreads * kKeys / 2));
}

}  // namespace
}  // namespace qnd
