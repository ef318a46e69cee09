// Registration with the host's update system, made when the host announces that system.
#pragma once

namespace qnd {

inline constexpr char16_t kHostUpdateSystemName[] = u"Halvorn update system";

void RegisterUpdatableComponent();

}  // namespace qnd
