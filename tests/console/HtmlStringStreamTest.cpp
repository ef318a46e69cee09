/*
 * Checks how a text is handed out through stream reads whose sizes are counted in bytes while the
 * text consists of 2-byte units. A table of steps runs against one stream, so each result depends
 * on the reads before it; two more tests cover a null buffer and empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/HtmlStringStream.h"

namespace qnd::test {
namespace {

struct ReadStep {
    uint32_t count;
    ComResult result;
    uint32_t bytesRead;
    std::u16string units;
};

TEST(HtmlStringStream, ReadsWholeUnitsInOrderThenEnds) {
    HtmlStringStream stream(u"abcde");
    const ReadStep steps[] = {
        {5, kResultOk, 4, u"ab"},   // only whole units
        {1, kResultFalse, 0, u""},  // too small for a unit; back to the start
        {100, kResultOk, 10, u"abcde"}, {100, kResultFalse, 0, u""}, {2, kResultFalse, 0, u""},
    };
    for (const ReadStep& step : steps) {
        char16_t buffer[64]{};
        // Starts at 99 so that a Read which leaves the count unwritten is noticed.
        uint32_t bytesRead = 99;
        EXPECT_EQ(stream.Read(buffer, step.count, &bytesRead), step.result) << step.count;
        EXPECT_EQ(bytesRead, step.bytesRead) << step.count;
        EXPECT_EQ(std::u16string(buffer, bytesRead / 2), step.units) << step.count;
    }
}

TEST(HtmlStringStream, NullBufferIsRefusedAndNothingIsLost) {
    HtmlStringStream stream(u"xy");
    uint32_t bytesRead = 99;
    EXPECT_EQ(stream.Read(nullptr, 4, &bytesRead), kResultPointer);
    EXPECT_EQ(bytesRead, 0u);
    char16_t buffer[2]{};
    // Still yields x first: the refused read did not advance. The count pointer may be null.
    EXPECT_EQ(stream.Read(buffer, 4, nullptr), kResultOk);
    EXPECT_EQ(std::u16string(buffer, 2), u"xy");
}

TEST(HtmlStringStream, EmptyTextEndsAtOnce) {
    HtmlStringStream stream(u"");
    char16_t buffer[2]{};
    uint32_t bytesRead = 99;
    EXPECT_EQ(stream.Read(buffer, 4, &bytesRead), kResultFalse);
    EXPECT_EQ(bytesRead, 0u);
}

}  // namespace
}  // namespace qnd::test
