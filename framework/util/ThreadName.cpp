#include "framework/util/ThreadName.h"

#include <pthread.h>

#include "platform/TextConversion.h"

namespace qnd {

namespace {

thread_local std::u16string currentThreadName;

// The system keeps at most 15 bytes; cut before a UTF-8 continuation byte.
void SetSystemThreadName(std::u16string_view name) {
    std::string narrow = WideToUtf8(name);
    size_t length = narrow.size() < 16 ? narrow.size() : 15;
    // Tests the first byte cut off: a three-byte character starting at byte 14 moves the cut from
    // 15 to 14.
    while (length > 0 && length < narrow.size() && (narrow[length] & 0xC0) == 0x80) {
        --length;
    }
    narrow.resize(length);
    ::pthread_setname_np(::pthread_self(), narrow.c_str());
}

}  // namespace

void SetCurrentThreadName(std::u16string_view name) {
    currentThreadName = name;
    SetSystemThreadName(name);
}

std::u16string GetCurrentThreadName() {
    return currentThreadName;
}

void ClearCurrentThreadName() {
    currentThreadName.clear();
    SetSystemThreadName({});
}

}  // namespace qnd
