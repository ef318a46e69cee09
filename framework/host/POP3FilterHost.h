// Forwarders of the host's "POP3FilterHostInterface": the POP3 proxy's connections as the
// filter sees them. Property writes count characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostInterfaces.h"
#include "framework/host/MailFilterHost.h"
#include "framework/host/Value.h"

namespace qnd::POP3FilterHost {

// The interface's entries by number: those both mail interfaces hold, and its own.
using enum MailFilterHost::SharedEntry;
enum Entry : size_t { kSendResponse = 2, kSendData = 3 };

[[nodiscard]] int32_t RegisterFilter(int32_t priority, const char16_t* name,
                                     const char16_t* description, POP3FilterDescriptor* descriptor);
// Answers the client with the text set in property 300 instead of passing its command on.
[[nodiscard]] uint8_t SendResponse(FilterConnection connection);
// False stops the sending loop.
[[nodiscard]] uint8_t SendData(FilterConnection connection, const uint8_t* data, uint32_t length);
[[nodiscard]] int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                  Value* value);
[[nodiscard]] int32_t SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                  const char16_t* text, uint32_t characters);
// 0 when the host accepted the request.
[[nodiscard]] int32_t RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                                      void* context);

[[nodiscard]] std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id);
[[nodiscard]] std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id);
// The text without its terminator, its length in characters.
[[nodiscard]] int32_t WriteText(FilterConnection connection, uint32_t id, std::u16string_view text);

}  // namespace qnd::POP3FilterHost
