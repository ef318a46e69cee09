// Console-link messages as they arrive: taken whole, or delivered in blocks of any size, a
// message reads the same values, and no read passes the end of what was received.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"

namespace {

using qnd::MessageStream;
using qnd::MessageStreamError;

// Reads value after value in the order the tags ask for, as a reader would.
std::vector<std::u16string> ReadAll(MessageStream& stream) {
    std::vector<std::u16string> values;
    try {
        while (stream.ReadPosition() < stream.TotalLength()) {
            // Only peeks at the tag: the position stays on it, so the read chosen below still
            // finds it there. The loop condition keeps this index below the total length.
            const uint8_t tag = stream.Data()[stream.ReadPosition()];
            switch (tag) {
                case MessageStream::kTagByte:
                    values.push_back(std::u16string(1, stream.ReadByte()));
                    break;
                case MessageStream::kTagUInt16:
                    values.push_back(std::u16string(1, stream.ReadUInt16()));
                    break;
                case MessageStream::kTagUInt32:
                    // Keeps the low 16 bits, so 0x00012345 is recorded as 0x2345 and the
                    // comparison of the two readings sees just that half.
                    values.push_back(std::u16string(1, static_cast<char16_t>(stream.ReadUInt32())));
                    break;
                case MessageStream::kTagNarrowString:
                case MessageStream::kTagCountedWideString:
                    values.push_back(stream.ReadWideString());
                    break;
                case MessageStream::kTagWideString:
                    stream.PendingNarrowStringSize();
                    values.push_back(qnd::Utf8ToWide(stream.ReadNarrowString()));
                    break;
                default: {
                    uint8_t bytes[3];
                    stream.ReadBytes(bytes, sizeof bytes);
                    values.push_back(std::u16string(bytes, bytes + sizeof bytes));
                }
            }
        }
    } catch (const MessageStreamError&) {
        // The values read before the failure stay in the list, so two readings compare equal only
        // if they also fail after the same number of values.
        values.push_back(u"error");
    }
    qnd::fuzz::Check(stream.ReadPosition() <= stream.TotalLength(),
                     "reads stay within the message");
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    // From 1 to 64 (a byte of 63 gives 64, a byte of 64 gives 1); a zero would keep the delivery
    // loop from advancing.
    const uint32_t blockSize = input.Byte() % 64 + 1;
    const std::string_view message = input.Rest();

    std::vector<std::u16string> whole;
    if (message.size() >= MessageStream::kHeaderSize) {
        MessageStream stream(message.data(), static_cast<uint32_t>(message.size()));
        whole = ReadAll(stream);
    }

    MessageStream received;
    bool complete = false;
    try {
        // The last block may be short: 130 bytes in blocks of 64 arrive as 64, 64 and 2. Delivery
        // stops once the message is complete, even with input left over.
        for (size_t at = 0; at < message.size() && !complete; at += blockSize) {
            const std::string_view block = message.substr(at, blockSize);
            complete = received.Receive(block.data(), static_cast<uint32_t>(block.size()));
        }
    } catch (const MessageStreamError&) {
        return 0;
    }
    if (!complete) {
        return 0;
    }
    qnd::fuzz::Check(received.BytesReceived() == received.TotalLength(), "complete when all is in");
    const std::vector<std::u16string> values = ReadAll(received);
    // With input left over, the stream built in one piece was given more bytes than this one took,
    // so the values are compared only when the lengths agree.
    if (received.TotalLength() == message.size()) {
        qnd::fuzz::Check(values == whole, "blocks read as the whole message");
    }
    return 0;
}
