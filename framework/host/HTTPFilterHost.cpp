#include "framework/host/HTTPFilterHost.h"

#include "framework/host/FilterProperties.h"

namespace qnd {
namespace {

using RequestCallbackEntry = uint32_t(QND_HOSTCALL*)(FilterConnection, HTTPFilterContinuation,
                                                     uint32_t, void*, uint32_t);

}  // namespace

bool HTTPFilterRequestCallback(FilterConnection connection, HTTPFilterContinuation callback,
                               uint32_t argument, void* context, uint32_t delayMilliseconds) {
    return HTTPFilterHost::RequestCallbackStatus(connection, callback, argument, context,
                                                 delayMilliseconds) == 0;
}

namespace HTTPFilterHost {
namespace {

using RegisterFilterEntry = int32_t(QND_HOSTCALL*)(int32_t, const char16_t*, const char16_t*,
                                                   HTTPFilterDescriptor*);
using SendResponseEntry = uint8_t(QND_HOSTCALL*)(FilterConnection, uint32_t, const uint8_t*,
                                                 uint32_t);
using SendDataEntry = uint8_t(QND_HOSTCALL*)(FilterConnection, const uint8_t*, uint32_t);
using GetPropertyEntry = int32_t(QND_HOSTCALL*)(FilterConnection, uint32_t, const char16_t*,
                                                Value*);
using SetPropertyEntry = int32_t(QND_HOSTCALL*)(FilterConnection, uint32_t, const char16_t*,
                                                const char16_t*, uint32_t);
using AbortConnectionEntry = uint8_t(QND_HOSTCALL*)(FilterConnection);

// The fallback for entries that answer with a byte: a missing entry then looks the same as a
// refusal by the host.
constexpr uint8_t kFalse = 0;

}  // namespace

int32_t RegisterFilter(int32_t priority, const char16_t* name, const char16_t* description,
                       HTTPFilterDescriptor* descriptor) {
    return Table().Forward<RegisterFilterEntry>(kRegisterFilter, kMissing, priority, name,
                                                description, descriptor);
}

bool SendResponse(FilterConnection connection, uint32_t statusCode, const uint8_t* body,
                  uint32_t length) {
    return Table().Forward<SendResponseEntry>(kSendResponse, kFalse, connection, statusCode, body,
                                              length) != kFalse;
}

bool SendData(FilterConnection connection, const uint8_t* data, uint32_t length) {
    return Table().Forward<SendDataEntry>(kSendData, kFalse, connection, data, length) != kFalse;
}

int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name, Value* value) {
    return Table().Forward<GetPropertyEntry>(kGetProperty, kMissing, connection, id, name, value);
}

bool SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                 const char16_t* text, uint32_t characters) {
    return Table().Forward<SetPropertyEntry>(kSetProperty, kMissing, connection, id, name, text,
                                             characters) == 0;
}

bool AbortConnection(FilterConnection connection) {
    return Table().Forward<AbortConnectionEntry>(kAbortConnection, kFalse, connection) != kFalse;
}

uint32_t RequestCallbackStatus(FilterConnection connection, HTTPFilterContinuation callback,
                               uint32_t argument, void* context, uint32_t delayMilliseconds) {
    return Table().Forward<RequestCallbackEntry>(kRequestCallback, static_cast<uint32_t>(kMissing),
                                                 connection, callback, argument, context,
                                                 delayMilliseconds);
}

std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id, const char16_t* name) {
    // GetProperty fits the getter type of the shared readers. A missing entry answers -1, which
    // they treat like an absent property.
    return ReadFilterProperty(&GetProperty, connection, id, name);
}

std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id,
                                       const char16_t* name) {
    return ReadFilterText(&GetProperty, connection, id, name);
}

bool WriteText(FilterConnection connection, uint32_t id, const char16_t* name,
               std::u16string_view text) {
    // A view need not end in a terminator, so the count alone marks the end of the text: u"abc"
    // passes 3, not its 6 bytes. The count is narrowed to 32 bits, which limits the length a text
    // may have.
    return SetProperty(connection, id, name, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace HTTPFilterHost
}  // namespace qnd
