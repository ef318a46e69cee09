#include "framework/host/SMTPFilterHost.h"

#include "framework/host/FilterProperties.h"

namespace qnd::SMTPFilterHost {

int32_t RegisterFilter(int32_t priority, const char16_t* name, const char16_t* description,
                       SMTPFilterDescriptor* descriptor) {
    return MailFilterHost::RegisterFilter(Table(), priority, name, description, descriptor);
}

uint8_t RejectMessage(FilterConnection connection) {
    return MailFilterHost::ConnectionCall(Table(), kRejectMessage, connection);
}

uint8_t AcceptMessage(FilterConnection connection) {
    return MailFilterHost::ConnectionCall(Table(), kAcceptMessage, connection);
}

int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name, Value* value) {
    return MailFilterHost::GetProperty(Table(), connection, id, name, value);
}

int32_t SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                    const void* data, uint32_t bytes) {
    return MailFilterHost::SetProperty(Table(), connection, id, name, data, bytes);
}

int32_t RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                        void* context) {
    return MailFilterHost::RequestCallback(Table(), connection, callback, context);
}

std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id, const char16_t* name) {
    // Passing this namespace's GetProperty ties the shared reader to the SMTP table.
    return ReadFilterProperty(&GetProperty, connection, id, name);
}

std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id,
                                       const char16_t* name) {
    return ReadFilterText(&GetProperty, connection, id, name);
}

int32_t WriteText(FilterConnection connection, uint32_t id, const char16_t* name,
                  std::u16string_view text) {
    // The view's size is in characters and must be scaled: "OK" is 2 characters and passes 4
    // bytes.
    return SetProperty(connection, id, name, text.data(),
                       static_cast<uint32_t>(text.size() * sizeof(char16_t)));
}

int32_t WriteNumber(FilterConnection connection, uint32_t id, const char16_t* name, int32_t value) {
    // The pointer refers to the parameter itself, which exists only until this function returns.
    return SetProperty(connection, id, name, &value, sizeof value);
}

}  // namespace qnd::SMTPFilterHost
