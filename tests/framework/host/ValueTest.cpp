/*
 * Pins down the memory layout and the behaviour of the text, value, list, request and exception
 * types shared with the host. Layout tests read fields at fixed byte offsets, written in terms of
 * the pointer size so that they hold for 32-bit and 64-bit builds. Ownership tests copy an object,
 * delete the source and then read the copy, which would fail if the two shared storage. The types
 * nest: a value holds texts, a list holds values, and a request holds a list, so an offset that
 * moves in an inner type also moves the outer ones.
 */
#include "framework/host/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/host/RecordLayout.h"
#include "framework/host/Schema.h"
#include "framework/host/SchemaEvaluationRequest.h"
#include "framework/host/SchemaException.h"
#include "framework/host/TextObject.h"
#include "framework/host/ValueList.h"
#include "outside/host/OfferedInterfaceRecord.h"

namespace qnd {
namespace {

// Pointer size in bytes, the only part of the offsets below that differs between builds.
constexpr size_t P = sizeof(void*);

// Reads a field by byte offset, past the type's interface. Pointers sit at offset 4 even where
// they are 8 bytes wide, so a field may be unaligned.
template <class T>
T At(const void* record, size_t offset) {
    return LoadField<T>(record, offset);
}

TEST(TextObject, LayoutAndDeepCopies) {
    const TextObject text(u"abc");
    EXPECT_EQ(At<uint8_t>(&text, 0), 0);
    const auto* characters = At<const char16_t*>(&text, 4);
    EXPECT_EQ(std::u16string(characters), u"abc");
    EXPECT_EQ(At<uint32_t>(&text, 4 + P), 3u);
    // The byte just before the characters is the share count, and 0 stands for a single owner.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(characters)[-1], 0);  // one owner

    auto* copy = new TextObject(text);
    EXPECT_NE(At<const char16_t*>(copy, 4), characters);
    TextObject assigned;
    assigned = *copy;
    // Deleted before the check, so "abc" can be read only if the assignment made its own block.
    delete copy;
    EXPECT_EQ(assigned.View(), u"abc");
    // A text without characters hands out an empty string from CStr, although its stored pointer
    // is null, as the check on the field shows.
    EXPECT_EQ(TextObject().CStr(), std::u16string_view(u""));
    const TextObject empty(u"");
    EXPECT_EQ(At<const char16_t*>(&empty, 4), nullptr);
}

// A block as the host makes it: two head bytes, the second the share count.
char16_t* HostBlock(const std::u16string& text, uint8_t shareCount) {
    // Two head bytes plus the text with its terminator: "hey" takes 2 + 4 * 2 = 10 bytes. Freeing
    // the block is left to the text object that is placed over it.
    auto* block = static_cast<unsigned char*>(std::malloc(2 + (text.size() + 1) * 2));
    block[0] = 0;
    block[1] = shareCount;
    auto* characters = reinterpret_cast<char16_t*>(block + 2);
    std::memcpy(characters, text.c_str(), (text.size() + 1) * 2);
    return characters;
}

// Fills an empty text object as a record from the host holds one.
void PlaceOver(TextObject& text, char16_t* characters, uint32_t length) {
    // The record holds the pointer at offset 4 and the length twice after it. Copying raw bytes
    // over the object runs no assignment, so a block the object already owned would be lost, and
    // the share count is not raised; the caller sets it to match.
    unsigned char bytes[sizeof(TextObject)] = {};
    std::memcpy(bytes + 4, &characters, P);
    std::memcpy(bytes + 4 + P, &length, 4);
    std::memcpy(bytes + 8 + P, &length, 4);
    std::memcpy(static_cast<void*>(&text), bytes, sizeof bytes);
}

TEST(TextObject, ReleasingASharedBlockLowersItsShareCount) {
    char16_t* const shared = HostBlock(u"hey", 2);
    const auto* count = reinterpret_cast<const unsigned char*>(shared) - 1;
    // The count is the number of owners besides the last one. Starting from 2, the first Clear
    // leaves 1 and the second 0, with the block still allocated. The destructor that runs after
    // Clear must not lower it again, or the second round would not end at 0.
    for (const int expected : {1, 0}) {
        TextObject text;
        PlaceOver(text, shared, 3);
        EXPECT_EQ(text.View(), u"hey");
        text.Clear();
        EXPECT_EQ(*count, expected);
    }
    TextObject lastOwner;  // count 0: freed (the leak sanitizer checks)
    PlaceOver(lastOwner, shared, 3);
    TextObject neverShared;
    // A count of 255 is tried as well: such a text reads and copies like any other.
    PlaceOver(neverShared, HostBlock(u"once", 255), 4);
    const TextObject copy(neverShared);
    EXPECT_EQ(copy.View(), u"once");
}

TEST(Value, LayoutOfAStringValue) {
    Value value = Value::String(u"ab");
    value.SetName(u"Site");
    EXPECT_EQ(At<uint32_t>(&value, 0), 0x80000003u);
    EXPECT_EQ(At<uint32_t>(&value, 4), 1u);
    // A string value keeps a pointer to a separate text object at offset 8, not the characters
    // themselves, so two steps lead to "ab". The name is different: its text object is embedded
    // after the class slot, at 0x10 + P.
    const auto* text = At<const unsigned char*>(&value, 8);
    EXPECT_EQ(std::u16string(At<const char16_t*>(text, 4)), u"ab");
    EXPECT_EQ(At<uintptr_t>(&value, 0x10), 0u);
    EXPECT_EQ(std::u16string(At<const char16_t*>(&value, 0x10 + P + 4)), u"Site");
    // On 32-bit this is 16 bytes up to the class slot, 4 for the slot and 16 for the name, 36 in
    // all.
    EXPECT_EQ(sizeof(Value), P == 4 ? 36u : 16 + P + sizeof(TextObject));
}

TEST(Value, EmptyValueDefaults) {
    const Value value;
    EXPECT_EQ(value.Tag(), ValueType::kEmpty);
    // Even an empty value counts as one element.
    EXPECT_EQ(value.Count(), 1u);
    EXPECT_EQ(value.AsWord(), 0u);
    EXPECT_EQ(value.ClassSlot(), nullptr);
    EXPECT_TRUE(value.Name().Empty());
}

TEST(Value, CopiesOwnTheirTexts) {
    auto* original = new Value(Value::String(u"block page"));
    original->SetName(u"ResponseContent");
    // The slot is an opaque handle that copies carry over unchanged; 0x40 is never followed as a
    // pointer here.
    original->SetClassSlot(reinterpret_cast<SchemaClass>(0x40));
    const Value copy(*original);
    // Starts as a number so that the assignment has to change the type as well as take over the
    // text.
    Value assigned = Value::Double(1);
    assigned = *original;
    EXPECT_NE(copy.AsPointer(), original->AsPointer());
    delete original;
    EXPECT_EQ(copy.AsString(), u"block page");
    EXPECT_EQ(assigned.AsString(), u"block page");
    EXPECT_EQ(copy.Name().View(), u"ResponseContent");
    EXPECT_EQ(copy.ClassSlot(), reinterpret_cast<SchemaClass>(0x40));
    // Assigning a value to itself must not release its text before copying it.
    assigned = assigned;
    EXPECT_EQ(assigned.AsString(), u"block page");
}

TEST(Value, ChangeTypeOfAnEmptyValue) {
    struct Case {
        uint32_t tag;
        Value expected;
    };
    // An empty value takes on any tag, with a default for each type. Note that bool starts as
    // true, not false, while a double is 0 and a string is "". A tag without special handling
    // keeps its number and a zero word.
    const Case cases[] = {
        {ValueType::kBool, Value::Bool(true)},
        {ValueType::kDouble, Value::Double(0)},
        {ValueType::kString, Value::String(u"")},
        {0x1234, Value::Word(0x1234, 0)},
    };
    for (const Case& c : cases) {
        Value value;
        value.SetName(u"Named");
        value.ChangeType(c.tag);
        // The value is named and the expected one is not, so this also shows that equality ignores
        // names.
        EXPECT_EQ(value, c.expected) << std::hex << c.tag;
        EXPECT_EQ(value.Name().View(), u"Named");
    }
}

TEST(Value, ChangeTypeOfAFilledValue) {
    Value number = Value::Double(2);
    // A filled value refuses a different type by throwing, and the check after the block shows it
    // keeps its old content. Changing to the type it already has does nothing.
    try {
        number.ChangeType(ValueType::kString);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "invalid type conversion");
    }
    EXPECT_EQ(number, Value::Double(2));
    Value text = Value::String(u"kept");
    text.ChangeType(ValueType::kString);
    EXPECT_EQ(text.AsString(), u"kept");
    EXPECT_THROW(Value::Bool(false).ChangeType(ValueType::kDouble), std::runtime_error);
}

TEST(Value, TextForms) {
    // References hold the address of these variables, so they must outlive the table. The tag
    // decides how the bytes are read: -5 and 251 are the same byte, 0xFB, yet give different
    // texts.
    int8_t minusFive = -5;
    uint8_t big = 251;
    int16_t short16 = -300;
    uint16_t unsigned16 = 65535;
    int32_t int32 = std::numeric_limits<int32_t>::min();
    uint32_t unsigned32 = 4294967295u;
    int64_t int64 = std::numeric_limits<int64_t>::min();
    uint64_t unsigned64 = std::numeric_limits<uint64_t>::max();
    float single = 1.5f;
    double twice = 1e20;
    const std::pair<Value, std::u16string> cases[] = {
        {Value::Reference(ValueType::kRefInt8, &minusFive), u"-5"},
        {Value::Reference(ValueType::kRefUInt8, &big), u"251"},
        {Value::Reference(ValueType::kRefInt16, &short16), u"-300"},
        {Value::Reference(ValueType::kRefUInt16, &unsigned16), u"65535"},
        {Value::Reference(ValueType::kRefInt32, &int32), u"-2147483648"},
        {Value::Reference(ValueType::kRefUInt32, &unsigned32), u"4294967295"},
        {Value::Reference(ValueType::kRefInt64, &int64), u"-9223372036854775808"},
        {Value::Reference(ValueType::kRefUInt64, &unsigned64), u"18446744073709551615"},
        {Value::Reference(ValueType::kRefFloat, &single), u"1.5"},
        {Value::Reference(ValueType::kRefDouble, &twice), u"1e+20"},
        {Value::Double(0.5), u"0.5"},
        {Value::Bool(true), u"true"},
        {Value::Bool(false), u"false"},
        {Value::String(u"text"), u"text"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToString(), text) << std::hex << value.Tag();
    }
}

TEST(Value, OtherTagsHaveNoTextWithoutTheHostsConversion) {
    // Binds an interface whose 77 entries are null, so there is no host conversion to call, and
    // tags without a built-in text form give an empty string.
    Schema::Bind(OfferedInterfaceRecord(u"SchemaInterface", std::vector<uintptr_t>(77)).Data());
    EXPECT_EQ(Value::Word(0x1234, 7).ToString(), u"");
    EXPECT_EQ(Value().ToString(), u"");
}

TEST(Value, Ordering) {
    // Listed in strictly ascending order, so the positions i and j predict the result of all six
    // operators for each pair. The type ranks before the content: 0x4000000C with 0 is above
    // 0x40000004 with 0x80000000. Words compare unsigned, which puts 1 below 0x80000000, and
    // strings compare by code unit, so "B" (0x42) comes before "a" (0x61).
    const Value ordered[] = {
        Value::Word(0x40000004, 1), Value::Word(0x40000004, 0x80000000u),
        Value::Word(0x4000000C, 0), Value(),
        Value::Bool(false),         Value::Bool(true),
        Value::Double(-1),          Value::Double(0.5),
        Value::String(u""),         Value::String(u"B"),
        Value::String(u"a"),        Value::String(u"\u00e9"),
    };
    for (size_t i = 0; i < std::size(ordered); ++i) {
        for (size_t j = 0; j < std::size(ordered); ++j) {
            EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
            EXPECT_EQ(ordered[i] <= ordered[j], i <= j) << i << " " << j;
            EXPECT_EQ(ordered[i] > ordered[j], i > j) << i << " " << j;
            EXPECT_EQ(ordered[i] >= ordered[j], i >= j) << i << " " << j;
            EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
            EXPECT_EQ(ordered[i] != ordered[j], i != j) << i << " " << j;
        }
    }
    // The content of an empty value has no weight against another type: even 99 stays below false.
    EXPECT_LT(Value::Word(ValueType::kEmpty, 99), Value::Bool(false));
}

TEST(ValueList, LayoutGrowthAndDeepCopies) {
    ValueList list;
    for (int index = 0; index < 9; ++index) {
        list.Append(Value::String(std::u16string(index + 1, u'x')));
    }
    // The list keeps three pointers from offset 4 on: first element, end of the elements and end
    // of the storage. Their difference gives the size, 9 here.
    const auto* first = At<const Value*>(&list, 4);
    const auto* last = At<const Value*>(&list, 4 + P);
    const auto* storageEnd = At<const Value*>(&list, 4 + 2 * P);
    EXPECT_EQ(last - first, 9);
    EXPECT_GE(storageEnd, last);
    EXPECT_EQ(first[8].AsString(), u"xxxxxxxxx");

    auto* copy = new ValueList(list);
    ValueList assigned;
    assigned = *copy;
    delete copy;
    ASSERT_EQ(assigned.Size(), 9u);
    EXPECT_EQ(assigned[3].AsString(), u"xxxx");
    // Different text pointers show that the copy reaches down into the values, not just the array.
    EXPECT_NE(assigned[3].AsPointer(), list[3].AsPointer());
}

TEST(SchemaEvaluationRequest, Layout) {
    ValueList arguments;
    arguments.Append(Value::String(u"site"));
    SchemaEvaluationRequest request(arguments, ValueType::kBool);
    // Offset of the first field after the embedded list, which is 4 bytes and three pointers long:
    // 16 on 32-bit and 28 on 64-bit.
    const size_t list = P == 4 ? 16 : 4 + 3 * P;
    EXPECT_EQ(At<uint32_t>(&request, list), 0u);
    EXPECT_EQ(At<uint32_t>(&request, list + 4), ValueType::kBool);
    EXPECT_EQ(At<uint32_t>(&request, list + 8), 0u);
    EXPECT_EQ(At<uint32_t>(&request, list + 12), ValueType::kEmpty);
    EXPECT_EQ(sizeof request, list + 12 + sizeof(Value) + sizeof(TextObject));
    EXPECT_EQ(At<const Value*>(&request, 4)->AsString(), u"site");
    if (P == 4) {
        // 16 for the list, 12 for three numbers, 36 for the value and 16 for the text.
        EXPECT_EQ(sizeof request, 80u);
    }
}

TEST(CSchemaException, ErrorMessageNeedsRoomForItsTerminator) {
    const CSchemaException error(u"bad");
    char16_t buffer[8] = {u'?', u'?', u'?', u'?'};
    // "bad" needs 3 units and a terminator. With room for 3 the call fails and leaves the buffer
    // untouched instead of cutting the text; with 4 it succeeds.
    EXPECT_FALSE(error.GetErrorMessage(buffer, 3));
    EXPECT_EQ(buffer[0], u'?');
    EXPECT_TRUE(error.GetErrorMessage(buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"bad");
    EXPECT_STREQ(error.what(), "bad");
}

}  // namespace
}  // namespace qnd
