/*
 * Exercises a byte queue that is filled at the end and consumed from the front, where length,
 * search and copying refer only to the bytes not yet consumed. Capacity is checked next to the
 * content, to show when storage is allocated, kept or released. Limits are covered too: cutting
 * more than there is, reading past the end and assigning a buffer to itself.
 */
#include "framework/util/ByteBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace qnd {
namespace {

// Takes the length from the buffer, since the bytes have no terminator.
std::string Unread(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Length());
}

TEST(ByteBuffer, AppendConsumePrependAndTruncateWorkOnTheUnreadBytes) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.Capacity(), 0u);
    ASSERT_TRUE(buffer.Append("hello world", 11));
    EXPECT_EQ(buffer.Capacity(), 11u + ByteBuffer::kDefaultGrowthStep);
    buffer.Consume(6);
    EXPECT_EQ(Unread(buffer), "world");
    ASSERT_TRUE(buffer.Prepend(">> ", 3));
    EXPECT_EQ(Unread(buffer), ">> world");
    // The argument is the number of bytes to drop from the end, not the length to keep. Asking for
    // 100 with 5 left empties the buffer and does not wrap around.
    buffer.Truncate(3);
    EXPECT_EQ(Unread(buffer), ">> wo");
    buffer.Truncate(100);
    EXPECT_EQ(buffer.Length(), 0u);
}

TEST(ByteBuffer, ReserveCompactsFirstAndGrowsGeometrically) {
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.Append("abcdef", 6));
    buffer.Consume(2);
    ASSERT_TRUE(buffer.Reserve(4, 0));
    EXPECT_EQ(Unread(buffer), "cdef");
    // Still the capacity from the first append, so the 4 unread bytes and the 4 requested fit
    // without a new allocation.
    EXPECT_EQ(buffer.Capacity(), 6u + ByteBuffer::kDefaultGrowthStep);

    std::string chunk(1000, 'x');
    size_t growths = 0;
    for (int i = 0; i < 1000; ++i) {
        size_t before = buffer.Capacity();
        ASSERT_TRUE(buffer.Append(chunk.data(), chunk.size()));
        growths += buffer.Capacity() != before ? 1 : 0;
    }
    EXPECT_EQ(buffer.Length(), 4u + 1000u * 1000u);
    // A million bytes arrive in 1000 appends, yet capacity may change fewer than 20 times, which
    // keeps the copying cost low.
    EXPECT_LT(growths, 20u);
    EXPECT_EQ(Unread(buffer).substr(0, 5), "cdefx");
}

TEST(ByteBuffer, ClearKeepsOrFreesTheAllocation) {
    ByteBuffer buffer;
    buffer.Append("abc", 3);
    buffer.Clear(false);
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_GT(buffer.Capacity(), 0u);
    buffer.Clear(true);
    EXPECT_EQ(buffer.Capacity(), 0u);
}

TEST(ByteBuffer, FindLooksForThePatternInTheUnreadBytes) {
    struct Case {
        std::string bytes;
        size_t consumed;
        std::string pattern;
        size_t start;
        bool ignoreCase;
        int64_t found;
    };
    // Results count from the first unread byte, not from the start position: "ab" in "abab" from 1
    // is found at 2. An empty pattern or a start past the end gives -1. Ignoring case covers
    // letters only: '@' and '`' differ by 0x20 just as 'A' and 'a' do, but must not match.
    const Case cases[] = {
        {"xab", 0, "ab", 0, false, 1},  {"xaab", 0, "ab", 0, false, 2},
        {"zxab", 1, "ab", 0, false, 1}, {"xab", 0, "AB", 0, false, -1},
        {"xab", 0, "AB", 0, true, 1},   {"x@b", 0, "`B", 0, true, -1},
        {"abab", 0, "ab", 1, false, 2}, {"ab", 0, "ab", 1, false, -1},
        {"ab", 0, "", 0, false, -1},    {"ab", 0, "b", 5, false, -1},
    };
    for (const auto& c : cases) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), c.bytes.size());
        buffer.Consume(c.consumed);
        EXPECT_EQ(buffer.Find(c.pattern.data(), c.start, c.pattern.size(), c.ignoreCase), c.found)
            << c.bytes << " / " << c.pattern;
    }
}

TEST(ByteBuffer, AtRaisesPastTheEnd) {
    ByteBuffer buffer;
    buffer.Append("ab", 2);
    EXPECT_EQ(*buffer.At(1), 'b');
    // The position one past the last byte is allowed, as an end pointer; only beyond it does At
    // throw.
    EXPECT_EQ(buffer.At(2), buffer.Data() + 2);
    try {
        buffer.At(3);
        FAIL() << "no exception";
    } catch (const char16_t* text) {
        EXPECT_EQ(std::u16string(text), u"tried to read off the end of the received data buffer");
    }
}

TEST(ByteBuffer, AssignCopiesTheOtherUnreadBytes) {
    ByteBuffer source, target;
    source.Append("skip-keep", 9);
    source.Consume(5);
    target.Append("old", 3);
    target.Assign(source);
    EXPECT_EQ(Unread(target), "keep");
    // Self-assignment must keep the bytes, so the target cannot be cleared before the source is
    // read.
    target.Assign(target);
    EXPECT_EQ(Unread(target), "keep");
}

}  // namespace
}  // namespace qnd
