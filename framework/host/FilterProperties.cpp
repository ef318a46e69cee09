/*
 * Reads a connection property through whichever getter the caller passes, and ReadFilterText
 * builds its text on ReadFilterProperty. An answer other than 0 becomes an empty optional, which
 * keeps an absent property distinct from one whose text is empty.
 */
#include "framework/host/FilterProperties.h"

namespace qnd {

std::optional<Value> ReadFilterProperty(FilterPropertyGetter get, void* connection, uint32_t id,
                                        const char16_t* name) {
    Value value;
    if (get(connection, id, name, &value) != 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::u16string> ReadFilterText(FilterPropertyGetter get, void* connection,
                                             uint32_t id, const char16_t* name) {
    const std::optional<Value> value = ReadFilterProperty(get, connection, id, name);
    if (!value) {
        return std::nullopt;
    }
    // A string value is copied as it stands; other types go through their text conversion.
    return value->Tag() == ValueType::kString ? std::u16string(value->AsString())
                                              : value->ToString();
}

}  // namespace qnd
