/*
 * Checks which keys a bounded record of ended sessions still reports after repeated adds, an
 * overflow and a withdrawal.
 */
#include "scanner/EndedSessionKeys.h"

#include <gtest/gtest.h>

namespace qnd::test {
namespace {

TEST(EndedSessionKeys, TheOldestEndIsForgottenFirstAndAKeyThatEndedAgainStays) {
    EndedSessionKeys ended(2);
    ended.Add(1);
    ended.Add(2);
    // Adding 1 again makes 2 the oldest end, so with room for 2 the later 3 pushes out 2 and not
    // 1.
    ended.Add(1);
    ended.Add(3);
    EXPECT_TRUE(ended.Contains(1));
    EXPECT_FALSE(ended.Contains(2));
    EXPECT_TRUE(ended.Contains(3));
}

TEST(EndedSessionKeys, AKeyTakenAgainIsNoLongerEnded) {
    EndedSessionKeys ended;
    ended.Add(7);
    ended.Forget(7);
    EXPECT_FALSE(ended.Contains(7));
    ended.Add(7);
    EXPECT_TRUE(ended.Contains(7));
}

}  // namespace
}  // namespace qnd::test
