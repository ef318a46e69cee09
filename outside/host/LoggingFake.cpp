/*
 * Records what a component logs through the host's logging interface. FillEntries puts narrow and
 * wide instances of the same templates into the function table; each entry notes the host call,
 * turns its texts into UTF-16, with narrow text read as UTF-8, and adds a record to the active
 * fake's lists. Both widths can thus be compared as the same kind of text.
 */
#include "outside/host/LoggingFake.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "framework/host/CallingConvention.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

std::u16string Decoded(std::u16string_view text) {
    return std::u16string(text);
}
std::u16string Decoded(std::string_view text) {
    return Utf8ToWide(text);
}

// The text of an inline field, up to its first zero or its end.
template <class Char, class Record>
std::u16string InlineText(const Record& record, size_t offset, size_t units) {
    // Starts as all zeros and takes the field's full width, so the copy never reads beyond the
    // field.
    std::basic_string<Char> text(units, Char{});
    std::memcpy(text.data(), reinterpret_cast<const unsigned char*>(&record) + offset,
                units * sizeof(Char));
    // The view ends at the first zero. A field filled to its last unit has none, and there the
    // string's own terminator ends it.
    return Decoded(std::basic_string_view<Char>(text.c_str()));
}

template <class Char>
std::u16string TextArgument(const Char* text) {
    // A view cannot be made from a null pointer, so null is recorded as empty text and looks the
    // same as an empty argument.
    return text == nullptr ? std::u16string() : Decoded(std::basic_string_view<Char>(text));
}

}  // namespace

// Table entries are plain functions without an object, so they are static and reach the fake
// through Active().
struct LoggingEntries {
    template <class Record>
    static LogSourceHandle QND_HOSTCALL RegisterSource(const Record* record, uint32_t reserved) {
        using Char = std::remove_extent_t<decltype(Record::sourceName)>;
        FakeInterface::RecordHostCall("Logging::RegisterSource");
        Record copy;
        // Copies the full record type whatever its size field says, so the caller must pass a
        // record at least that large. The copy keeps the texts and numbers independent of the
        // caller's memory.
        std::memcpy(&copy, record, sizeof copy);
        LoggingFake::Active().sources_.Add(
            {sizeof(Char) == 1, copy.size, copy.kind, copy.firstValue, copy.secondValue,
             InlineText<Char>(copy, offsetof(Record, sourceName), kLogSourceNameUnits),
             InlineText<Char>(copy, offsetof(Record, identifier), kLogSourceIdentifierUnits),
             copy.typeTag, InlineText<Char>(copy, offsetof(Record, thirdText), kLogSourceNameUnits),
             reserved});
        // Each registration gets the same handle, so lines cannot be matched to one of several
        // sources by it.
        return LoggingFake::kSourceHandle;
    }

    // Shares the line record with WriteContext: the category takes the place of the protocol, and
    // connection and user name stay empty. The width shows only in the recorded name, "WriteA" or
    // "Write"; the host call is noted alike for both.
    template <class Char>
    static void QND_HOSTCALL Write(LogSourceHandle source, const Char* category, uint32_t level,
                                   uint32_t flag, const Char* message) {
        FakeInterface::RecordHostCall("Logging::Write");
        LoggingFake::Active().lines_.Add({sizeof(Char) == 1 ? "WriteA" : "Write",
                                          source,
                                          TextArgument(category),
                                          {},
                                          {},
                                          level,
                                          flag,
                                          TextArgument(message)});
    }

    template <class Char>
    static void QND_HOSTCALL WriteContext(LogSourceHandle source, const Char* protocol,
                                          const Char* connection, const Char* userName,
                                          uint32_t level, uint32_t flag, const Char* message) {
        FakeInterface::RecordHostCall("Logging::WriteContext");
        LoggingFake::Active().lines_.Add(
            {sizeof(Char) == 1 ? "WriteContextA" : "WriteContext", source, TextArgument(protocol),
             TextArgument(connection), TextArgument(userName), level, flag, TextArgument(message)});
    }
};

// The slots are assigned by index, so the vector must already have its full size. They hold plain
// integers, so the compiler would not notice a narrow function put in a wide slot.
void LoggingFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Logging::kRegisterSourceA] = EntryOf(&LoggingEntries::RegisterSource<LogSourceRecordA>);
    entries[Logging::kRegisterSource] = EntryOf(&LoggingEntries::RegisterSource<LogSourceRecordW>);
    entries[Logging::kWriteA] = EntryOf(&LoggingEntries::Write<char>);
    entries[Logging::kWrite] = EntryOf(&LoggingEntries::Write<char16_t>);
    entries[Logging::kWriteContextA] = EntryOf(&LoggingEntries::WriteContext<char>);
    entries[Logging::kWriteContext] = EntryOf(&LoggingEntries::WriteContext<char16_t>);
}

}  // namespace qnd
