/*
 * Checks that the Schema forwarders reach the right slot with their arguments in the right order,
 * and what they return when there is nothing to call. RecordingTable supplies the entries, and
 * Cases describes each call with its slot, expected words and fallback result. The arguments are
 * invented handles and namespace-scope objects, compared by value or address. Unlike a table of
 * plain status functions, this one mixes handles, numbers and a record passed by value, so results
 * are turned into words before they are compared.
 */
#include "framework/host/Schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/support/RecordingEntries.h"

namespace qnd {
namespace {

using test::Word;

// The result type is a parameter here because the entries return handles, pointers, status numbers
// and a one-byte flag.
template <size_t Index, class Result, class... Args>
uintptr_t Entry() {
    return test::EntryWord<Index, Result, Args...>();
}

std::vector<uintptr_t> RecordingTable() {
    // Slot 76 is the highest one used, so 77 slots are needed; the ones not assigned below stay
    // zero.
    std::vector<uintptr_t> entries(77);
    entries[1] = Entry<1, SchemaProvider, const char16_t*>();
    entries[3] = Entry<3, uint32_t, const char16_t*>();
    entries[5] = Entry<5, uint32_t, const char16_t*, SchemaEvaluationRequest*>();
    entries[8] = Entry<8, const Value*, const Value*, uint32_t>();
    entries[10] = Entry<10, SchemaClass, SchemaProvider, LocalizedName, uint32_t, uint32_t>();
    entries[11] = Entry<11, SchemaClass, uint32_t>();
    entries[24] = Entry<24, uint32_t, SchemaProvider, SchemaClass, LocalizedName, uint32_t,
                        uint32_t, uint32_t, SchemaMemberAccessor, int32_t, const char16_t*>();
    entries[71] = Entry<71, SchemaRuntime>();
    entries[75] = Entry<75, uint8_t, SchemaRuntime, const char16_t*, TextObject*>();
    entries[76] = Entry<76, uint32_t, SchemaRuntime, SchemaEvaluationRequest*>();
    return entries;
}

// Passed to AddMember for its address, which must arrive unchanged among the recorded words.
uint32_t QND_HOSTCALL Accessor(SchemaEvaluationRequest*) {
    return kAccessorSuccess;
}

// The handle values all differ, so a provider passed where a class belongs changes the recorded
// words.
const auto provider = reinterpret_cast<SchemaProvider>(0x10);
const auto cls = reinterpret_cast<SchemaClass>(0x20);
const auto runtime = reinterpret_cast<SchemaRuntime>(0x30);
const char16_t* const text = u"Halvorn.Class.HTTPSession";
const LocalizedName name{u"Enabled", 3, 4, reinterpret_cast<void*>(0x50)};
SchemaEvaluationRequest request;
TextObject error;
const Value value;

// Builds the expected words for a call that takes a LocalizedName by value. AppendWords copies the
// record's memory word by word, so its words sit between those of the arguments before and after
// it, however many words the record fills.
std::vector<uintptr_t> Words(std::vector<uintptr_t> head, const LocalizedName& record,
                             std::vector<uintptr_t> tail) {
    std::vector<uintptr_t> words = std::move(head);
    test::AppendWords(words, record);
    words.insert(words.end(), tail.begin(), tail.end());
    return words;
}

using test::ForwarderCase;

std::vector<ForwarderCase> Cases() {
    // The last item of a row is the result for an empty slot, and it varies: 0 for handles,
    // pointers and Compile, 0x80000000 for GetTypeId, and 2 for Evaluate and Run. A missing
    // evaluator therefore reads as a failed evaluation, not as status 0.
    return {
        {"RegisterProvider",
         1,
         [] { return Word(Schema::RegisterProvider(text)); },
         {Word(text)},
         0},
        {"GetTypeId",
         3,
         [] { return uintptr_t{Schema::GetTypeId(text)}; },
         {Word(text)},
         0x80000000},
        {"Evaluate",
         5,
         [] { return uintptr_t{Schema::Evaluate(text, &request)}; },
         {Word(text), Word(&request)},
         2},
        {"ConvertValue",
         8,
         [] { return Word(Schema::ConvertValue(&value, 0x80000001)); },
         {Word(&value), 0x80000001},
         0},
        {"DefineClass", 10, [] { return Word(Schema::DefineClass(provider, name, 0x80000000, 0)); },
         Words({Word(provider)}, name, {0x80000000, 0}), 0},
        {"GetClass", 11, [] { return Word(Schema::GetClass(0x1234)); }, {0x1234}, 0},
        {"AddMember", 24,
         [] {
             // The offset of -1 is a signed 32-bit argument. Widening it to a word sets all the
             // bits, which is why the expected word is -1 cast to uintptr_t and not 0xFFFFFFFF on
             // a 64-bit build.
             return uintptr_t{
                 Schema::AddMember(provider, cls, name, 1, 0x80000001, 0, &Accessor, -1, text)};
         },
         Words({Word(provider), Word(cls)}, name,
               {1, 0x80000001, 0, Word(&Accessor), static_cast<uintptr_t>(-1), Word(text)}),
         0},
        {"CreateRuntime", 71, [] { return Word(Schema::CreateRuntime()); }, {}, 0},
        {"Compile",
         75,
         [] { return uintptr_t{Schema::Compile(runtime, text, &error)}; },
         {Word(runtime), Word(text), Word(&error)},
         0},
        {"Run",
         76,
         [] { return uintptr_t{Schema::Run(runtime, &request)}; },
         {Word(runtime), Word(&request)},
         2},
    };
}

TEST(Schema, EveryForwarderCallsItsEntryWithItsArgumentsInOrder) {
    Schema::Bind(OfferedInterfaceRecord(u"SchemaInterface", RecordingTable()).Data());
    test::ExpectEntriesReached(Cases());
}

// Covers both ways an entry can be missing: no table at all, and a table whose slots are zero. The
// fixed results must be the same in both.
TEST(Schema, MissingEntriesGiveTheirFixedResults) {
    Schema::Bind(nullptr);
    test::ExpectFixedResults(Cases());
    Schema::Bind(OfferedInterfaceRecord(u"SchemaInterface", std::vector<uintptr_t>(77)).Data());
    test::ExpectFixedResults(Cases());
}

}  // namespace
}  // namespace qnd
