// A name text for the calling thread, also shown to debuggers and ps (cut to 15 bytes there).
#pragma once

#include <string>
#include <string_view>

namespace qnd {

void SetCurrentThreadName(std::u16string_view name);
// Empty when the thread never set a name or cleared it.
std::u16string GetCurrentThreadName();
void ClearCurrentThreadName();

}  // namespace qnd
