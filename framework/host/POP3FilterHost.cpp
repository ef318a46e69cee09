#include "framework/host/POP3FilterHost.h"

#include "framework/host/CallingConvention.h"
#include "framework/host/FilterProperties.h"

namespace qnd::POP3FilterHost {
namespace {

using SendDataEntry = uint8_t(QND_HOSTCALL*)(FilterConnection, const uint8_t*, uint32_t);

}  // namespace

int32_t RegisterFilter(int32_t priority, const char16_t* name, const char16_t* description,
                       POP3FilterDescriptor* descriptor) {
    return MailFilterHost::RegisterFilter(Table(), priority, name, description, descriptor);
}

uint8_t SendResponse(FilterConnection connection) {
    return MailFilterHost::ConnectionCall(Table(), kSendResponse, connection);
}

uint8_t SendData(FilterConnection connection, const uint8_t* data, uint32_t length) {
    return Table().Forward<SendDataEntry>(kSendData, uint8_t{0}, connection, data, length);
}

int32_t GetProperty(FilterConnection connection, uint32_t id, const char16_t* name, Value* value) {
    return MailFilterHost::GetProperty(Table(), connection, id, name, value);
}

int32_t SetProperty(FilterConnection connection, uint32_t id, const char16_t* name,
                    const char16_t* text, uint32_t characters) {
    return MailFilterHost::SetProperty(Table(), connection, id, name, text, characters);
}

int32_t RequestCallback(FilterConnection connection, MailFilterContinuation callback,
                        void* context) {
    return MailFilterHost::RequestCallback(Table(), connection, callback, context);
}

std::optional<Value> ReadProperty(FilterConnection connection, uint32_t id) {
    // The null name leaves the id as the only selector of the property.
    return ReadFilterProperty(&GetProperty, connection, id, nullptr);
}

std::optional<std::u16string> ReadText(FilterConnection connection, uint32_t id) {
    return ReadFilterText(&GetProperty, connection, id, nullptr);
}

int32_t WriteText(FilterConnection connection, uint32_t id, std::u16string_view text) {
    // The length travels separately, so the view needs no terminator. It counts characters: "+OK"
    // passes 3, not its 6 bytes.
    return SetProperty(connection, id, nullptr, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace qnd::POP3FilterHost
