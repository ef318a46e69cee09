// Forwarders of the host's "SMTPFilterHostInterface": the SMTP server's connections as the
// filter sees them. Property writes count bytes: twice the characters of a text, 4 for a number.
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

namespace qnd::SMTPFilterHost {

// The interface's entries by number: those both mail interfaces hold, and its own.
using enum MailFilterHost::SharedEntry;
enum Entry : size_t { kRejectMessage = 2, kAcceptMessage = 3 };

[[nodiscard]] int32_t RegisterFilter(int32_t priority, const char16_t* name,
                                     const char16_t* description, SMTPFilterDescriptor* descriptor);
// Refuses the message with the reply code and text set before.
[[nodiscard]] uint8_t RejectMessage(FilterConnection connection);
[[nodiscard]] uint8_t AcceptMessage(FilterConnection connection);
[[nodiscard]] int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                  Value* value);
[[nodiscard]] int32_t SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                                  const void* data, uint32_t bytes);
// 0 when the host accepted the request.
[[nodiscard]] int32_t RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                                      void* context);

[[nodiscard]] std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id,
                                                const char16_t* name = nullptr);
[[nodiscard]] std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id,
                                                     const char16_t* name = nullptr);
// The text without its terminator, its length in bytes.
[[nodiscard]] int32_t WriteText(FilterConnection connection, uint32_t id, const char16_t* name,
                                std::u16string_view text);
// A 4-byte integer.
[[nodiscard]] int32_t WriteNumber(FilterConnection connection, uint32_t id, const char16_t* name,
                                  int32_t value);

}  // namespace qnd::SMTPFilterHost
