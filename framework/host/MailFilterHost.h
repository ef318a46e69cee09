// What the SMTP and POP3 filter-host interfaces share: the same entry numbers and shapes, with
// -1 for missing integer entries (0, 4, 5, 7) and false for missing boolean ones (1, 2, 3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostInterface.h"
#include "framework/host/Value.h"

namespace qnd {

// Run by the host on the connection's thread.
using MailFilterContinuation = void(QND_HOSTCALL*)(FilterConnection connection, void* context);

namespace MailFilterHost {

// The entries both interfaces hold at the same numbers; 2 and 3 are each interface's own.
enum SharedEntry : size_t {
    kRegisterFilter = 0,
    kGetProperty = 4,
    kSetProperty = 5,
    kRequestCallback = 7,
    kEntryCount = 8
};

inline constexpr int32_t kMissing = -1;

[[nodiscard]] int32_t RegisterFilter(const HostInterface& table, int32_t priority,
                                     const char16_t* name, const char16_t* description,
                                     void* descriptor);
// Entries 2 and 3: a boolean call on the connection.
[[nodiscard]] uint8_t ConnectionCall(const HostInterface& table, size_t entry,
                                     FilterConnection connection);
[[nodiscard]] int32_t GetProperty(const HostInterface& table, FilterConnection connection,
                                  uint32_t id, const char16_t* name, Value* value);
[[nodiscard]] int32_t SetProperty(const HostInterface& table, FilterConnection connection,
                                  uint32_t id, const char16_t* name, const void* data,
                                  uint32_t length);
[[nodiscard]] int32_t RequestCallback(const HostInterface& table, FilterConnection connection,
                                      MailFilterContinuation callback, void* context);

}  // namespace MailFilterHost
}  // namespace qnd
