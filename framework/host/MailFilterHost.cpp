#include "framework/host/MailFilterHost.h"

namespace qnd::MailFilterHost {
namespace {

using RegisterFilterEntry = int32_t(QND_HOSTCALL*)(int32_t, const char16_t*, const char16_t*,
                                                   void*);
using ConnectionEntry = uint8_t(QND_HOSTCALL*)(FilterConnection);
using GetPropertyEntry = int32_t(QND_HOSTCALL*)(FilterConnection, uint32_t, const char16_t*,
                                                Value*);
using SetPropertyEntry = int32_t(QND_HOSTCALL*)(FilterConnection, uint32_t, const char16_t*,
                                                const void*, uint32_t);
using RequestCallbackEntry = int32_t(QND_HOSTCALL*)(FilterConnection, MailFilterContinuation,
                                                    void*);

}  // namespace

int32_t RegisterFilter(const HostInterface& table, int32_t priority, const char16_t* name,
                       const char16_t* description, void* descriptor) {
    return table.Forward<RegisterFilterEntry>(kRegisterFilter, kMissing, priority, name,
                                              description, descriptor);
}

// The caller picks the entry and it is not checked here, so it must be one that takes only a
// connection and returns a byte. Entry 4, for one, takes four arguments.
uint8_t ConnectionCall(const HostInterface& table, size_t entry, FilterConnection connection) {
    return table.Forward<ConnectionEntry>(entry, uint8_t{0}, connection);
}

int32_t GetProperty(const HostInterface& table, FilterConnection connection, uint32_t id,
                    const char16_t* name, Value* value) {
    return table.Forward<GetPropertyEntry>(kGetProperty, kMissing, connection, id, name, value);
}

int32_t SetProperty(const HostInterface& table, FilterConnection connection, uint32_t id,
                    const char16_t* name, const void* data, uint32_t length) {
    return table.Forward<SetPropertyEntry>(kSetProperty, kMissing, connection, id, name, data,
                                           length);
}

int32_t RequestCallback(const HostInterface& table, FilterConnection connection,
                        MailFilterContinuation callback, void* context) {
    return table.Forward<RequestCallbackEntry>(kRequestCallback, kMissing, connection, callback,
                                               context);
}

}  // namespace qnd::MailFilterHost
