// Whether a value is in one of the host's data lists, asked through a script expression.
#pragma once

#include <optional>
#include <string>

namespace qnd {

// The host's answer to Data.GetList(listName).Contains(variable) with the variable holding the
// value; nothing when the host could not answer or the list name cannot be put into the
// expression safely.
std::optional<bool> IsInHostList(const std::u16string& listName, const char16_t* variable,
                                 const std::u16string& value);

}  // namespace qnd
