// Forwarders of the host's "SMTPQueueHostInterface": the outgoing mail queue. Every missing
// entry gives -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostInterfaces.h"
#include "framework/host/Value.h"

namespace qnd {

using QueuedItem = void*;

namespace SMTPQueueHost {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t { kRegisterScanner = 0, kGetProperty = 1, kDeleteMessage = 3, kEntryCount = 4 };

inline constexpr int32_t kMissing = -1;

[[nodiscard]] int32_t RegisterScanner(int32_t priority, const char16_t* name,
                                      const char16_t* description,
                                      SMTPQueueScannerDescriptor* descriptor);
// 0 on success; for property 500, 0 means the message carries the named property.
[[nodiscard]] int32_t GetProperty(QueuedItem item, uint32_t id, const char16_t* name, Value* value);
// Removes the message from the queue.
[[nodiscard]] int32_t DeleteMessage(QueuedItem item);

[[nodiscard]] std::optional<Value> ReadProperty(QueuedItem item, uint32_t id,
                                                const char16_t* name = nullptr);
[[nodiscard]] std::optional<std::u16string> ReadText(QueuedItem item, uint32_t id,
                                                     const char16_t* name = nullptr);

}  // namespace SMTPQueueHost
}  // namespace qnd
