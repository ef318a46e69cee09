// The host's script class of a user of its user database.
#pragma once

#include <cstdint>

#include "framework/host/Value.h"

namespace qnd {

inline constexpr char16_t kUserClassName[] = u"Halvorn.Class.UDBUser";

// Asked of the schema until it knows the class, then kept; ValueType::kEmpty until then.
uint32_t GetUserClassTypeId();
// Null until the schema hands the class out; then kept.
SchemaClass GetUserClass();

}  // namespace qnd
