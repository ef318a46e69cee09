/*
 * Covers four small utilities: atomic counters, text replacement, ordered text substitution and
 * the clipboard call, which is expected to report failure here. The tests are independent of each
 * other and share no fixture.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/util/Clipboard.h"
#include "framework/util/Interlocked.h"
#include "framework/util/TextReplace.h"
#include "framework/util/TextSubstitution.h"

namespace qnd {
namespace {

TEST(Interlocked, ReturnsTheNewValue) {
    int32_t counter = 1;
    EXPECT_EQ(AtomicDecrement(&counter), 0);
    EXPECT_EQ(AtomicIncrement(&counter), 1);
}

// Eight threads add 10000 each; a lost update would leave the counter below 80000.
TEST(Interlocked, CountsFromManyThreads) {
    int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                AtomicIncrement(&counter);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 80000);
}

// The search goes on behind the inserted text and does not look at it again: aa with a replaced by
// aa gives four letters and ends. In aaa the match at 0 uses up two letters, so the last one
// stays. An empty search text replaces nothing.
TEST(TextReplace, ReplacesLeftToRightWithoutOverlap) {
    struct Case {
        std::string text, search, replacement, result;
        int count;
    };
    const Case cases[] = {
        {"aaa", "aa", "b", "ba", 1},  {"${URL} and ${URL}", "${URL}", "x", "x and x", 2},
        {"abc", "", "x", "abc", 0},   {"abc", "d", "x", "abc", 0},
        {"aa", "a", "aa", "aaaa", 2}, {"aaaa", "aa", "aaa", "aaaaaa", 2},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAllA(text, c.search, c.replacement), c.count);
        EXPECT_EQ(text, c.result);
    }
    std::u16string wide = u"Abc abc";
    EXPECT_EQ(ReplaceAllW(wide, u"abc", u"x"), 1);
    EXPECT_EQ(wide, u"Abc x");
}

// The pair for a is applied first although it is listed second: ab becomes bb, then cc. In listed
// order the result would be bc.
TEST(TextSubstitution, AppliesPairsInKeyOrderEachSeeingThePrevious) {
    TextSubstitution substitution;
    substitution.source = u"ab";
    substitution.replacements = {{u"b", u"c"}, {u"a", u"b"}};
    EXPECT_EQ(substitution.Apply(), u"cc");
    EXPECT_EQ(substitution.LastResult(), u"cc");
}

TEST(TextSubstitution, SkipsEmptyKeys) {
    TextSubstitution substitution;
    substitution.source = u"abc";
    substitution.replacements = {{u"", u"x"}, {u"b", u"B"}};
    EXPECT_EQ(substitution.Apply(), u"aBc");
}

TEST(Clipboard, ServiceHasNoClipboard) {
    EXPECT_FALSE(CopyTextToClipboard(u"text"));
}

}  // namespace
}  // namespace qnd
