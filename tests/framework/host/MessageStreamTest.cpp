/*
 * Checks the byte layout of MessageStream, its typed writers and readers, and how it takes in a
 * message that arrives in pieces. A message is a 10-byte header followed by values, each led by a
 * tag byte that the readers check. Writing moves the write position and the length kept in the
 * header; reading moves a position of its own that starts just after the header. Many tests
 * compare whole messages with literal bytes, so they fix the wire format and not just the round
 * trip. The receiving tests pass blocks to Receive and check that reads stop at the bytes that
 * have arrived.
 */
#include "framework/host/MessageStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qnd {
namespace {

using Bytes = std::vector<uint8_t>;

// Ends at TotalLength() and not at Capacity(), which is larger in a fresh stream: 128 against 10.
Bytes Content(const MessageStream& stream) {
    return Bytes(stream.Data(), stream.Data() + stream.TotalLength());
}

// What a value adds after the header of a fresh stream.
Bytes Payload(const MessageStream& stream) {
    // A fresh stream already holds its ten header bytes, so the offset below is valid even when
    // nothing was written.
    Bytes all = Content(stream);
    return Bytes(all.begin() + MessageStream::kHeaderSize, all.end());
}

TEST(MessageStream, NewStreamIsJustTheHeader) {
    MessageStream stream;
    // The length counts the header itself, so an empty message announces 10, high byte first.
    EXPECT_EQ(Content(stream), (Bytes{0, 0, 0, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(stream.Capacity(), 128u);
    EXPECT_EQ(stream.ReadPosition(), 10u);
    EXPECT_EQ(stream.WritePosition(), 10u);
}

TEST(MessageStream, MessageCodeAndValueUpdateTheHeader) {
    MessageStream stream;
    stream.SetMessageCode(513);
    stream.WriteUInt32(1);
    // Code 513 is 0x0201 and lands high byte first in bytes 8 and 9. The uint32 adds a tag and
    // four bytes, taking the length from 10 to 15, which is 0x0F.
    EXPECT_EQ(Content(stream), (Bytes{0, 0, 0, 0x0F, 0, 0, 0, 0, 2, 1, 4, 0, 0, 0, 1}));
    EXPECT_EQ(stream.GetMessageCode(), 513);
}

TEST(MessageStream, EveryWriterAppendsItsTagAndPayload) {
    const uint8_t raw[] = {0xDE, 0xAD, 0xBE};
    // The payload is what the writer must add after the header, tag included; the name only labels
    // a failure.
    struct Case {
        const char* name;
        std::function<void(MessageStream&)> write;
        Bytes payload;
    };
    // Numbers go out high byte first but wide units low byte first, so 0x20AC becomes 0xAC, 0x20.
    // Terminated texts end at their first zero: a, zero, b leaves just a and a terminator. The
    // counted form, tag 7, has a four-byte unit count instead and keeps all three units. WriteRaw
    // adds no tag, and adds nothing for a null source even with a count of 5.
    const Case cases[] = {
        {"bytes", [&](MessageStream& s) { s.WriteBytes(raw, 3); }, {1, 0xDE, 0xAD, 0xBE}},
        {"no bytes", [&](MessageStream& s) { s.WriteBytes(raw, 0); }, {1}},
        {"true", [](MessageStream& s) { s.WriteByte(true); }, {2, 1}},
        {"byte", [](MessageStream& s) { s.WriteByte(0xFE); }, {2, 0xFE}},
        {"uint16", [](MessageStream& s) { s.WriteUInt16(0x1234); }, {3, 0x12, 0x34}},
        {"uint32", [](MessageStream& s) { s.WriteUInt32(0x01020304); }, {4, 1, 2, 3, 4}},
        {"int32",
         [](MessageStream& s) { s.WriteUInt32(static_cast<uint32_t>(-2)); },
         {4, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"narrow",
         [](MessageStream& s) { s.WriteNarrowString("\xC3\xA9z"); },
         {5, 0xC3, 0xA9, 'z', 0}},
        {"empty narrow", [](MessageStream& s) { s.WriteNarrowString(""); }, {5, 0}},
        {"wide",
         [](MessageStream& s) { s.WriteWideString(u"A\u20AC"); },
         {6, 'A', 0, 0xAC, 0x20, 0, 0}},
        {"empty wide", [](MessageStream& s) { s.WriteWideString(u""); }, {6, 0, 0}},
        {"wide with zero",
         [](MessageStream& s) { s.WriteWideString(std::u16string(u"a\0b", 3)); },
         {6, 'a', 0, 0, 0}},
        {"narrow with zero",
         [](MessageStream& s) { s.WriteNarrowString(std::string("a\0b", 3)); },
         {5, 'a', 0}},
        {"counted wide with zero",
         [](MessageStream& s) { s.WriteCountedWideString(std::u16string(u"a\0\u20AC", 3)); },
         {7, 0, 0, 0, 3, 'a', 0, 0, 0, 0xAC, 0x20}},
        {"empty counted wide",
         [](MessageStream& s) { s.WriteCountedWideString(u""); },
         {7, 0, 0, 0, 0}},
        {"null raw", [](MessageStream& s) { s.WriteRaw(nullptr, 5); }, {}},
        {"tag", [](MessageStream& s) { s.WriteTag(9); }, {9}},
    };
    for (const auto& c : cases) {
        MessageStream stream;
        c.write(stream);
        EXPECT_EQ(Payload(stream), c.payload) << c.name;
        const uint32_t length = MessageStream::kHeaderSize + c.payload.size();
        EXPECT_EQ(stream.TotalLength(), length) << c.name;
        EXPECT_EQ(stream.WritePosition(), length) << c.name;
        // The longest payload here is 11 bytes, giving a length of 21, so the lowest byte of the
        // length field is enough to compare.
        EXPECT_EQ(Content(stream)[3], length) << c.name;
    }
}

TEST(MessageStream, HeaderFieldsKeepTheirByteOrders) {
    MessageStream stream;
    stream.SetFlags(0x0201);
    stream.SetAuxWord(0x0304);
    // Flags are stored high byte first and the auxiliary word low byte first: 0x0201 gives 2, 1
    // while 0x0304 gives 4, 3. Swapping either order would break the format even if the getters
    // still agreed.
    EXPECT_EQ(Content(stream), (Bytes{0, 0, 0, 10, 2, 1, 4, 3, 0, 0}));
    EXPECT_EQ(stream.GetFlags(), 0x0201);
    EXPECT_EQ(stream.GetAuxWord(), 0x0304);
    EXPECT_FALSE(stream.IsFlagBit0Clear());
}

TEST(MessageStream, GrowsByAtLeastItsCapacity) {
    MessageStream stream;
    const Bytes chunk(200, 7);
    stream.WriteRaw(chunk.data(), 200);
    // Header and data need 210 bytes, more than the starting 128, and adding the capacity once
    // more is enough.
    EXPECT_EQ(stream.Capacity(), 256u);
    // Fills the buffer exactly, 210 + 46 = 256, which must not grow it. The single byte after this
    // does, to 512.
    stream.WriteRaw(chunk.data(), 46);
    EXPECT_EQ(stream.Capacity(), 256u);
    stream.WriteRaw(chunk.data(), 1);
    EXPECT_EQ(stream.Capacity(), 512u);
    const Bytes big(2000, 1);
    stream.WriteRaw(big.data(), 2000);
    // With 257 bytes used, 255 are free and 1745 are lacking. That exceeds the capacity of 512, so
    // the buffer grows by the shortfall alone, to 2257, and is then exactly full.
    EXPECT_EQ(stream.Capacity(), 512u + 2000 - (512 - 257));
}

TEST(MessageStream, ValuesReadBackInOrder) {
    MessageStream stream;
    const uint8_t raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    stream.WriteBytes(raw, 8);
    stream.WriteByte(1);
    stream.WriteUInt16(65535);
    stream.WriteUInt32(0xCAFEBABE);
    stream.WriteNarrowString("n\xC3\xA9");
    // The last character lies outside the basic plane and takes two units, a surrogate pair, both
    // of which must survive.
    stream.WriteWideString(u"w\u00E9\U0001F600");
    stream.WriteWideString(u"");

    // Reading from a copy also shows that the copy carries the written values.
    MessageStream copy(stream);
    uint8_t back[8];
    copy.ReadBytes(back, 8);
    EXPECT_EQ(Bytes(back, back + 8), Bytes(raw, raw + 8));
    EXPECT_EQ(copy.ReadByte(), 1);
    EXPECT_EQ(copy.ReadUInt16(), 65535);
    EXPECT_EQ(copy.ReadUInt32(), 0xCAFEBABE);
    EXPECT_EQ(copy.ReadNarrowString(), "n\xC3\xA9");
    std::u16string wide;
    ReadWideStringInto(copy, wide);
    EXPECT_EQ(wide, u"w\u00E9\U0001F600");
    EXPECT_EQ(copy.ReadWideString(), u"");
    EXPECT_EQ(copy.ReadPosition(), stream.TotalLength());
    // The position has reached the total length, so there is no tag left to take.
    EXPECT_THROW(copy.ReadByte(), MessageStreamError);
}

TEST(MessageStream, TextReadersConvertTheOtherTextForm) {
    MessageStream stream;
    stream.WriteNarrowString("\xE2\x82\xAC");
    stream.WriteWideString(u"\u00E9");
    stream.WriteUInt32(5);
    // The tag in the stream decides how the bytes are parsed, and the reader then converts to its
    // own form. The number read last shows that both texts were consumed together with their
    // terminators.
    EXPECT_EQ(stream.ReadWideString(), u"\u20AC");
    EXPECT_EQ(stream.ReadNarrowString(), "\xC3\xA9");
    EXPECT_EQ(stream.ReadUInt32(), 5u);
}

TEST(MessageStream, CountedTextKeepsEveryUnitAndEitherReaderTakesIt) {
    // The 12 units cover a zero inside the text, the zero written at its end and the literal's own
    // terminator. A reader that stopped at a zero would return only the first four units.
    const std::u16string page(u"<p>a\0b</p>\0", 12);
    MessageStream stream;
    stream.WriteCountedWideString(page);
    stream.WriteCountedWideString(u"\u00E9");
    stream.WriteUInt32(5);
    EXPECT_EQ(stream.ReadWideString(), page);
    EXPECT_EQ(stream.ReadNarrowString(), "\xC3\xA9");
    EXPECT_EQ(stream.ReadUInt32(), 5u);
}

TEST(MessageStream, SettingsReaderStopsACountedTextAtItsFirstZero) {
    MessageStream stream;
    // Ten units go in and eight come out, because ReadWideStringInto cuts at the zero where
    // ReadWideString does not. The second text still reads whole, so the units behind the cut were
    // consumed too.
    stream.WriteCountedWideString(std::u16string(u"C:\\pages\0x", 10));
    stream.WriteCountedWideString(u"whole");
    std::u16string text;
    ReadWideStringInto(stream, text);
    EXPECT_EQ(text, u"C:\\pages");
    ReadWideStringInto(stream, text);
    EXPECT_EQ(text, u"whole");
}

TEST(MessageStream, WrongTypeRaisesAfterTakingTheTag) {
    MessageStream stream;
    stream.WriteByte(1);
    try {
        stream.ReadUInt32();
        FAIL() << "no error";
    } catch (const MessageStreamError& error) {
        EXPECT_STREQ(error.what(), "invalid type read from stream");
    }
    // The tag at position 10 is gone but its payload is not, so a caller cannot simply try another
    // reader after this error.
    EXPECT_EQ(stream.ReadPosition(), 11u);

    MessageStream text;
    // The text readers accept each other's tags, but not that of a number.
    text.WriteUInt32(1);
    EXPECT_THROW(text.ReadWideString(), MessageStreamError);
    EXPECT_THROW(MessageStream(text).ReadNarrowString(), MessageStreamError);
}

TEST(MessageStream, ExpectTagReportsWithoutRaisingWhenNotRequired) {
    MessageStream stream;
    stream.WriteTag(2);
    stream.WriteTag(3);
    // A mismatch is returned here instead of thrown, yet the tag is taken all the same, which is
    // why the next call finds the 3.
    EXPECT_FALSE(stream.ExpectTag(4, false));
    EXPECT_EQ(stream.ReadPosition(), 11u);
    EXPECT_TRUE(stream.ExpectTag(3, false));
}

TEST(MessageStream, CopyOfBytesTakesItsLengthFromTheCount) {
    // The length field says 0xFFFFFFFF and the array holds 14 bytes, but the count of 12 passed
    // below wins: it replaces the length, and the last two bytes are left out.
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 7, 2, 1, 2, 9};
    MessageStream stream(bytes, 12);
    EXPECT_EQ(Content(stream), (Bytes{0, 0, 0, 12, 0, 0, 0, 0, 0, 7, 2, 1}));
    EXPECT_EQ(stream.Capacity(), 12u);
    EXPECT_EQ(stream.GetMessageCode(), 7);
    EXPECT_EQ(stream.ReadByte(), 1);
    EXPECT_THROW(stream.ReadByte(), MessageStreamError);
}

TEST(MessageStream, TooFewBytesAreNoMessage) {
    // Nine bytes are still one short of a header. The null pointer further down is refused even
    // though its count of 20 would be enough.
    const uint8_t bytes[10] = {};
    for (uint32_t count = 0; count < 10; ++count) {
        EXPECT_THROW(MessageStream(bytes, count), MessageStreamError) << count;
    }
    EXPECT_THROW(MessageStream(nullptr, 20), MessageStreamError);
}

// A received message announcing 100 bytes of which only 30 arrived.
MessageStream TruncatedMessage(const Bytes& values) {
    // Receive stays incomplete as long as fewer than 90 value bytes follow this header. What has
    // arrived is these ten bytes plus the values.
    Bytes block = {0, 0, 0, 100, 0, 0, 0, 0, 0, 1};
    block.insert(block.end(), values.begin(), values.end());
    MessageStream stream;
    EXPECT_FALSE(stream.Receive(block.data(), block.size()));
    return stream;
}

TEST(MessageStream, ReadsNeverPassTheReceivedBytes) {
    struct Case {
        const char* name;
        Bytes values;
        std::function<void(MessageStream&)> read;
    };
    uint8_t sink[64];
    // Each list stops short of what its read needs, while the announced 100 would allow more, so a
    // reader has to go by the received count. Half a zero unit does not end a wide text, and a
    // count of 2 needs four bytes where three came. For the count 0xFFFFFFFF the text starts at
    // position 15; in 32-bit arithmetic its end would wrap round to 13, seemingly inside the 17
    // bytes received, yet the read must throw.
    const Case cases[] = {
        {"tag", {}, [](MessageStream& s) { s.ReadByte(); }},
        {"uint32 payload", {4, 0, 0}, [](MessageStream& s) { s.ReadUInt32(); }},
        {"uint16 payload", {3, 1}, [](MessageStream& s) { s.ReadUInt16(); }},
        {"raw bytes", {1, 1, 2, 3}, [&](MessageStream& s) { s.ReadBytes(sink, 4); }},
        {"wide without zero", {6, 'a', 0, 'b', 0}, [](MessageStream& s) { s.ReadWideString(); }},
        {"wide with half a zero", {6, 'a', 0, 0}, [](MessageStream& s) { s.ReadWideString(); }},
        {"narrow without zero", {5, 'a', 'b'}, [](MessageStream& s) { s.ReadNarrowString(); }},
        {"narrow as wide", {5, 'a'}, [](MessageStream& s) { s.ReadWideString(); }},
        {"counted without its count", {7, 0, 0}, [](MessageStream& s) { s.ReadWideString(); }},
        {"counted past the end",
         {7, 0, 0, 0, 2, 'a', 0, 'b'},
         [](MessageStream& s) { s.ReadWideString(); }},
        {"counted over the whole range",
         {7, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},
         [](MessageStream& s) { s.ReadNarrowString(); }},
    };
    for (const auto& c : cases) {
        MessageStream stream = TruncatedMessage(c.values);
        EXPECT_THROW(c.read(stream), MessageStreamError) << c.name;
    }
}

TEST(MessageStream, ReadsUpToTheEdgeOfATruncatedMessage) {
    Bytes values = {4, 0, 0, 0, 9};
    values.resize(20, 2);  // nineteen bytes of 2 follow, read as 2 1-byte values and a stray tag
    values[5] = 2;
    values[6] = 1;
    MessageStream stream = TruncatedMessage(values);
    EXPECT_EQ(stream.BytesReceived(), 30u);
    EXPECT_EQ(stream.ReadUInt32(), 9u);
    EXPECT_EQ(stream.ReadByte(), 1);
    // Positions 17 to 28 hold six pairs of tag 2 and value 2. The last 2, at position 29, is a tag
    // whose value never arrived.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stream.ReadByte(), 2);
    }
    EXPECT_EQ(stream.ReadPosition(), 29u);
    EXPECT_THROW(stream.ReadByte(), MessageStreamError);
}

TEST(MessageStream, WideTextWithoutZeroAtTheEndRaises) {
    MessageStream written;
    written.WriteWideString(u"abc");
    Bytes bytes = Content(written);
    // Drops the two bytes of the terminator. The stream takes its length from the count, so the
    // message ends right after the c.
    bytes.resize(bytes.size() - 2);
    MessageStream stream(bytes.data(), bytes.size());
    EXPECT_THROW(stream.PendingWideStringSize(), MessageStreamError);
    EXPECT_THROW(stream.ReadWideString(), MessageStreamError);
}

TEST(MessageStream, PendingTextSizesCountTheTerminator) {
    MessageStream stream;
    stream.WriteWideString(u"ab");
    stream.WriteNarrowString("xyz");
    // The sizes are measured from the read position, so the tag has to be taken first.
    stream.ExpectTag(MessageStream::kTagWideString, true);
    EXPECT_EQ(stream.PendingWideStringSize(), 6u);
    uint8_t skipped[6];
    stream.ReadRaw(skipped, 6);
    stream.ExpectTag(MessageStream::kTagNarrowString, true);
    EXPECT_EQ(stream.PendingNarrowStringSize(), 4u);
    // Header 10, tag 1, text 6 and tag 1 make 18, so asking for a size does not move the position.
    EXPECT_EQ(stream.ReadPosition(), 18u);
}

// Builds 32 bytes: the header, 5 for the number, 15 for the text and 2 for the byte.
Bytes ThreeValueMessage() {
    MessageStream stream;
    stream.SetMessageCode(101);
    stream.WriteUInt32(42);
    stream.WriteWideString(u"status");
    stream.WriteByte(0);
    return Content(stream);
}

TEST(MessageStream, ReceivesWholeAndSplitBlocks) {
    const Bytes message = ThreeValueMessage();
    const size_t size = message.size();
    // The complete field is what Receive must return for the block: true only for the one that
    // brings the last announced byte.
    struct Block {
        size_t offset, count;
        bool complete;
    };
    struct Case {
        const char* name;
        std::vector<Block> blocks;
    };
    // The first block must bring the whole four-byte length, so single bytes can only start after
    // it.
    std::vector<Block> byByte = {{0, 4, false}};
    for (size_t at = 4; at < size; ++at) {
        byByte.push_back({at, 1, at + 1 == size});
    }
    // The cuts at 11 and 16 both part a tag from its value. A first block of three bytes is
    // dropped and not stored, so the next one has to start at offset 0 again.
    const Case cases[] = {
        {"whole", {{0, size, true}}},
        {"after the length", {{0, 4, false}, {4, size - 4, true}}},
        {"three pieces", {{0, 11, false}, {11, 5, false}, {16, size - 16, true}}},
        {"short first block is not taken", {{0, 3, false}, {0, size, true}}},
        {"length, then byte by byte", byByte},
    };
    for (const auto& c : cases) {
        MessageStream stream;
        for (const auto& block : c.blocks) {
            EXPECT_EQ(stream.Receive(message.data() + block.offset, block.count), block.complete)
                << c.name << " at " << block.offset;
        }
        EXPECT_EQ(stream.BytesReceived(), size) << c.name;
        EXPECT_EQ(Bytes(stream.Data(), stream.Data() + size), message) << c.name;
        EXPECT_EQ(stream.GetMessageCode(), 101) << c.name;
        EXPECT_EQ(stream.ReadUInt32(), 42u) << c.name;
        EXPECT_EQ(stream.ReadWideString(), u"status") << c.name;
        EXPECT_EQ(stream.ReadByte(), 0) << c.name;
        EXPECT_THROW(stream.ReadByte(), MessageStreamError) << c.name;
    }
}

TEST(MessageStream, ReceiveTakesOnlyTheAnnouncedLength) {
    // Ten bytes more than announced are offered. They are not taken, and the two counts below tell
    // a caller how much of the block was used.
    Bytes block(50, 0);
    block[3] = 40;
    MessageStream stream;
    EXPECT_TRUE(stream.Receive(block.data(), 50));
    EXPECT_EQ(stream.BytesReceived(), 40u);
    EXPECT_EQ(stream.LastChunkLength(), 40u);
    EXPECT_EQ(stream.TotalLength(), 40u);
}

TEST(MessageStream, ShortFirstBlockLeavesTheStreamAsNew) {
    const uint8_t block[] = {0, 0, 0};
    MessageStream stream;
    EXPECT_FALSE(stream.Receive(block, 3));
    // The stream keeps its own empty header, so a later block with a full length can still start
    // the message.
    EXPECT_EQ(stream.BytesReceived(), 0u);
    EXPECT_EQ(stream.TotalLength(), 10u);
    EXPECT_EQ(stream.GetMessageCode(), 0);
}

TEST(MessageStream, AnnouncedLengthBelowTheHeaderIsMalformed) {
    // The length includes the 10-byte header, so 9 is the largest impossible value. The throw
    // comes before any byte counts as received, although the block holds 12.
    for (uint8_t announced : {0, 4, 9}) {
        const Bytes block = {0, 0, 0, announced, 0, 0, 0, 0, 0, 1, 2, 1};
        MessageStream stream;
        // The plus promotes the byte to int, so a failure prints a number and not a character.
        EXPECT_THROW(stream.Receive(block.data(), block.size()), MessageStreamError) << +announced;
        EXPECT_EQ(stream.BytesReceived(), 0u);
    }
}

}  // namespace
}  // namespace qnd
