// Forwarders of the host's "HTTPFilterHostInterface": the HTTP proxy's connections as the
// filter sees them. Missing entries give -1 for integer results and false for boolean ones.
// Property writes count characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostInterfaces.h"
#include "framework/host/Value.h"

namespace qnd {

// Run by the host on the connection's thread as (connection, argument, context).
using HTTPFilterContinuation = void(QND_HOSTCALL*)(FilterConnection connection, uint32_t argument,
                                                   void* context);

// True when the host accepted the request.
[[nodiscard]] bool HTTPFilterRequestCallback(FilterConnection connection,
                                             HTTPFilterContinuation callback, uint32_t argument,
                                             void* context, uint32_t delayMilliseconds);

// Every entry that can fail answers true for success, whatever the host's own convention, and the
// answer must be looked at.
namespace HTTPFilterHost {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kRegisterFilter = 1,
    kSendResponse = 4,
    kSendData = 5,
    kGetProperty = 7,
    kSetProperty = 9,
    kAbortConnection = 10,
    kRequestCallback = 11,
    kEntryCount = 16
};

inline constexpr int32_t kMissing = -1;

int32_t RegisterFilter(int32_t priority, const char16_t* name, const char16_t* description,
                       HTTPFilterDescriptor* descriptor);
// The body bytes may be null with length 0.
[[nodiscard]] bool SendResponse(FilterConnection connection, uint32_t statusCode,
                                const uint8_t* body, uint32_t length);
// (connection, null, 0) ends the response body.
[[nodiscard]] bool SendData(FilterConnection connection, const uint8_t* data, uint32_t length);
// The host's own answer: 0 when present; the value is then filled.
int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name, Value* value);
[[nodiscard]] bool SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                               const char16_t* text, uint32_t characters);
[[nodiscard]] bool AbortConnection(FilterConnection connection);
// The request of HTTPFilterRequestCallback with the host's own answer: 0 when it accepted the
// request, otherwise its error code (-1 when the entry is missing).
[[nodiscard]] uint32_t RequestCallbackStatus(FilterConnection connection,
                                             HTTPFilterContinuation callback, uint32_t argument,
                                             void* context, uint32_t delayMilliseconds);

std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id,
                                  const char16_t* name = nullptr);
std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id,
                                       const char16_t* name = nullptr);
// The text without its terminator, its length in characters.
[[nodiscard]] bool WriteText(FilterConnection connection, uint32_t id, const char16_t* name,
                             std::u16string_view text);

}  // namespace HTTPFilterHost
}  // namespace qnd
