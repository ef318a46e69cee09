/*
 * Checks the raw bytes of the record passed to the host when a script event is raised, and how the
 * host's answer becomes the bool that RaiseScriptEvent returns. The fake event interface lets a
 * test inspect the record during the call, choose the answer, and read the raised events
 * afterwards. Offsets are computed from the pointer size, so the same expectations hold for 32-bit
 * and 64-bit builds.
 */
#include "framework/host/EventCallRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/host/EventManagement.h"
#include "outside/host/EventManagementFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

// The sizes below follow from this: a text takes 16 bytes with 4-byte pointers and 20 with 8-byte
// ones, a list 16 or 28, a value 36 or 44.
constexpr size_t P = sizeof(void*);
// A text object: a byte, padding, the characters, their length, the capacity.
constexpr size_t kText = 12 + P;
// An argument list: a byte, padding, then first value, one past the last, end of storage.
constexpr size_t kList = 4 + 3 * P;
// A value: tag, count, 8 payload bytes, class slot, then its name as a text object.
constexpr size_t kValue = 16 + P + kText;

// The record's offsets where pointers are 32 bits, else widened by the pointer fields before.
constexpr size_t At(size_t at32, size_t texts, size_t lists) {
    // The counts are the texts and lists lying before the field. With 8-byte pointers each text
    // adds 4 bytes and each list 12, so At(0x7C, 5, 2) is 124 + 20 + 24 = 168.
    return P == 4 ? at32 : at32 + texts * (kText - 16) + lists * (kList - 16);
}

std::u16string TextAt(const unsigned char* record, size_t offset) {
    // The length counts characters, not bytes. A null pointer stands for the empty text and must
    // not reach the string constructor.
    const auto* characters = LoadField<const char16_t*>(record, offset + 4);
    const auto length = LoadField<uint32_t>(record, offset + 4 + P);
    return characters == nullptr ? u"" : std::u16string(characters, length);
}

size_t ListSize(const unsigned char* record, size_t offset) {
    const auto* first = LoadField<const unsigned char*>(record, offset + 4);
    const auto* last = LoadField<const unsigned char*>(record, offset + 4 + P);
    // The pointers are read as byte pointers, so their distance is in bytes and is divided by the
    // size of one value. Two null pointers give 0.
    return static_cast<size_t>(last - first) / kValue;
}

class EventCallRecordTest : public HostServiceTest {
  protected:
    EventCallRecordTest() { Bind(events, EventManagement::Bind); }
    EventManagementFake events;
};

TEST_F(EventCallRecordTest, RaisedRecordIsLaidOutByteByByte) {
    ValueList parameters;
    parameters.Append(Value::String(u"http://example.test/"));
    // Tag, payload and class slot get different numbers, so a field written to the wrong offset
    // shows up in the checks below.
    Value object = Value::Word(0x1234, 0xABCD);
    object.SetClassSlot(reinterpret_cast<SchemaClass>(0x77));
    object.SetName(u"ScanResult");
    parameters.Append(object);

    // Expectations inside the callback would pass unnoticed if it were not called, so the flag is
    // checked after the raise.
    bool inspected = false;
    events.InspectRaises([&](const void* raw) {
        inspected = true;
        const auto* r = static_cast<const unsigned char*>(raw);
        EXPECT_EQ(TextAt(r, 0x00), u"AVScanResult");
        EXPECT_EQ(TextAt(r, At(0x10, 1, 0)), u"session-7");
        // A failed ASSERT returns from the lambda only, which is enough to keep the second value
        // from being read when it is absent.
        ASSERT_EQ(ListSize(r, At(0x20, 2, 0)), 2u);
        const auto* values = LoadField<const unsigned char*>(r, At(0x20, 2, 0) + 4);
        const unsigned char* second = values + kValue;
        EXPECT_EQ(LoadField<uint32_t>(values, 0), ValueType::kString);
        EXPECT_EQ(LoadField<uint32_t>(second, 0), 0x1234u);
        EXPECT_EQ(LoadField<uintptr_t>(second, 8), 0xABCDu);
        EXPECT_EQ(LoadField<uintptr_t>(second, 16), 0x77u);
        EXPECT_EQ(TextAt(second, 16 + P), u"ScanResult");
        // From here on the fields were given no content by the caller and must arrive zero or
        // empty.
        EXPECT_EQ(LoadField<uint32_t>(r, At(0x30, 2, 1)), 0u);
        EXPECT_EQ(TextAt(r, At(0x34, 2, 1)), u"");
        EXPECT_EQ(ListSize(r, At(0x44, 3, 1)), 0u);
        EXPECT_EQ(LoadField<uint32_t>(r, At(0x54, 3, 2)), 0u);
        EXPECT_EQ(LoadField<uint32_t>(r, At(0x58, 3, 2)), 0u);  // flag and padding
        EXPECT_EQ(TextAt(r, At(0x5C, 3, 2)), u"");
        EXPECT_EQ(TextAt(r, At(0x6C, 4, 2)), u"");
        EXPECT_EQ(LoadField<uint32_t>(r, At(0x7C, 5, 2)), 0u);
    });
    EXPECT_FALSE(RaiseScriptEvent(u"AVScanResult", u"session-7", parameters));
    EXPECT_TRUE(inspected);

    const auto raised = events.Raised();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].name, u"AVScanResult");
    EXPECT_EQ(raised[0].raiser, u"session-7");
    ASSERT_EQ(raised[0].parameters.size(), 2u);
    EXPECT_EQ(raised[0].parameters[0].AsString(), u"http://example.test/");
    EXPECT_EQ(raised[0].parameters[1].Name().Str(), u"ScanResult");
}

TEST_F(EventCallRecordTest, HandledFlagOrOutcomeOneAnswersTheEvent) {
    struct Case {
        uint32_t outcome;
        uint8_t handled;
        bool answered;
    };
    // The outcome must be exactly 1, as {2, 0} shows, while any nonzero handled flag counts, as
    // {3, 2} shows.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {2, 0, false}, {0, 1, true}, {3, 2, true}};
    for (const Case& c : cases) {
        events.AnswerRaises(c.outcome, c.handled);
        // The flag is widened to int for the message, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(RaiseScriptEvent(u"QueryScan", u"s", {}), c.answered)
            << c.outcome << "/" << int{c.handled};
    }
}

TEST_F(EventCallRecordTest, RaiseWithoutTheEntryIsNotAnswered) {
    // Replaces the fixture's binding with an interface of 21 null entries: the interface is
    // present, but the entry to call is not.
    EventManagement::Bind(
        OfferedInterfaceRecord(u"EventManagementInterface", std::vector<uintptr_t>(21)).Data());
    EXPECT_FALSE(RaiseScriptEvent(u"QueryScan", u"s", {}));
}

}  // namespace
}  // namespace qnd::test
