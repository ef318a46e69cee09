/*
 * Builds a fixed-size registration record and hands it to the host's logging, returning the handle
 * that comes back. The public functions choose the character width and whether the record is plain
 * or extended; one template then zeroes the record, fills it and registers it. The zeroing has to
 * come first, since the texts are copied without their terminators.
 */
#include "framework/host/LogSource.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace qnd {
namespace {

constexpr uint32_t kPlainKind = 304;
constexpr uint32_t kExtendedKind = 821;
constexpr uint32_t kExtendedValue = 2;
constexpr uint32_t kExtendedTypeTag = 0x80000002;

// Copies at most the given characters into the inline field of a zeroed record; the field's
// other units stay zero.
template <class Char, class Record>
void CopyCut(Record& record, size_t offset, const Char* text, size_t maxChars) {
    // A null text leaves its field empty.
    if (text != nullptr) {
        const std::basic_string_view<Char> view(text);
        // The cut keeps one unit of the field free: a 70-character name is stored as 60 units, and
        // the zero left in the 61st ends it.
        const size_t count = std::min(view.size(), maxChars);
        std::memcpy(reinterpret_cast<unsigned char*>(&record) + offset, view.data(),
                    count * sizeof(Char));
    }
}

LogSourceHandle RegisterRecord(const LogSourceRecordW& record) {
    return Logging::RegisterSource(&record, 0);
}
LogSourceHandle RegisterRecord(const LogSourceRecordA& record) {
    return Logging::RegisterSourceA(&record, 0);
}

template <class Record, class Char>
LogSourceHandle Register(bool extended, const Char* identifier, const Char* name,
                         const Char* thirdText) {
    Record record;
    std::memset(&record, 0, sizeof record);
    record.size = sizeof record;
    record.kind = extended ? kExtendedKind : kPlainKind;
    CopyCut(record, offsetof(Record, sourceName), name, kLogSourceNameChars);
    CopyCut(record, offsetof(Record, identifier), identifier, kLogSourceIdentifierUnits - 1);
    // A plain record keeps both values, the type tag and the third text at zero.
    if (extended) {
        record.firstValue = kExtendedValue;
        record.secondValue = kExtendedValue;
        record.typeTag = kExtendedTypeTag;
        CopyCut(record, offsetof(Record, thirdText), thirdText, kLogSourceNameChars);
    }
    return RegisterRecord(record);
}

}  // namespace

LogSourceHandle RegisterLogSource(const char16_t* identifier, const char16_t* name) {
    // The cast is needed for template deduction: a bare nullptr has no character type to match
    // against const Char*.
    return Register<LogSourceRecordW>(false, identifier, name,
                                      static_cast<const char16_t*>(nullptr));
}

LogSourceHandle RegisterLogSourceA(const char* identifier, const char* name) {
    return Register<LogSourceRecordA>(false, identifier, name, static_cast<const char*>(nullptr));
}

LogSourceHandle RegisterLogSourceEx(const char16_t* identifier, const char16_t* name,
                                    const char16_t* thirdText) {
    return Register<LogSourceRecordW>(true, identifier, name, thirdText);
}

LogSourceHandle RegisterLogSourceExA(const char* identifier, const char* name,
                                     const char* thirdText) {
    return Register<LogSourceRecordA>(true, identifier, name, thirdText);
}

}  // namespace qnd
