#include "framework/host/SchemaException.h"

#include <cstring>

#include "platform/TextConversion.h"

namespace qnd {

// narrow_ is built from message_, not from the moved-from parameter, so message_ must stay
// declared first.
CSchemaException::CSchemaException(std::u16string message)
    : message_(std::move(message)), narrow_(WideToUtf8(message_)) {}

bool CSchemaException::GetErrorMessage(char16_t* buffer, uint32_t length, uint32_t*) const {
    if (buffer == nullptr || length <= message_.size()) {
        return false;
    }
    // A message of 3 characters needs a length of at least 4, and 4 are copied.
    std::memcpy(buffer, message_.c_str(), (message_.size() + 1) * sizeof(char16_t));
    return true;
}

}  // namespace qnd
